#include "framework/app/ProgramEntry.h"

#include "framework/app/CGameContext.h"
#include "framework/app/CSetting.h"
#include "framework/app/Log.h"

namespace {

constexpr const char* kSettingFile = "Pellory.ini";
constexpr const char* kIconPath = "images/icon.bmp";

}  // namespace

int RunPellory(const CMyApplication::SceneFactoryRegistrar& registerScenes) {
  auto* app = new CMyApplication(registerScenes);
  auto* setting = new CSetting(kSettingFile);
  app->SetSetting(*setting);

  SetLogOutput(setting->OutputLog != 0);
  SetLogLevelMin(setting->LogLevelMin);

  const CSetting usable = CMyApplication::UsableSetting(*setting);
  app->Create(usable.ResolutionWidth, usable.ResolutionHeight, usable.IsFullscreenMode != 0, false, false,
              usable.Vsync != 0, "Pellory", usable.Fps, usable.MultiSample, kIconPath);
  const int result = app->Run();

  // The records of the run go back into the file with the rest of the settings as loaded.
  CSetting* copy = app->GetSetting();
  if (const CGameContext* game = app->GetGameContext()) {
    copy->NormalGame_PlayCount = game->playCount;
    copy->NormalGame_WinCount = game->winCount;
  }
  copy->Save(kSettingFile);

  delete app;
  delete setting;
  return result;
}
