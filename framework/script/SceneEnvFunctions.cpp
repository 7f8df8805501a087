/*
 * Lets scene scripts read and write named environment parameters. A name is looked up together
 * with its kind, and leads either to a value in the game context or, for some integers, to a
 * switch of the current scene. Getters answer during the script run, while setters only queue a
 * command that repeats the lookup when it executes. A script that sets a parameter and then gets
 * it therefore still reads the old value.
 */
#include "framework/script/SceneEnvFunctions.h"

#include <iterator>

#include "framework/base/CGameContext.h"
#include "framework/scene/CSceneManager.h"
#include "framework/script/LuaCheck.h"

namespace {

// Returns a pointer into the given vector, valid only while that vector is unchanged. Null means
// that this scene's library does not offer the switch.
const CSceneSwitch* FindSwitch(const std::vector<CSceneSwitch>& switches, EnvSceneSwitch which) {
  for (const CSceneSwitch& s : switches) {
    if (s.which == which) return &s;
  }
  return nullptr;
}

// The scene is fetched at each use, so a delayed command acts on whichever scene is current when
// it becomes due.
IScene* CurrentScene(const CUpdateContext* ctx) {
  if (ctx == nullptr || ctx->sceneManager == nullptr) return nullptr;
  return ctx->sceneManager->GetCurrentScene();
}

// The name itself, the result for a name the getter does not know.
int ReturnName(lua_State* L) {
  // Index 1 is still the script's first argument, because the getters push nothing before they
  // come here.
  lua_pushvalue(L, 1);
  return 1;
}

}  // namespace

std::vector<SceneLibraryFunction> WithEnvFunctions(std::vector<SceneLibraryFunction> functions) {
  // The order in which every scene library ends.
  static const SceneLibraryFunction kEnvFunctions[] = {
      {"SetEnvParameterInt", &Scene_SetEnvParameterInt},
      {"SetEnvParameterFloat", &Scene_SetEnvParameterFloat},
      {"SetEnvParameterString", &Scene_SetEnvParameterString},
      {"GetEnvParameterInt", &Scene_GetEnvParameterInt},
      {"GetEnvParameterFloat", &Scene_GetEnvParameterFloat},
      {"GetEnvParameterString", &Scene_GetEnvParameterString},
  };
  // Open registers the functions in this order, so an environment function replaces a scene
  // function of the same name.
  functions.insert(functions.end(), std::begin(kEnvFunctions), std::end(kEnvFunctions));
  return functions;
}

int Scene_GetEnvParameterInt(lua_State* L) {
  const std::string name = CheckString(L, 1);
  CSceneScriptRunner& runner = RunnerOf(L);
  const CUpdateContext* ctx = runner.GetContext();
  const EnvParameter* p = FindEnvParameter(name, EnvKind::Int);
  // A name that exists only as another kind is also unknown here, so the script gets a string back
  // instead of an integer.
  if (p == nullptr) return ReturnName(L);
  if (p->sceneSwitch != EnvSceneSwitch::None) {
    const CSceneSwitch* s = FindSwitch(runner.GetEnvConfig().switches, p->sceneSwitch);
    if (s == nullptr) return ReturnName(L);
    IScene* scene = CurrentScene(ctx);
    // A listed switch without a current scene reads 0, whereas an unlisted switch returned its
    // name above.
    lua_pushinteger(L, scene != nullptr && s->get(scene) ? 1 : 0);
    return 1;
  }
  // Switches were handled first because they need the scene manager and not the game context.
  if (ctx == nullptr || ctx->gameContext == nullptr) return ReturnName(L);
  lua_pushinteger(L, ReadEnvInt(*p, *ctx->gameContext));
  return 1;
}

int Scene_GetEnvParameterFloat(lua_State* L) {
  const std::string name = CheckString(L, 1);
  const CUpdateContext* ctx = RunnerOf(L).GetContext();
  const EnvParameter* p = FindEnvParameter(name, EnvKind::Float);
  if (p == nullptr || ctx == nullptr || ctx->gameContext == nullptr) return ReturnName(L);
  lua_pushnumber(L, ReadEnvFloat(*p, *ctx->gameContext));
  return 1;
}

int Scene_GetEnvParameterString(lua_State* L) {
  const std::string name = CheckString(L, 1);
  const CUpdateContext* ctx = RunnerOf(L).GetContext();
  const EnvParameter* p = FindEnvParameter(name, EnvKind::String);
  if (p == nullptr || ctx == nullptr || ctx->gameContext == nullptr) return ReturnName(L);
  const std::string value = ReadEnvString(*p, *ctx->gameContext);
  // The explicit length keeps any zero bytes inside the value, as CheckString does for arguments.
  lua_pushlstring(L, value.data(), value.size());
  return 1;
}

int Scene_SetEnvParameterInt(lua_State* L) {
  const int frame = CheckInt(L, 1);
  std::string name = CheckString(L, 2);
  const int value = CheckInt(L, 3);
  CSceneScriptRunner& runner = RunnerOf(L);
  const SceneEnvConfig& env = runner.GetEnvConfig();
  // The name is not looked up yet, so a misspelt one raises no error in the script. The command
  // receives its own copy of the switch list and so does not depend on the runner when it executes
  // later.
  runner.Queue(new CSceneScriptCommand_SetValueInt(frame, std::move(name), value, env.switches, env.setIntType));
  return 0;
}

int Scene_SetEnvParameterFloat(lua_State* L) {
  const int frame = CheckInt(L, 1);
  std::string name = CheckString(L, 2);
  // Lua numbers are doubles, so a value such as 0.1 is rounded to the nearest float here.
  const float value = static_cast<float>(CheckNumber(L, 3));
  CSceneScriptRunner& runner = RunnerOf(L);
  runner.Queue(new CSceneScriptCommand_SetValueFloat(frame, std::move(name), value, runner.GetEnvConfig().setFloatType));
  return 0;
}

int Scene_SetEnvParameterString(lua_State* L) {
  const int frame = CheckInt(L, 1);
  std::string name = CheckString(L, 2);
  std::string value = CheckString(L, 3);
  CSceneScriptRunner& runner = RunnerOf(L);
  runner.Queue(new CSceneScriptCommand_SetValueString(frame, std::move(name), std::move(value),
                                                      runner.GetEnvConfig().setStringType));
  return 0;
}

CSceneScriptCommand_SetValueInt::CSceneScriptCommand_SetValueInt(int frame, std::string name, int value,
                                                                 std::vector<CSceneSwitch> switches, int type)
    : ISceneScriptCommand(frame), name_(std::move(name)), value_(value), switches_(std::move(switches)), type_(type) {}

ISceneScriptCommand* CSceneScriptCommand_SetValueInt::Clone() const { return new CSceneScriptCommand_SetValueInt(*this); }

// Repeats the getter's choice between switch and game context, but drops the write silently
// wherever the getter would return the name.
void CSceneScriptCommand_SetValueInt::Execute(const CUpdateContext* ctx) {
  const EnvParameter* p = FindEnvParameter(name_, EnvKind::Int);
  if (p == nullptr || ctx == nullptr) return;
  if (p->sceneSwitch != EnvSceneSwitch::None) {
    const CSceneSwitch* s = FindSwitch(switches_, p->sceneSwitch);
    IScene* scene = CurrentScene(ctx);
    // Any non-zero value turns the switch on: 2 and -1 act like 1, and the getter reports only 0
    // or 1.
    if (s != nullptr && scene != nullptr) s->set(scene, value_ != 0);
    // A switch parameter ends here even when nothing was set, so it never reaches the game
    // context.
    return;
  }
  if (ctx->gameContext != nullptr) WriteEnvInt(*p, *ctx->gameContext, value_);
}

CSceneScriptCommand_SetValueFloat::CSceneScriptCommand_SetValueFloat(int frame, std::string name, float value, int type)
    : ISceneScriptCommand(frame), name_(std::move(name)), value_(value), type_(type) {}

ISceneScriptCommand* CSceneScriptCommand_SetValueFloat::Clone() const {
  return new CSceneScriptCommand_SetValueFloat(*this);
}

void CSceneScriptCommand_SetValueFloat::Execute(const CUpdateContext* ctx) {
  const EnvParameter* p = FindEnvParameter(name_, EnvKind::Float);
  // The game context is the one given at execution, not the one from the script run.
  if (p == nullptr || ctx == nullptr || ctx->gameContext == nullptr) return;
  WriteEnvFloat(*p, *ctx->gameContext, value_);
}

CSceneScriptCommand_SetValueString::CSceneScriptCommand_SetValueString(int frame, std::string name, std::string value,
                                                                       int type)
    : ISceneScriptCommand(frame), name_(std::move(name)), value_(std::move(value)), type_(type) {}

ISceneScriptCommand* CSceneScriptCommand_SetValueString::Clone() const {
  return new CSceneScriptCommand_SetValueString(*this);
}

void CSceneScriptCommand_SetValueString::Execute(const CUpdateContext* ctx) {
  const EnvParameter* p = FindEnvParameter(name_, EnvKind::String);
  if (p == nullptr || ctx == nullptr || ctx->gameContext == nullptr) return;
  WriteEnvString(*p, *ctx->gameContext, value_);
}
