#pragma once
// The menu's own script commands (types 7 to 17). The cursor points, the camera and the input
// switch are the menu scene's, reached through the scene manager's current scene; the bars and
// plates go to the context's task list.
#include <lua.hpp>

#include "framework/script/CSceneScriptCommand_CursorDestPoints.h"
#include "framework/script/ISceneScriptCommand.h"
#include "scenes/menu/CMenu_Bar.h"
#include "scenes/menu/CMenu_Plate.h"

namespace Menu {

inline constexpr int kCommandSetValueInt = 15;
inline constexpr int kCommandSetValueFloat = 16;
inline constexpr int kCommandSetValueString = 17;

// The common commands, on the menu scene's cursor points.
class CMenu_ScriptCommand_AddCursorDestPoint : public CSceneScriptCommand_AddCursorDestPoint {
public:
  using CSceneScriptCommand_AddCursorDestPoint::CSceneScriptCommand_AddCursorDestPoint;
  ISceneScriptCommand* Clone() const override;
  void Execute(const CUpdateContext* ctx) override;
  int GetType() const override { return 7; }
};

class CMenu_ScriptCommand_ClearCursorDestPoints : public CSceneScriptCommand_ClearCursorDestPoints {
public:
  using CSceneScriptCommand_ClearCursorDestPoints::CSceneScriptCommand_ClearCursorDestPoints;
  ISceneScriptCommand* Clone() const override;
  void Execute(const CUpdateContext* ctx) override;
  int GetType() const override { return 8; }
};

// Kills every task of the type id on the context's list.
class CMenu_ScriptCommand_KillEffect : public ISceneScriptCommand {
public:
  CMenu_ScriptCommand_KillEffect(int frame, int typeId) : ISceneScriptCommand(frame), typeId_(typeId) {}
  ISceneScriptCommand* Clone() const override { return new CMenu_ScriptCommand_KillEffect(*this); }
  void Execute(const CUpdateContext* ctx) override;
  int GetType() const override { return 9; }

private:
  int typeId_;
};

// A new hidden bar (the record's visible flag is ignored).
class CMenu_ScriptCommand_CreateBar : public ISceneScriptCommand {
public:
  CMenu_ScriptCommand_CreateBar(int frame, const CMenu_BarCreateInfo& info) : ISceneScriptCommand(frame), info_(info) {}
  CMenu_ScriptCommand_CreateBar(const CMenu_ScriptCommand_CreateBar& other)
      : ISceneScriptCommand(other.GetFrame()), info_(other.info_) {}
  ISceneScriptCommand* Clone() const override { return new CMenu_ScriptCommand_CreateBar(*this); }
  void Execute(const CUpdateContext* ctx) override;
  int GetType() const override { return 10; }
  const CMenu_BarCreateInfo& GetInfo() const { return info_; }

private:
  CMenu_BarCreateInfo info_;
};

// A new hidden plate.
class CMenu_ScriptCommand_CreatePlate : public ISceneScriptCommand {
public:
  CMenu_ScriptCommand_CreatePlate(int frame, const CMenu_PlateCreateInfo& info)
      : ISceneScriptCommand(frame), info_(info) {}
  CMenu_ScriptCommand_CreatePlate(const CMenu_ScriptCommand_CreatePlate& other)
      : ISceneScriptCommand(other.GetFrame()), info_(other.info_) {}
  ISceneScriptCommand* Clone() const override { return new CMenu_ScriptCommand_CreatePlate(*this); }
  void Execute(const CUpdateContext* ctx) override;
  int GetType() const override { return 11; }

private:
  CMenu_PlateCreateInfo info_;
};

// The visible flag of the index-th task of the type (bars or plates, counted in list order,
// killed ones included until they leave the list); no such task: nothing.
class CMenu_ScriptCommand_SetVisible : public ISceneScriptCommand {
public:
  CMenu_ScriptCommand_SetVisible(int frame, int typeId, int index, int visible)
      : ISceneScriptCommand(frame), typeId_(typeId), index_(index), visible_(visible) {}
  ISceneScriptCommand* Clone() const override { return new CMenu_ScriptCommand_SetVisible(*this); }
  void Execute(const CUpdateContext* ctx) override;
  int GetType() const override { return typeId_ == CMenu_Bar::kTypeId ? 12 : 13; }

private:
  int typeId_;
  int index_;
  int visible_;
};
using CMenu_ScriptCommand_SetVisible_Bar = CMenu_ScriptCommand_SetVisible;
using CMenu_ScriptCommand_SetVisible_Plate = CMenu_ScriptCommand_SetVisible;

// A move of the menu camera to RotationX(rx) x RotationY(ry) x RotationZ(rz) x Translation(x, y, z).
class CMenu_ScriptCommand_SetCamera : public ISceneScriptCommand {
public:
  CMenu_ScriptCommand_SetCamera(int frame, const gfx::Matrix& target, int frames, int easeType)
      : ISceneScriptCommand(frame), target_(target), frames_(frames), easeType_(easeType) {}
  ISceneScriptCommand* Clone() const override { return new CMenu_ScriptCommand_SetCamera(*this); }
  void Execute(const CUpdateContext* ctx) override;
  int GetType() const override { return 14; }

private:
  gfx::Matrix target_;
  int frames_;
  int easeType_;
};

// Rotation about x, y, z (radians) and translation, then an offset along the turned axes:
// Translation(offset) x RotationX x RotationY x RotationZ x Translation.
gfx::Matrix PlacementOf(float rx, float ry, float rz, float x, float y, float z, float ox, float oy, float oz);

// Lua builders of the library (frame first).
ISceneScriptCommand* CreateMenuScriptCommand_AddCursorDestPoint(lua_State* L);
ISceneScriptCommand* CreateMenuScriptCommand_ClearCursorDestPoints(lua_State* L);
ISceneScriptCommand* CreateMenuScriptCommand_SetVisible_Bar(lua_State* L);
ISceneScriptCommand* CreateMenuScriptCommand_SetVisible_Plate(lua_State* L);
ISceneScriptCommand* CreateMenuScriptCommand_SetCamera(lua_State* L);
ISceneScriptCommand* CreateMenuScriptCommand_KillEffect(lua_State* L);
ISceneScriptCommand* CreateMenuScriptCommand_CreateBar(lua_State* L);
ISceneScriptCommand* CreateMenuScriptCommand_CreatePlate(lua_State* L);

}  // namespace Menu
