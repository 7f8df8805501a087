/*
 * Checks that a scene script can start an effect script at a chosen frame and position. The
 * fixture's fx.lua creates one sprite element, which shows up in the task list under type id 102.
 * The scene script queues runs of it, and tasks.Update() carries out those that are due, so new
 * elements join the same list as the script's agent.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/task/CTaskManager.h"
#include "framework/base/Log.h"
#include "framework/effect/CEffectElement.h"
#include "framework/script/CSceneScriptCommand_ExecEffectScript.h"
#include "framework/script/CSceneScriptRunner.h"
#include "support/TempDir.h"

namespace {

// The scene's position for the cursor variant, as a game or menu library would compute it.
int ExecAtTestPosition(lua_State* L) {
  // Queues the command itself because it has to hand the creator a position besides the Lua state.
  // Returning 0 gives the script no result.
  RunnerOf(L).Queue(CreateSceneScriptCommand_ExecEffectScript_CursorPos(L, Vantor::Vec3d(3.0, -2.0, 0.1)));
  return 0;
}

class EffectCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetLogState();
    ctx.taskManager = &tasks;
    testsupport::WriteFile(dir.Path() / "fx.lua",
                           "local a = Effect.CreateAnimator_Still(1, 2, 0, 0, 0, 0)\n"
                           "Effect.CreateElement_Sprite(\"star\", 1, 1, 0, 1, 1, 0, 1, 0, 0, 1, 2, 0, 30, 1, 1, a, a)\n");
  }
  void TearDown() override { ResetLogState(); }
  int CountType(int typeId) {
    int n = 0;
    for (int i = 0; i < tasks.GetTaskCount(); ++i) n += tasks.GetTask(i)->GetTypeId() == typeId ? 1 : 0;
    return n;
  }

  testsupport::TempDir dir;
  testsupport::ScopedChdir chdir{dir.Path()};
  CTaskManager tasks;
  CUpdateContext ctx;
  CSceneScriptRunner runner{{
      {"ExecEffectScript", &QueueCommand<&CreateSceneScriptCommand_ExecEffectScript>},
      {"ExecEffectScript_CursorPos", &ExecAtTestPosition},
  }};
};

TEST_F(EffectCommandsTest, EffectsJoinTheAgentsListWhenDueAtTheGivenPosition) {
  testsupport::WriteFile(dir.Path() / "s.lua",
                         "Scene.ExecEffectScript(0, 'fx.lua')\nScene.ExecEffectScript_CursorPos(2, 'fx.lua')\n");
  // Frame 0 acts in the first update and frame 2 in the third, so the second update still counts
  // one element.
  runner.ExecScript("s.lua", &ctx);
  tasks.Update(&ctx);
  ASSERT_EQ(CountType(102), 1);
  auto* first = dynamic_cast<Effect::IEffectElement*>(tasks.FindTask(102));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->offset.x, 0.0f);
  tasks.Update(&ctx);
  EXPECT_EQ(CountType(102), 1);
  tasks.Update(&ctx);
  ASSERT_EQ(CountType(102), 2);
  Effect::IEffectElement* second = nullptr;
  // FindTask() returns a single task, so the other element is found by walking the list and
  // skipping the first.
  for (int i = 0; i < tasks.GetTaskCount(); ++i) {
    auto* e = dynamic_cast<Effect::IEffectElement*>(tasks.GetTask(i));
    if (e != nullptr && e != first) second = e;
  }
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->offset.x, 3.0f);
  EXPECT_EQ(second->offset.y, -2.0f);
  EXPECT_EQ(second->offset.z, 0.1f);  // narrowed to float
  EXPECT_EQ(CountType(6), 0);        // the agent ended after its last command
}

}  // namespace
