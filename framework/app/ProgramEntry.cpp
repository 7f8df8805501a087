/*
 * Carries the program from its ini file to the main loop and back. StartPellory holds the settings
 * twice: the loaded record in the program and a copy in the application, and the copy is the one
 * that FinishPellory updates and saves. RunPellory goes through FinishPellory on both of its ways
 * out.
 */
#include "framework/app/ProgramEntry.h"

#include <cstdio>
#include <string>

#include "framework/base/CGameContext.h"
#include "framework/base/CSetting.h"
#include "framework/base/Log.h"
#include "platform/os/Window.h"

namespace {

constexpr const char* kSettingFile = "Pellory.ini";
constexpr const char* kIconPath = "images/icon.bmp";
constexpr int kExitNoWindow = 1;

}  // namespace

PelloryProgram StartPellory(const CMyApplication::SceneFactoryRegistrar& registerScenes) {
  PelloryProgram program;
  program.app = std::make_unique<CMyApplication>(registerScenes);
  program.setting = std::make_unique<CSetting>(kSettingFile);
  program.app->SetSetting(*program.setting);

  // The log switches are set before Create, so that they already hold while the engine starts.
  SetLogOutput(program.setting->OutputLog != 0);
  SetLogLevelMin(program.setting->LogLevelMin);

  // The window is made from the same corrected values that the first tick puts into the
  // environment record, so the two agree on the resolution.
  const CSetting usable = CMyApplication::UsableSetting(*program.setting);
  Vantor::CAppMainCreateParams params;
  params.width = usable.ResolutionWidth;
  params.height = usable.ResolutionHeight;
  params.fullscreen = usable.IsFullscreenMode != 0;
  params.vsync = usable.Vsync != 0;
  params.title = "Pellory";
  params.fps = usable.Fps;
  params.multiSample = usable.MultiSample;
  params.iconPath = kIconPath;
  program.app->Create(params);
  return program;
}

void FinishPellory(PelloryProgram& program) {
  // The records of the run go back into the file with the rest of the settings as loaded.
  CSetting* copy = program.app->GetSetting();
  // When no tick ran there is no record, and the counts are saved as they were loaded.
  if (const CGameContext* game = program.app->GetGameContext()) {
    copy->NormalGame_PlayCount = game->playCount;
    copy->NormalGame_WinCount = game->winCount;
  }
  copy->Save(kSettingFile);

  // The application owns both the copy and the environment record, so it may go only after the
  // save.
  program.app.reset();
  program.setting.reset();
}

int RunPellory(const CMyApplication::SceneFactoryRegistrar& registerScenes) {
  PelloryProgram program = StartPellory(registerScenes);
  // A game nobody can see must not run: say why and stop.
  const std::string unseen = os::WhyNoVisibleWindow(program.app->GetWindow());
  if (!unseen.empty()) {
    std::fprintf(stderr, "Pellory: %s\n", unseen.c_str());
    FinishPellory(program);
    return kExitNoWindow;
  }
  const int result = program.app->Run();
  FinishPellory(program);
  return result;
}
