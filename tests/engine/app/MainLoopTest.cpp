#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/CAppMain.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "support/SdlEvents.h"

using testsupport::PushWindowEvent;

namespace {

class LoopApp : public Vantor::CAppMain {
public:
  void Update() override { ++updates; }
  void Render() override { ++renders; }
  long OnCommand(os::Window*, const os::Message& m) override {
    commands.push_back(m.value);
    return 0;
  }
  void InitImages() override {}
  void InitFonts() override {}
  void InitModels() override {}
  void InitEffects() override {}
  void InitSounds() override {}
  int updates = 0;
  int renders = 0;
  std::vector<int> commands;
};

struct LoopConfig {
  int fps = 30;
  bool runInBackground = false;
  bool runWhenMinimized = false;
};

class MainLoopTest : public ::testing::Test {
protected:
  void Start(const LoopConfig& config) {
    os::SetClock(&clock);
    app.Create({.width = 320, .height = 240, .runInBackground = config.runInBackground, .runWhenMinimized = config.runWhenMinimized, .title = "Loop test", .fps = config.fps});
    ASSERT_NE(app.GetWindow(), nullptr);
    ASSERT_NE(app.GetDevice(), nullptr);
    PushWindowEvent(*app.GetWindow(), SDL_WINDOWEVENT_FOCUS_GAINED);
    Passes(8);  // the messages, then a first active pass that only reads the clock
    ASSERT_EQ(app.updates, 0);
  }
  void TearDown() override { os::SetClock(nullptr); }
  // Loop passes with the clock standing still (a sleep after a step moves it).
  void Passes(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(app.RunOnce());
  }

  os::VirtualClock clock{1000};
  LoopApp app;
};

}  // namespace

TEST_F(MainLoopTest, OneStepNeedsMoreThanAThousandUnits) {
  Start({.fps = 1});
  clock.Advance(1000);  // 1000 ms x 1 = exactly one step: not enough
  Passes(5);
  EXPECT_EQ(app.updates, 0);
  clock.Advance(1);
  Passes(1);
  EXPECT_EQ(app.updates, 1);
  EXPECT_EQ(app.renders, 1);
}

TEST_F(MainLoopTest, AStallRunsOneUpdateAndDropsTheRest) {
  Start({.fps = 30});
  clock.Advance(34);  // 1020 units
  Passes(1);
  ASSERT_EQ(app.updates, 1);
  // The step slept the rest of its time away: 20 units left, then 33 ms of sleep.
  EXPECT_EQ(clock.TotalSlept(), 32u);
  clock.Advance(5 * 34);  // five steps late: 980 + 5100 units
  Passes(10);
  EXPECT_EQ(app.updates, 2);  // one step, the other whole steps dropped
  // 80 units carried over, and the step slept 30 ms (900 units): one more millisecond steps.
  EXPECT_EQ(clock.TotalSlept(), 62u);
  clock.Advance(1);
  Passes(3);
  EXPECT_EQ(app.updates, 3);
}

TEST_F(MainLoopTest, InTheBackgroundNothingStepsAndNothingIsCaughtUp) {
  Start({.fps = 30});
  PushWindowEvent(*app.GetWindow(), SDL_WINDOWEVENT_FOCUS_LOST);
  for (int i = 0; i < 20; ++i) {
    clock.Advance(100);
    Passes(1);
  }
  EXPECT_EQ(app.updates, 0);
  PushWindowEvent(*app.GetWindow(), SDL_WINDOWEVENT_FOCUS_GAINED);
  Passes(20);
  EXPECT_EQ(app.updates, 1);
}

TEST_F(MainLoopTest, RunningInTheBackgroundKeepsStepping) {
  Start({.fps = 30, .runInBackground = true});
  PushWindowEvent(*app.GetWindow(), SDL_WINDOWEVENT_FOCUS_LOST);
  Passes(1);
  clock.Advance(34);
  Passes(2);
  EXPECT_EQ(app.updates, 1);
}

TEST_F(MainLoopTest, MinimisedNeverStepsUnlessAllowed) {
  Start({.fps = 30});
  PushWindowEvent(*app.GetWindow(), SDL_WINDOWEVENT_MINIMIZED);
  Passes(1);
  clock.Advance(500);
  Passes(5);
  EXPECT_EQ(app.updates, 0);  // minimised, though still the foreground window
}

TEST_F(MainLoopTest, MinimisedStepsWhenAllowedEvenWithoutFocus) {
  Start({.fps = 30, .runWhenMinimized = true});
  PushWindowEvent(*app.GetWindow(), SDL_WINDOWEVENT_MINIMIZED);
  PushWindowEvent(*app.GetWindow(), SDL_WINDOWEVENT_FOCUS_LOST);
  Passes(2);
  clock.Advance(34);
  Passes(2);
  EXPECT_EQ(app.updates, 1);
}

TEST_F(MainLoopTest, ALostDeviceSkipsRenderButNotUpdate) {
  Start({.fps = 30});
  os::DebugCapture debug;
  app.GetDevice()->SimulateLoss(2);
  for (int i = 0; i < 3; ++i) {
    clock.Advance(34);
    Passes(1);
  }
  EXPECT_EQ(app.updates, 3);
  EXPECT_EQ(app.renders, 1);  // the third step, after the reset
  const std::string& text = debug.Text();
  const size_t lost1 = text.find("D3DERR_DEVICELOST\n");
  const size_t lost2 = text.find("D3DERR_DEVICELOST\n", lost1 + 1);
  const size_t notReset = text.find("D3DERR_DEVICENOTRESET\n");
  const size_t ok = text.find("D3D_OK\n");
  ASSERT_NE(lost2, std::string::npos);
  ASSERT_NE(ok, std::string::npos);
  EXPECT_LT(lost2, notReset);
  EXPECT_LT(notReset, ok);
}

TEST_F(MainLoopTest, OtherCommandsReachOnCommandUntouched) {
  Start({.fps = 30});
  app.GetWindow()->Post({os::MessageType::Command, 7});
  Passes(1);
  ASSERT_EQ(app.commands.size(), 1u);
  EXPECT_EQ(app.commands[0], 7);
  EXPECT_FALSE(app.GetWindow()->IsDestroyed());
  EXPECT_TRUE(app.IsWindowed());
}

namespace {
// A clock that moves one millisecond whenever it is read, so Run keeps stepping on its own.
class TickingClock final : public os::IClock {
public:
  uint32_t NowMs() override { return ++now; }
  void SleepMs(uint32_t ms) override { now += ms; }
  uint32_t now = 1000;
};

class EscApp : public LoopApp {
public:
  void Update() override {
    LoopApp::Update();
    if (updates == 3) testsupport::PushKey(*GetWindow(), SDL_SCANCODE_ESCAPE, true);
  }
};
}  // namespace

// Puts the system clock back however the test ends.
struct ClockScope {
  explicit ClockScope(os::IClock* clock) { os::SetClock(clock); }
  ~ClockScope() { os::SetClock(nullptr); }
};

TEST(MainLoop, EscClosesTheWindowAndRunReturnsZero) {
  TickingClock clock;
  ClockScope scope(&clock);
  {
    EscApp app;
    app.Create({.width = 320, .height = 240, .runInBackground = true, .title = "Loop test", .fps = 30});
    ASSERT_NE(app.GetWindow(), nullptr);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.updates, 3);
    EXPECT_TRUE(app.GetWindow()->IsDestroyed());
    ASSERT_EQ(app.commands.size(), 1u);
    EXPECT_EQ(app.commands[0], 0);
  }
}

TEST(MainLoop, WithoutAWindowCreateGoesOnAndRunReturns) {
  // No usable video driver: no window, no device; nothing crashes.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "video was started by an earlier test";
  const char* old = SDL_getenv("SDL_VIDEODRIVER");
  const std::string saved = old ? old : "";
  SDL_setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  {
    os::DebugCapture debug;
    LoopApp app;
    EXPECT_TRUE(app.Create({.width = 320, .height = 240, .title = "Loop test", .fps = 30}));
    EXPECT_EQ(app.GetWindow(), nullptr);
    EXPECT_EQ(app.GetDevice(), nullptr);
    EXPECT_FALSE(app.CheckDevice());
    EXPECT_EQ(app.Run(), 1);
    EXPECT_EQ(app.updates, 0);
    EXPECT_TRUE(debug.Contains("failed:Run(no window)\n"));
  }
  SDL_setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
}

namespace {
class NoDeviceApp : public EscApp {
public:
  void InitImages() override { ++imageHooks; }
  void InitSounds() override { ++soundHooks; }
  int imageHooks = 0;
  int soundHooks = 0;
};
}  // namespace

TEST(MainLoop, WithoutADeviceUpdatesRunAndNothingIsDrawn) {
  // Mesa offers no 3.3 core context under this override: a window without a device.
  setenv("MESA_GL_VERSION_OVERRIDE", "3.0", 1);
  struct Restore {
    ~Restore() { unsetenv("MESA_GL_VERSION_OVERRIDE"); }
  } restore;
  TickingClock clock;
  ClockScope scope(&clock);
  {
    os::DebugCapture debug;
    NoDeviceApp app;
    EXPECT_TRUE(app.Create({.width = 320, .height = 240, .runInBackground = true, .title = "Loop test", .fps = 30}));
    ASSERT_NE(app.GetWindow(), nullptr);
    if (app.GetWindow()->HasGlContext()) GTEST_SKIP() << "the GL driver was set up before the override";
    EXPECT_EQ(app.GetDevice(), nullptr);
    EXPECT_TRUE(debug.Contains("failed:CreateDevice(no OpenGL context)\n"));
    EXPECT_EQ(app.imageHooks, 0);
    EXPECT_EQ(app.soundHooks, 1);
    EXPECT_EQ(app.Run(), 0);  // Esc at the third update
    EXPECT_EQ(app.updates, 3);
    EXPECT_EQ(app.renders, 0);
  }
}
