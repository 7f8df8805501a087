/*
 * Checks the easing curves in two forms: a float one taking a ratio, and Effect::Ease, which takes
 * time and total and works in double. End points, midpoints, out-of-range ratios and a missing
 * total are each compared with closed forms.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/util/Ease.h"

namespace {

// Half pi rounded to float and widened again, about 4.4e-8 too large. At time 0, curve 5 is
// therefore 1 - sin(this), roughly 1e-15 instead of 0.
constexpr double kHalfPiSingle = 1.5707963705062866;

TEST(Ease, EveryCurveRunsFromZeroToOne) {
  for (int type = -1; type <= 21; ++type) {
    EXPECT_EQ(Ease(type, 0.0f), 0.0f) << type;
    EXPECT_EQ(Ease(type, 1.0f), 1.0f) << type;
    EXPECT_NEAR(Effect::Ease(type, 0, 10), 0.0, 1e-14) << type;
    EXPECT_NEAR(Effect::Ease(type, 10, 10), 1.0, 1e-14) << type;
  }
}

TEST(Ease, SinglePrecisionHalfPiShowsOnlyInDouble) {
  EXPECT_EQ(Ease(5, 0.0f), 0.0f);
  const double e = Effect::Ease(5, 0, 10);
  EXPECT_GT(e, 0.0);
  EXPECT_LT(e, 1e-14);
  EXPECT_EQ(Effect::Ease(13, 5, 10), std::sin(5 * kHalfPiSingle / 10));
  EXPECT_NEAR(Effect::Ease(13, 5, 10), 0.70710680, 1e-8);
}

// The curve of each type at the half-way point, from the closed forms.
TEST(Ease, TheNumberingOfTheCurves) {
  const double s = std::sin(0.5 * kHalfPiSingle);  // s(0.5)
  struct Case { int type; double value; };
  // Types outside the numbered curves, such as -1 and 1000, behave as linear and give 0.5.
  const Case cases[] = {
      {0, 0.5},
      {1, 1 - std::pow(0.5, 2)},  {2, 1 - std::pow(0.5, 3)},  {3, 1 - std::pow(0.5, 4)},
      {4, 1 - std::pow(0.5, 8)},  {5, 1 - s},
      {6, std::pow(1 - s, 2)},    {9, std::pow(1 - s, 5)},    {12, std::pow(1 - s, 8)},
      {13, s},
      {14, 1 - std::pow(1 - s, 2)}, {17, 1 - std::pow(1 - s, 5)}, {20, 1 - std::pow(1 - s, 8)},
      {21, 0.5}, {-1, 0.5}, {1000, 0.5},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Ease(c.type, 0.5f), c.value, 1e-6) << c.type;
    EXPECT_NEAR(Effect::Ease(c.type, 5, 10), c.value, 1e-12) << c.type;
  }
}

TEST(Ease, OnlyTheResultIsClamped) {
  // The ratio goes in unclamped: 1 - (1 - 1.5)^2 = 0.75. With ratio 3, below, 1 - 4 = -3 is raised
  // to 0.
  EXPECT_EQ(Ease(1, 1.5f), 0.75f);
  EXPECT_EQ(Ease(0, 1.5f), 1.0f);
  EXPECT_EQ(Ease(0, -0.2f), 0.0f);
  EXPECT_EQ(Effect::Ease(0, 15, 10), 1.0);
  EXPECT_EQ(Effect::Ease(1, 15, 10), 0.75);
  EXPECT_EQ(Effect::Ease(1, 20, 10), 0.0);
  EXPECT_EQ(Effect::Ease(1, 30, 10), 0.0);
}

TEST(Ease, NoTotalMeansTheEnd) {
  // A zero or negative total yields 1 whatever the time.
  for (int type : {0, 1, 5, 13, 20}) {
    EXPECT_EQ(Effect::Ease(type, 0, 0), 1.0) << type;
    EXPECT_EQ(Effect::Ease(type, 3, -2), 1.0) << type;
  }
}

}  // namespace
