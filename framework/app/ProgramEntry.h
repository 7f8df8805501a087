#pragma once
// The game program's start, run and stop: the settings from "Pellory.ini", the log switches,
// the engine frame with the window, device, input and managers, the main loop, and at exit the
// records written back with the settings.
#include "framework/app/CMyApplication.h"

// Returns the main loop's exit code.
int RunPellory(const CMyApplication::SceneFactoryRegistrar& registerScenes);
