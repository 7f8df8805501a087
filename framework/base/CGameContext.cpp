/*
 * Copies the settings that scenes and scripts need into the environment record; members without a
 * setting, such as the player names and the AI choices, are left as they are.
 */
#include "framework/base/CGameContext.h"

#include "framework/base/CSetting.h"

void CGameContext::FillFromSetting(const CSetting& s) {
  playCount = s.NormalGame_PlayCount;
  winCount = s.NormalGame_WinCount;
  // A zero height would give an infinite ratio and a broken projection: use the fixed ratio then.
  if (s.IsResolutionAspectRatio != 0 && s.ResolutionHeight > 0) {
    // The casts come before the division: 1024 / 768 gives about 1.3333, where whole numbers would
    // give 1.
    aspectRatio = static_cast<float>(s.ResolutionWidth) / static_cast<float>(s.ResolutionHeight);
  } else {
    aspectRatio = s.AspectRatio;
  }
  resolutionWidth = s.ResolutionWidth;
  resolutionHeight = s.ResolutionHeight;
  cloudTextureWidth = s.AD_CloudScene_TextureWidth;
  cloudTextureHeight = s.AD_CloudScene_TextureHeight;
  cloudSceneFileTitle = s.AD_CloudScene_SceneFile_Title;
  cloudSceneFileMenu = s.AD_CloudScene_SceneFile_Menu;
  cloudSceneFileGame = s.AD_CloudScene_SceneFile_Game;
  startSkipFrameTitle = s.AD_CloudScene_StartSkipFrame_Title;
  startSkipFrameMenu = s.AD_CloudScene_StartSkipFrame_Menu;
  startSkipFrameGame = s.AD_CloudScene_StartSkipFrame_Game;
}
