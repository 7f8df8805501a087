#pragma once
// The game scene's script runner: library "Scene" with the seven common commands, the three
// environment setters (commands 7, 8 and 9) and the three getters. The environment's two scene
// switches, EnableGameInput and EnableSystemInput, are those of the game scene.
#include "framework/script/CSceneScriptRunner.h"

class CGame_ScriptExecuter : public CSceneScriptRunner {
public:
  CGame_ScriptExecuter();
};
