/*
 * Checks the conversion of SDL joystick values to the game's ranges: signed 16-bit axes to
 * -1000..1000, and hat bits to an angle or 0xFFFFFFFF when centred.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/input/Pads.h"

TEST(Pads, AxesSpanMinusToPlusThousand) {
  EXPECT_EQ(input::ScaleAxis(-32768), -1000);
  EXPECT_EQ(input::ScaleAxis(32767), 1000);
  EXPECT_EQ(input::ScaleAxis(0), 0);
  // One below the smallest result, so the first comparison passes; after that the scale must never
  // step backwards.
  int previous = -1001;
  for (int v = -32768; v <= 32767; v += 7) {
    const int s = input::ScaleAxis(v);
    ASSERT_GE(s, previous) << v;
    ASSERT_GE(s, -1000);
    ASSERT_LE(s, 1000);
    previous = s;
  }
}

TEST(Pads, HatsAreHundredthsOfDegreesClockwiseFromUp) {
  struct Case { int hat; uint32_t value; };
  const Case cases[] = {
      {SDL_HAT_CENTERED, 0xFFFFFFFFu}, {SDL_HAT_UP, 0},        {SDL_HAT_RIGHTUP, 4500},
      {SDL_HAT_RIGHT, 9000},           {SDL_HAT_RIGHTDOWN, 13500}, {SDL_HAT_DOWN, 18000},
      {SDL_HAT_LEFTDOWN, 22500},       {SDL_HAT_LEFT, 27000},  {SDL_HAT_LEFTUP, 31500},
  };
  for (const Case& c : cases) EXPECT_EQ(input::HatToHundredths(c.hat), c.value) << c.hat;
}
