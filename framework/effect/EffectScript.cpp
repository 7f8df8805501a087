/*
 * Runs a Lua effect script and turns what it describes into effect-element tasks. The script's
 * calls reach the C functions of the Effect library, which read their arguments by position and
 * append descriptions to one process-wide run record, returning 1-based handles. Animators have to
 * be created before the elements that name them. Once the script has ended, with or without an
 * error, the Lua state is closed, a task is built from each recorded element, and the record is
 * emptied. Since that record is shared, a run must finish before the next one starts.
 */
#include "framework/effect/EffectScript.h"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <boost/format.hpp>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/task/CTaskManager.h"
#include "framework/base/CUpdateContext.h"
#include "framework/base/Log.h"
#include "framework/effect/CEffectAnimator.h"
#include "framework/effect/CEffectElement.h"
#include "platform/lua/LuaSandbox.h"

namespace Effect {

namespace {

// Element type numbers of a run's list.
enum ElementType { kElementRing = 1, kElementCircle = 2, kElementSprite = 3, kElementModel = 4 };

// What the running script has described so far, in creation order. Owned by the run.
struct EffectRun {
  // The type lists run parallel to the description lists: entry i of one belongs to entry i of the
  // other, so both must be pushed and cleared together.
  std::vector<int> animatorTypes;
  std::vector<std::unique_ptr<IEffectAnimatorCreateInfo>> animators;
  std::vector<int> elementTypes;
  // Element descriptions hold raw pointers to entries of animators, so they must not outlive them.
  std::vector<std::unique_ptr<IEffectElementCreateInfo>> elements;
  std::unique_ptr<lua::Sandbox> lua;

  // Drops the elements before the animators they point to. The Lua state is not touched; RunScript
  // closes it separately.
  void Clear() {
    elementTypes.clear();
    elements.clear();
    animatorTypes.clear();
    animators.clear();
  }
};

// One record for the whole process, built on first use. The library functions receive nothing but
// the Lua state, so this is how they find the run they belong to.
EffectRun& Run() {
  static EffectRun run;
  return run;
}

// Argument readers ----------------------------------------------------------------------------

int CheckInt(lua_State* L, int arg) {
  const lua_Integer v = luaL_checkinteger(L, arg);
  // lua_Integer can be wider than int, so the range is tested before the cast. A failed check
  // raises a Lua error and does not return.
  luaL_argcheck(L, v >= INT_MIN && v <= INT_MAX, arg, "integer out of range");
  return static_cast<int>(v);
}

// A number truncated toward zero to an int.
int CheckTruncated(lua_State* L, int arg) {
  // Truncating before the range test lets 2147483647.9 through as 2147483647, and turns -1.7 into
  // -1. NaN fails both comparisons and is reported as a bad argument.
  const double v = std::trunc(luaL_checknumber(L, arg));
  luaL_argcheck(L, v >= INT_MIN && v <= INT_MAX, arg, "integer out of range");
  return static_cast<int>(v);
}

float CheckFloat(lua_State* L, int arg) { return static_cast<float>(luaL_checknumber(L, arg)); }

// Takes three arguments starting at arg, so callers step by 3 from one vector to the next.
Vector3 CheckVector(lua_State* L, int arg) {
  const float x = CheckFloat(L, arg);
  const float y = CheckFloat(L, arg + 1);
  const float z = CheckFloat(L, arg + 2);
  return Vector3{x, y, z};
}

// Alpha, red, green, blue from four integers, each reduced to its low eight bits (256 gives 0,
// -1 gives 255).
Color CheckColor(lua_State* L, int arg) {
  Color c = 0;
  for (int i = 0; i < 4; ++i) {
    const lua_Integer v = luaL_checkinteger(L, arg + i);
    // Each component pushes the earlier ones up a byte: 255, 128, 0, 64 gives 0xFF800040. A colour
    // takes four arguments.
    c = (c << 8) | (static_cast<Color>(v) & 0xFFu);
  }
  return c;
}

// The two animator handles of an element function (arguments arg and arg + 1).
void CheckAnimators(lua_State* L, int arg, IEffectElementCreateInfo& info) {
  EffectRun& run = Run();
  const auto count = static_cast<lua_Integer>(run.animators.size());
  const lua_Integer a = luaL_checkinteger(L, arg);
  const lua_Integer b = luaL_checkinteger(L, arg + 1);
  // Both handles are checked before either is used as an index. With two animators recorded, 1 and
  // 2 pass and read entries 0 and 1, while 0 and 3 raise an error.
  luaL_argcheck(L, a >= 1 && a <= count, arg, "no animator with this handle");
  luaL_argcheck(L, b >= 1 && b <= count, arg + 1, "no animator with this handle");
  info.animatorTypeA = run.animatorTypes[static_cast<size_t>(a - 1)];
  // The run keeps ownership. The pointer stays good when a later animator makes the vector grow,
  // because only the unique_ptr moves and not the object it owns.
  info.animatorA = run.animators[static_cast<size_t>(a - 1)].get();
  info.animatorTypeB = run.animatorTypes[static_cast<size_t>(b - 1)];
  info.animatorB = run.animators[static_cast<size_t>(b - 1)].get();
}

// The type must match the concrete class of info, because RunScript casts by it without a check.
// The size after the push is the new handle, and the returned 1 tells Lua that one result is on
// the stack.
int AddElement(lua_State* L, int type, std::unique_ptr<IEffectElementCreateInfo> info) {
  EffectRun& run = Run();
  run.elementTypes.push_back(type);
  run.elements.push_back(std::move(info));
  lua_pushinteger(L, static_cast<lua_Integer>(run.elements.size()));
  return 1;
}

// Animators are numbered apart from elements, so the first of each has handle 1. The type number
// is passed on to the elements that use the animator.
int AddAnimator(lua_State* L, int type, std::unique_ptr<IEffectAnimatorCreateInfo> info) {
  EffectRun& run = Run();
  run.animatorTypes.push_back(type);
  run.animators.push_back(std::move(info));
  lua_pushinteger(L, static_cast<lua_Integer>(run.animators.size()));
  return 1;
}

// The library ---------------------------------------------------------------------------------

int CreateElement_Circle(lua_State* L) {
  auto info = std::make_unique<CEffectElement_CircleCreateInfo>();
  info->centerColorStart = CheckColor(L, 1);
  info->centerColorEnd = CheckColor(L, 5);
  info->edgeColorStart = CheckColor(L, 9);
  info->edgeColorEnd = CheckColor(L, 13);
  info->radiusStart = luaL_checknumber(L, 17);
  info->radiusEnd = luaL_checknumber(L, 18);
  info->easeType = CheckInt(L, 19);
  info->blendMode = CheckInt(L, 20);
  info->orientation = CheckInt(L, 21);
  info->delay = CheckInt(L, 22);
  info->duration = CheckInt(L, 23);
  info->killAtEnd = CheckInt(L, 24);
  CheckAnimators(L, 25, *info);
  return AddElement(L, kElementCircle, std::move(info));
}

// Takes 41 arguments: six colours in 1 to 24, then the scalars, with the animator handles in 40
// and 41.
int CreateElement_Ring(lua_State* L) {
  auto info = std::make_unique<CEffectElement_RingCreateInfo>();
  info->innerColorStart = CheckColor(L, 1);
  info->innerColorEnd = CheckColor(L, 5);
  info->middleColorStart = CheckColor(L, 9);
  info->middleColorEnd = CheckColor(L, 13);
  info->outerColorStart = CheckColor(L, 17);
  info->outerColorEnd = CheckColor(L, 21);
  info->colorEaseType = CheckInt(L, 25);
  info->radiusStart = luaL_checknumber(L, 26);
  info->radiusEnd = luaL_checknumber(L, 27);
  info->radiusEaseType = CheckInt(L, 28);
  info->widthStart = luaL_checknumber(L, 29);
  info->widthEnd = luaL_checknumber(L, 30);
  info->widthEaseType = CheckInt(L, 31);
  info->segments = CheckInt(L, 32);
  // The ring is drawn as strips of 2 * segments triangles, so a count below 1 would leave no
  // triangle to draw.
  luaL_argcheck(L, info->segments >= 1, 32, "a ring needs at least 1 segment");
  // A bit mask: 1 for the inner band, 2 for the outer, 3 for both.
  info->bands = CheckInt(L, 33);
  info->innerShare = luaL_checknumber(L, 34);
  info->blendMode = CheckInt(L, 35);
  info->orientation = CheckInt(L, 36);
  info->delay = CheckInt(L, 37);
  info->duration = CheckInt(L, 38);
  info->killAtEnd = CheckInt(L, 39);
  CheckAnimators(L, 40, *info);
  return AddElement(L, kElementRing, std::move(info));
}

int CreateElement_Sprite(lua_State* L) {
  auto info = std::make_unique<CEffectElement_SpriteCreateInfo>();
  size_t len = 0;
  const char* name = luaL_checklstring(L, 1, &len);
  // Copied with its length, since the Lua string goes away with the state before the element is
  // built; a zero byte inside the name is kept.
  info->textureName.assign(name, len);
  info->widthStart = luaL_checknumber(L, 2);
  info->widthEnd = luaL_checknumber(L, 3);
  info->widthEaseType = CheckInt(L, 4);
  info->heightStart = luaL_checknumber(L, 5);
  info->heightEnd = luaL_checknumber(L, 6);
  info->heightEaseType = CheckInt(L, 7);
  info->alphaStart = luaL_checknumber(L, 8);
  info->alphaEnd = luaL_checknumber(L, 9);
  info->alphaEaseType = CheckInt(L, 10);
  info->blendMode = CheckInt(L, 11);
  info->orientation = CheckInt(L, 12);
  info->delay = CheckInt(L, 13);
  info->duration = CheckInt(L, 14);
  info->killAtEnd = CheckInt(L, 15);
  // Bit 0 is the one the element passes look at: it selects the alpha-tested or stencil-marked
  // drawing. The circle and ring functions take no such argument.
  info->drawFlags = CheckInt(L, 16);
  CheckAnimators(L, 17, *info);
  return AddElement(L, kElementSprite, std::move(info));
}

// Takes 14 arguments. There is no orientation among them, because a model is always turned by its
// own angles.
int CreateElement_Model(lua_State* L) {
  auto info = std::make_unique<CEffectElement_ModelCreateInfo>();
  size_t len = 0;
  const char* name = luaL_checklstring(L, 1, &len);
  info->modelName.assign(name, len);
  info->scaleStart = luaL_checknumber(L, 2);
  info->scaleEnd = luaL_checknumber(L, 3);
  // This ease type may be fractional and is cut toward zero, so 2.9 selects 2; the alpha ease type
  // below is read with CheckInt.
  info->scaleEaseType = CheckTruncated(L, 4);
  info->alphaStart = luaL_checknumber(L, 5);
  info->alphaEnd = luaL_checknumber(L, 6);
  info->alphaEaseType = CheckInt(L, 7);
  info->blendMode = CheckInt(L, 8);
  info->delay = CheckInt(L, 9);
  info->duration = CheckInt(L, 10);
  info->killAtEnd = CheckInt(L, 11);
  info->drawFlags = CheckInt(L, 12);
  CheckAnimators(L, 13, *info);
  return AddElement(L, kElementModel, std::move(info));
}

int CreateAnimator_Still(lua_State* L) {
  const Vector3 position = CheckVector(L, 1);
  const Vector3 range = CheckVector(L, 4);
  return AddAnimator(L, 1, std::make_unique<CEffectAnimator_StillCreateInfo>(position, range));
}

// Six vectors fill arguments 1 to 18. The type number here is 0, while the still animator has 1,
// so the numbers do not follow the order of the library table.
int CreateAnimator_Dynamics(lua_State* L) {
  const Vector3 p = CheckVector(L, 1), pr = CheckVector(L, 4);
  const Vector3 v = CheckVector(L, 7), vr = CheckVector(L, 10);
  const Vector3 a = CheckVector(L, 13), ar = CheckVector(L, 16);
  return AddAnimator(L, 0, std::make_unique<CEffectAnimator_DynamicsCreateInfo>(p, pr, v, vr, a, ar));
}

// Takes 30 arguments: two vectors in 1 to 6, six scalars in 7 to 12, and six vectors in 13 to 30.
// The local variables are read in that order, so the first bad argument is the one reported.
int CreateAnimator_Spiral(lua_State* L) {
  const Vector3 offset = CheckVector(L, 1), offsetRange = CheckVector(L, 4);
  const double radiusStart = luaL_checknumber(L, 7);
  const double radiusEnd = luaL_checknumber(L, 8);
  const double radiusStartRange = luaL_checknumber(L, 9);
  const double radiusEndRange = luaL_checknumber(L, 10);
  const int easeType = CheckInt(L, 11);
  const int duration = CheckInt(L, 12);
  const Vector3 angle = CheckVector(L, 13), angleRange = CheckVector(L, 16);
  const Vector3 velocity = CheckVector(L, 19), velocityRange = CheckVector(L, 22);
  const Vector3 acceleration = CheckVector(L, 25), accelerationRange = CheckVector(L, 28);
  return AddAnimator(L, 2,
                     std::make_unique<CEffectAnimator_SpiralCreateInfo>(
                         offset, offsetRange, radiusStart, radiusEnd, radiusStartRange, radiusEndRange, easeType,
                         duration, angle, angleRange, velocity, velocityRange, acceleration, accelerationRange));
}

// Two vectors in 1 to 6, then three integers in 7 to 9.
int CreateAnimator_PointToPoint(lua_State* L) {
  const Vector3 start = CheckVector(L, 1), end = CheckVector(L, 4);
  const int easeType = CheckInt(L, 7);
  const int duration = CheckInt(L, 8);
  const int loopMode = CheckInt(L, 9);
  return AddAnimator(L, 3, std::make_unique<CEffectAnimator_PointToPointCreateInfo>(start, end, easeType, duration,
                                                                                   loopMode));
}

// These names are what scripts call, so renaming one breaks the scripts that use it. The null pair
// at the end is how luaL_register finds the end of the table.
const luaL_Reg kEffectLibrary[] = {
    {"CreateElement_Circle", CreateElement_Circle},
    {"CreateElement_Ring", CreateElement_Ring},
    {"CreateElement_Sprite", CreateElement_Sprite},
    {"CreateElement_Model", CreateElement_Model},
    {"CreateAnimator_Still", CreateAnimator_Still},
    {"CreateAnimator_Dynamics", CreateAnimator_Dynamics},
    {"CreateAnimator_Spiral", CreateAnimator_Spiral},
    {"CreateAnimator_PointToPoint", CreateAnimator_PointToPoint},
    {nullptr, nullptr},
};

// The runner ----------------------------------------------------------------------------------

enum class FailureFormat { Printf, Boost };

// The common path of both public entry points. A null position means no offset, and a null context
// or task list still runs the script but creates no elements.
void RunScript(const char* path, const Vector3* position, CUpdateContext* ctx, FailureFormat format) {
  // The path is formatted with %s in the failure line, which must not be given a null pointer.
  if (path == nullptr) path = "";
  EffectRun& run = Run();
  // Starts from empty lists so that the handles of this run count from 1 again.
  run.Clear();
  OpenLua();
  lua_State* L = run.lua ? run.lua->State() : nullptr;

  // Stays at this value when no Lua state could be opened, which sends that case down the failure
  // branch as well.
  int status = LUA_ERRMEM;
  if (L != nullptr) {
    status = lua::LoadScriptFile(L, path);
    // The protected call turns a script error into a non-zero status with the message on top of
    // the stack. Any values the script returns are ignored and go away with the state.
    if (status == 0) status = lua_pcall(L, 0, LUA_MULTRET, 0);
  }
  if (status == 0) {
    Log("succeed:ExecScript\n", 1);
  } else {
    if (format == FailureFormat::Printf) {
      LogF(1, "failed:ExecScript(%s)\n", path);
    } else {
      Log((boost::format("failed:ExecScript(%s)\n") % path).str().c_str(), 1);
    }
    // The message lives on the Lua stack, so it has to be read before the state is closed below.
    Log(L != nullptr ? lua::ErrorText(L, -1).c_str() : "not enough memory", 1);
  }

  // The descriptions are plain C++ objects and do not need the state any more. From here on
  // CurrentLuaState returns null.
  run.lua.reset();

  CTaskManager* tasks = ctx != nullptr ? ctx->taskManager : nullptr;
  const Vector3 at = position != nullptr ? *position : Vector3();
  // Runs whatever the status was, so elements recorded before an error are created too.
  for (size_t i = 0; i < run.elements.size() && tasks != nullptr; ++i) {
    const IEffectElementCreateInfo* info = run.elements[i].get();
    Vantor::Task::ITask* element = nullptr;
    switch (run.elementTypes[i]) {
      case kElementRing:
        // The description and its animators last only until the Clear after the loop, so an
        // element has to take what it needs from them in its constructor.
        element = new CEffectElement_Ring(at, static_cast<const CEffectElement_RingCreateInfo&>(*info));
        break;
      case kElementCircle:
        element = new CEffectElement_Circle(at, static_cast<const CEffectElement_CircleCreateInfo&>(*info));
        break;
      case kElementSprite:
        element = new CEffectElement_Sprite(at, static_cast<const CEffectElement_SpriteCreateInfo&>(*info));
        break;
      case kElementModel:
        element = new CEffectElement_Model(at, static_cast<const CEffectElement_ModelCreateInfo&>(*info));
        break;
      default:
        break;
    }
    if (element != nullptr) tasks->AddTask(element);  // the list owns it
  }
  run.Clear();
}

}  // namespace

// Closes any state still open before creating the new one. If creation fails, run.lua stays null,
// which RunScript reports as a failed run.
void OpenLua() {
  EffectRun& run = Run();
  run.lua.reset();
  lua::SandboxCreateInfo info;
  info.libraries = lua::LibrarySet::MathAndPackage;
  info.instructionBudget = lua::SceneInstructionBudget();
  run.lua = lua::Sandbox::Create(info);
  if (!run.lua) return;
  lua_State* L = run.lua->State();
  // Registers the functions in the global table Effect and leaves that table on the stack; the pop
  // below restores the stack height.
  luaL_register(L, "Effect", kEffectLibrary);
  lua_pop(L, 1);
}

lua_State* CurrentLuaState() { return Run().lua ? Run().lua->State() : nullptr; }

// Elements are placed without an offset, as RunScript uses a default Vector3 for a null position.
void ExecEffectScript(const char* path, CUpdateContext* ctx) {
  RunScript(path, nullptr, ctx, FailureFormat::Printf);
}

// Passing the address of position is enough, because RunScript finishes with it before returning.
void ExecEffectScriptAt(const char* path, const Vector3& position, CUpdateContext* ctx) {
  RunScript(path, &position, ctx, FailureFormat::Boost);
}

}  // namespace Effect
