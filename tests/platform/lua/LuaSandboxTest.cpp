/*
 * Runs small Lua scripts in lua::Sandbox and checks what they can reach and how they are ended.
 * The fixture makes a temporary folder the working directory, builds a new sandbox for each script
 * and reduces the outcome to a string that the tests compare. Two library sets are covered: a
 * narrow one with math and package, and the standard one with some functions removed or
 * restricted. Further tests cover precompiled chunks, the instruction budget, the stop flag, the
 * memory limit and the paths a script file may have.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "platform/lua/LuaSandbox.h"
#include "support/TempDir.h"

namespace {

// Runs text in a fresh sandbox of the given kind; returns "ok" or the error text.
class SandboxTest : public ::testing::Test {
protected:
  // info is taken by value so that the library set can be filled in without changing the caller's
  // copy. The sandbox stays in box_ after the call, which lets a test ask it about Ended or
  // MemoryInUse afterwards.
  std::string Run(const std::string& text, lua::LibrarySet set, lua::SandboxCreateInfo info = {}) {
    info.libraries = set;
    box_ = lua::Sandbox::Create(info);
    if (!box_) return "no sandbox";
    lua_State* L = box_->State();
    int status = lua::LoadScriptBuffer(L, text, "=test");
    // Asking for one result leaves exactly one value on the stack, nil when the script returns
    // nothing.
    if (status == 0) status = lua_pcall(L, 0, 1, 0);
    if (status != 0) return lua::ErrorText(L, -1);
    // A script reports a failed check by returning a string such as 'wrong', which comes back in
    // place of "ok".
    return lua_isnil(L, -1) ? "ok" : lua::ErrorText(L, -1);
  }
  std::string Scene(const std::string& text) { return Run(text, lua::LibrarySet::MathAndPackage); }
  std::string Player(const std::string& text) { return Run(text, lua::LibrarySet::Standard); }

  // The order of these members matters: chdir is built from dir's path, and destruction runs
  // backwards, so the sandbox goes first, then chdir, then dir.
  testsupport::TempDir dir;
  testsupport::ScopedChdir chdir{dir.Path()};
  std::unique_ptr<lua::Sandbox> box_;
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(SandboxTest, SceneStatesLoadNoNativeCodeAndNoFileOutsideTheDataFolder) {
  // The file lies in the working directory itself and not under scripts, so a require that
  // honoured a script's own './?.lua' path would find it.
  testsupport::WriteFile(dir.Path() / "outside.lua", "return 'outside'");
  struct Case {
    const char* code;
    const char* error;  // part of the error text
  };
  // The scripts try native libraries, absolute names, leading dots and changed search paths. The
  // last returns the global dofile, which is nil in this library set and so counts as "ok".
  const Case cases[] = {
      {"return package.loadlib('liblua5.1.so.0', 'luaopen_os')", "attempt to call field 'loadlib'"},
      {"require('os'); return os.execute('true')", "module 'os' not found"},
      {"require('/etc/passwd')", "module '/etc/passwd' not found"},
      {"require('..outside')", "not found"},
      {"package.path = '/etc/?;./?.lua'; require('passwd')", "not found"},
      {"package.path = './?.lua'; return require('outside')", "not found"},
      {"package.cpath = '/usr/lib/x86_64-linux-gnu/?.so'; require('liblua5')", "not found"},
      {"return dofile", "ok"},  // no base library at all
  };
  for (const Case& c : cases) {
    const std::string result = Scene(c.code);
    EXPECT_TRUE(Contains(result, c.error)) << c.code << "\n -> " << result;
  }
}

TEST_F(SandboxTest, RequireFindsLuaFilesUnderTheScriptsFolder) {
  std::filesystem::create_directories(dir.Path() / "scripts" / "lib");
  testsupport::WriteFile(dir.Path() / "scripts" / "lib" / "shared.lua", "return { value = 7 }");
  // The dot in the module name becomes a folder separator, so lib.shared is read from
  // scripts/lib/shared.lua.
  EXPECT_EQ(Scene("local m = require('lib.shared'); if m.value ~= 7 then return 'wrong' end"), "ok");
  EXPECT_EQ(Player("local m = require('lib.shared'); if m.value ~= 7 then return 'wrong' end"), "ok");
}

TEST_F(SandboxTest, PrecompiledChunksAreRefusedEverywhere) {
  // Bytecode made by a plain Lua state, written where a script could name it.
  lua_State* plain = luaL_newstate();
  luaL_openlibs(plain);
  ASSERT_EQ(luaL_dostring(plain, "return string.dump(function() return 1 end)"), 0);
  size_t length = 0;
  const char* bytes = lua_tolstring(plain, -1, &length);
  // Copied with its length because bytecode can contain NUL bytes, and copied before lua_close
  // because the pointer belongs to that state.
  const std::string bytecode(bytes, length);
  lua_close(plain);
  std::filesystem::create_directories(dir.Path() / "scripts");
  testsupport::WriteFile(dir.Path() / "scripts" / "compiled.lua", bytecode);
  testsupport::WriteFile(dir.Path() / "compiled.out", bytecode);

  box_ = lua::Sandbox::Create({});
  // A syntax error, not LUA_ERRFILE: the path is acceptable and the content is what gets refused.
  EXPECT_EQ(lua::LoadScriptFile(box_->State(), "compiled.out"), LUA_ERRSYNTAX);
  EXPECT_TRUE(Contains(lua::ErrorText(box_->State(), -1), "precompiled chunks are refused"));
  EXPECT_NE(lua::LoadScriptBuffer(box_->State(), bytecode, "=x"), 0);

  EXPECT_TRUE(Contains(Scene("require('compiled')"), "precompiled chunks are refused"));
  // The four ways a script can load a chunk itself. In the load case the reader function hands
  // over the bytes once and then nil, which marks the end.
  const char* player[] = {
      "local f, e = loadstring(string.dump(function() end)); if f then return 'loaded' end",
      "local s = string.dump(function() end); local done = false\n"
      "local f, e = load(function() if done then return nil end done = true return s end)\n"
      "if f then return 'loaded' end",
      "local f, e = loadfile('compiled.out'); if f then return 'loaded' end",
      "return dofile('compiled.out')",
  };
  for (const char* code : player) {
    const std::string result = Player(code);
    // loadstring, load and loadfile return nil and a message, so those scripts finish with "ok";
    // dofile raises the error instead. A chunk that did load would show as 'loaded' and fail here.
    EXPECT_TRUE(result == "ok" || Contains(result, "precompiled chunks are refused")) << code << " -> " << result;
  }
  // Text chunks still load.
  EXPECT_EQ(Player("local f = loadstring('return 1 + 1'); if f() ~= 2 then return 'wrong' end"), "ok");
}

TEST_F(SandboxTest, ComputerPlayerStatesCannotActOutsideTheGame) {
  testsupport::WriteFile(dir.Path() / "inside.txt", "line one\n");
  struct Case {
    const char* code;
    const char* expected;  // "ok" or part of the error
  };
  // Functions that are taken away fail as calls to a nil field. Those that remain, such as io.open
  // and io.lines, check the mode and the path themselves, and the last rows show that plain
  // reading and the clock still work.
  const Case cases[] = {
      {"os.exit(3)", "attempt to call field 'exit'"},
      {"os.execute('touch pwned')", "attempt to call field 'execute'"},
      {"os.remove('inside.txt')", "attempt to call field 'remove'"},
      {"os.rename('inside.txt', 'x')", "attempt to call field 'rename'"},
      {"os.setlocale('C')", "attempt to call field 'setlocale'"},
      {"io.popen('touch pwned')", "attempt to call field 'popen'"},
      {"package.loadlib('liblua5.1.so.0', 'luaopen_os')", "attempt to call field 'loadlib'"},
      {"debug.sethook()", "attempt to call field 'sethook'"},
      {"io.open('pwned', 'w')", "only be opened for reading"},
      {"io.open('inside.txt', 'a+')", "only be opened for reading"},
      {"io.open('/etc/passwd')", "only files inside the data folder"},
      {"io.open('../inside.txt')", "only files inside the data folder"},
      {"io.lines('/etc/passwd')", "only files inside the data folder"},
      {"io.input('/etc/passwd')", "only files inside the data folder"},
      {"io.output('pwned')", "only be opened for reading"},
      {"dofile('/etc/passwd')", "cannot open /etc/passwd"},
      {"local f = io.open('inside.txt'); local l = f:read('*l'); f:close(); if l ~= 'line one' then return l end",
       "ok"},
      {"for l in io.lines('inside.txt') do if l ~= 'line one' then return l end end", "ok"},
      {"if os.time() <= 0 or type(os.clock()) ~= 'number' then return 'no clock' end", "ok"},
  };
  for (const Case& c : cases) {
    const std::string result = Player(c.code);
    EXPECT_TRUE(Contains(result, c.expected)) << c.code << "\n -> " << result;
  }
  // The error texts alone do not prove that nothing happened, so the folder is checked too:
  // several scripts would have created pwned, and others would have removed or renamed inside.txt.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "pwned"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "inside.txt"));
}

TEST_F(SandboxTest, ARunawayScriptEndsAtItsBudgetEvenInsidePcallLoops) {
  lua::SandboxCreateInfo info;
  // Far more than the 100000-pass loop at the end of this test needs, yet used up quickly by a
  // loop without end.
  info.instructionBudget = 2'000'000;
  // The second script catches the error and starts again, so ending it once is not enough. The
  // third is a tail call, which does not grow the Lua stack, so no stack overflow would stop it.
  const char* loops[] = {
      "while true do end",
      "while true do pcall(function() while true do end end) end",
      "local function f() return f() end f()",
  };
  for (const char* code : loops) {
    const std::string result = Run(code, lua::LibrarySet::Standard, info);
    EXPECT_TRUE(Contains(result, "ran too long")) << code << " -> " << result;
    EXPECT_TRUE(box_->Ended());
  }
  // A script within its budget is not disturbed.
  EXPECT_EQ(Run("local n = 0 for i = 1, 100000 do n = n + i end", lua::LibrarySet::Standard, info), "ok");
}

TEST_F(SandboxTest, AStopRequestEndsAScriptThatNeverPollsAfterAShortGrace) {
  // Raised before the script starts, so what these runs measure is the grace alone.
  std::atomic<bool> stop{true};
  lua::SandboxCreateInfo info;
  info.stopFlag = &stop;
  EXPECT_TRUE(Contains(Run("while true do end", lua::LibrarySet::Standard, info), "stopped"));
  EXPECT_TRUE(Contains(Run("while true do pcall(function() while true do end end) end", lua::LibrarySet::Standard,
                           info),
                       "stopped"));
  // Within the grace a script still finishes by itself.
  EXPECT_EQ(Run("local n = 0 for i = 1, 100 do n = n + i end", lua::LibrarySet::Standard, info), "ok");
  // The sandbox holds a pointer to the flag, and with the flag down a loop of a million passes
  // must run to its end.
  stop = false;
  EXPECT_EQ(Run("local n = 0 for i = 1, 1000000 do n = n + i end", lua::LibrarySet::Standard, info), "ok");
}

TEST_F(SandboxTest, AScriptThatGrowsWithoutEndGetsAMemoryError) {
  lua::SandboxCreateInfo info;
  // 16 << 20 is 16777216 bytes.
  info.memoryLimit = 16 << 20;
  // Three kinds of growth: one string that doubles, a great many small tables, and many separate
  // strings kept alive by a table.
  const char* growers[] = {
      "local s = 'x' while true do s = s .. s end",
      "local t = {} local i = 0 while true do i = i + 1 t[i] = {i} end",
      "local t = {} for i = 1, 1e9 do t[i] = string.rep('y', 1000) .. i end",
  };
  for (const char* code : growers) {
    const std::string result = Run(code, lua::LibrarySet::Standard, info);
    // Compared whole, since Lua's memory error is a fixed text without a script name or line in
    // front.
    EXPECT_EQ(result, "not enough memory") << code;
    EXPECT_TRUE(box_->MemoryRefused());
    EXPECT_LE(box_->MemoryInUse(), info.memoryLimit);
  }
}

TEST(LuaLoadScriptFile, RefusesPathsOutsideTheWorkingDirectory) {
  auto box = lua::Sandbox::Create({});
  // An absolute path, climbing out directly, climbing out after entering a folder, the same with
  // backslashes, and an empty name.
  for (const char* path : {"/etc/hostname", "../x.lua", "scripts/../../x.lua", "scripts\\..\\..\\x.lua", ""}) {
    EXPECT_EQ(lua::LoadScriptFile(box->State(), path), LUA_ERRFILE) << path;
    EXPECT_TRUE(Contains(lua::ErrorText(box->State(), -1), "cannot open")) << path;
    // Removes the message, so that the shared state's stack does not grow from path to path.
    lua_pop(box->State(), 1);
  }
}

}  // namespace
