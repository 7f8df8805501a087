/*
 * Tests how a display mode is chosen, entered and left. The first group calls the static choosers
 * with hand-made lists; most later tests run a whole application over a fixed set of modes that
 * the fixture installs and takes out again. A switch goes from a key press or a setter through the
 * choice of a mode to a reset of the device, with the images cleaned up before it and restored
 * after it. Much of this is read from the debug log, so the point at which a capture is opened or
 * cleared decides what a test sees.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/app/CAppMain.h"
#include "engine/graphics/CImageManager.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "support/SdlEvents.h"

using Vantor::CDirectX9Manager;
using Vantor::DisplayModeList;

namespace {

// The default format is the 32-bit one that the enumeration puts in list 0, so a test names a
// format just where the list index matters.
os::DisplayMode Mode(int w, int h, int rate, uint32_t format = SDL_PIXELFORMAT_RGB888) {
  return {w, h, rate, format};
}

}  // namespace

TEST(DisplayModeChoice, VsyncPrefersTheFrameRateOrTwiceIt) {
  // The 75 Hz mode stands before the 60 Hz one of the same size, so a result of 60 shows that the
  // rate was matched and not the first entry taken.
  const std::vector<DisplayModeList> lists = {
      {Mode(800, 600, 75), Mode(800, 600, 60), Mode(1024, 768, 60)}, {}, {}, {}, {}};
  struct Case { bool vsync; int fps; int rate; };
  const Case cases[] = {
      {true, 30, 60},   // 2 x 30
      {true, 60, 60},   // 1 x 60
      {false, 30, 75},  // the first of the size
      {true, 37, 75},   // no rate fits: the first of the size
  };
  for (const Case& c : cases) {
    const os::DisplayMode* m = CDirectX9Manager::ChooseFullscreenMode(lists, 800, 600, c.vsync, c.fps);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->refreshRate, c.rate) << c.vsync << " " << c.fps;
  }
  // A size that is in none of the lists gives null, not the nearest size; callers must check for
  // it.
  EXPECT_EQ(CDirectX9Manager::ChooseFullscreenMode(lists, 640, 480, true, 30), nullptr);
}

TEST(DisplayModeChoice, ASizeOnlyInTheLastFormatIsFound) {
  const std::vector<DisplayModeList> lists = {
      {Mode(800, 600, 60)}, {}, {}, {}, {Mode(512, 384, 70, SDL_PIXELFORMAT_RGB565)}};
  // 99 is no valid list index, so the 4 checked below must have been written by the call.
  size_t format = 99;
  // At 30 fps the vsync rates are 30 and 60; the 70 Hz mode fits neither and is still found as the
  // first of its size.
  const os::DisplayMode* m = CDirectX9Manager::ChooseFullscreenMode(lists, 512, 384, true, 30, &format);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(format, 4u);
  EXPECT_EQ(m->pixelFormat, SDL_PIXELFORMAT_RGB565);
}

TEST(DisplayModeChoice, MultisamplingNeedsTwoToSixteenSamplesTheDeviceOffers) {
  struct Case { int requested; int max; int samples; };
  // Both ends of the range 2 to 16 are accepted. 17 is refused even if the device offers 32, and 4
  // on a device that offers 2 turns multisampling off instead of going down to 2.
  const Case cases[] = {{0, 16, 0}, {1, 16, 0}, {17, 32, 0}, {-4, 16, 0},
                        {4, 8, 4},  {4, 2, 0},  {16, 16, 16}, {2, 2, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(CDirectX9Manager::ChooseMultiSample(c.requested, c.max), c.samples)
        << c.requested << " of " << c.max;
  }
}

namespace {

// The empty hooks keep the application from loading assets: these tests need no more than its
// window and device.
class App : public Vantor::CAppMain {
public:
  void InitImages() override {}
  void InitFonts() override {}
  void InitModels() override {}
  void InitEffects() override {}
  void InitSounds() override {}
};

class DisplayModeTest : public ::testing::Test {
protected:
  void SetUp() override {
    // 75 Hz comes before 60 Hz so that the vsync choice has to pass over an entry. 512x384 exists
    // in the 16-bit format alone, and the palette mode belongs to none of the five lists.
    os::SetDisplayModesForTesting(std::vector<os::DisplayMode>{
        Mode(640, 480, 75), Mode(640, 480, 60), Mode(512, 384, 60, SDL_PIXELFORMAT_RGB565),
        Mode(320, 200, 70, SDL_PIXELFORMAT_INDEX8)});
  }
  // The mode set outlives the test object, so it has to be taken out here or later tests would
  // enumerate the made-up modes.
  void TearDown() override { os::SetDisplayModesForTesting(std::nullopt); }
};

}  // namespace

TEST_F(DisplayModeTest, ModesAreListedByFormatThirtyTwoBitFirst) {
  App app;
  app.EnumerateAdapters();
  // Four modes are installed but the counts add up to three: the palette mode is left out.
  const std::vector<unsigned> counts = {2, 0, 0, 0, 1};
  EXPECT_EQ(app.GetModeCounts(), counts);
  ASSERT_EQ(app.GetFormats().size(), 5u);
  EXPECT_EQ(app.GetFormats()[0], Vantor::DisplayFormat::X8R8G8B8);
  EXPECT_EQ(app.GetFormats()[4], Vantor::DisplayFormat::R5G6B5);
  // Within a list the modes keep the order they were installed in, 75 Hz and then 60 Hz.
  EXPECT_EQ(app.GetDisplayModeLists()[0][1].refreshRate, 60);
}

TEST_F(DisplayModeTest, AltEnterSwitchesToFullScreenAndBackOnTheSameDevice) {
  App app;
  // Vsync with 30 fps makes the full-screen choice 60 Hz (2 x 30), which is the RR60 in the log
  // line below, although 75 Hz is listed first.
  app.Create({.width = 640, .height = 480, .runInBackground = true, .vsync = true, .title = "Mode test", .fps = 30});
  ASSERT_NE(app.GetDevice(), nullptr);
  // Kept to show that a switch resets this device and does not replace it, so pointers to it stay
  // good.
  gfx::Device* device = app.GetDevice();
  int w = 0, h = 0;
  app.GetWindow()->GetClientSize(w, h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_TRUE(app.IsWindowed());

  os::DebugCapture debug;
  testsupport::PushKey(*app.GetWindow(), SDL_SCANCODE_RETURN, true, KMOD_LALT);
  // The key press is only queued; the passes let the loop fetch it and carry out the switch.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.RunOnce());
  EXPECT_FALSE(app.IsWindowed());
  EXPECT_TRUE(app.GetWindow()->IsFullscreen());
  EXPECT_TRUE(debug.Contains("agree format:W:640,H:480,RR60,FMT22\n"));
  EXPECT_TRUE(debug.Contains("go fullscreenmode\n"));
  EXPECT_EQ(app.GetDevice(), device);

  debug.Clear();
  // The key is released first so that the second press counts as a new one. It comes with the
  // right Alt key, so both Alt keys are covered.
  testsupport::PushKey(*app.GetWindow(), SDL_SCANCODE_RETURN, false);
  testsupport::PushKey(*app.GetWindow(), SDL_SCANCODE_RETURN, true, KMOD_RALT);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.RunOnce());
  EXPECT_TRUE(app.IsWindowed());
  EXPECT_FALSE(app.GetWindow()->IsFullscreen());
  EXPECT_TRUE(debug.Contains("go windowmode\n"));
  EXPECT_EQ(app.GetDevice(), device);

  debug.Clear();
  app.SetWindowMode(true);  // the mode in force: nothing happens
  // A reset would have logged D3D_OK, so an empty text also rules out a needless reset.
  EXPECT_EQ(debug.Text(), "");
}

TEST_F(DisplayModeTest, FullScreenFindsTheLastFormatAndRefusesUnlistedSizes) {
  App app;
  app.Create({.width = 512, .height = 384, .runInBackground = true, .title = "Mode test", .fps = 30});
  ASSERT_NE(app.GetDevice(), nullptr);
  os::DebugCapture debug;
  // The third argument asks for window mode, so false means full screen. The mode is found in the
  // last list, hence another FMT number than for 640x480.
  EXPECT_TRUE(app.SetDisplayMode(512, 384, false));
  EXPECT_TRUE(debug.Contains("agree format:W:512,H:384,RR60,FMT23\n"));

  // Back to a window first, so that the refused call below has a known state to leave alone; the
  // log is cleared after this switch to hold that call's text and nothing else.
  app.SetDisplayMode(512, 384, true);
  debug.Clear();
  EXPECT_FALSE(app.SetDisplayMode(1000, 1000, false));
  // The entry line is the whole log: the size is refused before the device is reset, and the width
  // and present parameters checked below keep their old values.
  EXPECT_EQ(debug.Text(), "SetDisplayMode\n");
  EXPECT_TRUE(app.IsWindowed());
  EXPECT_EQ(app.GetWidth(), 512);
  EXPECT_EQ(app.GetPresentParams().width, 512);
}

TEST_F(DisplayModeTest, MultisamplingFollowsWhatTheDeviceOffers) {
  // 0, 1 and 17 lie outside the accepted range and give 0 on any device; 4 depends on the driver
  // the test runs on.
  for (int requested : {0, 1, 17, 4}) {
    App app;
    app.Create({.width = 320, .height = 240, .runInBackground = true, .title = "Mode test", .fps = 30, .multiSample = requested});
    ASSERT_NE(app.GetDevice(), nullptr);
    const int max = app.GetDevice()->MaxMultiSample();
    // A device maximum of 8 gives 4 here, a maximum of 2 gives 0.
    const int expected = requested == 4 && max >= 4 ? 4 : 0;
    EXPECT_EQ(app.GetPresentParams().multiSample, expected) << requested;
    EXPECT_EQ(app.GetDevice()->Params().multiSample, expected) << requested;
  }
}

TEST(DisplayModes, EnumerationNeedsNoWindow) {
  // As the launcher does it: the lists of SDL's modes, no window, no device.
  Vantor::CDirectX9Manager manager;
  // Without the fixture the modes are the machine's own, so the number of lists is checked and not
  // what they hold. There are five even where some are empty.
  EXPECT_TRUE(manager.EnumerateAdapters());
  EXPECT_EQ(manager.GetDisplayModeLists().size(), 5u);
  EXPECT_EQ(manager.GetModeCounts().size(), 5u);
  EXPECT_EQ(manager.GetWindow(), nullptr);
  EXPECT_FALSE(manager.CheckDevice());
}

namespace {

// Puts one plane into the image manager, so that a reset has a surface to release and build again.
class ImageApp : public App {
public:
  void InitImages() override {
    GetImageManager()->CreatePlane(16, 16, "plane", false);
  }
};

// The image manager's clean-up comes before the reset ("D3D_OK") and its restore after it.
void ExpectCleanUpResetRestore(const std::string& text) {
  const size_t cleanUp = text.find("CleanUp surface\n");
  const size_t reset = text.find("D3D_OK\n");
  // The search starts at the reset, so that a restore logged before it cannot pass for the one
  // that must follow.
  const size_t restore = text.find("Restore font\n", reset == std::string::npos ? 0 : reset);
  ASSERT_NE(cleanUp, std::string::npos) << text;
  ASSERT_NE(reset, std::string::npos) << text;
  ASSERT_NE(restore, std::string::npos) << text;
  EXPECT_LT(cleanUp, reset);
  EXPECT_LT(reset, restore);
}

}  // namespace

TEST_F(DisplayModeTest, ModeSwitchCleansUpAndRestoresTheImages) {
  ImageApp app;
  app.Create({.width = 640, .height = 480, .runInBackground = true, .vsync = true, .title = "Mode test", .fps = 30});
  ASSERT_NE(app.GetDevice(), nullptr);
  // The pointer is held across the switch, as game code would hold it; the image must be restored
  // in place for it to stay valid.
  Vantor::CImage* plane = app.GetImageManager()->GetImage("plane");
  ASSERT_NE(plane, nullptr);
  ASSERT_NE(plane->GetSurface(), nullptr);

  os::DebugCapture debug;
  app.SetWindowMode(false);
  EXPECT_FALSE(app.IsWindowed());
  ExpectCleanUpResetRestore(debug.Text());
  EXPECT_EQ(app.GetImageManager()->GetImage("plane"), plane);  // the same object, restored
  EXPECT_NE(plane->GetSurface(), nullptr);
}

TEST_F(DisplayModeTest, ALostDeviceIsResetWithTheImagesRestored) {
  ImageApp app;
  app.Create({.width = 640, .height = 480, .runInBackground = true, .vsync = true, .title = "Mode test", .fps = 30});
  ASSERT_NE(app.GetDevice(), nullptr);
  Vantor::CImage* plane = app.GetImageManager()->GetImage("plane");
  ASSERT_NE(plane, nullptr);
  // The argument is the number of checks that report the device as lost. With 1, the first check
  // fails, the second finds the device ready for its reset, and the third finds it in order.
  app.GetDevice()->SimulateLoss(1);
  os::DebugCapture debug;
  EXPECT_FALSE(app.CheckDevice());  // lost: nothing touched
  EXPECT_FALSE(debug.Contains("CleanUp"));
  EXPECT_NE(plane->GetSurface(), nullptr);
  EXPECT_TRUE(app.CheckDevice());  // not reset: clean up, reset, restore
  EXPECT_TRUE(debug.Contains("D3DERR_DEVICENOTRESET\n"));
  ExpectCleanUpResetRestore(debug.Text());
  EXPECT_NE(plane->GetSurface(), nullptr);
  EXPECT_TRUE(app.CheckDevice());
}

TEST_F(DisplayModeTest, FullScreenAtStartWithoutTheModeOpensAWindow) {
  // With no device yet, a refused full-screen size would leave a hidden window and nothing to
  // draw on: the frame starts in a window of that size instead.
  os::DebugCapture debug;
  App app;
  // 800x600 is not among the fixture's modes. The capture is opened before this call because the
  // fallback is logged during creation.
  app.Create({.width = 800, .height = 600, .fullscreen = true, .runInBackground = true, .title = "Mode test", .fps = 30});
  ASSERT_NE(app.GetDevice(), nullptr);
  EXPECT_TRUE(app.IsWindowed());
  EXPECT_EQ(app.GetWidth(), 800);
  EXPECT_TRUE(debug.Contains("failed:no full-screen mode 800x600: window mode\n"));
  int w = 0, h = 0;
  app.GetWindow()->GetClientSize(w, h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
}

// The window comes up hidden at its size and first shows with its first frame: nothing of it is
// seen before the game has drawn. The first frame is drawn without waiting for a focus that a
// hidden window cannot get.
TEST_F(DisplayModeTest, TheWindowFirstShowsWithItsFirstFrame) {
  class Drawing : public App {
  public:
    void Render() override { GetDevice()->Present(); }
  };
  os::VirtualClock clock{1000};
  // The clock is set before the application is created, so real time cannot bring on a step while
  // the window must still be hidden.
  os::SetClock(&clock);
  Drawing app;
  // Running in the background is left off on purpose: the first frame has to come without focus
  // and without that permission.
  app.Create({.width = 320, .height = 240, .title = "Mode test", .fps = 30});
  ASSERT_NE(app.GetDevice(), nullptr);
  os::Window& window = *app.GetWindow();
  int w = 0, h = 0;
  window.GetClientSize(w, h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
  EXPECT_FALSE(window.IsShown());
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(app.RunOnce());  // the first pass only reads the clock
  EXPECT_FALSE(window.IsShown());
  // 40 ms x 30 fps = 1200 units, more than the 1000 that one step takes.
  clock.Advance(40);
  // Stops at the first frame, so the checks below see the window right after it.
  for (int i = 0; i < 5 && app.GetRenderCount() == 0; ++i) ASSERT_TRUE(app.RunOnce());
  EXPECT_EQ(app.GetRenderCount(), 1u);
  EXPECT_TRUE(window.IsShown());
  window.GetClientSize(w, h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
  os::SetClock(nullptr);
}

// A window larger than the display (or than the largest texture) is clamped to what fits: the
// window and the back buffer get the clamped size, and the device exists.
TEST_F(DisplayModeTest, AResolutionLargerThanTheDisplayIsClampedToIt) {
  App app;
  os::DebugCapture debug;
  app.Create({.width = 100000, .height = 100000, .runInBackground = true, .title = "Mode test", .fps = 30});
  ASSERT_NE(app.GetDevice(), nullptr);
  int displayW = 0, displayH = 0;
  ASSERT_TRUE(app.GetWindow()->GetDisplaySize(displayW, displayH));
  // Upper bounds and not exact sizes, since the display and the texture limit differ between
  // machines.
  EXPECT_LE(app.GetWidth(), displayW);
  EXPECT_LE(app.GetHeight(), displayH);
  EXPECT_GT(app.GetWidth(), 0);
  EXPECT_TRUE(debug.Contains("failed:SetDisplayMode(100000x100000 is larger than the display or the device allows)"))
      << debug.Text();
  auto backBuffer = app.GetDevice()->GetBackBuffer();
  ASSERT_NE(backBuffer, nullptr);
  EXPECT_EQ(backBuffer->Width(), app.GetWidth());
  EXPECT_EQ(backBuffer->Height(), app.GetHeight());
  int w = 0, h = 0;
  app.GetWindow()->GetClientSize(w, h);
  EXPECT_EQ(w, app.GetWidth());
  EXPECT_EQ(h, app.GetHeight());
}
