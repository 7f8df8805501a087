#pragma once
// The six environment functions shared by the game's, the menu's and the title's libraries, and
// the set commands they queue. Names are those of the environment table (EnvParameters.h) and
// the scene switches that the runner's SceneEnvConfig lists. The getters read at once, through
// the context of the run; the setters queue a command that writes when it is due.
#include <lua.hpp>

#include <string>
#include <vector>

#include "framework/script/CSceneScriptRunner.h"

// Lua: GetEnvParameterInt(name), GetEnvParameterFloat(name), GetEnvParameterString(name). An
// unknown name comes back as the result, whatever else was passed.
int Scene_GetEnvParameterInt(lua_State* L);
int Scene_GetEnvParameterFloat(lua_State* L);
int Scene_GetEnvParameterString(lua_State* L);
// Lua: SetEnvParameterInt(frame, name, integer), ...Float(frame, name, number),
// ...String(frame, name, string).
int Scene_SetEnvParameterInt(lua_State* L);
int Scene_SetEnvParameterFloat(lua_State* L);
int Scene_SetEnvParameterString(lua_State* L);

// A scene library: the scene's own functions in table order, then the six environment functions
// (the three setters, then the three getters), with which every scene library ends.
std::vector<SceneLibraryFunction> WithEnvFunctions(std::vector<SceneLibraryFunction> functions);

// The switch `which` of scenes of kind Scene, read and written through the scene's own member
// functions. On a scene of another kind it reads false and a write does nothing.
template <class Scene, bool (Scene::*Get)() const, void (Scene::*Set)(bool)>
CSceneSwitch SceneSwitchOf(EnvSceneSwitch which) {
  return {which,
          [](IScene* scene) {
            auto* own = dynamic_cast<Scene*>(scene);
            return own != nullptr && (own->*Get)();
          },
          [](IScene* scene, bool on) {
            if (auto* own = dynamic_cast<Scene*>(scene)) (own->*Set)(on);
          }};
}

// The set commands: the first parameter of their kind with that name is written when the
// command executes (a switch on the current scene); an unknown name changes nothing. The type
// id is the scene's own (7, 8, 9 in the game; 15, 16, 17 in the menu).
class CSceneScriptCommand_SetValueInt : public ISceneScriptCommand {
public:
  CSceneScriptCommand_SetValueInt(int frame, std::string name, int value, std::vector<CSceneSwitch> switches,
                                  int type);
  ISceneScriptCommand* Clone() const override;
  void Execute(const CUpdateContext* ctx) override;
  int GetType() const override { return type_; }

private:
  std::string name_;
  int value_;
  std::vector<CSceneSwitch> switches_;
  int type_;
};

class CSceneScriptCommand_SetValueFloat : public ISceneScriptCommand {
public:
  CSceneScriptCommand_SetValueFloat(int frame, std::string name, float value, int type);
  ISceneScriptCommand* Clone() const override;
  void Execute(const CUpdateContext* ctx) override;
  int GetType() const override { return type_; }

private:
  std::string name_;
  float value_;
  int type_;
};

class CSceneScriptCommand_SetValueString : public ISceneScriptCommand {
public:
  CSceneScriptCommand_SetValueString(int frame, std::string name, std::string value, int type);
  ISceneScriptCommand* Clone() const override;
  void Execute(const CUpdateContext* ctx) override;
  int GetType() const override { return type_; }

private:
  std::string name_;
  std::string value_;
  int type_;
};
