// The harness itself: its working directory, what it captures, and that its scripted input
// reaches the program's game input in the tick it is meant for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/CInputDevice.h"
#include "framework/input/CMyGameInput.h"
#include "support/AppHarness.h"
#include "support/SceneFixtures.h"

namespace {

const std::string kSmallScreen = "[Setting]\nResolutionWidth=320\nResolutionHeight=240\n";

TEST(AppHarness, WorksOnAMirrorOfTheDataFolderThatItsWritesDoNotReachBack) {
  const std::filesystem::path data = PELLORY_DATA_DIR;
  const std::filesystem::path someScript = data / "scripts" / "copyright" / "s_first.lua";
  ASSERT_TRUE(std::filesystem::exists(someScript));
  const std::string original = testsupport::ReadFile(someScript);
  {
    testsupport::AppHarness h;
    EXPECT_EQ(std::filesystem::current_path(), h.Dir());
    EXPECT_EQ(h.ReadFile("scripts/copyright/s_first.lua"), original);
    EXPECT_FALSE(h.FileExists("Pellory.ini"));
    h.WriteFile("scripts/copyright/s_first.lua", "-- the test's own\n");
    h.WriteFile("scripts/new/s.lua", "-- new\n");
    EXPECT_EQ(h.ReadFile("scripts/copyright/s_first.lua"), "-- the test's own\n");
  }
  EXPECT_EQ(testsupport::ReadFile(someScript), original);
  EXPECT_FALSE(std::filesystem::exists(data / "scripts" / "new"));
}

TEST(AppHarness, CaptureIsTheBackBufferAsDrawnAndItsPng) {
  testsupport::AppHarness h;
  h.WriteFile("Pellory.ini", kSmallScreen);
  h.Start();
  h.Tick(2);
  const gfx::ImageData shot = h.Capture("shot.png");
  ASSERT_EQ(shot.width, 320);
  ASSERT_EQ(shot.height, 240);
  // Without a scene the frame is the application's clear colour, opaque dark green.
  for (int y = 0; y < shot.height; y += 17) {
    for (int x = 0; x < shot.width; x += 13) {
      const uint8_t* p = &shot.rgba[(static_cast<size_t>(y) * shot.width + x) * 4];
      ASSERT_EQ(p[0], 0x00);
      ASSERT_EQ(p[1], 0x40);
      ASSERT_EQ(p[2], 0x00);
      ASSERT_EQ(p[3], 0xFF);
    }
  }
  const auto png = gfx::ReadPng(h.PathOf("shot.png").string());
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->width, 320);
  EXPECT_EQ(png->rgba, shot.rgba);
}

// Which ticks (counted from 1) saw each input went down, through the game input.
struct Seen {
  std::vector<int> zKey, padButton, leftClick, wheel;
};

TEST(AppHarness, ScriptedInputReachesTheGameInputInItsTick) {
  testsupport::SceneJournal journal;  // what the scenes point to outlives the program
  Seen seen;
  int tick = 0;
  testsupport::AppHarness h;
  h.WriteFile("Pellory.ini", kSmallScreen);
  testsupport::VirtualPad& pad = h.AddPad();
  ASSERT_TRUE(pad.Ok());
  h.Start([&](CSceneManager& manager) {
    manager.AddSceneFactory(new testsupport::JournalSceneFactory(0, &journal, [&](testsupport::JournalScene* scene) {
      scene->onUpdate = [&](testsupport::JournalScene*, const CUpdateContext* ctx) {
        ++tick;
        if (ctx->gameInput->IsButtonTriggered(0, 0)) seen.zKey.push_back(tick);         // Z: player 1
        if (ctx->gameInput->IsButtonTriggered(1, 0)) seen.padButton.push_back(tick);    // pad 0 button 0
        if (ctx->inputDevice->IsMouseButtonTriggered(0)) seen.leftClick.push_back(tick);
        if (ctx->inputDevice->GetMouseState().wheel != 0 && seen.wheel.empty()) seen.wheel.push_back(tick);
      };
    }));
  });
  h.Tick(3);
  h.PressKey(44);             // down in tick 4
  h.PressPadButton(0, 0, 3);  // down in tick 6, held to 8
  h.Click(100, 50);           // tick 10
  h.Wheel(2);
  h.Tick(1);                  // tick 12
  EXPECT_EQ(seen.zKey, std::vector<int>{4});
  EXPECT_EQ(seen.padButton, std::vector<int>{6});
  EXPECT_EQ(seen.leftClick, std::vector<int>{10});
  EXPECT_EQ(seen.wheel, std::vector<int>{12});
  CInputDevice* device = static_cast<CMyGameInput*>(h.App().GetInput())->GetInputDevice();
  EXPECT_EQ(device->GetMouseState().x, 100);
  EXPECT_EQ(device->GetMouseState().y, 50);
}

TEST(AppHarness, WithoutTheFocusNoStepRuns) {
  testsupport::AppHarness h;
  h.WriteFile("Pellory.ini", kSmallScreen);
  h.Start();
  h.Tick(2);
  h.SetFocus(false);
  // The loop takes no step while the window is in the background; the harness gives up on the
  // tick after its pass limit and reports it as not run.
  EXPECT_EQ(h.Tick(1), 0);
  h.SetFocus(true);
  EXPECT_EQ(h.Tick(1), 1);
  EXPECT_EQ(h.Ticks(), 3);
}

}  // namespace

namespace {

TEST(AppHarness, CaptureOfAMultisampledBackBuffer) {
  testsupport::AppHarness h;
  h.WriteFile("Pellory.ini", kSmallScreen + "MultiSample=4\n");
  h.Start();
  h.Tick(1);
  const gfx::ImageData shot = h.Screen();
  ASSERT_EQ(shot.width, 320);
  EXPECT_EQ(testsupport::PixelAt(shot, 160, 120), (testsupport::Rgba{0x00, 0x40, 0x00, 0xFF}));
}

}  // namespace
