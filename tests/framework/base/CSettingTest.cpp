/*
 * Checks CSetting as a round trip between a record in memory and an INI file: the constructor
 * loads it, with defaults for the keys that the file lacks, and Save writes it back. Every test
 * works in a new folder made the current directory, so the relative name given to CSetting and the
 * full path in the fixture mean the same file. Trouble shows in the return value of Save and in
 * debugger lines, for which a DebugCapture is set up ahead of the calls that should write them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/base/CSetting.h"
#include "platform/os/DebugOutput.h"
#include "support/Locale.h"
#include "support/TempDir.h"

using testsupport::ReadFile;
using testsupport::ScopedChdir;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Compared byte for byte with a saved file, so the order of the keys, the blank line before a
// later section, the six decimals and the plain line feeds all count. The doubled backslashes are
// single ones in the file.
const char kDefaultFile[] =
    "[Setting]\n"
    "IsFullscreenMode=0\nResolutionWidth=1024\nResolutionHeight=768\nIsResolutionAspectRatio=1\n"
    "AspectRatio=1.333300\nVsync=1\nMultiSample=1\nFps=30\nOutputLog=0\nLogLevelMin=0\nShowInfo=0\n"
    "Input_1_Up=200\nInput_1_Down=208\nInput_1_Left=203\nInput_1_Right=205\nInput_1_Button01=44\n"
    "Input_1_Button02=45\nInput_2_Up=264\nInput_2_Down=258\nInput_2_Left=260\nInput_2_Right=262\n"
    "Input_2_Button01=384\nInput_2_Button02=385\nInput_SwitchShowInfo=57\n"
    "\n[Record]\n"
    "NormalGame_PlayCount=0\nNormalGame_WinCount=0\n"
    "\n[Advanced]\n"
    "AD_CloudScene_TextureWidth=256\nAD_CloudScene_TextureHeight=256\n"
    "AD_CloudScene_SceneFile_Title=.\\others\\title_3.dat\n"
    "AD_CloudScene_SceneFile_Menu=.\\others\\menu_3.dat\n"
    "AD_CloudScene_SceneFile_Game=.\\others\\game_3.dat\n"
    "AD_CloudScene_StartSkipFrame_Title=300\nAD_CloudScene_StartSkipFrame_Menu=100\n"
    "AD_CloudScene_StartSkipFrame_Game=700\n";

class CSettingTest : public ::testing::Test {
protected:
  // Order matters: cd and file take their path from dir, so dir has to be built first, and it is
  // destroyed last.
  TempDir dir;
  ScopedChdir cd{dir.Path()};
  std::filesystem::path file = dir.Path() / "Pellory.ini";
};

void ExpectDefaults(const CSetting& s) {
  EXPECT_EQ(s.IsFullscreenMode, 0);
  EXPECT_EQ(s.ResolutionWidth, 1024);
  EXPECT_EQ(s.ResolutionHeight, 768);
  EXPECT_EQ(s.IsResolutionAspectRatio, 1);
  // An exact comparison: the default is 1.3333 and not the quotient 1024 / 768, which is a
  // different float.
  EXPECT_EQ(s.AspectRatio, 1.3333f);
  EXPECT_EQ(s.Vsync, 1);
  EXPECT_EQ(s.MultiSample, 1);
  EXPECT_EQ(s.Fps, 30);
  EXPECT_EQ(s.OutputLog, 0);
  EXPECT_EQ(s.LogLevelMin, 0);
  EXPECT_EQ(s.ShowInfo, 0);
  const int codes[13] = {s.Input_1_Up, s.Input_1_Down, s.Input_1_Left, s.Input_1_Right, s.Input_1_Button01,
                         s.Input_1_Button02, s.Input_2_Up, s.Input_2_Down, s.Input_2_Left, s.Input_2_Right,
                         s.Input_2_Button01, s.Input_2_Button02, s.Input_SwitchShowInfo};
  // Player 1 on the arrows, Z and X; player 2 on the first pad; the space bar.
  const int expected[13] = {200, 208, 203, 205, 44, 45, 264, 258, 260, 262, 384, 385, 57};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(codes[i], expected[i]) << i;
  EXPECT_EQ(s.NormalGame_PlayCount, 0);
  EXPECT_EQ(s.NormalGame_WinCount, 0);
  EXPECT_EQ(s.AD_CloudScene_TextureWidth, 256);
  EXPECT_EQ(s.AD_CloudScene_TextureHeight, 256);
  EXPECT_EQ(s.AD_CloudScene_SceneFile_Title, ".\\others\\title_3.dat");
  EXPECT_EQ(s.AD_CloudScene_SceneFile_Menu, ".\\others\\menu_3.dat");
  EXPECT_EQ(s.AD_CloudScene_SceneFile_Game, ".\\others\\game_3.dat");
  EXPECT_EQ(s.AD_CloudScene_StartSkipFrame_Title, 300);
  EXPECT_EQ(s.AD_CloudScene_StartSkipFrame_Menu, 100);
  EXPECT_EQ(s.AD_CloudScene_StartSkipFrame_Game, 700);
}

TEST_F(CSettingTest, NoFileGivesExactlyTheDefaultsAndCreatesNothing) {
  const CSetting s("Pellory.ini");
  ExpectDefaults(s);
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(CSettingTest, TheDefaultRecordHoldsTheDefaults) {
  ExpectDefaults(CSetting());
  ExpectDefaults(CSetting::Defaults());
}

TEST_F(CSettingTest, SaveWritesAllKeysInTableOrder) {
  const CSetting s("Pellory.ini");
  ASSERT_TRUE(s.Save("Pellory.ini"));
  EXPECT_EQ(ReadFile(file), kDefaultFile);
}

TEST_F(CSettingTest, LoadAndSaveKeepUnknownKeysAndValues) {
  // The section in small letters and the key in capitals must still be found, and the save must
  // leave that spelling in place. Keys that the file lacks are added by the save, as the search
  // for AD_CloudScene_StartSkipFrame_Game shows.
  WriteFile(file,
            "; my settings\n[setting]\nFps=60\nWindowTheme=dark\nRESOLUTIONWIDTH=1280\n\n"
            "[Mine]\nkeep=1\n\n[Record]\nNormalGame_PlayCount=12\nNormalGame_WinCount=-3\n");
  CSetting s("Pellory.ini");
  EXPECT_EQ(s.Fps, 60);
  EXPECT_EQ(s.ResolutionWidth, 1280);
  EXPECT_EQ(s.NormalGame_PlayCount, 12);
  EXPECT_EQ(s.NormalGame_WinCount, -3);
  s.NormalGame_PlayCount = 13;
  ASSERT_TRUE(s.Save("Pellory.ini"));
  const std::string text = ReadFile(file);
  for (const char* kept : {"; my settings", "WindowTheme=dark", "[Mine]", "keep=1", "RESOLUTIONWIDTH=1280",
                           "NormalGame_PlayCount=13", "NormalGame_WinCount=-3", "AD_CloudScene_StartSkipFrame_Game=700"}) {
    EXPECT_NE(text.find(kept), std::string::npos) << kept << " in\n" << text;
  }
  const CSetting again("Pellory.ini");
  EXPECT_EQ(again.Fps, 60);
  EXPECT_EQ(again.NormalGame_PlayCount, 13);
  EXPECT_EQ(again.AD_CloudScene_SceneFile_Menu, ".\\others\\menu_3.dat");
}

TEST_F(CSettingTest, AspectRatioIsReadAndWrittenAsText) {
  struct Case { const char* text; float value; const char* written; };
  // The number is read up to the first character that cannot belong to it, so " 2.5x" gives 2.5.
  // Text without a number, or no text at all, gives 0 and not 1.3333, the default for a missing
  // key.
  const Case cases[] = {
      {"1.77", 1.77f, "AspectRatio=1.770000\n"}, {"wide", 0.0f, "AspectRatio=0.000000\n"},
      {"", 0.0f, "AspectRatio=0.000000\n"},     {" 2.5x", 2.5f, "AspectRatio=2.500000\n"},
      {"-1", -1.0f, "AspectRatio=-1.000000\n"},
  };
  for (const Case& c : cases) {
    WriteFile(file, std::string("[Setting]\nAspectRatio=") + c.text + "\n");
    const CSetting s("Pellory.ini");
    EXPECT_EQ(s.AspectRatio, c.value) << c.text;
    ASSERT_TRUE(s.Save("Pellory.ini"));
    EXPECT_NE(ReadFile(file).find(c.written), std::string::npos) << c.text;
  }
}

TEST_F(CSettingTest, NumbersStayInTheCFormUnderADecimalCommaLocale) {
  // Declared before the locale is changed, so that its destructor also runs when the test leaves
  // early through GTEST_SKIP.
  testsupport::ScopedCLocaleRestore restore;
  if (!testsupport::UseDecimalCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma here";
  const CSetting s("Pellory.ini");
  ASSERT_TRUE(s.Save("Pellory.ini"));
  EXPECT_NE(ReadFile(file).find("AspectRatio=1.333300\n"), std::string::npos);
  // A reader that followed the locale would stop at the point and get 1 instead of 1.77.
  WriteFile(file, "[Setting]\nAspectRatio=1.77\n");
  EXPECT_EQ(CSetting("Pellory.ini").AspectRatio, 1.77f);
}

TEST_F(CSettingTest, LongAndNonAsciiSceneFilesSurvive) {
  CSetting s("Pellory.ini");
  // 1023 characters is the longest text kept whole. The next value shows that characters are
  // counted and not bytes: a cut at 1023 bytes would leave 341 of its three-byte characters.
  s.AD_CloudScene_SceneFile_Title = std::string(1023, 'a');
  std::string wide;
  for (int i = 0; i < 1023; ++i) wide += "雲";  // 1023 characters, 3069 bytes
  s.AD_CloudScene_SceneFile_Menu = wide;
  s.AD_CloudScene_SceneFile_Game = ".\\others\\Größe_ゲーム.dat";
  ASSERT_TRUE(s.Save("Pellory.ini"));
  const CSetting back("Pellory.ini");
  EXPECT_EQ(back.AD_CloudScene_SceneFile_Title, s.AD_CloudScene_SceneFile_Title);
  EXPECT_EQ(back.AD_CloudScene_SceneFile_Menu, wide);
  EXPECT_EQ(back.AD_CloudScene_SceneFile_Game, s.AD_CloudScene_SceneFile_Game);
}

TEST_F(CSettingTest, StringsBeyondTheLimitAreCutWithADebuggerLine) {
  WriteFile(file, "[Advanced]\nAD_CloudScene_SceneFile_Title=" + std::string(1500, 'b') + "\n");
  // Has to exist before the constructor runs, since the cut, here from 1500 to 1023 characters, is
  // reported during loading.
  os::DebugCapture capture;
  const CSetting s("Pellory.ini");
  EXPECT_EQ(s.AD_CloudScene_SceneFile_Title, std::string(1023, 'b'));
  EXPECT_TRUE(capture.Contains("AD_CloudScene_SceneFile_Title")) << capture.Text();
}

TEST_F(CSettingTest, APathBeyondTheLimitIsRefusedWithADebuggerLine) {
  const std::string name = std::string(300, 'n') + ".ini";
  os::DebugCapture capture;
  CSetting s(name);
  ExpectDefaults(s);
  EXPECT_TRUE(capture.Contains("failed:CSetting path")) << capture.Text();
  // Save refuses the same 304-character name, and the empty folder proves that no file was made
  // under a shortened one.
  EXPECT_FALSE(s.Save(name));
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(CSettingTest, AFailedSaveReportsIt) {
  CSetting s("Pellory.ini");
  os::DebugCapture capture;
  EXPECT_FALSE(s.Save("missing-folder\\Pellory.ini"));
  EXPECT_TRUE(capture.Contains("failed:")) << capture.Text();
}

TEST_F(CSettingTest, ASaveThatKeepsTheRecordLeavesTheFilesCountsAlone) {
  WriteFile(file, "[Record]\nNormalGame_PlayCount=7\n");
  CSetting s("Pellory.ini");
  // The record now holds 1 for both counts, while the file has 7 for the first and no line for the
  // second. With Keep the 7 stays and no NormalGame_WinCount line is added, and the new Fps shows
  // that the rest was written.
  s.NormalGame_PlayCount = 1;
  s.NormalGame_WinCount = 1;
  s.Fps = 60;
  ASSERT_TRUE(s.Save("Pellory.ini", CSetting::RecordKeys::Keep));
  const CSetting back("Pellory.ini");
  EXPECT_EQ(back.NormalGame_PlayCount, 7);
  EXPECT_EQ(back.Fps, 60);
  EXPECT_EQ(ReadFile(file).find("NormalGame_WinCount"), std::string::npos);
}

TEST_F(CSettingTest, ResetInputToDefault) {
  CSetting s("Pellory.ini");
  s.Input_1_Up = 1;
  s.Input_2_Button02 = 2;
  s.Input_SwitchShowInfo = 3;
  // Fps is no input key, so its 60 must outlast the reset instead of going back to 30.
  s.Fps = 60;
  s.ResetInputToDefault();
  EXPECT_EQ(s.Input_1_Up, 200);
  EXPECT_EQ(s.Input_2_Button02, 385);
  EXPECT_EQ(s.Input_SwitchShowInfo, 57);
  EXPECT_EQ(s.Fps, 60);
}

}  // namespace
