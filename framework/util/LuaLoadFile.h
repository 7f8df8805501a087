#pragma once
// Loading a Lua chunk from a program path ("scripts\effect\x.lua" or "scripts/effect/x.lua"):
// the path becomes a native path only to open the file; the chunk keeps the path as given for
// its messages. Results as luaL_loadfile: 0, or an error code with the message on the stack.
#include <lua.h>

int LoadLuaFile(lua_State* L, const char* path);
