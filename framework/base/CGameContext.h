#pragma once
// The environment record: the shared state of one run. The application creates it on its first
// tick from the settings and deletes it at exit; scenes and their scripts hold borrowed pointers
// (scripts reach its fields by name, see EnvParameters.h).
#include <string>

class CSetting;

struct CGameContext {
  float aspectRatio = 0.0f;
  int resolutionWidth = 0;
  int resolutionHeight = 0;
  int playCount = 0;
  int winCount = 0;
  bool isDemoMode = false;
  int tempPlayCount = 0;
  int playerCodeRed = 0;      // CGame_PlayerCode
  int playerCodeYellow = 0;   // CGame_PlayerCode
  std::string playerNameRed;
  std::string playerNameYellow;
  bool useAIRed = false;
  bool useAIYellow = false;
  int aiModeRed = 0;          // CGame_AIMode
  int aiModeYellow = 0;       // CGame_AIMode
  std::string aiScriptRed;
  std::string aiScriptYellow;
  int aiLevelRed = 0;
  int aiLevelYellow = 0;
  int cloudTextureWidth = 0;
  int cloudTextureHeight = 0;
  std::string cloudSceneFileTitle;
  std::string cloudSceneFileMenu;
  std::string cloudSceneFileGame;
  int startSkipFrameTitle = 0;
  int startSkipFrameMenu = 0;
  int startSkipFrameGame = 0;

  // The first tick's values: the counts, the aspect ratio (width / height when
  // IsResolutionAspectRatio is set and the height is positive, else AspectRatio), the resolution,
  // the cloud texture size, the three cloud state files and the three start-skip counts.
  void FillFromSetting(const CSetting& setting);
};
