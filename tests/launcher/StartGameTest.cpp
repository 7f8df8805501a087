/*
 * Starts a real child process from the main dialog, using a small shell script in place of the
 * game. The script records its arguments, its own path and its working directory in started.txt,
 * which the tests read once the child has ended. Around that they check what is saved before the
 * start and which files are refused.
 */
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>

#include "launcher/ConfigDialog.h"
#include "launcher/DialogTemplates.h"
#include "launcher/MainDialog.h"
#include "support/IniText.h"
#include "support/LauncherFixtures.h"

namespace {

using launchertest::Click;
using launchertest::RunInside;
using testsupport::ReadFile;

// Fixture with the script maker and the steps for pressing the start button. Each test works in
// its own folder, dir.
class StartGameTest : public launchertest::LauncherTest {
protected:
  // A stand-in for the game that writes its argument vector and working directory.
  void MakeFakeGame(const std::string& name) {
    const auto path = dir.Path() / name;
    // started.txt is a relative name, so the place where it turns up also shows the folder the
    // game was started in.
    testsupport::WriteFile(path, "#!/bin/sh\n{ echo \"argc=$#\"; echo \"arg0=$0\"; pwd; } > started.txt\n");
    ::chmod(path.c_str(), 0755);
  }
  int RunAndStart(launcher::MainDialog& dialog) {
    // The click has to be queued first, as Run does not return until the dialog closes.
    RunInside([&] { Click(dialog.Dialog().GetPanel(), launcher::id::kOk); });
    return dialog.Run();
  }
  launcher::ConfigDialog config;
};

TEST_F(StartGameTest, StartsTheGameInItsFolderWithoutArgumentsAndEnds) {
  MakeFakeGame("Pellory");
  WriteGameIni("[Setting]\nIsFullscreenMode=0\nFps=60\n[Record]\nNormalGame_PlayCount=4\n");
  launcher::MainDialog dialog(launcher::LaunchSettings{}, config, launchertest::ImagesDir());
  // The first two numbers bound the radio group and the third is the one to check, here full
  // screen, as the 1 expected in the ini confirms.
  dialog.Dialog().GetPanel().CheckRadio(1001, 1002, 1001);
  EXPECT_EQ(RunAndStart(dialog), 1);
  ASSERT_TRUE(dialog.LastStart().ok) << dialog.LastStart().error;
  int status = 0;
  // Waits for the child so that started.txt is complete before it is read, and so that no zombie
  // process is left.
  ASSERT_EQ(::waitpid(dialog.LastStart().pid, &status, 0), dialog.LastStart().pid);
  EXPECT_EQ(ReadFile(dir.Path() / "data" / "started.txt"),
            "argc=0\narg0=" + (dir.Path() / "Pellory").string() + "\n" + (dir.Path() / "data").string() + "\n");

  // The screen mode and every other key of Setting and Advanced were written before the start;
  // the game's counts were left as the file had them.
  const auto values = testsupport::IniValues(GameIniText());
  EXPECT_EQ(values.at("IsFullscreenMode"), "1");
  EXPECT_EQ(values.at("Fps"), "60");
  EXPECT_EQ(values.at("AspectRatio"), "1.333300");
  EXPECT_EQ(values.at("AD_CloudScene_SceneFile_Game"), ".\\others\\game_3.dat");
  EXPECT_EQ(values.at("NormalGame_PlayCount"), "4");
  // A count missing from the file is not added with a default, unlike the missing settings.
  EXPECT_EQ(values.count("NormalGame_WinCount"), 0u);
}

TEST_F(StartGameTest, AMissingGameIsReportedWithThePathTried) {
  auto& shown = CatchMessages();
  launcher::MainDialog dialog(launcher::LaunchSettings{}, config, launchertest::ImagesDir());
  EXPECT_EQ(RunAndStart(dialog), 1);
  EXPECT_FALSE(dialog.LastStart().ok);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find((dir.Path() / "Pellory").string()), std::string::npos) << shown[0];
}

// A folder normally carries execute bits too, so that permission alone is not enough to pass;
// "plain" is a regular file without them.
TEST_F(StartGameTest, OnlyARegularExecutableFileIsStarted) {
  auto& shown = CatchMessages();
  std::filesystem::create_directories(dir.Path() / "folder");
  testsupport::WriteFile(dir.Path() / "plain", "#!/bin/sh\ntouch started.txt\n");
  for (const char* file : {"folder", "plain"}) {
    launcher::LaunchSettings s;
    s.launchFile = file;
    launcher::MainDialog dialog(s, config, launchertest::ImagesDir());
    RunAndStart(dialog);
    EXPECT_FALSE(dialog.LastStart().ok) << file;
  }
  // One message for each of the two files.
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "data" / "started.txt"));
}

TEST_F(StartGameTest, AFileNameIsNeverReadByAShell) {
  // A shell would cut this name at the semicolon, run Pellory and then touch a file. Here the
  // whole string is the name of one existing program.
  MakeFakeGame("Pellory; touch injected");
  launcher::LaunchSettings s;
  s.launchFile = "Pellory; touch injected";
  launcher::MainDialog dialog(s, config, launchertest::ImagesDir());
  RunAndStart(dialog);
  ASSERT_TRUE(dialog.LastStart().ok) << dialog.LastStart().error;
  ::waitpid(dialog.LastStart().pid, nullptr, 0);
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data" / "started.txt"));
  // Looks in both folders, as a shell could have run in either.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "data" / "injected"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "injected"));
}

}  // namespace
