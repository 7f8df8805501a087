/*
 * Binds the title's Lua names to command factories and connects the script environment to the
 * scene. QueueCommand takes each factory as a template argument, so an entry needs a function that
 * takes just the Lua state. WithEnvFunctions extends the list with the environment functions,
 * while SceneEnvConfig supplies the input switch, as a getter and setter pair of CScene_Title, and
 * the type ids for the three setter commands.
 */
#include "scenes/title/CTitle_ScriptExecuter.h"

#include "framework/script/CSceneScriptCommand_ChangeScene.h"
#include "framework/script/CSceneScriptCommand_ExecEffectScript.h"
#include "framework/script/CSceneScriptCommand_Sound.h"
#include "framework/script/SceneEnvFunctions.h"
#include "scenes/title/CScene_Title.h"
#include "scenes/title/CTitle_ScriptCommands.h"

namespace Title {

namespace {

// In the title an effect "at the cursor" runs at the world origin.
ISceneScriptCommand* CreateExecEffectScriptAtOrigin(lua_State* L) {
  // The shared factory also wants a position; this wrapper fixes it at the origin and so has the
  // signature QueueCommand is given for the other entries.
  return CreateSceneScriptCommand_ExecEffectScript_CursorPos(L, Vantor::Vec3d(0.0, 0.0, 0.0));
}

}  // namespace

CTitle_ScriptExecuter::CTitle_ScriptExecuter()
    : CSceneScriptRunner(
          WithEnvFunctions({
              {"ExecEffectScript", &QueueCommand<&CreateSceneScriptCommand_ExecEffectScript>},
              {"ExecEffectScript_CursorPos", &QueueCommand<&CreateExecEffectScriptAtOrigin>},
              {"ControlSound", &QueueCommand<&CreateSceneScriptCommand_ControllSound>},
              {"ControlStreamSound", &QueueCommand<&CreateSceneScriptCommand_ControlStreamSound>},
              {"ChangeScene", &QueueCommand<&CreateSceneScriptCommand_ChangeScene>},
              {"CreatePlate", &QueueCommand<&CreateTitleScriptCommand_CreatePanel>},
              {"CreateLogo", &QueueCommand<&CreateTitleScriptCommand_CreateLogo>},
          }),
          SceneEnvConfig{{SceneSwitchOf<CScene_Title, &CScene_Title::IsInputEnabled, &CScene_Title::SetInputEnabled>(
                             EnvSceneSwitch::EnableInput)},
                         kCommandSetValueInt,
                         kCommandSetValueFloat,
                         kCommandSetValueString}) {}

}  // namespace Title
