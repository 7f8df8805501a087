#pragma once
// Effect scripts: Lua files that describe animators and elements through the library "Effect";
// running one turns what it described into effect-element tasks on the context's task list.
// Main thread only; runs never overlap or nest.
//
// The library, reached as the global table Effect (each function returns the new handle, the
// 1-based position in its list for this run):
//   CreateElement_Circle, CreateElement_Ring, CreateElement_Sprite, CreateElement_Model,
//   CreateAnimator_Still, CreateAnimator_Dynamics, CreateAnimator_Spiral,
//   CreateAnimator_PointToPoint
#include "framework/effect/EffectTypes.h"

class CUpdateContext;
struct lua_State;

namespace Effect {

// Opens the run's process-wide Lua state, a sandbox (platform/lua/LuaSandbox.h): the math and
// package libraries and "Effect", nothing else (no base library). A run that exceeds its
// instruction budget or memory limit ends with the failure lines.
void OpenLua();

// The state opened by OpenLua while a run is under way; null otherwise.
lua_State* CurrentLuaState();

// Runs the script and adds its elements, in creation order, to ctx->taskManager. A script error
// is logged; the elements described before it still appear.
void ExecEffectScript(const char* path, CUpdateContext* ctx);
// The same with every element's offset set to position, shifting the whole effect there.
void ExecEffectScriptAt(const char* path, const Vector3& position, CUpdateContext* ctx);

}  // namespace Effect
