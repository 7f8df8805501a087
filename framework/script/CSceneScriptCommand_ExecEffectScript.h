#pragma once
// Common commands 0 and 1: run an effect script at once when due; its elements join the task
// list of the context (the scene whose agent executes the command). The cursor-position variant
// shifts the whole effect to the position taken when the scene script ran.
// Lua: ExecEffectScript(frame, path); ExecEffectScript_CursorPos(frame, path), the position
// being supplied by the scene's library function.
#include <lua.hpp>

#include <string>

#include "engine/math/Vec3d.h"
#include "framework/script/ISceneScriptCommand.h"

class CSceneScriptCommand_ExecEffectScript : public ISceneScriptCommand {
public:
  CSceneScriptCommand_ExecEffectScript(int frame, std::string path);
  ISceneScriptCommand* Clone() const override;
  void Execute(const CUpdateContext* ctx) override;
  int GetType() const override { return 0; }

private:
  std::string path_;
};

class CSceneScriptCommand_ExecEffectScript_CursorPos : public ISceneScriptCommand {
public:
  CSceneScriptCommand_ExecEffectScript_CursorPos(int frame, std::string path, double x, double y, double z);
  ISceneScriptCommand* Clone() const override;
  void Execute(const CUpdateContext* ctx) override;
  int GetType() const override { return 1; }

private:
  std::string path_;
  double x_;
  double y_;
  double z_;
};

ISceneScriptCommand* CreateSceneScriptCommand_ExecEffectScript(lua_State* L);
// Reads the frame and the path; the position is the scene's (the cursor's point on z = 0 in the
// game and the menu, the origin in the title).
ISceneScriptCommand* CreateSceneScriptCommand_ExecEffectScript_CursorPos(lua_State* L, const Vantor::Vec3d& position);
