#pragma once
// The logo scene's script runner: library "Scene" with ExecEffectScript, ChangeScene and
// ControlStreamSound, all three the common commands.
#include "framework/script/CSceneScriptRunner.h"

class CCopyright_ScriptExecuter : public CSceneScriptRunner {
public:
  CCopyright_ScriptExecuter();
};
