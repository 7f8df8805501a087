#include <gtest/gtest.h>

#include "engine/math/Vec2d.h"
#include "engine/math/Vec3d.h"
#include "engine/math/Vec4d.h"

TEST(Vec, DefaultsAreZeroAndConstructorsTakeComponentsInOrder) {
  const Vantor::Vec2d a;
  const Vantor::Vec3d b;
  const Vantor::Vec4d c;
  EXPECT_EQ(a.x + a.y, 0.0);
  EXPECT_EQ(b.x + b.y + b.z, 0.0);
  EXPECT_EQ(c.x + c.y + c.z + c.w, 0.0);
  const Vantor::Vec4d d(1, 2, 3, 4);
  EXPECT_EQ(d.x, 1.0);
  EXPECT_EQ(d.y, 2.0);
  EXPECT_EQ(d.z, 3.0);
  EXPECT_EQ(d.w, 4.0);
}

TEST(Vec, Vec3dArithmeticLeavesOperandsUnchanged) {
  const Vantor::Vec3d a(1, 2, 3), b(3, 2, 1);
  const Vantor::Vec3d scaled = a * 2.0;
  const Vantor::Vec3d diff = a - b;
  const Vantor::Vec3d sum = a + b;
  EXPECT_EQ(scaled.x, 2.0);
  EXPECT_EQ(scaled.y, 4.0);
  EXPECT_EQ(scaled.z, 6.0);
  EXPECT_EQ(diff.x, -2.0);
  EXPECT_EQ(diff.y, 0.0);
  EXPECT_EQ(diff.z, 2.0);
  EXPECT_EQ(sum.x, 4.0);
  EXPECT_EQ(sum.z, 4.0);
  EXPECT_EQ(a.x, 1.0);
  EXPECT_EQ(b.x, 3.0);
}

TEST(Vec, DiffWZ) { EXPECT_EQ(Vantor::Vec4d(0, 5, 0, 2.5).DiffWZ(), 2.5); }
