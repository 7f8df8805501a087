/*
 * Checks the launcher's own ini and the rule for the game ini it points to. Reading fills in
 * defaults for absent keys, writing puts the result back into the file, and GameIniName answers a
 * refused path with an empty name.
 */
#include <gtest/gtest.h>

#include "launcher/LauncherIni.h"
#include "support/IniText.h"
#include "support/TempDir.h"

namespace {

using launcher::GameIniName;
using launcher::LaunchSettings;

TEST(LauncherIni, AFirstRunWritesTheDefaults) {
  testsupport::TempDir dir;
  const std::string path = dir.File("Launcher.ini");
  // The file does not exist yet, so reading alone has to supply the defaults.
  const LaunchSettings s = launcher::ReadLauncherIni(path);
  EXPECT_EQ(s.launchDir, "data");
  EXPECT_EQ(s.launchFile, "Pellory");
  EXPECT_EQ(s.launchIni, "data\\Pellory.ini");
  ASSERT_TRUE(launcher::WriteLauncherIni(path, s));
  EXPECT_EQ(testsupport::ReadFile(path), "[Setting]\nLaunchDir=data\nLaunchFile=Pellory\nLaunchIni=data\\Pellory.ini\n");
}

TEST(LauncherIni, KeepsWhatTheFileSaysAndFillsTheRest) {
  testsupport::TempDir dir;
  const std::string path = dir.File("Launcher.ini");
  // The section and key are in lower case with spaces around the equals sign, and must still be
  // found.
  testsupport::WriteFile(path, "; mine\n[setting]\nlaunchfile = game\\Pellory\n");
  const LaunchSettings s = launcher::ReadLauncherIni(path);
  EXPECT_EQ(s.launchFile, "game\\Pellory");
  EXPECT_EQ(s.launchDir, "data");
  ASSERT_TRUE(launcher::WriteLauncherIni(path, s));
  const std::string text = testsupport::ReadFile(path);
  // Writing edits the existing text, so the user's comment line survives while missing keys are
  // added.
  EXPECT_NE(text.find("; mine"), std::string::npos);
  EXPECT_EQ(launcher::ReadLauncherIni(path).launchFile, "game\\Pellory");
  EXPECT_NE(text.find("LaunchIni=data\\Pellory.ini"), std::string::npos);
}

TEST(LauncherIni, AGameIniOutsideTheLaunchersFolderIsRefused) {
  // The path is followed step by step with either slash: a\..\data stays inside, while data\..\..
  // ends one level above. "data\.." and "." stay inside too, but name a folder and not a file.
  const struct {
    const char* value;
    bool accepted;
  } cases[] = {
      {"data\\Pellory.ini", true},   {"data/Pellory.ini", true},    {"Pellory.ini", true},
      {"a\\..\\data\\Pellory.ini", true}, {".\\data\\Pellory.ini", true},
      {"", false},                   {"/etc/Pellory.ini", false},   {"\\Pellory.ini", false},
      {"C:\\Pellory.ini", false},    {"..\\Pellory.ini", false},    {"data\\..\\..\\Pellory.ini", false},
      {"data/../../x/Pellory.ini", false}, {"data\\..", false},     {".", false},
  };
  for (const auto& c : cases) {
    LaunchSettings s;
    s.launchIni = c.value;
    EXPECT_EQ(GameIniName(s).empty(), !c.accepted) << c.value;
  }
  LaunchSettings tooLong;
  // Relative and without any "..", so its length alone gets it refused.
  tooLong.launchIni = std::string(1024, 'a');
  EXPECT_TRUE(GameIniName(tooLong).empty());
}

}  // namespace
