#pragma once
// The title's own script commands: a plate (type 7), a logo (type 8), and the three
// environment setters (types 9, 10, 11), which are the shared ones with the title's type ids.
#include <lua.hpp>

#include "framework/script/ISceneScriptCommand.h"
#include "framework/script/SceneEnvFunctions.h"
#include "platform/gfx/Math.h"

namespace Title {

inline constexpr int kCommandCreatePanel = 7;
inline constexpr int kCommandCreateLogo = 8;
inline constexpr int kCommandSetValueInt = 9;
inline constexpr int kCommandSetValueFloat = 10;
inline constexpr int kCommandSetValueString = 11;

// Adds a Title::CTitle_Plate at the position with the scale to the context's task list.
class CTitle_ScriptCommand_CreatePanel : public ISceneScriptCommand {
public:
  CTitle_ScriptCommand_CreatePanel(int frame, const gfx::Vec3& position, const gfx::Vec3& scale);
  ISceneScriptCommand* Clone() const override;
  void Execute(const CUpdateContext* ctx) override;
  int GetType() const override { return kCommandCreatePanel; }

  const gfx::Vec3& GetPosition() const { return position_; }
  const gfx::Vec3& GetScale() const { return scale_; }

private:
  gfx::Vec3 position_;
  gfx::Vec3 scale_;
};

// Adds a Title::CTitle_Logo (delay 0, appearing over the given frames) to the context's list.
class CTitle_ScriptCommand_CreateLogo : public ISceneScriptCommand {
public:
  CTitle_ScriptCommand_CreateLogo(int frame, const gfx::Vec3& position, const gfx::Vec3& scale, int appearFrames);
  ISceneScriptCommand* Clone() const override;
  void Execute(const CUpdateContext* ctx) override;
  int GetType() const override { return kCommandCreateLogo; }

  const gfx::Vec3& GetPosition() const { return position_; }
  const gfx::Vec3& GetScale() const { return scale_; }
  int GetAppearFrames() const { return appearFrames_; }

private:
  gfx::Vec3 position_;
  gfx::Vec3 scale_;
  int appearFrames_;
};

using CTitle_ScriptCommand_SetValueInt = CSceneScriptCommand_SetValueInt;
using CTitle_ScriptCommand_SetValueFloat = CSceneScriptCommand_SetValueFloat;
using CTitle_ScriptCommand_SetValueString = CSceneScriptCommand_SetValueString;

// Lua: CreatePlate(frame, x, y, z, sx, sy, sz); CreateLogo(frame, appearFrames, x, y, z, sx, sy, sz).
ISceneScriptCommand* CreateTitleScriptCommand_CreatePanel(lua_State* L);
ISceneScriptCommand* CreateTitleScriptCommand_CreateLogo(lua_State* L);

}  // namespace Title
