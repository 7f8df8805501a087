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
  return CreateSceneScriptCommand_ExecEffectScript_CursorPos(L, Vantor::Vec3d(0.0, 0.0, 0.0));
}

bool GetInput(IScene* scene) {
  auto* title = dynamic_cast<CScene_Title*>(scene);
  return title != nullptr && title->IsInputEnabled();
}

void SetInput(IScene* scene, bool on) {
  if (auto* title = dynamic_cast<CScene_Title*>(scene)) title->SetInputEnabled(on);
}

}  // namespace

CTitle_ScriptExecuter::CTitle_ScriptExecuter()
    : CSceneScriptRunner(
          {
              {"ExecEffectScript", &QueueCommand<&CreateSceneScriptCommand_ExecEffectScript>},
              {"ExecEffectScript_CursorPos", &QueueCommand<&CreateExecEffectScriptAtOrigin>},
              {"ControlSound", &QueueCommand<&CreateSceneScriptCommand_ControllSound>},
              {"ControlStreamSound", &QueueCommand<&CreateSceneScriptCommand_ControlStreamSound>},
              {"ChangeScene", &QueueCommand<&CreateSceneScriptCommand_ChangeScene>},
              {"CreatePlate", &QueueCommand<&CreateTitleScriptCommand_CreatePanel>},
              {"CreateLogo", &QueueCommand<&CreateTitleScriptCommand_CreateLogo>},
              {"SetEnvParameterInt", &Scene_SetEnvParameterInt},
              {"SetEnvParameterFloat", &Scene_SetEnvParameterFloat},
              {"SetEnvParameterString", &Scene_SetEnvParameterString},
              {"GetEnvParameterInt", &Scene_GetEnvParameterInt},
              {"GetEnvParameterFloat", &Scene_GetEnvParameterFloat},
              {"GetEnvParameterString", &Scene_GetEnvParameterString},
          },
          SceneEnvConfig{{{EnvSceneSwitch::EnableInput, &GetInput, &SetInput}},
                         kCommandSetValueInt,
                         kCommandSetValueFloat,
                         kCommandSetValueString}) {}

}  // namespace Title
