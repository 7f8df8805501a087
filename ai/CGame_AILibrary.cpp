/*
 * Exposes a search context to Lua as the table AI and gives the script a random generator of its
 * own. Each bound function reads its arguments through the checkers at the top, finds the context
 * in its closure's upvalue, calls it and pushes the result. Range tests run on 64-bit values
 * before anything is narrowed to int. Some bad arguments raise a Lua error, others are answered
 * with 0 or ignored, so scripts can depend on which of the two a function does. The generator's
 * state lives in a userdata that random and randomseed share.
 */
#include "ai/CGame_AILibrary.h"

#include <lua.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "ai/CGame_AIContext.h"
#include "framework/base/Log.h"

namespace {

// Works only inside closures made by CGame_OpenAILibrary, which puts the context pointer in
// upvalue 1.
CGame_AIContext& Ctx(lua_State* L) {
  return *static_cast<CGame_AIContext*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// An integer argument as Lua converts it (truncated toward zero), kept in 64 bits so that range
// checks never see a narrowed value. Huge values saturate; they are out of every range.
int64_t CheckInteger(lua_State* L, int arg) {
  const lua_Number d = luaL_checknumber(L, arg);
  // NaN would slip past both comparisons below and reach a cast that is undefined for it.
  if (std::isnan(d)) luaL_argerror(L, arg, "number has no integer value");
  // The limit lies well below the 64-bit maximum of about 9.2e18, so a caller can still add or
  // subtract a turn count, as MarkPath does, without overflow.
  if (d >= 4.0e18) return INT64_C(4000000000000000000);
  if (d <= -4.0e18) return -INT64_C(4000000000000000000);
  return static_cast<int64_t>(d);
}

int CheckInt32(lua_State* L, int arg) {
  const int64_t v = CheckInteger(L, arg);
  // Raises an error instead of narrowing, which could turn 4294967297 into 1.
  if (v < INT32_MIN || v > INT32_MAX) luaL_argerror(L, arg, "value out of range");
  return static_cast<int>(v);
}

// An index 0 <= i < count.
int CheckIndex(lua_State* L, int arg, int count) {
  const int64_t v = CheckInteger(L, arg);
  // With a count of 0 no index passes, so asking an empty list for an element is an error as well.
  if (v < 0 || v >= count) luaL_argerror(L, arg, "index out of range");
  return static_cast<int>(v);
}

// A cell coordinate that a script hands over to be stored (an evaluation, a book move): any
// value is accepted, since nothing indexes the board with it. False only for a value that a
// stored cell cannot hold: beyond 32 bits, or so far out that the book's mirror image (9 - v)
// would overflow.
bool CheckStoredCoord(lua_State* L, int arg, int& out) {
  const int64_t v = CheckInteger(L, arg);
  // At the lower bound v = -2147483638 the mirror 9 - v is 2147483647, the largest int. out stays
  // as it was when the test fails.
  if (v < INT32_MIN + 10 || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool InRange(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

// Raises a Lua error and does not return when there is no turn, so the caller may read cell 0 of
// the last turn afterwards.
void RequireTurn(lua_State* L, const CGame_AIContext& c) {
  if (c.GetHistory().GetTurnCount() == 0 || c.GetHistory().GetLastTurnPosCount() == 0) {
    luaL_error(L, "the history holds no turn");
  }
}

int PushPos(lua_State* L, CGame_Pos p) {
  lua_pushinteger(L, p.x);
  lua_pushinteger(L, p.y);
  return 2;
}

int L_PrintLog(lua_State* L) {
  const int top = lua_gettop(L);
  if (top == 0) return 0;
  const char* text = luaL_checkstring(L, 1);
  const int level = top >= 2 ? CheckInt32(L, 2) : 1;
  Log(text, level);
  return 0;
}

int L_ClearPath(lua_State* L) {
  Ctx(L).ClearPath();
  return 0;
}

int L_MarkPath(lua_State* L) {
  // A missing or nil argument becomes 0, which MarkPath takes as all turns.
  const int64_t n = lua_isnoneornil(L, 1) ? 0 : CheckInteger(L, 1);
  Ctx(L).MarkPath(n);
  return 0;
}

int L_ClearEvaluates(lua_State* L) {
  Ctx(L).ClearEvaluates();
  return 0;
}

// Exactly three arguments mean value, x, y; with any other number the evaluation goes to the put
// cell of the last turn. Both coordinates are read before either result is tested, so a y of the
// wrong type raises an error even when x cannot be stored.
int L_MarkEvaluate(lua_State* L) {
  CGame_AIContext& c = Ctx(L);
  CGame_Evaluate e;
  e.value = CheckInt32(L, 1);
  if (lua_gettop(L) == 3) {
    const bool storedX = CheckStoredCoord(L, 2, e.pos.x);
    const bool storedY = CheckStoredCoord(L, 3, e.pos.y);
    if (!storedX || !storedY) return 0;
  } else {
    RequireTurn(L, c);
    e.pos = c.GetHistory().GetLastTurnPos(0);
  }
  c.MarkEvaluate(e);
  return 0;
}

int L_IsBroken(lua_State* L) {
  lua_pushboolean(L, Ctx(L).IsBroken() ? 1 : 0);
  return 1;
}

int L_GetTurnChip(lua_State* L) {
  lua_pushinteger(L, Ctx(L).GetTurnChip());
  return 1;
}

int L_GetTurnCount(lua_State* L) {
  lua_pushinteger(L, Ctx(L).GetTurnCount());
  return 1;
}

int L_GetChip(lua_State* L) {
  const int64_t x = CheckInteger(L, 1);
  const int64_t y = CheckInteger(L, 2);
  // The ring cells 0 and 9 may be read too; farther out the answer is 0, not an error, so a script
  // may scan past the edge.
  const bool inside = InRange(x, 0, 9) && InRange(y, 0, 9);
  lua_pushinteger(L, inside ? Ctx(L).GetBoard().Get(static_cast<int>(x), static_cast<int>(y)) : 0);
  return 1;
}

int L_GetHistoryPosCount(lua_State* L) {
  const CGame_History& h = Ctx(L).GetHistory();
  const int t = CheckIndex(L, 1, h.GetTurnCount());
  lua_pushinteger(L, h.GetPosCount(t));
  return 1;
}

int L_GetHistoryPos(lua_State* L) {
  const CGame_History& h = Ctx(L).GetHistory();
  const int t = CheckIndex(L, 1, h.GetTurnCount());
  // The turn has to be checked first, since its own cell count bounds i. Both indices start at 0,
  // unlike those of Lua tables.
  const int i = CheckIndex(L, 2, h.GetPosCount(t));
  return PushPos(L, h.GetPos(t, i));
}

int L_GetHistoryChip(lua_State* L) {
  const CGame_History& h = Ctx(L).GetHistory();
  const int t = CheckIndex(L, 1, h.GetTurnCount());
  lua_pushinteger(L, h.GetChip(t));
  return 1;
}

int L_GetPutablesCount(lua_State* L) {
  lua_pushinteger(L, Ctx(L).GetPutables().GetCount());
  return 1;
}

int L_GetPutable(lua_State* L) {
  const CGame_Putables& p = Ctx(L).GetPutables();
  const int i = CheckIndex(L, 1, p.GetCount());
  return PushPos(L, p.Get(i));
}

int L_CheckFixed(lua_State* L) {
  CGame_AIContext& c = Ctx(L);
  CGame_Chip chip = 0;
  if (lua_gettop(L) == 1) {
    const int64_t v = CheckInteger(L, 1);
    // Other values become 0 before the cast, so a large number cannot narrow into a valid chip;
    // CGame_CheckFixed then answers 0.
    chip = InRange(v, 1, 2) ? static_cast<CGame_Chip>(v) : 0;
  } else {
    if (c.GetHistory().GetTurnCount() == 0) luaL_error(L, "the history holds no turn");
    chip = c.GetHistory().GetLastChip();
  }
  lua_pushinteger(L, CGame_CheckFixed(chip, c.GetBoard()));
  return 1;
}

int L_CalcOpenLevel(lua_State* L) {
  const int64_t x = CheckInteger(L, 1);
  const int64_t y = CheckInteger(L, 2);
  const bool inside = InRange(x, 1, 8) && InRange(y, 1, 8);
  lua_pushinteger(L, inside ? CGame_CalcOpenLevel(static_cast<int>(x), static_cast<int>(y), Ctx(L).GetBoard()) : 0);
  return 1;
}

// Takes 100 separate arguments with x running fastest: argument 35 fills index 34, the cell (4,
// 3). In the board table handed to `move`, element 35 is (3, 4). The old table is replaced only
// after all the arguments have been read.
int L_SetScoreTable(lua_State* L) {
  std::array<int, 100> values{};
  for (int k = 1; k <= 100; ++k) values[k - 1] = CheckInt32(L, k);
  Ctx(L).SetScoreTable(values);
  return 0;
}

int L_EvaluateByScoreTable(lua_State* L) {
  const int64_t x = CheckInteger(L, 1);
  const int64_t y = CheckInteger(L, 2);
  const CGame_ScoreTable* table = Ctx(L).GetScoreTable();
  const bool inside = InRange(x, 0, 9) && InRange(y, 0, 9);
  lua_pushinteger(L, table != nullptr && inside ? table->Get(static_cast<int>(x), static_cast<int>(y)) : 0);
  return 1;
}

int L_EvaluateLastTurnByScoreTable(lua_State* L) {
  const CGame_AIContext& c = Ctx(L);
  const CGame_History& h = c.GetHistory();
  int value = 0;
  // Without a table or a last turn the value is 0, where MarkEvaluate raises an error for a
  // missing turn.
  if (c.GetScoreTable() != nullptr && h.GetTurnCount() > 0 && h.GetLastTurnPosCount() > 0) {
    const CGame_Pos p = h.GetLastTurnPos(0);
    value = c.GetScoreTable()->Get(p.x, p.y);
  }
  lua_pushinteger(L, value);
  return 1;
}

int L_EvaluateByOpenLevel(lua_State* L) {
  const CGame_AIContext& c = Ctx(L);
  const int64_t chip = CheckInteger(L, 1);
  const int value = InRange(chip, INT32_MIN, INT32_MAX)
                        ? c.GetOpenLevelTable().Evaluate(static_cast<CGame_Chip>(chip), c.GetBoard())
                        : 0;
  lua_pushinteger(L, value);
  return 1;
}

int L_AddTheory(lua_State* L) {
  const int64_t n = CheckInteger(L, 1);
  if (n <= 0) return 0;
  // Five arguments hold (5 - 1) / 2 = 2 moves. Testing n before the reserve keeps a huge n from
  // asking for that much memory.
  if (n > (lua_gettop(L) - 1) / 2) luaL_argerror(L, 1, "more moves than given");
  std::vector<CGame_Pos> line;
  line.reserve(static_cast<size_t>(n));
  bool stored = true;
  for (int k = 0; k < n; ++k) {
    CGame_Pos p;
    const bool storedX = CheckStoredCoord(L, 2 + 2 * k, p.x);
    const bool storedY = CheckStoredCoord(L, 3 + 2 * k, p.y);
    // One coordinate that cannot be stored drops the whole line, yet the remaining arguments are
    // still checked for their type.
    stored = stored && storedX && storedY;
    line.push_back(p);
  }
  if (stored) Ctx(L).AddTheory(line);
  return 0;
}

int L_IsTheory(lua_State* L) {
  const int64_t x = CheckInteger(L, 1);
  const int64_t y = CheckInteger(L, 2);
  std::vector<CGame_Pos> candidates;
  Ctx(L).GetTheoryCandidates(candidates);
  bool found = false;
  // The cells are compared as 64-bit values, so a huge x or y matches nothing. Before the first
  // turn there are no candidates and the answer is false.
  for (const CGame_Pos& p : candidates) found = found || (p.x == x && p.y == y);
  lua_pushboolean(L, found ? 1 : 0);
  return 1;
}

int L_PutAndFlip(lua_State* L) {
  const int64_t x = CheckInteger(L, 1);
  const int64_t y = CheckInteger(L, 2);
  int n = 0;
  if (InRange(x, 1, 8) && InRange(y, 1, 8)) n = Ctx(L).PutAndFlip(static_cast<int>(x), static_cast<int>(y));
  lua_pushinteger(L, n);
  return 1;
}

int L_Pass(lua_State* L) {
  Ctx(L).Pass();
  return 0;
}

int L_Undo(lua_State* L) {
  CGame_AIContext& c = Ctx(L);
  // The context's own Undo returns silently here; the script gets an error instead.
  if (c.GetHistory().GetTurnCount() == 0) luaL_error(L, "the history holds no turn");
  c.Undo();
  return 0;
}

// The names are what scripts call, so renaming one breaks them. The array has no null entry at its
// end because it is walked by a range loop.
constexpr luaL_Reg kFunctions[] = {
    {"PrintLog", L_PrintLog},
    {"ClearPath", L_ClearPath},
    {"MarkPath", L_MarkPath},
    {"ClearEvaluates", L_ClearEvaluates},
    {"MarkEvaluate", L_MarkEvaluate},
    {"IsBroken", L_IsBroken},
    {"GetTurnChip", L_GetTurnChip},
    {"GetTurnCount", L_GetTurnCount},
    {"GetChip", L_GetChip},
    {"GetHistoryPosCount", L_GetHistoryPosCount},
    {"GetHistoryPos", L_GetHistoryPos},
    {"GetHistoryChip", L_GetHistoryChip},
    {"GetPutablesCount", L_GetPutablesCount},
    {"GetPutable", L_GetPutable},
    {"CheckFixed", L_CheckFixed},
    {"CalcOpenLevel", L_CalcOpenLevel},
    {"SetScoreTable", L_SetScoreTable},
    {"EvaluateByScoreTable", L_EvaluateByScoreTable},
    {"EvaluateLastTurnByScoreTable", L_EvaluateLastTurnByScoreTable},
    {"EvaluateByOpenLevel", L_EvaluateByOpenLevel},
    {"AddTheory", L_AddTheory},
    {"IsTheory", L_IsTheory},
    {"PutAndFlip", L_PutAndFlip},
    {"Pass", L_Pass},
    {"Undo", L_Undo},
};

// xorshift64* of the search's own.
struct SearchRandom {
  // Must not be 0: the shifts and xors would keep it at 0 and each draw would be 0.
  uint64_t state;
  uint64_t Next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * UINT64_C(2685821657736338717);
  }
  void Seed(uint64_t seed) {
    // Multiplying by an odd number maps different seeds to different states; the single seed that
    // lands on 0 is moved to 1.
    state = seed * UINT64_C(0x9E3779B97F4A7C15) + UINT64_C(0x632BE59BD9B4E019);
    if (state == 0) state = 1;
  }
};

SearchRandom& Rng(lua_State* L) { return *static_cast<SearchRandom*>(lua_touserdata(L, lua_upvalueindex(1))); }

// math.random with Lua 5.1's three forms: () in [0, 1), (m) in 1..m, (m, n) in m..n.
int L_Random(lua_State* L) {
  // The shift leaves 53 bits and the factor is 1 / 2^53, so r is exact and at most 1 - 2^-53. The
  // draw comes before the argument checks, so a call that fails also advances the generator.
  const lua_Number r = static_cast<lua_Number>(Rng(L).Next() >> 11) * (1.0 / 9007199254740992.0);
  switch (lua_gettop(L)) {
    case 0:
      lua_pushnumber(L, r);
      return 1;
    case 1: {
      const lua_Number u = std::floor(luaL_checknumber(L, 1));
      luaL_argcheck(L, 1 <= u, 1, "interval is empty");
      // For m = 6, r = 0.5 gives floor(3.0) + 1 = 4.
      lua_pushnumber(L, std::floor(r * u) + 1);
      return 1;
    }
    case 2: {
      const lua_Number l = std::floor(luaL_checknumber(L, 1));
      const lua_Number u = std::floor(luaL_checknumber(L, 2));
      luaL_argcheck(L, l <= u, 2, "interval is empty");
      // For -2..2, r = 0.9 gives floor(4.5) - 2 = 2.
      lua_pushnumber(L, std::floor(r * (u - l + 1)) + l);
      return 1;
    }
    default:
      return luaL_error(L, "wrong number of arguments");
  }
}

int L_RandomSeed(lua_State* L) {
  const lua_Number d = luaL_checknumber(L, 1);
  uint64_t bits = 0;
  // The bound keeps the cast to int64_t defined. Fractions are cut off, so 1 and 1.5 start the
  // same sequence; NaN, infinities and larger values share one fixed seed.
  if (std::isfinite(d) && std::fabs(d) < 9.0e18) {
    bits = static_cast<uint64_t>(static_cast<int64_t>(d));
  } else {
    bits = 0x7FF0000000000001ull;
  }
  Rng(L).Seed(bits);
  return 0;
}

}  // namespace

void CGame_OpenAILibrary(lua_State* L, CGame_AIContext* context) {
  lua_newtable(L);
  for (const luaL_Reg& f : kFunctions) {
    // Lua holds a bare pointer and does not own the context, which has to outlive the state.
    lua_pushlightuserdata(L, context);
    lua_pushcclosure(L, f.func, 1);
    lua_setfield(L, -2, f.name);
  }
  lua_setglobal(L, "AI");
}

void CGame_OpenSearchRandom(lua_State* L, uint64_t seed) {
  lua_getglobal(L, "math");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  auto* rng = static_cast<SearchRandom*>(lua_newuserdata(L, sizeof(SearchRandom)));
  rng->Seed(seed);
  // Each closure takes one copy of the userdata reference off the stack. Both copies name the same
  // generator, so randomseed restarts what random draws from, and Lua frees it once neither
  // closure is left.
  lua_pushvalue(L, -1);
  lua_pushcclosure(L, L_Random, 1);
  lua_setfield(L, -3, "random");
  lua_pushcclosure(L, L_RandomSeed, 1);
  lua_setfield(L, -2, "randomseed");
  lua_pop(L, 1);
}
