#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "framework/base/Log.h"
#include "framework/app/ProgramEntry.h"
#include "framework/scene/CSceneManager.h"
#include "support/SceneFixtures.h"
#include "support/TempDir.h"

namespace {

Uint32 PushQuit(Uint32 /*interval*/, void* /*param*/) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  return 0;
}

// The whole program, closed at once: the file is written back whole, with the counts it had
// and the values it said, also those the program could not use.
TEST(ProgramEntry, ClosingAtTheStartWritesTheLoadedValuesBack) {
  ResetLogState();
  testsupport::TempDir dir;
  testsupport::ScopedChdir chdir(dir.Path());
  testsupport::WriteFile(dir.Path() / "Pellory.ini",
                         "[Setting]\nResolutionWidth=320\nResolutionHeight=240\nFps=999\nAspectRatio=-1.5\n"
                         "[Record]\nNormalGame_PlayCount=3\nNormalGame_WinCount=1\n");
  testsupport::SceneJournal journal;
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER | SDL_INIT_EVENTS), 0);
  const SDL_TimerID timer = SDL_AddTimer(300, &PushQuit, nullptr);
  ASSERT_NE(timer, 0);
  const int result = RunPellory([&](CSceneManager& manager) {
    manager.AddSceneFactory(new testsupport::JournalSceneFactory(0, &journal, nullptr));
  });
  SDL_RemoveTimer(timer);
  SDL_QuitSubSystem(SDL_INIT_TIMER | SDL_INIT_EVENTS);
  EXPECT_EQ(result, 0);
  const std::string ini = testsupport::ReadFile(dir.Path() / "Pellory.ini");
  EXPECT_NE(ini.find("NormalGame_PlayCount=3"), std::string::npos) << ini;
  EXPECT_NE(ini.find("NormalGame_WinCount=1"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Fps=999"), std::string::npos) << ini;
  EXPECT_NE(ini.find("AspectRatio=-1.500000"), std::string::npos) << ini;
  EXPECT_NE(ini.find("AD_CloudScene_StartSkipFrame_Game=700"), std::string::npos) << ini;
  ResetLogState();
}

}  // namespace
