#pragma once
// The per-tick record handed by pointer to every update of the tick: task updates, scene
// updates, script commands. A scene never changes the record it is given: it copies it,
// replaces the members it owns (its task list first of all) and hands the copy on.
#include "framework/base/ContextTypes.h"

class CUpdateContext {
public:
  os::Window* hWnd = nullptr;
  gfx::Device* device = nullptr;
  CMyGameInput* gameInput = nullptr;
  CInputDevice* inputDevice = nullptr;
  CCursorDestPoints* cursorDestPoints = nullptr;  // the game scene's cursor points
  Vantor::CImageManager* imageManager = nullptr;
  Vantor::CModelManager* modelManager = nullptr;
  Vantor::CEffectManager* effectManager = nullptr;
  CTaskManager* taskManager = nullptr;  // the application's list; each scene puts in its own
  Vantor::CSoundManager* soundManager = nullptr;
  Vantor::CStreamSoundPlayer* streamSoundPlayer = nullptr;
  CSceneManager* sceneManager = nullptr;
  ISceneScriptExecuter* scriptExecuter = nullptr;  // the menu's script runner
  const gfx::Matrix* view = nullptr;
  const gfx::Matrix* projection = nullptr;
  CGameContext* gameContext = nullptr;
};
