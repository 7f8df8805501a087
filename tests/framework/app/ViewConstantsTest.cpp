/*
 * Checks the half height against camera distance * tan(half angle), with cosine and sine each
 * rounded to float first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/app/ViewConstants.h"

TEST(ViewConstants, HalfHeightFollowsFromCameraAndFloatRoundedAngle) {
  const double c = static_cast<float>(std::cos(kViewHalfFovY));
  const double s = static_cast<float>(std::sin(kViewHalfFovY));
  EXPECT_EQ(kViewHalfHeight, (-kViewCameraZ / c) * s);
  EXPECT_EQ(static_cast<float>(2.0 * kViewHalfFovY), 0.43633232f);
}
