#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/graphics/CImageManager.h"
#include "framework/app/CMyApplication.h"
#include "framework/base/CSetting.h"
#include "framework/base/Log.h"
#include "framework/scene/CSceneManager.h"
#include "platform/gfx/Device.h"
#include "platform/os/Clock.h"
#include "support/SceneFixtures.h"
#include "support/SdlEvents.h"
#include "support/TempDir.h"

namespace {

// A virtual clock for the main thread only: the main loop's sleeps advance it; the music
// threads, which sleep through the same process clock, really sleep and leave it alone.
class MainThreadClock final : public os::IClock {
public:
  uint32_t NowMs() override { return now_.load(); }
  void SleepMs(uint32_t ms) override {
    if (std::this_thread::get_id() == main_) {
      now_ += ms;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
  }
  void Advance(uint32_t ms) { now_ += ms; }

private:
  std::atomic<uint32_t> now_{1000};
  std::thread::id main_ = std::this_thread::get_id();
};

// The whole program headless: window, device and input on the offscreen video driver, the main
// loop paced by a virtual clock.
class ApplicationRunTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetLogState();
    os::SetClock(&clock);
  }
  void TearDown() override {
    app.reset();
    os::SetClock(nullptr);
    ResetLogState();
  }
  void Start(std::function<void(testsupport::JournalScene*)> setup = nullptr, int showInfo = 0) {
    CSetting setting("Pellory.ini");
    setting.ResolutionWidth = 320;
    setting.ResolutionHeight = 240;
    setting.ShowInfo = showInfo;
    app = std::make_unique<CMyApplication>([this, setup](CSceneManager& manager) {
      for (int id = 0; id < 4; ++id) manager.AddSceneFactory(new testsupport::JournalSceneFactory(id, &journal, setup));
    });
    app->SetSetting(setting);
    const CSetting usable = CMyApplication::UsableSetting(setting);
    app->Create({.width = usable.ResolutionWidth, .height = usable.ResolutionHeight, .runInBackground = true, .runWhenMinimized = true, .title = "Pellory", .fps = usable.Fps, .multiSample = usable.MultiSample, .iconPath = ""});
  }
  // Runs the loop until the scenes have had n more updates.
  void RunTicks(int n) {
    const int target = CountUpdates() + n;
    for (int pass = 0; pass < 20000 && CountUpdates() < target; ++pass) {
      app->RunOnce();
      clock.Advance(1);
    }
    ASSERT_EQ(CountUpdates(), target);
  }
  // The back buffer's pixel (x, y) as 0xRRGGBB.
  uint32_t Pixel(int x, int y) {
    auto backBuffer = app->GetDevice()->GetBackBuffer();
    const std::vector<uint8_t> p = app->GetDevice()->ReadPixels(*backBuffer);
    const size_t i = (static_cast<size_t>(y) * 320 + static_cast<size_t>(x)) * 4;
    return (uint32_t{p[i]} << 16) | (uint32_t{p[i + 1]} << 8) | p[i + 2];
  }
  int CountUpdates() {
    int n = 0;
    for (const std::string& e : journal.events) n += e.rfind("Update:", 0) == 0 ? 1 : 0;
    return n;
  }

  MainThreadClock clock;
  testsupport::TempDir dir;
  testsupport::ScopedChdir chdir{dir.Path()};
  testsupport::SceneJournal journal;
  std::unique_ptr<CMyApplication> app;
};

TEST_F(ApplicationRunTest, TicksAtTheFixedRateAndClearsToDarkGreen) {
  Start();
  ASSERT_NE(app->GetDevice(), nullptr);
  ASSERT_NE(app->GetImageManager(), nullptr);
  ASSERT_GE(app->GetImageManager()->GetImageCount(), 2);  // the back buffer and "Main"
  const uint32_t start = clock.NowMs();
  // The loop only sleeps after a step: between passes the test lets one millisecond pass.
  for (int pass = 0; pass < 20000 && CountUpdates() < 30; ++pass) {
    app->RunOnce();
    clock.Advance(1);
  }
  EXPECT_EQ(CountUpdates(), 30);
  // 30 ticks at 30 per second take about one second of the clock.
  EXPECT_NEAR(static_cast<double>(clock.NowMs() - start), 1000.0, 70.0);
  EXPECT_EQ(journal.events.front(), "Init:S0");
  EXPECT_EQ(app->GetSceneManager()->GetInTransition(), nullptr);  // the 10-tick "Empty In" is over

  auto backBuffer = app->GetDevice()->GetBackBuffer();
  ASSERT_NE(backBuffer, nullptr);
  const std::vector<uint8_t> pixels = app->GetDevice()->ReadPixels(*backBuffer);
  ASSERT_GE(pixels.size(), 4u);
  EXPECT_EQ(pixels[0], 0x00);
  EXPECT_EQ(pixels[1], 0x40);
  EXPECT_EQ(pixels[2], 0x00);
  EXPECT_EQ(pixels[3], 0xFF);
}

TEST_F(ApplicationRunTest, InformationOverlayShowsTwoTranslucentBars) {
  Start();
  SetInfoOverlayOn(true);
  RunTicks(3);
  SetInfoOverlayOn(false);
  // 0xA0 white over the dark green clear colour.
  const uint32_t bar = Pixel(115, 10);
  EXPECT_NEAR(static_cast<int>(bar >> 16), 160, 2);
  EXPECT_NEAR(static_cast<int>((bar >> 8) & 0xFF), 184, 2);
  EXPECT_EQ(Pixel(115, 34), bar);
  EXPECT_EQ(Pixel(115, 22), 0x004000u);  // the gap between the bars
  EXPECT_EQ(Pixel(125, 10), 0x004000u);
  EXPECT_EQ(app->InfoSceneText(), "S0");
}

TEST_F(ApplicationRunTest, ShowInfoKeyTogglesTheOverlayOncePerPressOnlyWhenAllowed) {
  for (int showInfo : {0, 1}) {
    SetInfoOverlayOn(false);
    Start(nullptr, showInfo);
    testsupport::Focus(*app->GetWindow());
    RunTicks(2);
    testsupport::PushKey(*app->GetWindow(), SDL_SCANCODE_SPACE, true);
    RunTicks(1);
    EXPECT_EQ(IsInfoOverlayOn(), showInfo == 1);
    RunTicks(5);  // held: no repeat
    EXPECT_EQ(IsInfoOverlayOn(), showInfo == 1);
    testsupport::PushKey(*app->GetWindow(), SDL_SCANCODE_SPACE, false);
    RunTicks(1);
    testsupport::PushKey(*app->GetWindow(), SDL_SCANCODE_SPACE, true);
    RunTicks(1);
    EXPECT_FALSE(IsInfoOverlayOn());
    app.reset();
    journal.Clear();
  }
  SetInfoOverlayOn(false);
}

TEST_F(ApplicationRunTest, BlackFadeCoversTheScreenAtItsLastOutFrame) {
  int updates = 0;
  Start([&updates](testsupport::JournalScene* scene) {
    if (scene->GetID() != 0) return;
    scene->onUpdate = [&updates](testsupport::JournalScene*, const CUpdateContext* c) {
      if (++updates == 12) c->sceneManager->RequestChange(1, 2, 10, 3, 10);
    };
  });
  RunTicks(12 + 5);  // halfway through the fade-out
  const uint32_t half = Pixel(160, 120);
  EXPECT_EQ(half & 0xFF00FFu, 0u);
  EXPECT_GT((half >> 8) & 0xFF, 0x10u);
  EXPECT_LT((half >> 8) & 0xFF, 0x30u);
  RunTicks(5);  // out frame 10
  EXPECT_EQ(Pixel(0, 0), 0x000000u);
  EXPECT_EQ(Pixel(319, 239), 0x000000u);
  RunTicks(1);  // the new scene under the black fade-in at alpha 229
  EXPECT_STREQ(app->GetSceneManager()->GetCurrentScene()->GetName(), "S1");
  EXPECT_NEAR(static_cast<int>((Pixel(160, 120) >> 8) & 0xFF), 6, 1);
}

}  // namespace
