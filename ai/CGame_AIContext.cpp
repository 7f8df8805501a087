/*
 * Plays a private copy of a game position forwards and back for a Lua script and turns the
 * script's answer into a move. Setup fills the position and its derived tables and has to come
 * before Run, which opens a sandboxed Lua state, loads the script, calls its `move` and checks the
 * answer against the legal moves noted beforehand. While the script runs, PutAndFlip, Pass and
 * Undo keep board, turn chip and putables in step. The mutex covers the evaluations; the position
 * itself has no lock and belongs to the searching thread.
 */
#include "ai/CGame_AIContext.h"

#include <lua.hpp>

#include <random>
#include <string>

#include "ai/CGame_AILibrary.h"
#include "framework/base/Log.h"
#include "platform/lua/LuaSandbox.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Path.h"

CGame_AIContext::CGame_AIContext() = default;
CGame_AIContext::~CGame_AIContext() = default;

void CGame_AIContext::Setup(CGame_Chip turnChip, int turnCount, const CGame_ChipBoard& board,
                            const CGame_History& history) {
  turnChip_ = turnChip;
  turnCount_ = turnCount;
  board_ = board;
  history_ = history;
  putables_.Build(board_, turnChip_);
  openLevel_.Build(board_);
}

// Nothing here sets the flag back, so a new search needs a new context. The release store pairs
// with the acquire load in IsBroken.
void CGame_AIContext::SetBroken() {
  std::lock_guard<std::mutex> lock(mutex_);
  broken_.store(true, std::memory_order_release);
}

void CGame_AIContext::GetEvaluates(std::vector<CGame_Evaluate>& out) const {
  std::lock_guard<std::mutex> lock(mutex_);
  out = evaluates_;
}

void CGame_AIContext::ClearEvaluates() {
  std::lock_guard<std::mutex> lock(mutex_);
  evaluates_.clear();
}

void CGame_AIContext::MarkEvaluate(const CGame_Evaluate& e) {
  std::lock_guard<std::mutex> lock(mutex_);
  evaluates_.push_back(e);
}

void CGame_AIContext::SetScoreTable(const std::array<int, 100>& values) {
  scoreTable_ = std::make_unique<CGame_ScoreTable>(values);
}

void CGame_AIContext::MarkPath(long long n) {
  const long long count = history_.GetTurnCount();
  long long start = 0;
  // With 10 turns, n = 3 starts at turn 7 and n = 12 at turn 0; n = -2 starts at 12, past the end,
  // so an empty path is appended.
  if (n != 0) start = n <= count ? count - n : 0;
  std::vector<CGame_Pos> path;
  for (long long t = start; t < count; ++t) {
    const int ti = static_cast<int>(t);
    if (history_.GetPosCount(ti) > 0) path.push_back(history_.GetPos(ti, 0));
  }
  paths_.push_back(std::move(path));
}

int CGame_AIContext::GetTheoryCandidates(std::vector<CGame_Pos>& out) const {
  const int count = history_.GetTurnCount();
  if (count == 0) return 0;
  std::vector<CGame_Pos> moves;
  moves.reserve(static_cast<size_t>(count));
  // A turn without cells still takes a slot, so that moves[t] stays the move of turn t.
  for (int t = 0; t < count; ++t) moves.push_back(history_.GetPosCount(t) > 0 ? history_.GetPos(t, 0) : CGame_Pos{});
  return theory_.GetNext(out, moves);
}

// A nonzero flip count also promises that the search for index finds its cell. The turn is
// recorded before turnChip_ changes, since the history needs the mover's chip; putables_ is
// rebuilt last, once cells is no longer read.
int CGame_AIContext::PutAndFlip(int x, int y) {
  const int n = putables_.GetFlipCount(x, y);
  if (n == 0) return 0;
  int index = 0;
  while (!(putables_.Get(index) == CGame_Pos{x, y})) ++index;
  const std::vector<CGame_Pos>& cells = putables_.GetChanged(index);
  for (const CGame_Pos& p : cells) board_.Set(p.x, p.y, turnChip_);
  // One empty cell was filled; flipped cells were occupied before, so they change no open level.
  openLevel_.DecAround(x, y);
  history_.BeginTurn(turnChip_);
  for (const CGame_Pos& p : cells) history_.AddPos(p);
  turnChip_ = CGame_OppositeChip(turnChip_);
  ++turnCount_;
  putables_.Build(board_, turnChip_);
  return n;
}

void CGame_AIContext::Pass() {
  turnChip_ = CGame_OppositeChip(turnChip_);
  putables_.Build(board_, turnChip_);
}

// Board, open level and chip are restored from the last turn's record, so PopTurn has to follow
// them. If chip 1 moved and chip 2 passed, one Undo returns the turn to chip 1 and so takes back
// the pass as well.
void CGame_AIContext::Undo() {
  if (history_.GetTurnCount() == 0) return;
  UndoLastTurn(board_, history_);
  CGame_UndoOpenLevel(openLevel_, history_);
  turnChip_ = history_.GetLastChip();
  --turnCount_;
  history_.PopTurn();
  putables_.Build(board_, turnChip_);
}

CGame_Pos CGame_AIContext::FirstLegalMove() const {
  return putables_.GetCount() > 0 ? putables_.Get(0) : CGame_Pos{0, 0};
}

namespace {

void ReportFailure(const std::string& scriptName, const std::string& text) {
  LogF(1, "failed:AIScript(%s)\n", scriptName.c_str());
  LogF(1, "%s\n", text.c_str());
  os::DebugOutputF("failed:AIScript(%s): %s\n", scriptName.c_str(), text.c_str());
}

// The error object on top of the stack as text (pops it).
std::string PopErrorText(lua_State* L) {
  std::string s = lua::ErrorText(L, -1);
  lua_pop(L, 1);
  return s;
}

// A Lua number as Lua's integer conversion gives it; 0 when missing, not a number or huge.
int ToMoveCoordinate(lua_State* L, int index) {
  if (!lua_isnumber(L, index)) return 0;
  const lua_Number d = lua_tonumber(L, index);
  // Written as a negation so that NaN fails too; what passes fits an int, and 3.9 becomes 3.
  if (!(d > -1.0e9 && d < 1.0e9)) return 0;
  return static_cast<int>(d);
}

// The call of the script's move, run inside lua_cpcall: reading the global and building the
// tables may run script code too (metatables) and may run out of memory.
struct MoveCall {
  const CGame_ChipBoard* board;
  const std::vector<CGame_Pos>* legal;
  CGame_Pos result{0, 0};
};

// A Lua error may leave this function without running destructors, so it has no owning locals: the
// vector belongs to Run.
int CallMove(lua_State* L) {
  auto* call = static_cast<MoveCall*>(lua_touserdata(L, 1));
  lua_settop(L, 0);
  if (!lua_checkstack(L, 1000)) os::DebugOutput("stack error\n");
  const std::vector<CGame_Pos>& legal = *call->legal;
  lua_getglobal(L, "move");
  lua_createtable(L, 100, 0);
  for (int x = 0; x < 10; ++x) {
    for (int y = 0; y < 10; ++y) {
      lua_pushinteger(L, call->board->Get(x, y));
      // Here y runs fastest: (3, 4) is element 35. The C++ tables use x + 10 * y instead.
      lua_rawseti(L, -2, 10 * x + y + 1);
    }
  }
  lua_pushinteger(L, static_cast<lua_Integer>(legal.size()));
  lua_createtable(L, static_cast<int>(2 * legal.size()), 0);
  for (size_t i = 0; i < legal.size(); ++i) {
    lua_pushinteger(L, legal[i].x);
    lua_rawseti(L, -2, static_cast<int>(2 * i + 1));
    lua_pushinteger(L, legal[i].y);
    lua_rawseti(L, -2, static_cast<int>(2 * i + 2));
  }
  // Results the script leaves out arrive as nil, which ToMoveCoordinate reads as 0.
  lua_call(L, 3, 2);
  call->result = {ToMoveCoordinate(L, -2), ToMoveCoordinate(L, -1)};
  return 0;
}

uint64_t SystemSeed() {
  std::random_device rd;
  return (static_cast<uint64_t>(rd()) << 32) ^ rd();
}

}  // namespace

CGame_Pos CGame_AIContext::Run(const std::string& scriptName) {
  // The position as the search found it: the script may leave the context mid-line on failure.
  std::vector<CGame_Pos> legal;
  for (int i = 0; i < putables_.GetCount(); ++i) legal.push_back(putables_.Get(i));
  const CGame_Pos fallback = FirstLegalMove();

  if (!os::IsSafeRelativePath(scriptName)) {
    ReportFailure(scriptName, "the script path is not a relative path inside the data folder");
    return fallback;
  }
  // A cancel or the thinker's end stops the script through the hook, even if it never polls.
  lua::SandboxCreateInfo info;
  info.libraries = lua::LibrarySet::Standard;
  info.stopFlag = &broken_;
  std::unique_ptr<lua::Sandbox> sandbox = lua::Sandbox::Create(info);
  if (!sandbox) {
    ReportFailure(scriptName, "no memory for a Lua state");
    return fallback;
  }
  lua_State* L = sandbox->State();
  // Both go in before the script loads, since its top level may already use them. A seed of 0
  // counts as not set.
  CGame_OpenSearchRandom(L, randomSeed_ != 0 ? randomSeed_ : SystemSeed());
  CGame_OpenAILibrary(L, this);

  // A failure here does not end the run: the main chunk may have defined `move` before it failed,
  // so the call is still tried.
  if (lua::LoadScriptFile(L, scriptName) != 0) {
    ReportFailure(scriptName, PopErrorText(L));
  } else if (lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
    ReportFailure(scriptName, PopErrorText(L));
  }
  lua_settop(L, 0);

  MoveCall call{&board_, &legal};
  CGame_Pos result{0, 0};
  const int status = lua_cpcall(L, CallMove, &call);
  if (status != 0) {
    os::DebugOutput(status == LUA_ERRMEM ? "LUA_ERRMEM\n" : status == LUA_ERRERR ? "LUA_ERRERR\n" : "LUA_ERRRUN\n");
    ReportFailure(scriptName, PopErrorText(L));
  } else {
    result = call.result;
  }
  sandbox.reset();
  bool isLegal = false;
  for (const CGame_Pos& p : legal) isLegal = isLegal || p == result;
  if (!isLegal) {
    // A failed call was reported above, so this covers just a call that returned a wrong cell.
    if (status == 0 && !legal.empty()) {
      ReportFailure(scriptName, "move answered (" + std::to_string(result.x) + ", " + std::to_string(result.y) +
                                    "), which is not a legal move");
    }
    result = fallback;
  }
  return result;
}
