/*
 * Gives the logo scene its script vocabulary: each entry pairs the name a Lua script calls with
 * the common factory whose command QueueCommand queues for the base runner.
 */
#include "scenes/scripting/CCopyright_ScriptExecuter.h"

#include "framework/script/CSceneScriptCommand_ChangeScene.h"
#include "framework/script/CSceneScriptCommand_ExecEffectScript.h"
#include "framework/script/CSceneScriptCommand_Sound.h"

CCopyright_ScriptExecuter::CCopyright_ScriptExecuter()
    : CSceneScriptRunner({
          {"ExecEffectScript", &QueueCommand<&CreateSceneScriptCommand_ExecEffectScript>},
          {"ChangeScene", &QueueCommand<&CreateSceneScriptCommand_ChangeScene>},
          {"ControlStreamSound", &QueueCommand<&CreateSceneScriptCommand_ControlStreamSound>},
      }) {}
