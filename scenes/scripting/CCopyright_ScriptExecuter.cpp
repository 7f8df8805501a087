#include "scenes/scripting/CCopyright_ScriptExecuter.h"

#include "framework/script/CSceneScriptCommand_ChangeScene.h"

CCopyright_ScriptExecuter::CCopyright_ScriptExecuter()
    : CSceneScriptRunner({
          {"ChangeScene", &QueueCommand<&CreateSceneScriptCommand_ChangeScene>},
      }) {}
