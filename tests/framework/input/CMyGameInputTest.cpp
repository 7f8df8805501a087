/*
 * Feeds synthetic key, pad and mouse events to the game input and checks what players see: hold
 * counts, repeating directions, triggers and cursor jumps. Events are pushed first and reach the
 * input at the next tick, which pumps them and then updates the state, so each expectation is
 * about a certain number of ticks. The cursor point tests need no window and work on positions
 * alone; the last test joins both halves by letting MoveCursor move the mouse between two ticks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/CInputDevice.h"
#include "engine/input/InputCode.h"
#include "framework/input/CCursorDestPoints.h"
#include "framework/input/CMyGameInput.h"
#include "support/SdlEvents.h"

using testsupport::PushKey;

namespace {

// Player 1 on the arrows, Z and X; player 2 on pad 0.
CMyGameKeyConfig DefaultConfig() {
  // Both rows use the same order: up, down, left, right, then the two buttons. The kUp to kRight
  // constants index into that order.
  CMyGameKeyConfig c;
  c.codes[0] = {200, 208, 203, 205, 44, 45};
  c.codes[1] = {inputcode::PadUp(0),   inputcode::PadDown(0),      inputcode::PadLeft(0),
                inputcode::PadRight(0), inputcode::PadButton(0, 0), inputcode::PadButton(0, 1)};
  return c;
}

class GameInputTest : public ::testing::Test {
protected:
  void SetUp() override {
    window = os::Window::Create({"Template", "Game input test", ""});
    ASSERT_NE(window, nullptr);
    window->SetWindowed(640, 480);
    // The back buffer matches the window size, so mouse positions need no scaling and the expected
    // coordinates are those that were pushed.
    window->SetBackBufferSize(640, 480);
    testsupport::Focus(*window);
  }
  // Pumping has to come before Update. The other way round, a pushed event would count only from
  // the following tick.
  void Tick(CMyGameInput& input) {
    os::PumpEvents();
    input.Update();
  }
  std::unique_ptr<os::Window> window;
};

}  // namespace

TEST_F(GameInputTest, AHeldDirectionRepeatsAtTicksOneEightTenTwelve) {
  CMyGameInput input(window.get(), DefaultConfig());
  Tick(input);
  PushKey(*window, SDL_SCANCODE_RIGHT, true);
  std::vector<int> fired;
  for (int tick = 1; tick <= 13; ++tick) {
    // GetHoldCount takes a direction index (kRight) and IsDirPressed a bit mask (kDirRight); the
    // two sets of constants are not interchangeable.
    Tick(input);
    ASSERT_EQ(input.GetHoldCount(0, CMyGameInput::kRight), tick);
    if (input.IsDirPressed(0, CMyGameInput::kDirRight)) fired.push_back(tick);
  }
  // Fires on the first tick, pauses, then from tick 8 on fires every second tick while held.
  EXPECT_EQ(fired, (std::vector<int>{1, 8, 10, 12}));
  // Released and pressed again: fires at once.
  PushKey(*window, SDL_SCANCODE_RIGHT, false);
  Tick(input);
  EXPECT_EQ(input.GetHoldCount(0, CMyGameInput::kRight), 0);
  PushKey(*window, SDL_SCANCODE_RIGHT, true);
  Tick(input);
  EXPECT_TRUE(input.IsDirPressed(0, CMyGameInput::kDirRight));
  EXPECT_FALSE(input.IsDirPressed(0, CMyGameInput::kDirLeft));
}

TEST_F(GameInputTest, AMaskFiresWhenAnyOfItsDirectionsQualifies) {
  CMyGameInput input(window.get(), DefaultConfig());
  PushKey(*window, SDL_SCANCODE_UP, true);
  for (int i = 0; i < 3; ++i) Tick(input);  // up held 3 ticks: quiet now
  PushKey(*window, SDL_SCANCODE_LEFT, true);
  Tick(input);  // left in its first tick
  EXPECT_FALSE(input.IsDirPressed(0, CMyGameInput::kDirUp));
  EXPECT_TRUE(input.IsDirPressed(0, CMyGameInput::kDirUp | CMyGameInput::kDirLeft));
  // Only players 0 and 1 exist. Any other number must give false, even for a mask with several
  // directions.
  EXPECT_FALSE(input.IsDirPressed(2, 15));
}

TEST_F(GameInputTest, CodesDecodeToKeysPadDirectionsAndButtons) {
  testsupport::VirtualPad pad;
  ASSERT_TRUE(pad.Ok());
  CMyGameInput input(window.get(), DefaultConfig());
  Tick(input);
  Tick(input);
  pad.SetButton(1, true);
  pad.SetAxis(1, -30000);  // up
  PushKey(*window, SDL_SCANCODE_Z, true);
  Tick(input);
  EXPECT_TRUE(input.IsCodeDown(44));
  EXPECT_TRUE(input.IsButtonTriggered(0, 0));
  EXPECT_FALSE(input.IsButtonTriggered(0, 1));
  // Pad codes are 256 * (pad + 1) plus a sub-code, and sub-code 8 is up. So 264 is up on pad 0,
  // and 256 * 3 + 8 is up on pad 2.
  EXPECT_TRUE(input.IsCodeDown(256 + 8));
  EXPECT_TRUE(input.IsCodeTriggered(256 + 8));
  EXPECT_TRUE(input.IsButtonTriggered(1, 1));
  EXPECT_TRUE(input.IsButtonTriggered(1, 7));  // any value but 0: Button02
  EXPECT_FALSE(input.IsButtonTriggered(1, 0));
  EXPECT_EQ(input.GetHoldCount(1, CMyGameInput::kUp), 1);
  // Codes that name nothing: another pad, sub-codes that are no direction, negatives.
  for (int code : {256 * 3 + 8, 256 + 0, 256 + 5, 256 + 127, -1, -300}) {
    EXPECT_FALSE(input.IsCodeDown(code)) << code;
    EXPECT_FALSE(input.IsCodeTriggered(code)) << code;
  }
}

TEST_F(GameInputTest, AnUnattachedPadBindingKeepsAHoldCountOfZero) {
  CMyGameKeyConfig config = DefaultConfig();
  config.codes[1][CMyGameInput::kUp] = 256 * 3 + 8;  // pad 2: not there
  CMyGameInput input(window.get(), config);
  for (int i = 0; i < 4; ++i) Tick(input);
  EXPECT_EQ(input.GetHoldCount(1, CMyGameInput::kUp), 0);
}

TEST(CursorDestPoints, NoPointsLeadToTheOrigin) {
  CCursorDestPoints points;
  // With nothing to choose from the result is (0, 0), not the position passed in.
  const Vantor::Vec2d p = points.FindNext(CCursorDestPoints::kRight, {100, 100});
  EXPECT_EQ(p.x, 0.0);
  EXPECT_EQ(p.y, 0.0);
}

TEST(CursorDestPoints, StandingOnAPointTakesItsDeclaredNeighbour) {
  CCursorDestPoints points;
  points.Add(210, 200, 0, 0, 0, 0, 0, 0, 220, 200);  // nearer to the right, but not stood on
  // After its own position a point lists its neighbours as pairs: up, down, left, right. The
  // cursor at (101.5, 100) is near enough to count as standing on it, so the right pair (300, 200)
  // is used and no search takes place.
  points.Add(100, 100, 1, 1, 2, 2, 3, 3, 300, 200);
  const Vantor::Vec2d p = points.FindNext(CCursorDestPoints::kRight, {101.5, 100});
  EXPECT_EQ(p.x, 300.0);
  EXPECT_EQ(p.y, 200.0);
  const Vantor::Vec2d up = points.FindNext(CCursorDestPoints::kUp, {100, 101});
  EXPECT_EQ(up.x, 1.0);
}

TEST(CursorDestPoints, ThePointAheadWinsAndTiesKeepTheFirst) {
  CCursorDestPoints points;
  points.Add(100, 0, 0, 0, 0, 0, 0, 0, 0, 0);   // straight behind (left), distance 100
  points.Add(300, 0, 0, 0, 0, 0, 0, 0, 0, 0);   // straight ahead (right), distance 100
  points.Add(200, 100, 0, 0, 0, 0, 0, 0, 0, 0);  // below, distance 100
  // All three points are 100 away, so only the angle to the wanted direction can decide. Down
  // means growing y, as on the screen.
  Vantor::Vec2d p = points.FindNext(CCursorDestPoints::kRight, {200, 0});
  EXPECT_EQ(p.x, 300.0);
  p = points.FindNext(CCursorDestPoints::kDown, {200, 0});
  EXPECT_EQ(p.x, 200.0);
  EXPECT_EQ(p.y, 100.0);

  CCursorDestPoints twins;
  twins.Add(250, -50, 0, 0, 0, 0, 0, 0, 0, 0);
  // Equal scores keep the point added first, so the order of the Add calls is part of the
  // behaviour.
  twins.Add(250, 50, 0, 0, 0, 0, 0, 0, 0, 0);  // the mirror image: the same score
  p = twins.FindNext(CCursorDestPoints::kRight, {200, 0});
  EXPECT_EQ(p.y, -50.0);
}

TEST_F(GameInputTest, MoveCursorFollowsPlayerTwoOverPlayerOne) {
  testsupport::VirtualPad pad;
  ASSERT_TRUE(pad.Ok());
  CMyGameInput input(window.get(), DefaultConfig());
  CCursorDestPoints points;
  points.Add(100, 100, 100, 50, 100, 150, 50, 100, 150, 100);
  // The cursor must already stand on the point when MoveCursor runs, so that the declared
  // neighbours apply.
  testsupport::PushMouseMotion(*window, 100, 100);
  Tick(input);
  // Player 1 presses right, player 2 down in the same tick.
  PushKey(*window, SDL_SCANCODE_RIGHT, true);
  pad.SetAxis(1, 30000);
  Tick(input);
  MoveCursor(points, input, window.get());
  // The moved mouse position is read only after another tick. Player 1 alone would lead to (150,
  // 100); the result (100, 150) is the down neighbour that player 2 asked for.
  Tick(input);
  EXPECT_EQ(input.GetInputDevice()->GetMouseState().x, 100);
  EXPECT_EQ(input.GetInputDevice()->GetMouseState().y, 150);
}
