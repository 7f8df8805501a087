// The scene-script runner with the title's library: any script text runs or fails with the
// runner's lines, within its instruction budget and memory limit.
#include <cstdint>
#include <memory>

#include "engine/task/CTaskManager.h"
#include "framework/base/CGameContext.h"
#include "framework/base/CUpdateContext.h"
#include "platform/lua/LuaSandbox.h"
#include "scenes/title/CTitle_ScriptExecuter.h"
#include "tools/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Title::CTitle_ScriptExecuter* runner = [] {
    fuzz::EnterPrivateFolder();
    lua::SetSceneInstructionBudget(1'000'000);  // an endless loop costs a run little
    return new Title::CTitle_ScriptExecuter();
  }();
  fuzz::WriteInput("scripts/title/in.lua", data, size);
  CTaskManager tasks;
  CGameContext game;
  CUpdateContext ctx;
  ctx.taskManager = &tasks;
  ctx.gameContext = &game;
  runner->ExecScript("scripts\\title\\in.lua", &ctx);
  return 0;
}
