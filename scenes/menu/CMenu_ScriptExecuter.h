#pragma once
// The menu's script runner: library "Scene" with ExecEffectScript, ExecEffectScript_CursorPos
// (at the point of the plane z = 0 under the mouse cursor), AddCursorDestPoint,
// ClearCursorDestPoints, SetVisible_Bar, SetVisible_Plate, SetCamera, ControlSound,
// ControlStreamSound, KillEffect, CreateBar, CreatePlate, ChangeScene, the three environment
// setters and the three getters, in that order. The integer names reach the menu's input switch
// "EnableInput" besides the environment record's fields.
#include "framework/script/CSceneScriptRunner.h"

namespace Menu {

class CMenu_ScriptExecuter : public CSceneScriptRunner {
public:
  CMenu_ScriptExecuter();
};

}  // namespace Menu
