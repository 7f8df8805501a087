#pragma once
// The title's script runner: library "Scene" with ExecEffectScript, ExecEffectScript_CursorPos
// (at the world origin), ControlSound, ControlStreamSound, ChangeScene, CreatePlate, CreateLogo,
// the three environment setters and the three getters, in that order. The integer names reach
// the title's input switch "EnableInput" besides the environment record's fields.
#include "framework/script/CSceneScriptRunner.h"

namespace Title {

class CTitle_ScriptExecuter : public CSceneScriptRunner {
public:
  CTitle_ScriptExecuter();
};

}  // namespace Title
