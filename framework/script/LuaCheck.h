#pragma once
// Argument checks of library functions. Lua integers are 64-bit here: an integer argument is
// range-checked before it is narrowed to int, and a value outside raises a Lua argument error.
#include <lua.hpp>

#include <string>

// luaL_checkinteger narrowed to int; a value outside the int range is an argument error.
int CheckInt(lua_State* L, int arg);
// luaL_checknumber.
double CheckNumber(lua_State* L, int arg);
// luaL_checklstring as a string (embedded zero bytes kept).
std::string CheckString(lua_State* L, int arg);

// The error object on top of the stack as text: a string or a number as such, anything else as
// a placeholder naming its type.
std::string LuaErrorText(lua_State* L);
