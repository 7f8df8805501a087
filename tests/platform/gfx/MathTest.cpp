/*
 * Checks the matrix, vector and quaternion functions against values worked out by hand or against
 * each other. The expected values fix the conventions: row vectors multiplied from the left,
 * translation in the last row, a left-handed view space and depth from 0 to 1. Rotations held in
 * quaternions are compared as matrices, because a quaternion and its negative mean the same
 * rotation.
 */
#include "platform/gfx/Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace gfx;

void ExpectNear(const Matrix& a, const Matrix& b, float eps = 1e-5f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], eps) << "row " << r << " column " << c;
}

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Takes the values row by row. The list must hold 16 of them, since the loop reads that many
// without checking.
Matrix Rows(std::initializer_list<float> v) {
  Matrix m;
  auto it = v.begin();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m.m[r][c] = *it++;
  return m;
}

TEST(MathTest, LookAtLeftHandedFromTheSceneCamera) {
  // Eye at (0, 0, -40) looking at the origin: a pure translation by +40 in z.
  ExpectNear(LookAtLH({0, 0, -40}, {0, 0, 0}, {0, 1, 0}), Translation(0, 0, 40));
  // Eye on +x looking back at the origin: view z (forward) is world -x, view x (right) is
  // world +z.
  Matrix m = LookAtLH({5, 0, 0}, {0, 0, 0}, {0, 1, 0});
  ExpectNear(m, Rows({0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 5, 1}));
  // World (0, 0, 1) picks the third row and adds the last: (1, 0, 0) + (0, 0, 5) = (1, 0, 5).
  ExpectNear(TransformCoord({0, 0, 1}, m), {1, 0, 5});
  ExpectNear(TransformCoord({0, 0, 0}, m), {0, 0, 5});
}

TEST(MathTest, PerspectiveFovLeftHandedMapsDepthToZeroOne) {
  const float fov = 1.0471976f, aspect = 640.0f / 480.0f;
  Matrix p = PerspectiveFovLH(fov, aspect, 1.0f, 10000.0f);
  const float ys = 1.0f / std::tan(fov / 2);
  ExpectNear(p, Rows({ys / aspect, 0, 0, 0, 0, ys, 0, 0, 0, 0, 10000.0f / 9999.0f, 1, 0, 0, -10000.0f / 9999.0f, 0}));
  // At the near plane z is 10000/9999 - 10000/9999 = 0. At the far plane it is 10000 before the
  // division by w, which is also 10000, so 1.
  EXPECT_NEAR(TransformCoord({0, 0, 1}, p).z, 0.0f, 1e-6f);
  EXPECT_NEAR(TransformCoord({0, 0, 10000}, p).z, 1.0f, 1e-5f);
  // A near plane of 0 puts every depth at exactly 1.
  Matrix p0 = PerspectiveFovLH(0.43633232f, aspect, 0.0f, 100.0f);
  // With near at 0 the depth terms become 1 and 0, so z and w are both 37.
  EXPECT_EQ(TransformCoord({0, 0, 37}, p0).z, 1.0f);
}

TEST(MathTest, RotationSigns) {
  const float a = 0.3f, c = std::cos(a), s = std::sin(a);
  // A positive angle turns x towards -z about the y axis, y towards z about the x axis, and x
  // towards y about the z axis.
  ExpectNear(TransformCoord({1, 0, 0}, RotationY(a)), {c, 0, -s});
  ExpectNear(TransformCoord({0, 1, 0}, RotationX(a)), {0, c, s});
  ExpectNear(TransformCoord({1, 0, 0}, RotationZ(a)), {c, s, 0});
}

TEST(MathTest, YawPitchRollRollsThenPitchesThenYaws) {
  const float yaw = 0.7f, pitch = -0.4f, roll = 1.1f;
  ExpectNear(RotationYawPitchRoll(yaw, pitch, roll), RotationZ(roll) * RotationX(pitch) * RotationY(yaw));
  // The reverse order must give another matrix, otherwise the check above would not prove the
  // order.
  EXPECT_FALSE(RotationYawPitchRoll(yaw, pitch, roll) == RotationY(yaw) * RotationX(pitch) * RotationZ(roll));
}

TEST(MathTest, ProductsApplyTheLeftFactorFirst) {
  Matrix m = Scaling(2, 2, 2) * Translation(1, 0, 0);
  // Scaled first and then moved: 1 * 2 + 1 = 3. The other order would give 4. A normal ignores the
  // translation and stays at 2.
  ExpectNear(TransformCoord({1, 0, 0}, m), {3, 0, 0});
  ExpectNear(TransformNormal({1, 0, 0}, m), {2, 0, 0});
}

TEST(MathTest, QuaternionsMatchMatrices) {
  Quaternion q1 = QuaternionRotationAxis({0, 1, 0}, 0.5f);
  Quaternion q2 = QuaternionRotationAxis({1, 0, 0}, 0.8f);
  ExpectNear(RotationQuaternion(q1), RotationY(0.5f));
  // Quaternion products follow the same order as matrix products: the left factor is applied
  // first.
  ExpectNear(RotationQuaternion(Multiply(q1, q2)), RotationY(0.5f) * RotationX(0.8f));
  Quaternion back = QuaternionRotationMatrix(RotationY(0.5f) * RotationX(0.8f));
  ExpectNear(RotationQuaternion(back), RotationY(0.5f) * RotationX(0.8f));
}

TEST(MathTest, SlerpFollowsTheShorterArc) {
  Quaternion a = QuaternionRotationAxis({0, 0, 1}, 0.0f);
  Quaternion b = QuaternionRotationAxis({0, 0, 1}, 1.0f);
  ExpectNear(RotationQuaternion(Slerp(a, b, 0.5f)), RotationZ(0.5f));
  ExpectNear(RotationQuaternion(Slerp(a, b, 0.0f)), RotationZ(0.0f));
  ExpectNear(RotationQuaternion(Slerp(a, b, 1.0f)), RotationZ(1.0f));
  // -b is the same rotation; the interpolation still takes the short way.
  Quaternion nb{-b.x, -b.y, -b.z, -b.w};
  ExpectNear(RotationQuaternion(Slerp(a, nb, 0.5f)), RotationZ(0.5f));
  // 350 degrees away the short arc goes backwards through -5 degrees.
  Quaternion c = QuaternionRotationAxis({0, 0, 1}, -0.17453292f);
  ExpectNear(RotationQuaternion(Slerp(a, c, 0.5f)), RotationZ(-0.08726646f), 1e-4f);
}

TEST(MathTest, DecomposeRecoversScaleRotationTranslation) {
  // Scale, then rotation, then translation is the order that Decompose takes apart.
  Matrix m = Scaling(2, 3, 4) * RotationY(0.6f) * Translation(5, -6, 7);
  Vec3 s, t;
  Quaternion q;
  ASSERT_TRUE(Decompose(m, &s, &q, &t));
  ExpectNear(s, {2, 3, 4});
  ExpectNear(t, {5, -6, 7});
  ExpectNear(RotationQuaternion(q), RotationY(0.6f));
  // A scale of zero wipes out an axis, so the rotation cannot be recovered.
  EXPECT_FALSE(Decompose(Scaling(0, 1, 1), &s, &q, &t));
}

TEST(MathTest, InverseAndItsFailure) {
  Matrix m = RotationX(0.3f) * Translation(1, 2, 3) * PerspectiveFovLH(0.8f, 1.3f, 1, 100);
  auto inv = Inverse(m);
  ASSERT_TRUE(inv.has_value());
  // The tolerance is wider because rounding adds up over the product and its inverse.
  ExpectNear(m * *inv, Matrix::Identity(), 1e-4f);
  // Starts at 1 so that the 0 checked below must have been written by Inverse, even though it
  // fails.
  float det = 1;
  EXPECT_FALSE(Inverse(Scaling(1, 0, 1), &det).has_value());
  EXPECT_EQ(det, 0.0f);
  // Singular without a row or column of zeros: two equal rows also make the determinant 0.
  Matrix rowsEqual = Rows({1, 2, 3, 4, 1, 2, 3, 4, 0, 0, 1, 0, 0, 0, 0, 1});
  EXPECT_FALSE(Inverse(rowsEqual).has_value());
}

TEST(MathTest, TransposeAndTransforms) {
  Matrix m = Rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  EXPECT_EQ(Transpose(m).m[0][3], 13.0f);
  EXPECT_EQ(Transpose(m).m[3][0], 4.0f);
  // With w: (1, 1, 1, 1) x M = (28, 32, 36, 40) -> divided by 40.
  ExpectNear(TransformCoord({1, 1, 1}, m), {28.0f / 40, 32.0f / 40, 36.0f / 40});
  // Uses the upper three rows and columns with no division: 1 + 5 + 9 = 15, 2 + 6 + 10 = 18, 3 + 7
  // + 11 = 21.
  ExpectNear(TransformNormal({1, 1, 1}, m), {15, 18, 21});
}

}  // namespace
