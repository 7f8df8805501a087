/*
 * Converts Lua arguments and error objects to C++ values, raising a Lua error for an argument that
 * does not fit.
 */
#include "framework/script/LuaCheck.h"

#include <climits>
#include <cmath>

#include "platform/lua/LuaSandbox.h"

int CheckInt(lua_State* L, int arg) {
  // Checked as a number first: converting a double outside the integer range is undefined.
  const lua_Number n = luaL_checknumber(L, arg);
  if (!std::isfinite(n) || n <= static_cast<lua_Number>(INT_MIN) - 1.0 ||
      n >= static_cast<lua_Number>(INT_MAX) + 1.0) {
    luaL_argerror(L, arg, "integer out of range");
  }
  const lua_Integer value = luaL_checkinteger(L, arg);
  // A fraction such as 2147483647.5 passes the first test, so the converted value is tested again
  // before narrowing.
  if (value < INT_MIN || value > INT_MAX) luaL_argerror(L, arg, "integer out of range");
  return static_cast<int>(value);
}

double CheckNumber(lua_State* L, int arg) { return luaL_checknumber(L, arg); }

std::string CheckString(lua_State* L, int arg) {
  size_t length = 0;
  const char* text = luaL_checklstring(L, arg, &length);
  return std::string(text, length);
}

std::string LuaErrorText(lua_State* L) {
  // With an empty stack, index -1 would refer to nothing.
  if (lua_gettop(L) == 0) return "(no error object)";
  return lua::ErrorText(L, -1);
}
