/*
 * Checks construction, copying and the small arithmetic of the double vectors with two, three and
 * four components. The tests share no state, and each builds its own vectors and reads the public
 * components directly. Exact comparison with EXPECT_EQ works because the inputs and results are
 * whole numbers or binary fractions such as 0.125, which a double holds without rounding.
 */
#include <gtest/gtest.h>

#include "engine/math/Vec2d.h"
#include "engine/math/Vec3d.h"
#include "engine/math/Vec4d.h"

using Vantor::Vec2d;
using Vantor::Vec3d;
using Vantor::Vec4d;

// Every component is checked on its own, with values that no swap or copy of another component
// could give.
TEST(Vec, DefaultsAreZeroAndConstructorsTakeComponentsInOrder) {
  const Vantor::Vec2d a;
  const Vantor::Vec3d b;
  const Vantor::Vec4d c;
  EXPECT_EQ(a.x, 0.0);
  EXPECT_EQ(a.y, 0.0);
  EXPECT_EQ(b.x, 0.0);
  EXPECT_EQ(b.y, 0.0);
  EXPECT_EQ(b.z, 0.0);
  EXPECT_EQ(c.x, 0.0);
  EXPECT_EQ(c.y, 0.0);
  EXPECT_EQ(c.z, 0.0);
  EXPECT_EQ(c.w, 0.0);

  const Vantor::Vec2d p(1.5, -7.25);
  EXPECT_EQ(p.x, 1.5);
  EXPECT_EQ(p.y, -7.25);
  const Vantor::Vec3d q(2.5, -3.0, 11.0);
  EXPECT_EQ(q.x, 2.5);
  EXPECT_EQ(q.y, -3.0);
  EXPECT_EQ(q.z, 11.0);
  // The integer arguments convert to double, so whole numbers can be passed without a decimal
  // point.
  const Vantor::Vec4d r(1, -2, 30, 0.125);
  EXPECT_EQ(r.x, 1.0);
  EXPECT_EQ(r.y, -2.0);
  EXPECT_EQ(r.z, 30.0);
  EXPECT_EQ(r.w, 0.125);
}

TEST(Vec, CopiesTakeEveryComponent) {
  const Vantor::Vec3d q(2.5, -3.0, 11.0);
  const Vantor::Vec3d copied(q);
  Vantor::Vec3d assigned;
  assigned = q;
  // The braces build an initializer list, which copies both vectors once more before the loop
  // reads them.
  for (const Vantor::Vec3d& v : {copied, assigned}) {
    EXPECT_EQ(v.x, 2.5);
    EXPECT_EQ(v.y, -3.0);
    EXPECT_EQ(v.z, 11.0);
  }
  const Vantor::Vec4d r(1, -2, 30, 0.125);
  Vantor::Vec4d r2;
  r2 = r;
  EXPECT_EQ(r2.x, 1.0);
  EXPECT_EQ(r2.y, -2.0);
  EXPECT_EQ(r2.z, 30.0);
  EXPECT_EQ(r2.w, 0.125);
  const Vantor::Vec2d p(1.5, -7.25);
  Vantor::Vec2d p2;
  p2 = p;
  EXPECT_EQ(p2.x, 1.5);
  EXPECT_EQ(p2.y, -7.25);
}

TEST(Vec, Vec3dArithmeticLeavesOperandsUnchanged) {
  // The middle components are equal, so the difference has a negative, a zero and a positive
  // component: -2, 0, 2.
  const Vantor::Vec3d a(1, 2, 3), b(3, 2, 1);
  const Vantor::Vec3d scaled = a * 2.0;
  const Vantor::Vec3d diff = a - b;
  EXPECT_EQ(scaled.x, 2.0);
  EXPECT_EQ(scaled.y, 4.0);
  EXPECT_EQ(scaled.z, 6.0);
  EXPECT_EQ(diff.x, -2.0);
  EXPECT_EQ(diff.y, 0.0);
  EXPECT_EQ(diff.z, 2.0);
  // A sum whose components all differ.
  const Vantor::Vec3d sum = Vantor::Vec3d(1, 20, 300) + Vantor::Vec3d(0.5, -4, 7);
  EXPECT_EQ(sum.x, 1.5);
  EXPECT_EQ(sum.y, 16.0);
  EXPECT_EQ(sum.z, 307.0);
  // Operators that worked in place would show here: a would hold 2, 4, 6 after the scaling.
  EXPECT_EQ(a.x, 1.0);
  EXPECT_EQ(a.y, 2.0);
  EXPECT_EQ(a.z, 3.0);
  EXPECT_EQ(b.x, 3.0);
  EXPECT_EQ(b.y, 2.0);
  EXPECT_EQ(b.z, 1.0);
}

TEST(Vec, DiffWZ) {
  // With z at zero the result is w itself; the next case needs a real subtraction, 3.5 - 1.
  EXPECT_EQ(Vantor::Vec4d(0, 5, 0, 2.5).DiffWZ(), 2.5);
  EXPECT_EQ(Vantor::Vec4d(9, 5, 1, 3.5).DiffWZ(), 2.5);  // w - z, not z - w or anything of x, y
}
