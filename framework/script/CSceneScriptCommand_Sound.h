#pragma once
// Common commands 2 and 3: sound clips and background music.
// Lua: ControlSound(frame, operation, name, parameter): 0 stop and rewind, 1 play (looping when
//      the parameter is not 0), others nothing.
//      ControlStreamSound(frame, operation, parameter, name): 0 stop, 1 play in mode parameter,
//      2 add the file name, 3 clear the files, 4 fade in and 5 fade out over parameter seconds.
#include <lua.hpp>

#include <string>

#include "framework/script/ISceneScriptCommand.h"

class CSceneScriptCommand_ControllSound : public ISceneScriptCommand {
public:
  CSceneScriptCommand_ControllSound(int frame, int operation, std::string name, int parameter);
  ISceneScriptCommand* Clone() const override;
  void Execute(const CUpdateContext* ctx) override;
  int GetType() const override { return 2; }

private:
  int operation_;
  std::string name_;
  int parameter_;
};

class CSceneScriptCommand_ControlStreamSound : public ISceneScriptCommand {
public:
  CSceneScriptCommand_ControlStreamSound(int frame, int operation, std::string name, int parameter);
  ISceneScriptCommand* Clone() const override;
  void Execute(const CUpdateContext* ctx) override;
  int GetType() const override { return 3; }

private:
  int operation_;
  std::string name_;
  int parameter_;
};

ISceneScriptCommand* CreateSceneScriptCommand_ControllSound(lua_State* L);
ISceneScriptCommand* CreateSceneScriptCommand_ControlStreamSound(lua_State* L);
