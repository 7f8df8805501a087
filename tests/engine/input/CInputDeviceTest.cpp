/*
 * Drives CInputDevice with made-up SDL events and a virtual pad and checks what each read reports.
 * Events go through os::PumpEvents into trackers, and Update then takes a reading from them; a key
 * or button is "triggered" when it is down in this reading and was not in the one before. The
 * tests cover the first reading, which has nothing before it, the loss of focus, during which
 * readings keep their old values, and presses shorter than a tick. Keys are asked for by number: Z
 * is 44, X is 45 and the up arrow is 200.
 */
#include <gtest/gtest.h>

#include "engine/input/CInputDevice.h"
#include "platform/input/Pads.h"
#include "support/SdlEvents.h"

using testsupport::PushKey;

namespace {

// Owns a focused window for the device to read from. The window is declared in the fixture, so it
// outlives the device that each test makes on its stack.
class InputDeviceTest : public ::testing::Test {
protected:
  // Window and back buffer have the same size, so mouse positions come back as they were pushed.
  // The focus is needed because readings fail in the background.
  void SetUp() override {
    window = os::Window::Create({"Template", "Input test", ""});
    ASSERT_NE(window, nullptr);
    window->SetWindowed(320, 240);
    window->SetBackBufferSize(320, 240);
    testsupport::Focus(*window);
  }
  // One tick: the events reach the trackers, then the device reads.
  void Tick(CInputDevice& device) {
    // Pumping comes first; the other way round, each reading would lag one tick behind the events.
    os::PumpEvents();
    device.Update();
  }
  std::unique_ptr<os::Window> window;
};

}  // namespace

TEST_F(InputDeviceTest, FirstTickReportsNothingAsGoneDown) {
  CInputDevice device(window.get());
  PushKey(*window, SDL_SCANCODE_Z, true);
  testsupport::PushMouseButton(*window, SDL_BUTTON_LEFT, true, 5, 5);
  Tick(device);
  // The first reading does take in the state, so Z is down, but with no earlier reading to compare
  // it cannot count as gone down.
  EXPECT_TRUE(device.IsKeyDown(44));
  EXPECT_FALSE(device.IsKeyTriggered(44));
  EXPECT_FALSE(device.IsMouseButtonTriggered(0));
  // Held since the start: never reported as gone down.
  Tick(device);
  EXPECT_FALSE(device.IsKeyTriggered(44));
  // A key pressed between the first and second reads is.
  PushKey(*window, SDL_SCANCODE_X, true);
  Tick(device);
  EXPECT_TRUE(device.IsKeyTriggered(45));
}

TEST_F(InputDeviceTest, HeldKeyGoesDownInExactlyOneTick) {
  CInputDevice device(window.get());
  // Readings with the key up come first, so that the press below has a released state to differ
  // from.
  Tick(device);
  Tick(device);
  PushKey(*window, SDL_SCANCODE_UP, true);
  int triggered = 0;
  int firstTick = -1;
  for (int t = 0; t < 12; ++t) {
    Tick(device);
    // The key is held for all 12 ticks, yet triggered must be true once, in tick 0, the first
    // after the press.
    EXPECT_TRUE(device.IsKeyDown(200));
    if (device.IsKeyTriggered(200)) {
      ++triggered;
      if (firstTick < 0) firstTick = t;
    }
  }
  EXPECT_EQ(triggered, 1);
  EXPECT_EQ(firstTick, 0);
  PushKey(*window, SDL_SCANCODE_UP, false);
  Tick(device);
  EXPECT_FALSE(device.IsKeyDown(200));
  // Key numbers run from 0 to 255; the ones on either side read as not down.
  EXPECT_FALSE(device.IsKeyDown(-1));
  EXPECT_FALSE(device.IsKeyDown(256));
}

TEST_F(InputDeviceTest, InTheBackgroundReadsFailAndStatesKeepTheirValues) {
  CInputDevice device(window.get());
  PushKey(*window, SDL_SCANCODE_Z, true);
  testsupport::PushMouseMotion(*window, 10, 20);
  Tick(device);
  Tick(device);
  testsupport::PushWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_LOST);
  // These three events arrive while the window has no focus. The trackers still follow them, but
  // the device's reading does not change.
  PushKey(*window, SDL_SCANCODE_Z, false);
  PushKey(*window, SDL_SCANCODE_X, true);
  testsupport::PushMouseMotion(*window, 100, 200);
  Tick(device);
  EXPECT_TRUE(device.IsKeyDown(44));   // as before
  EXPECT_FALSE(device.IsKeyDown(45));  // not read
  EXPECT_FALSE(device.IsKeyTriggered(45));
  EXPECT_EQ(device.GetMouseState().x, 10);
  EXPECT_EQ(device.GetMouseState().y, 20);

  testsupport::Focus(*window);
  Tick(device);
  // With the focus back, the reading jumps to the present state. Z was let go meanwhile, and X
  // counts as gone down now because the last good reading had it up.
  EXPECT_FALSE(device.IsKeyDown(44));
  EXPECT_TRUE(device.IsKeyTriggered(45));
  EXPECT_EQ(device.GetMouseState().x, 100);
  // Movement is measured from the last good reading: 100 - 10 = 90.
  EXPECT_EQ(device.GetMouseState().dx, 90);
}

TEST_F(InputDeviceTest, MouseWheelCountsFromTheFirstReading) {
  testsupport::PushWheel(*window, 2);  // before the device: not part of its readings
  // Moves the two notches into the tracker before the device exists, so they belong to its
  // starting point and not to its count.
  os::PumpEvents();
  CInputDevice device(window.get());
  Tick(device);
  EXPECT_EQ(device.GetMouseState().wheel, 0);
  testsupport::PushWheel(*window, 1);
  testsupport::PushMouseButton(*window, SDL_BUTTON_RIGHT, true, 30, 40);
  Tick(device);
  // One notch is 120. wheel is the running total and dwheel the change since the last reading;
  // they agree here because the total was 0.
  EXPECT_EQ(device.GetMouseState().wheel, 120);
  EXPECT_EQ(device.GetMouseState().dwheel, 120);
  EXPECT_TRUE(device.IsMouseButtonTriggered(1));
  // 8 is past the last mouse button and reads as not triggered.
  EXPECT_FALSE(device.IsMouseButtonTriggered(8));
  // No motion event was pushed; the position comes with the button event.
  EXPECT_EQ(device.GetMouseState().x, 30);
  EXPECT_EQ(device.GetMouseState().y, 40);
}

namespace {

// The smallest SDL axis value that reads as `scaled`.
int16_t RawFor(int scaled) {
  // Tries raw values from the bottom up, as many of them scale to the same result, and returns the
  // first match. If none matches it returns 0, the centre, and a case that expects a direction
  // would fail.
  for (int r = -32768; r <= 32767; ++r) {
    if (input::ScaleAxis(r) == scaled) return static_cast<int16_t>(r);
  }
  return 0;
}

}  // namespace

TEST_F(InputDeviceTest, PadAxisBeyondTwoHundredIsADirection) {
  // The pad is made before the device, which already counts it right after construction.
  testsupport::VirtualPad pad;
  ASSERT_TRUE(pad.Ok());
  CInputDevice device(window.get());
  ASSERT_EQ(device.GetPadCount(), 1);
  // The limit is exclusive: 200 is still the centre and 201 a direction. Axis 0 is left and right;
  // axis 1 is up and down, with positive values down.
  struct Case { int axis; int value; bool up, down, left, right; };
  const Case cases[] = {
      {0, 200, false, false, false, false}, {0, 201, false, false, false, true},
      {0, -200, false, false, false, false}, {0, -201, false, false, true, false},
      {1, 200, false, false, false, false}, {1, 201, false, true, false, false},
      {1, -200, false, false, false, false}, {1, -201, true, false, false, false},
  };
  for (const Case& c : cases) {
    // The pad keeps its values between cases, so both axes are centred first. Otherwise -201 on
    // axis 0 would still read as left while axis 1 is tested.
    pad.SetAxis(0, 0);
    pad.SetAxis(1, 0);
    pad.SetAxis(c.axis, RawFor(c.value));
    Tick(device);
    EXPECT_EQ(device.IsPadUp(0), c.up) << c.axis << " " << c.value;
    EXPECT_EQ(device.IsPadDown(0), c.down) << c.axis << " " << c.value;
    EXPECT_EQ(device.IsPadLeft(0), c.left) << c.axis << " " << c.value;
    EXPECT_EQ(device.IsPadRight(0), c.right) << c.axis << " " << c.value;
  }
}

TEST_F(InputDeviceTest, PadButtonsAndHats) {
  testsupport::VirtualPad pad;
  ASSERT_TRUE(pad.Ok());
  CInputDevice device(window.get());
  Tick(device);
  Tick(device);
  pad.SetButton(3, true);
  pad.SetHat(0, SDL_HAT_RIGHT);
  Tick(device);
  EXPECT_TRUE(device.IsPadButton(0, 3));
  EXPECT_TRUE(device.IsPadButtonTriggered(0, 3));
  // A hat reads as an angle in hundredths of a degree clockwise from up, so right is 9000. One
  // that is not pushed reads 0xFFFFFFFF.
  EXPECT_EQ(device.GetPadState(0)->pov[0], 9000u);
  EXPECT_EQ(device.GetPadState(0)->pov[1], 0xFFFFFFFFu);
  Tick(device);
  EXPECT_TRUE(device.IsPadButton(0, 3));
  EXPECT_FALSE(device.IsPadButtonTriggered(0, 3));
  // Outside the buttons, and pads that are not there, are never down.
  EXPECT_FALSE(device.IsPadButtonTriggered(0, 128));
  // Buttons run from 0 to 127. A pad number that does not exist answers false, or null for its
  // state, so callers need not check the pad count first.
  EXPECT_FALSE(device.IsPadButtonTriggered(0, -1));
  EXPECT_FALSE(device.IsPadButton(1, 3));
  EXPECT_FALSE(device.IsPadButtonTriggered(1, 3));
  EXPECT_FALSE(device.IsPadUpTriggered(1));
  EXPECT_EQ(device.GetPadState(1), nullptr);
}

// The button is read as down while the window has the focus. Its release in the background is not
// read, so the old value stays, as with keys.
TEST_F(InputDeviceTest, PadsAreNotReadInTheBackground) {
  testsupport::VirtualPad pad;
  ASSERT_TRUE(pad.Ok());
  CInputDevice device(window.get());
  pad.SetButton(1, true);
  Tick(device);
  testsupport::PushWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_LOST);
  pad.SetButton(1, false);
  Tick(device);
  EXPECT_TRUE(device.IsPadButton(0, 1));
}

TEST(InputDeviceWithoutWindow, ReadsThePadsWhateverHasTheFocus) {
  // The launcher's controller page has no SDL window.
  testsupport::VirtualPad pad;
  ASSERT_TRUE(pad.Ok());
  // Without a window there is no focus to ask about, so pads are read on each Update, and keys
  // read as up.
  CInputDevice device(nullptr);
  ASSERT_EQ(device.GetPadCount(), 1);
  device.Update();
  device.Update();
  pad.SetButton(2, true);
  device.Update();
  EXPECT_TRUE(device.IsPadButtonTriggered(0, 2));
  EXPECT_FALSE(device.IsKeyDown(44));
}

// A tap shorter than a tick: pressed and let go between two reads, it is held in the next read
// (and goes down there) and released in the one after.
TEST_F(InputDeviceTest, QuickPressesBetweenTwoReadsAreHeldForOneTick) {
  testsupport::VirtualPad pad;
  ASSERT_TRUE(pad.Ok());
  CInputDevice device(window.get());
  Tick(device);
  Tick(device);
  PushKey(*window, SDL_SCANCODE_Z, true);
  PushKey(*window, SDL_SCANCODE_Z, false);
  testsupport::PushMouseButton(*window, SDL_BUTTON_RIGHT, true, 5, 5);
  testsupport::PushMouseButton(*window, SDL_BUTTON_RIGHT, false, 5, 5);
  pad.SetButton(4, true);
  // This pump is needed: the virtual pad holds just its current value, so setting and clearing the
  // button with no pump in between would leave SDL no press to see.
  os::PumpEvents();  // SDL sees the pad's button go down ...
  pad.SetButton(4, false);
  Tick(device);  // ... and up again before this read
  // By now all three are physically up again. The reading still shows them down, since a press
  // since the last reading counts as held for one.
  EXPECT_TRUE(device.IsKeyDown(44));
  EXPECT_TRUE(device.IsKeyTriggered(44));
  EXPECT_EQ(device.GetMouseState().buttons[1], 1);
  EXPECT_TRUE(device.IsMouseButtonTriggered(1));
  EXPECT_TRUE(device.IsPadButton(0, 4));
  EXPECT_TRUE(device.IsPadButtonTriggered(0, 4));
  // With no new press, the next reading shows the real state, so the tap lasts exactly one tick.
  Tick(device);
  EXPECT_FALSE(device.IsKeyDown(44));
  EXPECT_EQ(device.GetMouseState().buttons[1], 0);
  EXPECT_FALSE(device.IsPadButton(0, 4));
  EXPECT_FALSE(device.IsKeyTriggered(44));
  EXPECT_FALSE(device.IsMouseButtonTriggered(1));
  EXPECT_FALSE(device.IsPadButtonTriggered(0, 4));
  // A press that is still held stays held, and goes down only once.
  PushKey(*window, SDL_SCANCODE_X, true);
  Tick(device);
  EXPECT_TRUE(device.IsKeyTriggered(45));
  // A second reading with X still down: held, but no longer triggered.
  Tick(device);
  EXPECT_TRUE(device.IsKeyDown(45));
  EXPECT_FALSE(device.IsKeyTriggered(45));
}

// A tap made while the window is in the background is not kept for later.
TEST_F(InputDeviceTest, PressesInTheBackgroundAreNotKeptForLater) {
  CInputDevice device(window.get());
  Tick(device);
  Tick(device);
  testsupport::PushWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_LOST);
  // The same press and release as in the tap test, but without the focus.
  PushKey(*window, SDL_SCANCODE_Z, true);
  PushKey(*window, SDL_SCANCODE_Z, false);
  testsupport::PushMouseButton(*window, SDL_BUTTON_LEFT, true, 5, 5);
  testsupport::PushMouseButton(*window, SDL_BUTTON_LEFT, false, 5, 5);
  Tick(device);
  testsupport::Focus(*window);
  Tick(device);
  // The first reading after the focus returns must find neither tap; otherwise clicks and keys
  // meant for another window would act here.
  EXPECT_FALSE(device.IsKeyDown(44));
  EXPECT_FALSE(device.IsKeyTriggered(44));
  EXPECT_FALSE(device.IsMouseButtonTriggered(0));
}
