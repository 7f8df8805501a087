// The whole program run headless through the harness: ticks, the scene change of the first
// tick, the settings file at exit, the information overlay key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/base/CGameContext.h"
#include "framework/scene/ITransition.h"
#include "framework/script/CSceneScriptRunner.h"
#include "framework/script/SceneEnvFunctions.h"
#include "support/AppHarness.h"
#include "support/IniText.h"
#include "support/SceneFixtures.h"

namespace {

using testsupport::IniEntry;
using testsupport::ParseIni;

const std::vector<std::string> kAllKeys = {
    "Setting/IsFullscreenMode", "Setting/ResolutionWidth", "Setting/ResolutionHeight",
    "Setting/IsResolutionAspectRatio", "Setting/AspectRatio", "Setting/Vsync", "Setting/MultiSample",
    "Setting/Fps", "Setting/OutputLog", "Setting/LogLevelMin", "Setting/ShowInfo", "Setting/Input_1_Up",
    "Setting/Input_1_Down", "Setting/Input_1_Left", "Setting/Input_1_Right", "Setting/Input_1_Button01",
    "Setting/Input_1_Button02", "Setting/Input_2_Up", "Setting/Input_2_Down", "Setting/Input_2_Left",
    "Setting/Input_2_Right", "Setting/Input_2_Button01", "Setting/Input_2_Button02",
    "Setting/Input_SwitchShowInfo", "Record/NormalGame_PlayCount", "Record/NormalGame_WinCount",
    "Advanced/AD_CloudScene_TextureWidth", "Advanced/AD_CloudScene_TextureHeight",
    "Advanced/AD_CloudScene_SceneFile_Title", "Advanced/AD_CloudScene_SceneFile_Menu",
    "Advanced/AD_CloudScene_SceneFile_Game", "Advanced/AD_CloudScene_StartSkipFrame_Title",
    "Advanced/AD_CloudScene_StartSkipFrame_Menu", "Advanced/AD_CloudScene_StartSkipFrame_Game"};

std::vector<std::string> KeysOf(const std::string& iniText) {
  std::vector<std::string> keys;
  for (const IniEntry& e : ParseIni(iniText)) keys.push_back(e.section + "/" + e.key);
  return keys;
}

// The keys in any order (a save keeps the order of the keys the file already had).
std::vector<std::string> Sorted(std::vector<std::string> keys) {
  std::sort(keys.begin(), keys.end());
  return keys;
}

// A small screen keeps the software renderer quick.
const std::string kSmallScreen = "[Setting]\nResolutionWidth=320\nResolutionHeight=240\n";

// A scene library with the environment setters only.
CSceneScriptRunner& EnvRunner() {
  static CSceneScriptRunner runner{{{"SetEnvParameterInt", &Scene_SetEnvParameterInt},
                                    {"GetEnvParameterInt", &Scene_GetEnvParameterInt}},
                                   SceneEnvConfig{{}, 7, 8, 9}};
  return runner;
}

class ProgramRunTest : public ::testing::Test {
protected:
  // Journal scenes 0..3; the setup hook shapes scene 0.
  CMyApplication::SceneFactoryRegistrar Scenes(std::function<void(testsupport::JournalScene*)> setup0 = {}) {
    return [this, setup0](CSceneManager& manager) {
      manager.AddSceneFactory(new testsupport::JournalSceneFactory(0, &journal, setup0));
      for (int id = 1; id < 4; ++id) manager.AddSceneFactory(new testsupport::JournalSceneFactory(id, &journal, nullptr));
    };
  }
  int Count(const std::string& event) const {
    int n = 0;
    for (const std::string& e : journal.events) n += e == event ? 1 : 0;
    return n;
  }

  testsupport::SceneJournal journal;
  testsupport::AppHarness h;
};

TEST_F(ProgramRunTest, FortyTicksFromSceneZeroUnderEmptyInToTheSettingsFile) {
  h.WriteFile("Pellory.ini", kSmallScreen + "[Record]\nNormalGame_PlayCount=7\nNormalGame_WinCount=2\n");
  h.WriteFile("scripts/test/s_env.lua",
              "Scene.SetEnvParameterInt(0, 'ResolutionWidth', 640)\n"
              "Scene.SetEnvParameterInt(3, 'NormalGame_WinCount', Scene.GetEnvParameterInt('NormalGame_WinCount') + 1)\n");
  int updates = 0;
  h.Start(Scenes([&updates](testsupport::JournalScene* scene) {
    scene->onInit = [](testsupport::JournalScene* self, const CUpdateContext* ctx) {
      CUpdateContext copy = *ctx;
      copy.taskManager = self->Tasks();
      EnvRunner().ExecScript("scripts/test/s_env.lua", &copy);
    };
    scene->onUpdate = [&updates](testsupport::JournalScene*, const CUpdateContext* ctx) {
      if (++updates == 20) {  // what the game scene does at a game's end, and a stray write
        ctx->gameContext->playCount += 1;
        ctx->gameContext->resolutionHeight = 480;
      }
    };
  }));

  EXPECT_EQ(h.CurrentScene(), nullptr);  // nothing before the first tick
  ASSERT_EQ(h.Tick(1), 1);
  EXPECT_EQ(h.Renders(), 1);
  EXPECT_EQ(journal.Joined(), "Init:S0 Update:S0 Render:S0 ");
  ASSERT_NE(h.Scenes()->GetInTransition(), nullptr);
  EXPECT_STREQ(h.Scenes()->GetInTransition()->GetName(), "Empty In");
  EXPECT_EQ(h.Scenes()->GetInTransition()->GetLength(), 10);
  EXPECT_EQ(h.Scenes()->GetOutTransition(), nullptr);

  h.Tick(9);
  ASSERT_NE(h.Scenes()->GetInTransition(), nullptr);  // tick 10: at its last frame, still there
  EXPECT_EQ(h.Scenes()->GetInTransition()->GetFrame(), 10);
  h.Tick(1);
  EXPECT_EQ(h.Scenes()->GetInTransition(), nullptr);  // dropped in tick 11

  ASSERT_EQ(h.Tick(29), 29);
  EXPECT_EQ(h.Ticks(), 40);
  EXPECT_EQ(h.Renders(), 40);
  EXPECT_EQ(Count("Init:S0"), 1);
  EXPECT_EQ(Count("Update:S0"), 40);
  EXPECT_EQ(Count("Render:S0"), 40);
  ASSERT_NE(h.Game(), nullptr);
  EXPECT_EQ(h.Game()->resolutionWidth, 640);
  EXPECT_EQ(h.Game()->resolutionHeight, 480);
  EXPECT_EQ(h.Game()->playCount, 8);
  EXPECT_EQ(h.Game()->winCount, 3);
  // Forty steps at 30 per second: the virtual clock moved about 40 / 30 seconds.
  EXPECT_GE(h.Clock().NowMs(), 1000u + 40 * 1000 / 30 - 34);
  EXPECT_LE(h.Clock().NowMs(), 1000u + 40 * 1000 / 30 + 34);

  journal.Clear();
  EXPECT_EQ(h.Quit(), 0);
  EXPECT_EQ(journal.Joined(), "End:S0 ~S0 ");
  const std::string ini = h.ReadFile("Pellory.ini");
  EXPECT_EQ(Sorted(KeysOf(ini)), Sorted(kAllKeys));
  EXPECT_EQ(h.Setting("NormalGame_PlayCount"), "8");
  EXPECT_EQ(h.Setting("NormalGame_WinCount"), "3");
  EXPECT_EQ(h.Setting("ResolutionWidth"), "320");
  EXPECT_EQ(h.Setting("ResolutionHeight"), "240");
  EXPECT_EQ(h.Setting("AspectRatio"), "1.333300");
  EXPECT_EQ(h.Setting("AD_CloudScene_StartSkipFrame_Game"), "700");
}

TEST_F(ProgramRunTest, ClosingTheWindowBeforeTheFirstTickKeepsTheLoadedCounts) {
  h.WriteFile("Pellory.ini", kSmallScreen + "[Record]\nNormalGame_PlayCount=12\nNormalGame_WinCount=4\n");
  h.Start(Scenes());
  h.CloseWindow();
  EXPECT_EQ(h.Quit(), 0);
  EXPECT_EQ(h.Ticks(), 0);
  EXPECT_EQ(journal.Joined(), "");  // no scene was ever made
  const std::string ini = h.ReadFile("Pellory.ini");
  EXPECT_EQ(Sorted(KeysOf(ini)), Sorted(kAllKeys));
  EXPECT_EQ(h.Setting("NormalGame_PlayCount"), "12");
  EXPECT_EQ(h.Setting("NormalGame_WinCount"), "4");
}

TEST_F(ProgramRunTest, ClosingTheWindowAfterOneTickWritesTheRecordsCounts) {
  h.WriteFile("Pellory.ini", kSmallScreen + "[Record]\nNormalGame_PlayCount=12\n");
  h.Start(Scenes([](testsupport::JournalScene* scene) {
    scene->onInit = [](testsupport::JournalScene*, const CUpdateContext* ctx) { ctx->gameContext->playCount = 0; };
  }));
  h.Tick(1);
  EXPECT_EQ(h.Quit(), 0);
  EXPECT_EQ(h.Ticks(), 1);
  EXPECT_EQ(h.Setting("NormalGame_PlayCount"), "0");
}

TEST_F(ProgramRunTest, EscClosesTheProgramAndANewFileListsEveryKeyInOrder) {
  h.Start(Scenes());  // no settings file: the defaults
  h.Tick(3);
  h.KeyDown(1);
  EXPECT_EQ(h.Tick(5), 0);  // the window went before the next step
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(h.Quit(), 0);
  EXPECT_EQ(h.Ticks(), 3);
  EXPECT_EQ(KeysOf(h.ReadFile("Pellory.ini")), kAllKeys);
}

}  // namespace

namespace {

const testsupport::Rgba kClear{0x00, 0x40, 0x00, 0xFF};

class ShowInfoTest : public ProgramRunTest {
protected:
  // The first bar of the overlay, right of where its text could reach.
  testsupport::Rgba BarPixel() { return testsupport::PixelAt(h.Screen(), 115, 10); }
  // Pixels of the first bar darker than the bar itself: its text.
  int DarkPixelsInFirstBar() {
    const gfx::ImageData screen = h.Screen();
    int n = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 120; ++x) n += testsupport::PixelAt(screen, x, y).r < 100 ? 1 : 0;
    }
    return n;
  }
  void StartWith(const std::string& ini, CMyApplication::SceneFactoryRegistrar scenes) {
    h.WriteFile("Pellory.ini", kSmallScreen + ini);
    h.Start(std::move(scenes));
    h.Tick(3);
  }
};

TEST_F(ShowInfoTest, SwitchedOffTheKeyNeverShowsTheOverlay) {
  StartWith("ShowInfo=0\n", Scenes());
  for (int i = 0; i < 3; ++i) {
    h.PressKey(57);
    EXPECT_FALSE(h.OverlayOn());
  }
  h.PressKey(57, 10);
  EXPECT_FALSE(h.OverlayOn());
  EXPECT_EQ(BarPixel(), kClear);
}

TEST_F(ShowInfoTest, EachPressTogglesAndHoldingDoesNotRepeat) {
  StartWith("ShowInfo=1\n", Scenes());
  EXPECT_FALSE(h.OverlayOn());
  EXPECT_EQ(BarPixel(), kClear);
  h.KeyDown(57);
  h.Tick(1);
  EXPECT_TRUE(h.OverlayOn());  // in the tick the key went down
  EXPECT_NE(BarPixel(), kClear);  // and drawn in its frame
  h.Tick(20);                  // held, with the window system's auto-repeat
  EXPECT_TRUE(h.OverlayOn());
  h.KeyUp(57);
  h.Tick(2);
  EXPECT_TRUE(h.OverlayOn());  // letting go changes nothing
  h.PressKey(57);
  EXPECT_FALSE(h.OverlayOn());
  EXPECT_EQ(BarPixel(), kClear);
  h.PressKey(57);
  EXPECT_TRUE(h.OverlayOn());
  EXPECT_EQ(h.OverlaySceneText(), "S0");
  EXPECT_GT(DarkPixelsInFirstBar(), 0);  // the scene's name
  h.PressKey(44);  // another key
  EXPECT_TRUE(h.OverlayOn());
}

TEST_F(ShowInfoTest, TheConfiguredKeyIsTheOneThatToggles) {
  StartWith("ShowInfo=1\nInput_SwitchShowInfo=28\n", Scenes());
  h.PressKey(57);
  EXPECT_FALSE(h.OverlayOn());
  h.PressKey(28);
  EXPECT_TRUE(h.OverlayOn());
}

TEST_F(ShowInfoTest, TheRateReadsZeroUntilThirtyOverlayFramesHaveBeenDrawn) {
  StartWith("ShowInfo=1\n", Scenes());
  h.Tick(40);  // frames without the overlay do not count
  h.KeyDown(57);
  h.Tick(1);  // overlay frame 1
  h.KeyUp(57);
  h.Tick(28);  // frames 2 to 29
  EXPECT_EQ(h.App().InfoFpsText(), "FPS:0.000000");
  h.Tick(1);  // frame 30: the first sample (0) and 29 rates of steps 33 or 34 ms apart
  const double fps = std::stod(h.App().InfoFpsText().substr(4));
  EXPECT_GE(fps, 29.0 * (1000.0 / 34.0) / 30.0 - 1e-6);
  EXPECT_LE(fps, 29.0 * (1000.0 / 33.0) / 30.0 + 1e-6);
  const std::string shown = h.App().InfoFpsText();
  h.Tick(29);  // the average changes once per 30 frames
  EXPECT_EQ(h.App().InfoFpsText(), shown);
  h.Tick(1);
  const double full = std::stod(h.App().InfoFpsText().substr(4));  // 30 real rates now
  EXPECT_GE(full, 1000.0 / 34.0 - 1e-6);
  EXPECT_LE(full, 1000.0 / 33.0 + 1e-6);
}

TEST_F(ShowInfoTest, WithoutASceneTheOverlayNamesNoScene) {
  StartWith("ShowInfo=1\n", {});  // no scene factories: scene 0 cannot be made
  h.PressKey(57);
  ASSERT_TRUE(h.OverlayOn());
  h.Tick(5);  // drawn with the overlay on and no scene
  EXPECT_EQ(h.CurrentScene(), nullptr);
  EXPECT_EQ(h.OverlaySceneText(), "");
  EXPECT_EQ(h.Renders(), h.Ticks());
  EXPECT_NE(BarPixel(), kClear);
  EXPECT_EQ(DarkPixelsInFirstBar(), 0);  // a bar without a name
}

}  // namespace
