#include "framework/app/ProgramEntry.h"

#include "framework/base/CGameContext.h"
#include "framework/base/CSetting.h"
#include "framework/base/Log.h"

namespace {

constexpr const char* kSettingFile = "Pellory.ini";
constexpr const char* kIconPath = "images/icon.bmp";

}  // namespace

PelloryProgram StartPellory(const CMyApplication::SceneFactoryRegistrar& registerScenes) {
  PelloryProgram program;
  program.app = new CMyApplication(registerScenes);
  program.setting = new CSetting(kSettingFile);
  program.app->SetSetting(*program.setting);

  SetLogOutput(program.setting->OutputLog != 0);
  SetLogLevelMin(program.setting->LogLevelMin);

  const CSetting usable = CMyApplication::UsableSetting(*program.setting);
  program.app->Create(usable.ResolutionWidth, usable.ResolutionHeight, usable.IsFullscreenMode != 0, false, false,
                      usable.Vsync != 0, "Pellory", usable.Fps, usable.MultiSample, kIconPath);
  return program;
}

void FinishPellory(PelloryProgram& program) {
  // The records of the run go back into the file with the rest of the settings as loaded.
  CSetting* copy = program.app->GetSetting();
  if (const CGameContext* game = program.app->GetGameContext()) {
    copy->NormalGame_PlayCount = game->playCount;
    copy->NormalGame_WinCount = game->winCount;
  }
  copy->Save(kSettingFile);

  delete program.app;
  program.app = nullptr;
  delete program.setting;
  program.setting = nullptr;
}

int RunPellory(const CMyApplication::SceneFactoryRegistrar& registerScenes) {
  PelloryProgram program = StartPellory(registerScenes);
  const int result = program.app->Run();
  FinishPellory(program);
  return result;
}
