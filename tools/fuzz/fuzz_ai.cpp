// The computer players' library: any script text runs against a position through the library
// AI, ends (stopped by the hook soon after its start, as a cancelled search is), and answers a
// legal move or the failure rule's.
#include <cstdint>

#include "ai/CGame_AIContext.h"
#include "rules/CGame_Rules.h"
#include "tools/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    // The shipped scripts (the seeds) load their search and book from here.
    fuzz::EnterPrivateFolder();
    std::filesystem::create_directories("scripts");
    std::filesystem::copy(std::string(PELLORY_DATA_DIR) + "/scripts/ai", "scripts/ai",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    return true;
  }();
  (void)ready;
  fuzz::WriteInput("in.lua", data, size);
  CGame_Rules rules;
  rules.Reset(kChipRed);
  // A few moves in, so that history, book and undo have something to work on.
  for (int i = 0; i < 3 && size > static_cast<size_t>(i); ++i) {
    const int count = rules.GetPutablesCount();
    if (count == 0) break;
    const CGame_Pos m = rules.GetPutable(data[i] % count);
    rules.PutAndFlip(m.x, m.y);
    rules.NextTurn();
  }
  CGame_AIContext context;
  context.SetRandomSeed(1);
  context.Setup(rules.GetTurnChip(), rules.GetTurnCount(), rules.GetBoard(), rules.GetHistory());
  context.SetBroken();
  const CGame_Pos move = context.Run("in.lua");
  if (rules.GetPutablesCount() > 0 && rules.GetPutables().GetFlipCount(move.x, move.y) == 0) __builtin_trap();
  return 0;
}
