/*
 * Gives the game's Lua scripts their callable functions by pairing function names with factories
 * that make scene commands. QueueCommand wraps each factory, so a script call queues a command
 * instead of acting on the spot. The constructor also ties two environment switches to the game
 * scene's own getters and setters. One command needs the cursor's place in the world, which the
 * helpers work out from the context of the runner that owns the Lua state.
 */
#include "scenes/game/CGame_ScriptExecuter.h"

#include "engine/graphics/CImageManager.h"
#include "engine/input/CInputDevice.h"
#include "framework/base/CGameContext.h"
#include "framework/script/CSceneScriptCommand_ChangeScene.h"
#include "framework/script/CSceneScriptCommand_CursorDestPoints.h"
#include "framework/script/CSceneScriptCommand_ExecEffectScript.h"
#include "framework/script/CSceneScriptCommand_Sound.h"
#include "framework/script/SceneEnvFunctions.h"
#include "scenes/common/CursorToWorld.h"
#include "scenes/game/CScene_Game.h"

namespace {

// The cursor's point on the plane z = 0, taken when the script calls the function, in pixels of
// the back buffer the scene composes into.
Vantor::Vec3d CursorPoint(const CUpdateContext* ctx) {
  // If an input is missing or the image list is empty, the effect is placed at the origin instead
  // of failing.
  if (ctx == nullptr || ctx->imageManager == nullptr || ctx->inputDevice == nullptr || ctx->gameContext == nullptr ||
      ctx->imageManager->GetImageCount() == 0)
    return Vantor::Vec3d(0, 0, 0);
  const CMouseState& mouse = ctx->inputDevice->GetMouseState();
  gfx::Vec3 at{};
  Menu::CursorToWorld(&at, mouse.x, mouse.y, 0.0, Menu::WholeImageViewport(ctx->imageManager->GetImageByIndex(0)),
                      ctx->gameContext->aspectRatio);
  return Vantor::Vec3d(at.x, at.y, at.z);
}

// Adapts the two-argument factory to the form QueueCommand takes, a function of the Lua state
// alone, by adding the cursor point itself.
ISceneScriptCommand* CreateExecEffectScriptAtCursor(lua_State* L) {
  return CreateSceneScriptCommand_ExecEffectScript_CursorPos(L, CursorPoint(RunnerOf(L).GetContext()));
}

}  // namespace

// The strings are the names scripts call, so renaming one breaks the scripts that use it.
CGame_ScriptExecuter::CGame_ScriptExecuter()
    : CSceneScriptRunner(
          WithEnvFunctions({
              {"ExecEffectScript", &QueueCommand<&CreateSceneScriptCommand_ExecEffectScript>},
              {"ExecEffectScript_CursorPos", &QueueCommand<&CreateExecEffectScriptAtCursor>},
              {"ChangeScene", &QueueCommand<&CreateSceneScriptCommand_ChangeScene>},
              {"ControlSound", &QueueCommand<&CreateSceneScriptCommand_ControllSound>},
              {"ControlStreamSound", &QueueCommand<&CreateSceneScriptCommand_ControlStreamSound>},
              {"AddCursorDestPoint", &QueueCommand<&CreateSceneScriptCommand_AddCursorDestPoint>},
              {"ClearCursorDestPoints", &QueueCommand<&CreateSceneScriptCommand_ClearCursorDestPoints>},
          }),
          SceneEnvConfig{{SceneSwitchOf<CScene_Game, &CScene_Game::IsGameInputEnabled, &CScene_Game::EnableGameInput>(
                              EnvSceneSwitch::EnableGameInput),
                          SceneSwitchOf<CScene_Game, &CScene_Game::IsSystemInputEnabled,
                                        &CScene_Game::EnableSystemInput>(EnvSceneSwitch::EnableSystemInput)},
                         7,
                         8,
                         9}) {}
