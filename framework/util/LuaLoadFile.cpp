/*
 * Reads a whole script into memory and hands it to Lua for compiling, without running it. Failures
 * to open or read take the same way out as syntax errors: a message on the stack and a nonzero
 * code.
 */
#include "framework/util/LuaLoadFile.h"

#include <lauxlib.h>

#include <cstdio>
#include <string>

#include "platform/os/MissingFile.h"
#include "platform/os/Path.h"

int LoadLuaFile(lua_State* L, const char* path) {
  std::FILE* f = os::OpenPath(path, "rb");
  if (f == nullptr) {
    os::ReportMissingFile(path);
    lua_pushfstring(L, "cannot open %s", path);
    return LUA_ERRFILE;
  }
  std::string text;
  char buf[8192];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  // fread returns 0 at the end and on an error alike; ferror tells them apart and needs the file
  // still open.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    lua_pushfstring(L, "cannot read %s", path);
    return LUA_ERRFILE;
  }
  // A first line starting with '#' is skipped, as luaL_loadfile does (its line still counts).
  if (!text.empty() && text[0] == '#') {
    const size_t nl = text.find('\n');
    text.erase(0, nl == std::string::npos ? text.size() : nl);
  }
  const std::string chunkName = std::string("@") + path;
  return luaL_loadbuffer(L, text.data(), text.size(), chunkName.c_str());
}
