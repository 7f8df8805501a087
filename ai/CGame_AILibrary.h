#pragma once
// The Lua side of a computer-player search: the library `AI` bound to one context, and a random
// generator of the search's own for `math.random` / `math.randomseed`.
#include <cstdint>

struct lua_State;
class CGame_AIContext;

// Registers the 25 functions of `AI` as the global table AI; each function reaches context.
void CGame_OpenAILibrary(lua_State* L, CGame_AIContext* context);

// Replaces math.random and math.randomseed (the math library must be open) with a generator
// owned by this Lua state, started from seed.
void CGame_OpenSearchRandom(lua_State* L, uint64_t seed);
