#pragma once
// The game program's start, run and stop: the settings from "Pellory.ini", the log switches,
// the engine frame with the window, device, input and managers, the main loop, and at exit the
// records written back with the settings.
#include <memory>

#include "framework/app/CMyApplication.h"
#include "framework/base/CSetting.h"

// The program between its start and its exit.
struct PelloryProgram {
  std::unique_ptr<CMyApplication> app;
  std::unique_ptr<CSetting> setting;  // the settings as loaded
};

// Everything before the main loop: the application, the settings loaded from "Pellory.ini" with
// a copy given to the application, the log switches, and the engine frame's Create.
PelloryProgram StartPellory(const CMyApplication::SceneFactoryRegistrar& registerScenes);
// Everything after the main loop: the counts of the environment record (when a tick made one)
// put into the application's settings copy, which is saved to "Pellory.ini"; then the
// application and then the loaded settings are deleted.
void FinishPellory(PelloryProgram& program);

// Start, the main loop, finish. Returns the main loop's exit code; without a window the player
// could see (no window, or no display) it prints one line on stderr, finishes and returns 1.
int RunPellory(const CMyApplication::SceneFactoryRegistrar& registerScenes);
