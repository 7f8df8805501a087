/*
 * Sets up the script runner of the menu. The constructor gives the base runner a table from Lua
 * function names to command builders, together with the menu scene's input switch and the type
 * numbers for the set-value commands. Most builders come from elsewhere; the one defined here adds
 * a world point under the cursor to the effect command.
 */
#include "scenes/menu/CMenu_ScriptExecuter.h"

#include "engine/graphics/CImageManager.h"
#include "engine/input/CInputDevice.h"
#include "framework/base/CGameContext.h"
#include "framework/base/CUpdateContext.h"
#include "framework/script/CSceneScriptCommand_ChangeScene.h"
#include "framework/script/CSceneScriptCommand_ExecEffectScript.h"
#include "framework/script/CSceneScriptCommand_Sound.h"
#include "framework/script/SceneEnvFunctions.h"
#include "scenes/common/CursorToWorld.h"
#include "scenes/menu/CMenu_ScriptCommands.h"
#include "scenes/menu/CScene_Menu.h"

namespace Menu {

namespace {

// The point of z = 0 under the cursor now, for the fixed scene camera.
ISceneScriptCommand* CreateExecEffectScriptAtCursor(lua_State* L) {
  // The point is worked out when the script calls the function, not when the command executes, so
  // later cursor movement does not change it.
  const CUpdateContext* ctx = RunnerOf(L).GetContext();
  // Stays at the origin when the context, image manager or input device is absent; the command is
  // still created.
  gfx::Vec3 point{0.0f, 0.0f, 0.0f};
  if (ctx != nullptr && ctx->imageManager != nullptr && ctx->inputDevice != nullptr) {
    // Falls back to 4:3 without a game context or with a ratio that is not positive.
    const float aspect = ctx->gameContext != nullptr && ctx->gameContext->aspectRatio > 0.0f
                             ? ctx->gameContext->aspectRatio
                             : 4.0f / 3.0f;
    const CMouseState& mouse = ctx->inputDevice->GetMouseState();
    // Image 0 supplies the viewport against which the mouse position is read.
    CursorToWorld(&point, mouse.x, mouse.y, 0.0, WholeImageViewport(ctx->imageManager->GetImageByIndex(0)), aspect);
  }
  return CreateSceneScriptCommand_ExecEffectScript_CursorPos(L, Vantor::Vec3d(point.x, point.y, point.z));
}

}  // namespace

// The quoted names are what scripts call, so changing one breaks the scripts that use it, while a
// builder can be renamed freely.
CMenu_ScriptExecuter::CMenu_ScriptExecuter()
    : CSceneScriptRunner(
          WithEnvFunctions({
              {"ExecEffectScript", &QueueCommand<&CreateSceneScriptCommand_ExecEffectScript>},
              {"ExecEffectScript_CursorPos", &QueueCommand<&CreateExecEffectScriptAtCursor>},
              {"AddCursorDestPoint", &QueueCommand<&CreateMenuScriptCommand_AddCursorDestPoint>},
              {"ClearCursorDestPoints", &QueueCommand<&CreateMenuScriptCommand_ClearCursorDestPoints>},
              {"SetVisible_Bar", &QueueCommand<&CreateMenuScriptCommand_SetVisible_Bar>},
              {"SetVisible_Plate", &QueueCommand<&CreateMenuScriptCommand_SetVisible_Plate>},
              {"SetCamera", &QueueCommand<&CreateMenuScriptCommand_SetCamera>},
              {"ControlSound", &QueueCommand<&CreateSceneScriptCommand_ControllSound>},
              {"ControlStreamSound", &QueueCommand<&CreateSceneScriptCommand_ControlStreamSound>},
              {"KillEffect", &QueueCommand<&CreateMenuScriptCommand_KillEffect>},
              {"CreateBar", &QueueCommand<&CreateMenuScriptCommand_CreateBar>},
              {"CreatePlate", &QueueCommand<&CreateMenuScriptCommand_CreatePlate>},
              {"ChangeScene", &QueueCommand<&CreateSceneScriptCommand_ChangeScene>},
          }),
          SceneEnvConfig{{SceneSwitchOf<CScene_Menu, &CScene_Menu::IsInputEnabled, &CScene_Menu::SetInputEnabled>(
                             EnvSceneSwitch::EnableInput)},
                         kCommandSetValueInt,
                         kCommandSetValueFloat,
                         kCommandSetValueString}) {}

}  // namespace Menu
