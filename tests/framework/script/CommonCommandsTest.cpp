/*
 * Runs short Lua texts through a scene script runner and checks what the queued commands do once
 * they fall due. Run() writes the text to a temporary file and executes it, which fills a queue
 * held by a task. Each tasks.Update() then advances that queue by a frame, so a command for frame
 * n acts in update n + 1. Script failures are read back from the log file.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/task/CTaskManager.h"
#include "framework/base/Log.h"
#include "framework/input/CCursorDestPoints.h"
#include "framework/scene/CSceneManager.h"
#include "framework/script/CSceneScriptCommand_ChangeScene.h"
#include "framework/script/CSceneScriptCommand_CursorDestPoints.h"
#include "framework/script/CSceneScriptRunner.h"
#include "support/SceneFixtures.h"
#include "support/TempDir.h"

namespace {

class CommonCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetLogState();
    SetLogOutput(true);
    SetLogLevelMin(1);
    ctx.taskManager = &tasks;
  }
  void TearDown() override { ResetLogState(); }
  void Run(const std::string& text) {
    testsupport::WriteFile(dir.Path() / "s.lua", text);
    runner.ExecScript("s.lua", &ctx);
  }
  std::string LogText() { return testsupport::ReadFile(dir.Path() / "log.txt"); }

  testsupport::TempDir dir;
  // Declared after dir, so it is destroyed first. The script and log.txt are named by relative
  // paths and need this working directory.
  testsupport::ScopedChdir chdir{dir.Path()};
  CTaskManager tasks;
  CUpdateContext ctx;
  CSceneScriptRunner runner{{
      {"ChangeScene", &QueueCommand<&CreateSceneScriptCommand_ChangeScene>},
      {"AddCursorDestPoint", &QueueCommand<&CreateSceneScriptCommand_AddCursorDestPoint>},
      {"ClearCursorDestPoints", &QueueCommand<&CreateSceneScriptCommand_ClearCursorDestPoints>},
  }};
};

TEST_F(CommonCommandsTest, CursorPointsAreFilledAndClearedWhenDue) {
  CCursorDestPoints points;
  ctx.cursorDestPoints = &points;
  // Frame 0 acts in the first update, frame 1 in the second and the clear for frame 3 in the
  // fourth.
  Run("Scene.AddCursorDestPoint(0, 100, 200, 100, 150, 100, 250, 50, 200, 150, 200)\n"
      "Scene.AddCursorDestPoint(1, 300.5, 200, 0, 0, 0, 0, 0, 0, 0, 0)\n"
      "Scene.ClearCursorDestPoints(3)\n");
  tasks.Update(&ctx);
  EXPECT_EQ(points.Count(), 1u);
  tasks.Update(&ctx);
  EXPECT_EQ(points.Count(), 2u);
  tasks.Update(&ctx);
  tasks.Update(&ctx);
  EXPECT_EQ(points.Count(), 0u);
}

TEST_F(CommonCommandsTest, CursorCommandsWithoutCursorPointsDoNothing) {
  Run("Scene.AddCursorDestPoint(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10)\nScene.ClearCursorDestPoints(0)\n");
  tasks.Update(&ctx);  // ctx.cursorDestPoints is null: no crash, nothing to see
  EXPECT_EQ(tasks.GetTaskCount(), 0);
}

TEST_F(CommonCommandsTest, MissingArgumentQueuesNothingForThatCall) {
  CCursorDestPoints points;
  ctx.cursorDestPoints = &points;
  // A frame and nine numbers are given where ten numbers must follow the frame, so the call fails
  // on argument 11 before a command is queued.
  Run("Scene.AddCursorDestPoint(0, 1, 2, 3, 4, 5, 6, 7, 8, 9)\n");
  EXPECT_EQ(LogText(),
            "failed:ExecScript(s.lua)\r\ns.lua:1: bad argument #11 to 'AddCursorDestPoint' (number expected, got no value)");
  tasks.Update(&ctx);
  EXPECT_EQ(points.Count(), 0u);
}

TEST_F(CommonCommandsTest, ChangeSceneRequestsTheChangeWhenDue) {
  testsupport::SceneJournal journal;
  CSceneManager manager;
  for (int id = 0; id < 4; ++id) manager.AddSceneFactory(new testsupport::JournalSceneFactory(id, &journal, nullptr));
  testsupport::AddAllTransitionFactories(manager);
  manager.RequestChange(0, 0, 1, 1, 1);
  CUpdateContext appCtx;
  manager.Update(&appCtx);
  ctx.sceneManager = &manager;
  // Frame 1, scene 3, White Out for 2 frames, White In for 2 frames. The first task update is
  // frame 0 and requests nothing; the second makes the request. Three manager updates then show
  // out frames 1 and 2 and the swap.
  Run("Scene.ChangeScene(1, 3, 4, 2, 5, 2)\n");
  tasks.Update(&ctx);
  manager.Update(&appCtx);
  EXPECT_EQ(manager.GetOutTransition(), nullptr);
  tasks.Update(&ctx);  // executes now; the manager applies it in its next update
  manager.Update(&appCtx);
  ASSERT_NE(manager.GetOutTransition(), nullptr);
  EXPECT_STREQ(manager.GetOutTransition()->GetName(), "White Out");
  manager.Update(&appCtx);
  manager.Update(&appCtx);
  EXPECT_STREQ(manager.GetCurrentScene()->GetName(), "S3");
  EXPECT_STREQ(manager.GetInTransition()->GetName(), "White In");
}

}  // namespace
