#pragma once
// Common commands 5 and 6: fill and clear the cursor points of the context (the game scene's).
// A context without cursor points makes both do nothing.
// Lua: AddCursorDestPoint(frame, x, y, upX, upY, downX, downY, leftX, leftY, rightX, rightY),
//      ClearCursorDestPoints(frame).
#include <lua.hpp>

#include "engine/math/Vec2d.h"
#include "framework/script/ISceneScriptCommand.h"

class CSceneScriptCommand_AddCursorDestPoint : public ISceneScriptCommand {
public:
  CSceneScriptCommand_AddCursorDestPoint(int frame, const Vantor::Vec2d& point, const Vantor::Vec2d& up, const Vantor::Vec2d& down,
                                         const Vantor::Vec2d& left, const Vantor::Vec2d& right);
  ISceneScriptCommand* Clone() const override;
  void Execute(const CUpdateContext* ctx) override;
  int GetType() const override { return 5; }

private:
  Vantor::Vec2d point_;
  Vantor::Vec2d up_;
  Vantor::Vec2d down_;
  Vantor::Vec2d left_;
  Vantor::Vec2d right_;
};

class CSceneScriptCommand_ClearCursorDestPoints : public ISceneScriptCommand {
public:
  explicit CSceneScriptCommand_ClearCursorDestPoints(int frame) : ISceneScriptCommand(frame) {}
  ISceneScriptCommand* Clone() const override;
  void Execute(const CUpdateContext* ctx) override;
  int GetType() const override { return 6; }
};

ISceneScriptCommand* CreateSceneScriptCommand_AddCursorDestPoint(lua_State* L);
ISceneScriptCommand* CreateSceneScriptCommand_ClearCursorDestPoints(lua_State* L);
