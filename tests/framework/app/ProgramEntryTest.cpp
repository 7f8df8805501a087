#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "framework/base/Log.h"
#include "framework/app/ProgramEntry.h"
#include "framework/scene/CSceneManager.h"
#include "support/SceneFixtures.h"
#include "support/TempDir.h"

namespace {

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
  // The quit request waits in SDL's queue: the main loop's first look at the messages closes
  // the window.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  const int result = RunPellory([&](CSceneManager& manager) {
    manager.AddSceneFactory(new testsupport::JournalSceneFactory(0, &journal, nullptr));
  });
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  EXPECT_EQ(result, 0);
  const std::string ini = testsupport::ReadFile(dir.Path() / "Pellory.ini");
  EXPECT_NE(ini.find("NormalGame_PlayCount=3"), std::string::npos) << ini;
  EXPECT_NE(ini.find("NormalGame_WinCount=1"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Fps=999"), std::string::npos) << ini;
  EXPECT_NE(ini.find("AspectRatio=-1.500000"), std::string::npos) << ini;
  EXPECT_NE(ini.find("AD_CloudScene_StartSkipFrame_Game=700"), std::string::npos) << ini;
  ResetLogState();
}

// Without a display, and without SDL_VIDEODRIVER asking for a driver that draws nowhere, the
// program does not run unseen: one line on stderr, a non-zero exit. Run in a fresh process.
TEST(ProgramEntryDeathTest, WithoutADisplayTheProgramSaysSoAndStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testsupport::TempDir dir;
  EXPECT_EXIT(
      {
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        testsupport::ScopedChdir chdir(dir.Path());
        std::exit(RunPellory([](CSceneManager&) {}));
      },
      ::testing::ExitedWithCode(1),
      "Pellory: (no display to show the game window on|cannot open the game window)");
}

}  // namespace
