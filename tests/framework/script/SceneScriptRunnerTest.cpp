/*
 * Checks the path from a Lua file to executed commands. ExecScript() runs the file in a new Lua
 * state, the functions in its Scene table queue commands, and an agent task holding that queue
 * runs them in later tasks.Update() calls. The Mark command leaves its name and the current tick
 * in a vector, which shows what ran and when, while log.txt shows how a script run ended. The last
 * tests cover scripts that loop, use too much memory or ask for code or files they may not have.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/task/CTaskManager.h"
#include "framework/base/Log.h"
#include "framework/scene/CSceneManager.h"
#include "framework/script/CSceneScriptCommand_ChangeScene.h"
#include "framework/script/CSceneScriptRunner.h"
#include "framework/script/CScriptAgent.h"
#include "framework/script/LuaCheck.h"
#include "support/SceneFixtures.h"
#include "support/TempDir.h"

namespace {

// What the marks executed: "name@counter" where counter is the tick the test was in.
std::vector<std::string>* g_marks = nullptr;
// The tick of the running test. It and g_marks must point at live objects whenever a MarkCommand
// executes; the fixture or the test sets both and clears them at the end.
int* g_tick = nullptr;

class MarkCommand : public ISceneScriptCommand {
public:
  MarkCommand(int frame, std::string name) : ISceneScriptCommand(frame), name_(std::move(name)) {}
  // A copy with the same frame and name. The agent keeps clones, so the caller may delete its
  // originals.
  ISceneScriptCommand* Clone() const override { return new MarkCommand(*this); }
  void Execute(const CUpdateContext*) override {
    g_marks->push_back(name_ + "@" + std::to_string(*g_tick));
  }
  int GetType() const override { return 99; }

private:
  std::string name_;
};

ISceneScriptCommand* CreateMark(lua_State* L) {
  const int frame = CheckInt(L, 1);
  return new MarkCommand(frame, CheckString(L, 2));
}

// Raises an error whose object is a table.
int ThrowTable(lua_State* L) {
  lua_newtable(L);
  return lua_error(L);
}

class ScriptRunnerTest : public ::testing::Test {
protected:
  void SetUp() override {
    g_marks = &marks;
    g_tick = &tick;
    ResetLogState();
    SetLogOutput(true);
    SetLogLevelMin(1);
    std::filesystem::create_directories(dir.Path() / "scripts" / "menu");
    ctx.taskManager = &tasks;
  }
  void TearDown() override {
    ResetLogState();
    g_marks = nullptr;
    g_tick = nullptr;
  }
  void Script(const std::string& relative, const std::string& text) {
    testsupport::WriteFile(dir.Path() / relative, text);
  }
  std::string LogText() { return testsupport::ReadFile(dir.Path() / "log.txt"); }
  std::string Marks() {
    std::string out;
    for (const std::string& m : marks) out += m + " ";
    return out;
  }
  void RunTicks(int n) {
    for (int i = 0; i < n; ++i) {
      tasks.Update(&ctx);
      // Counted after the update, so the first update runs as tick 0 and a command for frame n is
      // due in tick n.
      ++tick;
    }
  }

  testsupport::TempDir dir;
  testsupport::ScopedChdir chdir{dir.Path()};
  std::vector<std::string> marks;
  int tick = 0;
  CTaskManager tasks;
  CUpdateContext ctx;
  CSceneScriptRunner runner{{{"Mark", &QueueCommand<&CreateMark>}, {"Throw", &ThrowTable}}};
};

TEST_F(ScriptRunnerTest, CommandsRunInQueueOrderNeverBeforeThoseAheadOfThem) {
  // A command that is not due holds up those behind it. 'five' waits for 'ten' and runs with it in
  // tick 10; 'late' waits for 'twenty' although its frame is -3. The first 20 ticks are 0 to 19,
  // so tick 20 needs one more.
  Script("scripts/menu/order.lua",
         "Scene.Mark(10, 'ten')\nScene.Mark(5, 'five')\nScene.Mark(20, 'twenty')\nScene.Mark(-3, 'late')\n");
  runner.ExecScript("scripts\\menu\\order.lua", &ctx);
  EXPECT_EQ(LogText(), "succeed:ExecScript\r\n");
  ASSERT_EQ(tasks.GetTaskCount(), 1);
  EXPECT_EQ(tasks.GetTask(0)->GetTypeId(), 6);
  EXPECT_EQ(tasks.GetTask(0)->GetKind(), 0);
  RunTicks(20);
  EXPECT_EQ(Marks(), "ten@10 five@10 ");
  RunTicks(1);
  EXPECT_EQ(Marks(), "ten@10 five@10 twenty@20 late@20 ");
  EXPECT_EQ(tasks.GetTaskCount(), 0);  // the empty agent killed itself in that pass
}

TEST_F(ScriptRunnerTest, FailureAtThirdStatementKeepsTheFirstTwoCommands) {
  Script("scripts/menu/fail.lua", "Scene.Mark(0, 'a')\nScene.Mark(1, 'b')\nScene.Mark('x', 'c')\nScene.Mark(2, 'd')\n");
  runner.ExecScript("scripts/menu/fail.lua", &ctx);
  EXPECT_EQ(LogText(),
            "failed:ExecScript(scripts/menu/fail.lua)\r\n"
            "scripts/menu/fail.lua:3: bad argument #1 to 'Mark' (number expected, got string)");
  RunTicks(3);
  EXPECT_EQ(Marks(), "a@0 b@1 ");
}

TEST_F(ScriptRunnerTest, ChunkNameKeepsThePathAsWritten) {
  Script("scripts/menu/syntax.lua", "Scene.Mark(0, 'a'\n");
  runner.ExecScript("scripts\\menu\\syntax.lua", &ctx);
  // rfind() with position 0 tests for a prefix. The rest of the message is the wording of the
  // syntax error and is left open.
  EXPECT_EQ(LogText().rfind("failed:ExecScript(scripts\\menu\\syntax.lua)\r\nscripts\\menu\\syntax.lua:", 0), 0u)
      << LogText();
  EXPECT_EQ(tasks.GetTaskCount(), 1);  // an agent also after a failure
}

TEST_F(ScriptRunnerTest, MissingFileIsLoggedAndItsAgentEndsAtOnce) {
  testing::internal::CaptureStderr();
  runner.ExecScript("scripts\\menu\\none.lua", &ctx);
  // This message names the path with forward slashes, while the log line keeps the backslashes the
  // caller wrote.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Pellory: cannot open data file scripts/menu/none.lua\n");
  EXPECT_EQ(LogText(), "failed:ExecScript(scripts\\menu\\none.lua)\r\ncannot open scripts\\menu\\none.lua");
  ASSERT_EQ(tasks.GetTaskCount(), 1);
  RunTicks(1);
  EXPECT_EQ(tasks.GetTaskCount(), 0);
}

TEST_F(ScriptRunnerTest, EveryRunStartsFromAFreshStateWithOnlyMathAndPackage) {
  // Sets a global and changes the math table; the second script must see neither.
  Script("scripts/menu/set.lua", "x = 5\nmath.flag = 1\n");
  Script("scripts/menu/check.lua",
         "if x == nil and math.flag == nil then Scene.Mark(0, 'fresh') end\n"
         "if string == nil and table == nil and io == nil and os == nil and pairs == nil then\n"
         "  Scene.Mark(0, 'bare') end\n"
         "if math.floor(2.5) == 2 and package.loaded.Scene == Scene and require ~= nil then\n"
         "  Scene.Mark(0, 'libs') end\n"
         "if Mark == nil then Scene.Mark(0, 'scoped') end\n");
  runner.ExecScript("scripts/menu/set.lua", &ctx);
  runner.ExecScript("scripts/menu/check.lua", &ctx);
  RunTicks(1);
  EXPECT_EQ(Marks(), "fresh@0 bare@0 libs@0 scoped@0 ");
}

TEST_F(ScriptRunnerTest, PrintIsNotAvailable) {
  Script("scripts/menu/print.lua", "Scene.Mark(0, 'before')\nprint('hello')\nScene.Mark(0, 'after')\n");
  runner.ExecScript("scripts/menu/print.lua", &ctx);
  EXPECT_EQ(LogText(),
            "failed:ExecScript(scripts/menu/print.lua)\r\n"
            "scripts/menu/print.lua:2: attempt to call global 'print' (a nil value)");
  RunTicks(1);
  EXPECT_EQ(Marks(), "before@0 ");
}

TEST_F(ScriptRunnerTest, ErrorObjectWithoutTextIsLoggedAsAPlaceholder) {
  Script("scripts/menu/throw.lua", "Scene.Mark(0, 'a')\nScene.Throw()\n");
  runner.ExecScript("scripts/menu/throw.lua", &ctx);
  EXPECT_EQ(LogText(), "failed:ExecScript(scripts/menu/throw.lua)\r\n(error object is a table value)");
  RunTicks(1);
  EXPECT_EQ(Marks(), "a@0 ");
}

TEST_F(ScriptRunnerTest, IntegersOutsideTheIntRangeAreArgumentErrors) {
  // 2^31 is one above the largest int and -2^31 - 1 one below the smallest. Lua numbers are
  // doubles here, so infinity and not-a-number can reach the check too.
  const char* cases[] = {"2^31", "-2^31 - 1", "2^40", "1e300", "-1e300", "1/0", "0/0"};
  for (const char* value : cases) {
    // Started afresh for each value, so that LogText() holds the lines of this run alone.
    ResetLogState();
    SetLogOutput(true);
    SetLogLevelMin(1);
    Script("scripts/menu/range.lua", std::string("Scene.Mark(") + value + ", 'x')\n");
    runner.ExecScript("scripts/menu/range.lua", &ctx);
    EXPECT_EQ(LogText(),
              "failed:ExecScript(scripts/menu/range.lua)\r\n"
              "scripts/menu/range.lua:1: bad argument #1 to 'Mark' (integer out of range)")
        << value;
  }
  Script("scripts/menu/edge.lua", "Scene.Mark(2^31 - 1, 'max')\nScene.Mark(-2^31, 'min')\nScene.Mark(1.9, 'cut')\n");
  ResetLogState();
  SetLogOutput(true);
  SetLogLevelMin(1);
  runner.ExecScript("scripts/menu/edge.lua", &ctx);
  EXPECT_EQ(LogText(), "succeed:ExecScript\r\n");
}

// A scene whose set-up runs a script through a runner that knows ChangeScene.
TEST_F(ScriptRunnerTest, ChangeSceneAtFrameSixtyFromSetUpRunsInTick61FadeStartsIn62) {
  Script("scripts/menu/s_first.lua", "Scene.ChangeScene(60, 2, 2, 30, 3, 30)\n");
  // The manager's scenes use this runner and the journal, so both are declared before the manager
  // and outlive it.
  CSceneScriptRunner sceneRunner{{{"ChangeScene", &QueueCommand<&CreateSceneScriptCommand_ChangeScene>}}};
  testsupport::SceneJournal journal;
  CSceneManager manager;
  for (int id = 0; id < 4; ++id) {
    manager.AddSceneFactory(new testsupport::JournalSceneFactory(id, &journal, [&](testsupport::JournalScene* s) {
      if (s->GetID() != 0) return;
      s->onInit = [&](testsupport::JournalScene* scene, const CUpdateContext* c) {
        // The scene is given a const context, so a copy is changed: its task list becomes the
        // scene's own, and the agent then lives and advances with the scene.
        CUpdateContext copy = *c;
        copy.taskManager = scene->Tasks();
        sceneRunner.ExecScript("scripts\\menu\\s_first.lua", &copy);
      };
    }));
  }
  testsupport::AddAllTransitionFactories(manager);
  CUpdateContext appCtx;
  appCtx.sceneManager = &manager;
  manager.RequestChange(0, 0, 10, 1, 10);

  int sceneTick = 0;
  int executedIn = 0;
  int fadeStartedIn = 0;
  while (sceneTick < 70 && fadeStartedIn == 0) {
    ++sceneTick;
    manager.Update(&appCtx);
    auto* agent = static_cast<CScriptAgent*>(static_cast<testsupport::JournalScene*>(manager.GetCurrentScene())->Tasks()->FindTask(6));
    // The command has run once the agent's queue is empty or the agent is gone. Frame 60 counts
    // from 0, and the agent has its first update in the tick that sets the scene up, so this is
    // tick 61. The next manager update takes up the request, in tick 62.
    if (executedIn == 0 && (agent == nullptr || agent->GetQueuedCount() == 0)) executedIn = sceneTick;
    if (manager.GetOutTransition() != nullptr) fadeStartedIn = sceneTick;
  }
  EXPECT_EQ(executedIn, 61);
  EXPECT_EQ(fadeStartedIn, 62);
  ASSERT_NE(manager.GetOutTransition(), nullptr);
  EXPECT_STREQ(manager.GetOutTransition()->GetName(), "Black Out");
  EXPECT_EQ(manager.GetOutTransition()->GetFrame(), 1);
}

TEST(ScriptAgent, DroppedCommandsAreDeletedUnexecutedWithTheAgent) {
  std::vector<std::string> marks;
  int tick = 0;
  g_marks = &marks;
  g_tick = &tick;
  {
    CTaskManager tasks;
    auto* info = new CScriptAgentCreateInfo;
    info->commands.push_back(new MarkCommand(0, "now"));
    info->commands.push_back(new MarkCommand(100, "never"));
    tasks.AddTask(new CScriptAgent(*info));
    delete info;  // the agent holds clones
    CUpdateContext ctx;
    // Only the command for frame 0 is due in this single update. The one for frame 100 is still
    // queued when tasks goes out of scope, and must not run then.
    tasks.Update(&ctx);
  }
  EXPECT_EQ(marks, std::vector<std::string>{"now@0"});
  g_marks = nullptr;
  g_tick = nullptr;
}

}  // namespace

namespace {

class ScriptSandboxTest : public ScriptRunnerTest {};

// A script that never ends is stopped at its instruction budget with the failure line; what it
// queued before still runs, and the next run and the next tick go on as usual.
TEST_F(ScriptSandboxTest, ALoopingScriptEndsWithTheFailureLineAndTheGameGoesOn) {
  Script("scripts/menu/loop.lua", "Scene.Mark(0, 'before')\nwhile true do end\n");
  runner.ExecScript("scripts/menu/loop.lua", &ctx);
  EXPECT_EQ(LogText().rfind("failed:ExecScript(scripts/menu/loop.lua)\r\n", 0), 0u) << LogText();
  EXPECT_NE(LogText().find("ran too long"), std::string::npos) << LogText();
  RunTicks(1);
  EXPECT_EQ(Marks(), "before@0 ");
  Script("scripts/menu/next.lua", "Scene.Mark(0, 'next')\n");
  runner.ExecScript("scripts/menu/next.lua", &ctx);
  RunTicks(1);
  // The first RunTicks(1) moved tick to 1, and the new script's agent counts its own frames from
  // 0, hence next@1.
  EXPECT_EQ(Marks(), "before@0 next@1 ");
}

TEST_F(ScriptSandboxTest, NoNativeCodeNoBytecodeNoFileOutsideTheDataFolder) {
  // A separate state with the full library is needed to compile the chunk, since scene scripts
  // have no string library.
  lua_State* plain = luaL_newstate();
  luaL_openlibs(plain);
  ASSERT_EQ(luaL_dostring(plain, "return string.dump(function() Scene.Mark(0, 'compiled') end)"), 0);
  size_t length = 0;
  const char* bytes = lua_tolstring(plain, -1, &length);
  // The length is passed because compiled chunks contain zero bytes, and the copy must be made
  // before lua_close() frees the string.
  Script("scripts/menu/compiled.lua", std::string(bytes, length));
  lua_close(plain);
  struct Case {
    const char* code;
    const char* error;
  };
  // Each entry must fail with its own message: loading a native library, a module path outside the
  // data folder, a standard module that is not available, and a module that exists but is
  // compiled.
  const Case cases[] = {
      {"local os = package.loadlib('liblua5.1.so.0', 'luaopen_os')()\nos.execute('touch pwned')",
       "attempt to call field 'loadlib'"},
      {"require('/etc/passwd')", "module '/etc/passwd' not found"},
      {"require('os')", "module 'os' not found"},
      {"require('menu.compiled')", "precompiled chunks are refused"},
  };
  for (const Case& c : cases) {
    ResetLogState();
    SetLogOutput(true);
    SetLogLevelMin(1);
    Script("scripts/menu/escape.lua", std::string("Scene.Mark(0, 'ran')\n") + c.code + "\n");
    runner.ExecScript("scripts/menu/escape.lua", &ctx);
    EXPECT_EQ(LogText().rfind("failed:ExecScript(scripts/menu/escape.lua)\r\n", 0), 0u) << c.code << LogText();
    EXPECT_NE(LogText().find(c.error), std::string::npos) << c.code << "\n" << LogText();
  }
  // The compiled file must be refused when run directly as well as through require, so its Mark
  // never shows up below.
  runner.ExecScript("scripts/menu/compiled.lua", &ctx);
  EXPECT_NE(LogText().find("precompiled chunks are refused"), std::string::npos) << LogText();
  runner.ExecScript("/etc/hostname", &ctx);
  EXPECT_NE(LogText().find("failed:ExecScript(/etc/hostname)"), std::string::npos) << LogText();
  RunTicks(1);
  EXPECT_EQ(Marks().find("compiled"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "pwned"));
}

TEST_F(ScriptSandboxTest, EndlessGrowthGetsAMemoryError) {
  Script("scripts/menu/grow.lua", "Scene.Mark(0, 'a')\nlocal s = 'x'\nwhile true do s = s .. s end\n");
  runner.ExecScript("scripts/menu/grow.lua", &ctx);
  EXPECT_EQ(LogText(), "failed:ExecScript(scripts/menu/grow.lua)\r\nnot enough memory");
  RunTicks(1);
  EXPECT_EQ(Marks(), "a@0 ");
}

}  // namespace
