/*
 * Builds Lua states with limits on memory and running time and with trimmed libraries.
 * Sandbox::Create makes the state on a counting allocator, opens the libraries in a protected
 * call, then sets the instruction hook. Allocator and hook share one Control per state, found
 * through the allocator's user pointer. Script text for require, loadfile and dofile goes through
 * LoadScriptFile, which checks the path, and on to LoadScriptBuffer, which refuses precompiled
 * chunks.
 */
#include "platform/lua/LuaSandbox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "platform/os/MissingFile.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Path.h"
#include "platform/os/ReadFile.h"

namespace lua {

// Instructions between two calls of the hook.
constexpr int kHookInterval = 1000;

namespace {
std::atomic<std::uint64_t> g_sceneBudget{kSceneInstructionBudget};
}  // namespace

std::uint64_t SceneInstructionBudget() { return g_sceneBudget.load(std::memory_order_relaxed); }
void SetSceneInstructionBudget(std::uint64_t budget) { g_sceneBudget.store(budget, std::memory_order_relaxed); }

// Held on the heap so that the address given to Lua as the allocator's user pointer stays valid.
// executed, stopSeen and ending are not reset between calls into the state; they add up over its
// whole life.
struct Sandbox::Control {
  std::size_t used = 0;
  std::size_t limit = kDefaultMemoryLimit;
  bool refused = false;
  std::uint64_t executed = 0;
  std::uint64_t budget = 0;
  const std::atomic<bool>* stop = nullptr;
  std::uint64_t stopGrace = kStopGraceInstructions;
  std::uint64_t stopSeenAt = 0;
  bool stopSeen = false;
  const char* ending = nullptr;  // the error the hook raises, once the run is to end
};

namespace {

using Control = Sandbox::Control;

// Coroutines share the allocator pointer with the main state, so their instructions count in the
// same Control.
Control& ControlOf(lua_State* L) {
  void* ud = nullptr;
  lua_getallocf(L, &ud);
  return *static_cast<Control*>(ud);
}

void* Allocate(void* ud, void* ptr, std::size_t osize, std::size_t nsize) {
  auto* c = static_cast<Control*>(ud);
  if (nsize == 0) {
    std::free(ptr);
    c->used -= osize;
    return nullptr;
  }
  // Only growth is tested. used never exceeds limit, so neither subtraction can wrap. With limit
  // 1000 and used 900, growing a block from 50 to 200 asks for 150 where 100 are left, and is
  // refused.
  if (nsize > osize && nsize - osize > c->limit - c->used) {
    c->refused = true;
    return nullptr;
  }
  void* p = std::realloc(ptr, nsize);
  if (p == nullptr) {
    if (nsize <= osize) return ptr;  // a shrink never fails for Lua: keep the larger block
    return nullptr;
  }
  c->used = c->used - osize + nsize;
  return p;
}

// Limits are checked in steps of kHookInterval: a budget of 2500 ends the run at the third call,
// when executed is 3000. Once ending is set, counting stops and each further call goes straight to
// the error.
void Hook(lua_State* L, lua_Debug*) {
  Control& c = ControlOf(L);
  if (c.ending == nullptr) {
    c.executed += kHookInterval;
    if (c.stop != nullptr && c.stop->load(std::memory_order_acquire)) {
      // The grace is counted from the first call that sees the flag: 20000 instructions end the
      // run 20 calls later, a grace of 0 at once.
      if (!c.stopSeen) {
        c.stopSeen = true;
        c.stopSeenAt = c.executed;
      }
      if (c.executed - c.stopSeenAt >= c.stopGrace) c.ending = "the run was stopped";
    }
    if (c.budget != 0 && c.executed > c.budget) c.ending = "the script ran too long and was ended";
    if (c.ending == nullptr) return;
  }
  // From now on every instruction raises the error, so that no pcall loop keeps the run alive.
  lua_sethook(L, Hook, LUA_MASKCOUNT, 1);
  luaL_error(L, "%s", c.ending);
}

// Lua ends the process when this returns, so the message is written out first.
int Panic(lua_State* L) {
  const char* text = lua_tostring(L, -1);
  os::DebugOutputF("Lua error outside a protected call: %s\n", text != nullptr ? text : "(no message)");
  return 0;
}

void SetField(lua_State* L, int table, const char* name, lua_CFunction f) {
  lua_pushcfunction(L, f);
  lua_setfield(L, table, name);
}

void ClearFields(lua_State* L, const char* table, std::initializer_list<const char*> names) {
  lua_getglobal(L, table);
  if (lua_istable(L, -1)) {
    for (const char* name : names) {
      lua_pushnil(L);
      lua_setfield(L, -2, name);
    }
  }
  lua_pop(L, 1);
}

bool IsBinary(std::string_view text) { return !text.empty() && text[0] == LUA_SIGNATURE[0]; }

// require's searcher: Lua files under "scripts" only. A module name is letters, digits, '_'
// and '-', in parts separated by single dots (folders).
int ScriptSearcher(lua_State* L) {
  size_t length = 0;
  const char* name = luaL_checklstring(L, 1, &length);
  const std::string_view n(name, length);
  // The loop rejects slashes, colons and zero bytes, and the dot rules leave no empty folder
  // names, so the name cannot climb out of scripts. The name ai.util becomes scripts/ai/util.lua,
  // while ai..util is refused.
  bool valid = !n.empty() && n.front() != '.' && n.back() != '.' && n.find("..") == std::string_view::npos;
  for (char ch : n) {
    const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                    ch == '_' || ch == '-' || ch == '.';
    valid = valid && ok;
  }
  if (!valid) {
    // A string result tells require that this searcher found nothing; require adds it to its own
    // error text and goes on.
    lua_pushliteral(L, "\n\tno script of that name under 'scripts'");
    return 1;
  }
  std::string path = "scripts/";
  for (char ch : n) path += ch == '.' ? '/' : ch;
  path += ".lua";
  if (!os::FileExists(path)) {
    lua_pushfstring(L, "\n\tno file '%s'", path.c_str());
    return 1;
  }
  if (LoadScriptFile(L, path) != 0) {
    // Raised and not returned, so that require stops with the load error instead of reporting the
    // module as not found.
    return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, path.c_str(),
                      lua_tostring(L, -1));
  }
  return 1;
}

void RestrictPackage(lua_State* L) {
  lua_getglobal(L, "package");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  const int package = lua_gettop(L);
  lua_pushnil(L);
  lua_setfield(L, package, "loadlib");
  lua_pushliteral(L, "");
  lua_setfield(L, package, "cpath");
  lua_pushliteral(L, "scripts/?.lua");
  lua_setfield(L, package, "path");
  // The preload searcher stays first; the script searcher replaces the others.
  lua_createtable(L, 2, 0);
  lua_getfield(L, package, "loaders");
  lua_rawgeti(L, -1, 1);
  lua_rawseti(L, -3, 1);
  lua_pop(L, 1);
  lua_pushcfunction(L, ScriptSearcher);
  lua_rawseti(L, -2, 2);
  lua_setfield(L, package, "loaders");
  lua_pop(L, 1);
}

// The base library's loaders, text only and inside the working directory ------------------------

int SafeLoadString(lua_State* L) {
  size_t length = 0;
  const char* s = luaL_checklstring(L, 1, &length);
  const char* chunkName = luaL_optstring(L, 2, s);
  const int status = LoadScriptBuffer(L, std::string_view(s, length), chunkName);
  if (status == 0) return 1;
  // Puts nil below the message already on the stack, so the script receives nil and then the
  // message.
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

struct PieceReader {
  bool first = true;
  bool binary = false;
};

const char* ReadPiece(lua_State* L, void* ud, size_t* size) {
  auto* r = static_cast<PieceReader*>(ud);
  luaL_checkstack(L, 2, "too many nested functions");
  lua_pushvalue(L, 1);
  lua_call(L, 0, 1);
  if (lua_isnil(L, -1)) {
    *size = 0;
    return nullptr;
  }
  if (!lua_isstring(L, -1)) luaL_error(L, "reader function must return a string");
  lua_replace(L, 3);
  const char* s = lua_tolstring(L, 3, size);
  if (r->first) {
    r->first = false;
    // Only the first piece can carry the signature. Size 0 ends the load as if the text were over,
    // and binary tells SafeLoad why.
    if (*size > 0 && s[0] == LUA_SIGNATURE[0]) {
      r->binary = true;
      *size = 0;
      return nullptr;
    }
  }
  return s;
}

int SafeLoad(lua_State* L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  const char* chunkName = luaL_optstring(L, 2, "=(load)");
  lua_settop(L, 3);  // slot 3 keeps the current piece alive
  PieceReader reader;
  const int status = lua_load(L, ReadPiece, &reader, chunkName);
  // Tested before status, because the early end looks to lua_load like an empty chunk, which loads
  // without error. The pop drops that result.
  if (reader.binary) {
    lua_pop(L, 1);
    lua_pushnil(L);
    lua_pushliteral(L, "precompiled chunks are refused");
    return 2;
  }
  if (status == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

int SafeLoadFile(lua_State* L) {
  size_t length = 0;
  const char* path = luaL_checklstring(L, 1, &length);
  if (LoadScriptFile(L, std::string_view(path, length)) == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

int SafeDoFile(lua_State* L) {
  size_t length = 0;
  const char* path = luaL_checklstring(L, 1, &length);
  // Taken before the chunk is pushed, so whatever lies above n after the call is its results: with
  // one argument and two results the top is 3, and 3 - 1 = 2 are returned.
  const int n = lua_gettop(L);
  if (LoadScriptFile(L, std::string_view(path, length)) != 0) lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - n;
}

// io: files open read-only, inside the working directory ------------------------------------------

void CheckReadablePath(lua_State* L, int arg) {
  size_t length = 0;
  const char* path = luaL_checklstring(L, arg, &length);
  if (!os::IsSafeRelativePath(std::string_view(path, length))) {
    luaL_error(L, "%s: only files inside the data folder can be opened", path);
  }
}

// Calls the original function (upvalue 1) with the arguments as given.
int CallOriginal(lua_State* L) {
  const int n = lua_gettop(L);
  // This is the upvalue of the running wrapper, so the function works only when called from one
  // that WrapIo installed. lua_call removes the original and its arguments, leaving just the
  // results.
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, n, LUA_MULTRET);
  return lua_gettop(L);
}

int SafeOpen(lua_State* L) {
  CheckReadablePath(L, 1);
  const char* mode = luaL_optstring(L, 2, "r");
  // Whole strings are compared, so r+, which also allows writing, is refused along with w and a.
  if (std::strcmp(mode, "r") != 0 && std::strcmp(mode, "rb") != 0) {
    return luaL_error(L, "files can only be opened for reading");
  }
  lua_settop(L, 2);
  return CallOriginal(L);
}

int SafeLines(lua_State* L) {
  if (!lua_isnoneornil(L, 1)) CheckReadablePath(L, 1);
  return CallOriginal(L);
}

int SafeInput(lua_State* L) {
  if (lua_type(L, 1) == LUA_TSTRING) CheckReadablePath(L, 1);
  return CallOriginal(L);
}

int SafeOutput(lua_State* L) {
  if (lua_type(L, 1) == LUA_TSTRING) return luaL_error(L, "files can only be opened for reading");
  return CallOriginal(L);
}

// Expects the io table on top of the stack and leaves it there. The original function becomes
// upvalue 1 of the new closure, where CallOriginal looks for it.
void WrapIo(lua_State* L, const char* name, lua_CFunction wrapper) {
  lua_getfield(L, -1, name);
  lua_pushcclosure(L, wrapper, 1);
  lua_setfield(L, -2, name);
}

// Must run after luaL_openlibs, which would otherwise put the removed and replaced functions back.
void RestrictStandard(lua_State* L) {
  ClearFields(L, "os", {"exit", "execute", "remove", "rename", "setlocale", "tmpname"});
  ClearFields(L, "io", {"popen", "tmpfile"});
  ClearFields(L, "debug", {"debug", "sethook", "setlocal", "setupvalue", "setfenv", "setmetatable", "getregistry"});
  lua_getglobal(L, "io");
  if (lua_istable(L, -1)) {
    WrapIo(L, "open", SafeOpen);
    WrapIo(L, "lines", SafeLines);
    WrapIo(L, "input", SafeInput);
    WrapIo(L, "output", SafeOutput);
  }
  lua_pop(L, 1);
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  const int globals = lua_gettop(L);
  SetField(L, globals, "load", SafeLoad);
  SetField(L, globals, "loadstring", SafeLoadString);
  SetField(L, globals, "loadfile", SafeLoadFile);
  SetField(L, globals, "dofile", SafeDoFile);
  lua_pop(L, 1);
}

int OpenLibraries(lua_State* L) {
  // lua_cpcall passes its pointer as the only argument, so the enum value travels in it:
  // MathAndPackage is 0 and arrives as a null pointer, Standard as 1.
  const auto set = static_cast<LibrarySet>(reinterpret_cast<std::uintptr_t>(lua_touserdata(L, 1)));
  lua_settop(L, 0);
  if (set == LibrarySet::Standard) {
    luaL_openlibs(L);
  } else {
    lua_pushcfunction(L, luaopen_math);
    lua_call(L, 0, 0);
    lua_pushcfunction(L, luaopen_package);
    lua_call(L, 0, 0);
  }
  lua_settop(L, 0);
  RestrictPackage(L);
  if (set == LibrarySet::Standard) RestrictStandard(L);
  return 0;
}

}  // namespace

std::unique_ptr<Sandbox> Sandbox::Create(const SandboxCreateInfo& info) {
  std::unique_ptr<Sandbox> box(new Sandbox());
  box->control_ = std::make_unique<Control>();
  Control& c = *box->control_;
  c.limit = info.memoryLimit;
  c.budget = info.instructionBudget;
  // Only the pointer is kept, so the flag must outlive the sandbox.
  c.stop = info.stopFlag;
  c.stopGrace = info.stopGrace;
  lua_State* L = lua_newstate(Allocate, &c);
  if (L == nullptr) return nullptr;
  // Stored before the libraries are opened, so that ~Sandbox closes the state when that step
  // fails.
  box->state_ = L;
  lua_atpanic(L, Panic);
  // A memory error while the libraries open comes back as a status here; outside a protected call
  // it would reach Panic.
  if (lua_cpcall(L, OpenLibraries, reinterpret_cast<void*>(static_cast<std::uintptr_t>(info.libraries))) != 0) {
    return nullptr;
  }
  lua_settop(L, 0);
  // Set last, so that opening the libraries does not count against the budget.
  lua_sethook(L, Hook, LUA_MASKCOUNT, kHookInterval);
  return box;
}

Sandbox::~Sandbox() {
  // lua_close frees its blocks through Allocate, which still writes to the Control. control_ is
  // destroyed only after this body has run.
  if (state_ != nullptr) lua_close(state_);
  state_ = nullptr;
}

std::size_t Sandbox::MemoryInUse() const { return control_->used; }
bool Sandbox::MemoryRefused() const { return control_->refused; }
bool Sandbox::Ended() const { return control_->ending != nullptr; }

std::string ErrorText(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TSTRING: {
      size_t length = 0;
      const char* text = lua_tolstring(L, index, &length);
      return std::string(text, length);
    }
    case LUA_TNUMBER: {
      char buf[64];
      // lua_tolstring would convert the number inside Lua, which takes memory there, so it is
      // printed into a local buffer.
      std::snprintf(buf, sizeof buf, LUA_NUMBER_FMT, lua_tonumber(L, index));
      return buf;
    }
    case LUA_TNONE:
      return "(no error object)";
    default:
      return std::string("(error object is a ") + lua_typename(L, lua_type(L, index)) + " value)";
  }
}

int LoadScriptBuffer(lua_State* L, std::string_view text, const char* chunkName) {
  if (IsBinary(text)) {
    lua_pushfstring(L, "%s: precompiled chunks are refused", chunkName);
    return LUA_ERRSYNTAX;
  }
  return luaL_loadbuffer(L, text.data(), text.size(), chunkName);
}

int LoadScriptFile(lua_State* L, std::string_view path) {
  const std::string shown(path);
  if (!os::IsSafeRelativePath(path)) {
    lua_pushfstring(L, "cannot open %s (only files inside the data folder are read)", shown.c_str());
    return LUA_ERRFILE;
  }
  std::string text;
  const os::ReadFileResult read = os::ReadFile(path, text);
  if (read == os::ReadFileResult::CannotOpen) {
    os::ReportMissingFile(path);
    lua_pushfstring(L, "cannot open %s", shown.c_str());
    return LUA_ERRFILE;
  }
  if (read != os::ReadFileResult::Ok) {
    lua_pushfstring(L, "cannot read %s (%s)", shown.c_str(), os::ReadFileErrorText(read));
    return LUA_ERRFILE;
  }
  std::string_view chunk(text);
  // A first line starting with '#' is skipped (its line still counts).
  if (!chunk.empty() && chunk[0] == '#') {
    const size_t nl = chunk.find('\n');
    chunk.remove_prefix(nl == std::string_view::npos ? chunk.size() : nl);
  }
  // The @ marks the name as a file name, so Lua's messages begin like scripts/a.lua:3.
  const std::string chunkName = "@" + shown;
  return LoadScriptBuffer(L, chunk, chunkName.c_str());
}

}  // namespace lua
