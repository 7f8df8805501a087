/*
 * Pins the integer codes of keys and pad inputs from both sides: a table of codes goes through
 * Decode, and the builder functions are compared with literal numbers rather than with Decode's
 * own results.
 */
#include <gtest/gtest.h>

#include "engine/input/InputCode.h"

namespace {

using inputcode::Kind;

// The numbers the settings file holds (its default pad bindings among them).
TEST(InputCodeTest, CodesOfTheSettingsFileDecodeToWhatTheyName) {
  struct Case {
    InputCode code;
    Kind kind;
    int pad, index;
  };
  // Each pad has a block of 256 codes, the first starting at 256: 520 is 2 * 256 + 8, so pad 1,
  // and 3 * 256 + 128 + 5 is button 5 of pad 2.
  const Case cases[] = {
      {0, Kind::Key, -1, 0},           {200, Kind::Key, -1, 200},          {255, Kind::Key, -1, 255},
      {264, Kind::PadUp, 0, -1},       {258, Kind::PadDown, 0, -1},        {260, Kind::PadLeft, 0, -1},
      {262, Kind::PadRight, 0, -1},    {384, Kind::PadButton, 0, 0},       {385, Kind::PadButton, 0, 1},
      {511, Kind::PadButton, 0, 127},  {520, Kind::PadUp, 1, -1},          {3 * 256 + 128 + 5, Kind::PadButton, 2, 5},
      {256, Kind::None, -1, -1},       {257, Kind::None, -1, -1},          {261, Kind::None, -1, -1},
      {265, Kind::None, -1, -1},       {383, Kind::None, -1, -1},          {-1, Kind::None, -1, -1},
      {-264, Kind::None, -1, -1},
  };
  for (const Case& c : cases) {
    const inputcode::Decoded d = inputcode::Decode(c.code);
    EXPECT_EQ(d.kind, c.kind) << c.code;
    // For a code that names nothing only the kind is compared; the -1 values in those rows are not
    // checked.
    if (c.kind == Kind::None) continue;
    EXPECT_EQ(d.pad, c.pad) << c.code;
    EXPECT_EQ(d.index, c.index) << c.code;
  }
}

TEST(InputCodeTest, MakingACodeIsTheInverseOfDecodingIt) {
  EXPECT_EQ(inputcode::PadUp(0), 264);
  EXPECT_EQ(inputcode::PadDown(1), 514);
  EXPECT_EQ(inputcode::PadLeft(2), 772);
  EXPECT_EQ(inputcode::PadRight(0), 262);
  EXPECT_EQ(inputcode::PadButton(0, 1), 385);
  EXPECT_EQ(inputcode::Key(57), 57);
}

}  // namespace
