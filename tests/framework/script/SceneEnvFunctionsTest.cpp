/*
 * Checks how scene scripts read and write named parameters of a CGameContext and of the current
 * scene. Getters answer while the script runs, whereas setters queue a command that writes in a
 * later tasks.Update(). Values read by a script go to Note(), which collects them in a vector that
 * Seen() returns and empties. The fixture makes a scene current before the tests, since the
 * EnableInput switch is applied to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/task/CTaskManager.h"
#include "framework/base/CGameContext.h"
#include "framework/base/Log.h"
#include "framework/scene/CSceneManager.h"
#include "framework/script/CSceneScriptRunner.h"
#include "framework/script/LuaCheck.h"
#include "framework/script/SceneEnvFunctions.h"
#include "support/SceneFixtures.h"
#include "support/TempDir.h"

namespace {

// Lua calls Note() through a plain function pointer, which cannot capture the fixture, so the
// vector is reached through this global. SetUp() sets it and TearDown() clears it; Note() must not
// run outside that span.
std::vector<std::string>* g_seen = nullptr;
// The state behind the EnableInput switch in env. It outlives a test, so SetUp() has to put it
// back to true.
bool g_enableInput = true;

// Scene.Note(text): records the text at once (while the script runs).
int Note(lua_State* L) {
  g_seen->push_back(CheckString(L, 1));
  return 0;
}

class EnvFunctionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    g_seen = &seen;
    g_enableInput = true;
    ResetLogState();
    SetLogOutput(true);
    SetLogLevelMin(1);
    manager.AddSceneFactory(new testsupport::JournalSceneFactory(2, &journal, nullptr));
    testsupport::AddAllTransitionFactories(manager);
    manager.RequestChange(2, 0, 1, 1, 1);
    CUpdateContext appCtx;
    manager.Update(&appCtx);
    ctx.taskManager = &tasks;
    ctx.sceneManager = &manager;
    ctx.gameContext = &game;
    game.playerNameYellow = "yellow";
    game.aiScriptYellow = "scripts\\ai\\level3.lua";
  }
  void TearDown() override {
    ResetLogState();
    g_seen = nullptr;
  }
  void Run(const std::string& text) {
    testsupport::WriteFile(dir.Path() / "s.lua", text);
    runner.ExecScript("s.lua", &ctx);
  }
  std::string Seen() {
    std::string out;
    for (const std::string& s : seen) out += s + " ";
    seen.clear();
    return out;
  }
  std::string LogText() { return testsupport::ReadFile(dir.Path() / "log.txt"); }

  testsupport::TempDir dir;
  testsupport::ScopedChdir chdir{dir.Path()};
  std::vector<std::string> seen;
  testsupport::SceneJournal journal;
  CSceneManager manager;
  CGameContext game;
  CTaskManager tasks;
  CUpdateContext ctx;
  SceneEnvConfig env{{{EnvSceneSwitch::EnableInput, [](IScene*) { return g_enableInput; },
                       [](IScene*, bool on) { g_enableInput = on; }}},
                     15, 16, 17};
  CSceneScriptRunner runner{WithEnvFunctions({{"Note", &Note}}), env};
};

TEST_F(EnvFunctionsTest, SetterWritesWhenDueGetterReadsAtOnce) {
  // The getter sees 0 because the write for frame 0 waits for the first update. The 5 is kept as a
  // bool, so it reads back as 1. The write for frame 2 lands in the third update.
  Run("Scene.SetEnvParameterInt(0, 'IsDemoMode', 5)\n"
      "Scene.Note('demo' .. Scene.GetEnvParameterInt('IsDemoMode'))\n"
      "Scene.SetEnvParameterInt(2, 'AILevelRed', -7)\n");
  EXPECT_EQ(Seen(), "demo0 ");
  tasks.Update(&ctx);
  EXPECT_TRUE(game.isDemoMode);
  EXPECT_EQ(game.aiLevelRed, 0);
  tasks.Update(&ctx);
  tasks.Update(&ctx);
  EXPECT_EQ(game.aiLevelRed, -7);
  Run("Scene.Note('demo' .. Scene.GetEnvParameterInt('IsDemoMode'))\n");
  EXPECT_EQ(Seen(), "demo1 ");
}

TEST_F(EnvFunctionsTest, StringsAndTheFloat) {
  Run("Scene.SetEnvParameterString(0, 'PlayerNameRed', 'Ann\\0e')\n"
      "Scene.SetEnvParameterFloat(0, 'AspectRatio', 1.7777777777)\n"
      "Scene.Note(Scene.GetEnvParameterString('AIScriptYellow'))\n");
  tasks.Update(&ctx);
  // The length 5 is given because the name holds a zero byte that must survive the trip through
  // Lua.
  EXPECT_EQ(game.playerNameRed, std::string("Ann\0e", 5));
  EXPECT_EQ(game.playerNameYellow, "yellow");
  EXPECT_EQ(game.aspectRatio, 1.7777777777f);
  EXPECT_EQ(Seen(), "scripts\\ai\\level3.lua ");
  // The value is stored in single precision, so it no longer equals the double literal but lies
  // within 1e-6 of it.
  Run("if Scene.GetEnvParameterFloat('AspectRatio') == 1.7777777777 then Scene.Note('double') end\n"
      "if math.abs(Scene.GetEnvParameterFloat('AspectRatio') - 1.7777777) < 1e-6 then Scene.Note('float') end\n");
  EXPECT_EQ(Seen(), "float ");
}

TEST_F(EnvFunctionsTest, UnknownNamesComeBackAsTheNameAndSetNothing) {
  // A name that belongs to another type counts as unknown too. The getter hands back the name as a
  // string and ignores extra arguments, so Note() can record it.
  Run("Scene.Note(Scene.GetEnvParameterInt('Nope'))\n"
      "Scene.Note(Scene.GetEnvParameterInt('Nope', 7, 'more'))\n"
      "Scene.Note(Scene.GetEnvParameterInt('PlayerNameRed'))\n"       // a string name, not an int
      "Scene.Note(Scene.GetEnvParameterFloat('ResolutionWidth'))\n"
      "Scene.Note(Scene.GetEnvParameterString('AspectRatio', 1))\n"
      "Scene.Note(Scene.GetEnvParameterInt('EnableGameInput'))\n"    // not a switch of this scene
      "Scene.SetEnvParameterInt(0, 'Nope', 3)\n"
      "Scene.SetEnvParameterInt(0, 'PlayerNameRed', 3)\n"
      "Scene.SetEnvParameterString(0, 'ResolutionWidth', '9')\n");
  EXPECT_EQ(Seen(), "Nope Nope PlayerNameRed ResolutionWidth AspectRatio EnableGameInput ");
  const CGameContext before = game;
  tasks.Update(&ctx);
  EXPECT_EQ(game.resolutionWidth, before.resolutionWidth);
  EXPECT_EQ(game.playerNameRed, before.playerNameRed);
}

TEST_F(EnvFunctionsTest, SceneSwitchGoesToTheCurrentScene) {
  Run("Scene.Note('in' .. Scene.GetEnvParameterInt('EnableInput'))\n"
      "Scene.SetEnvParameterInt(1, 'EnableInput', 0)\n");
  EXPECT_EQ(Seen(), "in1 ");
  tasks.Update(&ctx);
  EXPECT_TRUE(g_enableInput);
  tasks.Update(&ctx);
  EXPECT_FALSE(g_enableInput);
  Run("Scene.Note('in' .. Scene.GetEnvParameterInt('EnableInput'))\n");
  EXPECT_EQ(Seen(), "in0 ");
}

TEST_F(EnvFunctionsTest, WrongArgumentsEndTheRun) {
  Run("Scene.SetEnvParameterInt(0, 'TempPlayCount', 4)\n"
      "Scene.SetEnvParameterInt(0, 'TempPlayCount', 'many')\n");
  EXPECT_EQ(LogText(),
            "failed:ExecScript(s.lua)\r\ns.lua:2: bad argument #3 to 'SetEnvParameterInt' (number expected, got string)");
  tasks.Update(&ctx);
  EXPECT_EQ(game.tempPlayCount, 4);
}

}  // namespace
