/*
 * Float maths for the drawing code, as functions that keep no state between calls. The matrix
 * builders start from the identity a default Matrix holds and overwrite just the elements that
 * differ. Rotations can pass between matrix and quaternion form: Decompose strips the scale from a
 * matrix and hands the rest to QuaternionRotationMatrix, while RotationQuaternion goes the other
 * way. Quaternion code mostly expects unit length, and the point and direction transforms differ
 * in the w they feed to the shared Vec4 product.
 */
#include "platform/gfx/Math.h"

#include <algorithm>

#include <cmath>

namespace gfx {

// Exact comparison without a tolerance: matrices reached by different roundings differ, and one
// holding a NaN is unequal even to itself.
bool operator==(const Matrix& a, const Matrix& b) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (a.m[r][c] != b.m[r][c]) return false;
  return true;
}

// Order matters: Scaling(2, 2, 2) * Translation(1, 0, 0) takes (1, 0, 0) to (3, 0, 0), while the
// swapped product takes it to (4, 0, 0). The sum goes to a separate matrix, so a = a * b works.
Matrix operator*(const Matrix& a, const Matrix& b) {
  Matrix out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[r][k] * b.m[k][c];
      out.m[r][c] = s;
    }
  return out;
}

Vec3 Minimize(const Vec3& a, const Vec3& b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 Maximize(const Vec3& a, const Vec3& b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(const Vec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Length(const Vec3& a) { return std::sqrt(Dot(a, a)); }
Vec3 Normalize(const Vec3& a) {
  float len = Length(a);
  // A NaN length also fails this test and gives the zero vector.
  return len > 0 ? a * (1.0f / len) : Vec3{};
}

// The offset sits in the last row, which a row vector multiplies by its w: points (w = 1) move,
// directions (w = 0) do not.
Matrix Translation(float x, float y, float z) {
  Matrix out;
  out.m[3][0] = x;
  out.m[3][1] = y;
  out.m[3][2] = z;
  return out;
}

Matrix Scaling(float x, float y, float z) {
  Matrix out;
  out.m[0][0] = x;
  out.m[1][1] = y;
  out.m[2][2] = z;
  return out;
}

// A quarter turn takes +y to +z.
Matrix RotationX(float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  Matrix out;
  out.m[1][1] = c;
  out.m[1][2] = s;
  out.m[2][1] = -s;
  out.m[2][2] = c;
  return out;
}

// The sine signs are the reverse of the other two axes' pattern because the cycle runs z to x: a
// quarter turn takes +z to +x.
Matrix RotationY(float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  Matrix out;
  out.m[0][0] = c;
  out.m[0][2] = -s;
  out.m[2][0] = s;
  out.m[2][2] = c;
  return out;
}

// A quarter turn takes +x to +y.
Matrix RotationZ(float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  Matrix out;
  out.m[0][0] = c;
  out.m[0][1] = s;
  out.m[1][0] = -s;
  out.m[1][1] = c;
  return out;
}

// With yaw and pitch both a quarter turn, (0, 0, 1) is pitched to (0, -1, 0) and the yaw leaves it
// there. Swapping those factors would give (1, 0, 0) instead.
Matrix RotationYawPitchRoll(float yaw, float pitch, float roll) {
  return RotationZ(roll) * RotationX(pitch) * RotationY(yaw);
}

// Expects a unit quaternion, since the 1 - 2 * (...) diagonal holds only for length 1. For (0, 0,
// 0.7071, 0.7071), zz and zw are both 0.5, so the first row becomes (0, 1, 0), the same as
// RotationZ of a quarter turn.
Matrix RotationQuaternion(const Quaternion& q) {
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float xw = q.x * q.w, yw = q.y * q.w, zw = q.z * q.w;
  Matrix out;
  out.m[0][0] = 1 - 2 * (yy + zz);
  out.m[0][1] = 2 * (xy + zw);
  out.m[0][2] = 2 * (xz - yw);
  out.m[1][0] = 2 * (xy - zw);
  out.m[1][1] = 1 - 2 * (xx + zz);
  out.m[1][2] = 2 * (yz + xw);
  out.m[2][0] = 2 * (xz + yw);
  out.m[2][1] = 2 * (yz - xw);
  out.m[2][2] = 1 - 2 * (xx + yy);
  return out;
}

// Builds the camera's right, up and forward axes and stores them as columns, so that multiplying a
// point takes its dot product with each axis. The last row then moves the eye to the origin: with
// the eye at (0, 0, -5) looking at the origin, m[3][2] is 5 and the origin lands at depth 5. Needs
// eye and target apart and up not parallel to the view direction, otherwise an axis collapses to
// zero.
Matrix LookAtLH(const Vec3& eye, const Vec3& at, const Vec3& up) {
  Vec3 z = Normalize(at - eye);
  Vec3 x = Normalize(Cross(up, z));
  // Already unit length, as z and x are perpendicular unit vectors.
  Vec3 y = Cross(z, x);
  Matrix out;
  out.m[0][0] = x.x; out.m[0][1] = y.x; out.m[0][2] = z.x;
  out.m[1][0] = x.y; out.m[1][1] = y.y; out.m[1][2] = z.y;
  out.m[2][0] = x.z; out.m[2][1] = y.z; out.m[2][2] = z.z;
  out.m[3][0] = -Dot(x, eye);
  out.m[3][1] = -Dot(y, eye);
  out.m[3][2] = -Dot(z, eye);
  return out;
}

Matrix PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
  float yScale = 1.0f / std::tan(fovY / 2);
  float xScale = yScale / aspect;
  Matrix out;
  out.m[0][0] = xScale;
  out.m[1][1] = yScale;
  out.m[2][2] = zFar / (zFar - zNear);
  // Copies view-space z into w, so the later division by w makes distant things smaller. The
  // identity's 1 in m[3][3] has to be cleared below, or w would be z + 1.
  out.m[2][3] = 1;
  out.m[3][2] = -zNear * zFar / (zFar - zNear);
  out.m[3][3] = 0;
  return out;
}

Matrix Transpose(const Matrix& a) {
  Matrix out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m[r][c] = a.m[c][r];
  return out;
}

// Cofactor method: inv receives the transposed cofactors, and dividing them by the determinant
// gives the inverse. Elements are flat, m[row * 4 + column]. For Scaling(2, 4, 5), inv[0] is 4 * 5
// * 1 = 20 and the determinant 40, so the first element is 0.5.
std::optional<Matrix> Inverse(const Matrix& a, float* determinant) {
  const float* m = a.Data();
  float inv[16];
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  // Expands along the first row, whose cofactors lie in the first column of inv because of the
  // transposition.
  float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  if (determinant != nullptr) *determinant = det;
  // The determinant has been handed out before this test, so the caller gets it for a singular
  // matrix too. Only an exact zero counts as singular; a nearly singular matrix yields very large
  // elements.
  if (det == 0 || !std::isfinite(det)) return std::nullopt;
  Matrix out;
  float* o = out.Data();
  for (int i = 0; i < 16; ++i) o[i] = inv[i] / det;
  return out;
}

// The lengths of the three upper rows are the scales, because in S * R each row of R is multiplied
// by one scale. Scale and translation are written even when the result is false; the rotation is
// then left untouched. Shear is not detected.
bool Decompose(const Matrix& a, Vec3* scale, Quaternion* rotation, Vec3* translation) {
  Vec3 rows[3];
  for (int r = 0; r < 3; ++r) rows[r] = {a.m[r][0], a.m[r][1], a.m[r][2]};
  Vec3 s{Length(rows[0]), Length(rows[1]), Length(rows[2])};
  // A negative triple product means the matrix mirrors, which no rotation can express, so the
  // mirroring is put on x. Scaling(1, -2, 1) thus comes back as scale (-1, 2, 1) with a half turn
  // about z, whose product is the same matrix.
  if (Dot(Cross(rows[0], rows[1]), rows[2]) < 0) s.x = -s.x;
  if (translation != nullptr) *translation = {a.m[3][0], a.m[3][1], a.m[3][2]};
  if (scale != nullptr) *scale = s;
  if (s.x == 0 || s.y == 0 || s.z == 0) return false;
  Matrix r;
  rows[0] = rows[0] * (1 / s.x);
  rows[1] = rows[1] * (1 / s.y);
  rows[2] = rows[2] * (1 / s.z);
  for (int i = 0; i < 3; ++i) {
    r.m[i][0] = rows[i].x;
    r.m[i][1] = rows[i].y;
    r.m[i][2] = rows[i].z;
  }
  if (rotation != nullptr) *rotation = QuaternionRotationMatrix(r);
  return true;
}

// Half the angle goes in because a quaternion acts twice on a vector: a quarter turn about z gives
// (0, 0, 0.7071, 0.7071).
Quaternion QuaternionRotationAxis(const Vec3& axis, float angle) {
  Vec3 n = Normalize(axis);
  float s = std::sin(angle / 2);
  return {n.x * s, n.y * s, n.z * s, std::cos(angle / 2)};
}

// Expects a pure rotation without scale. Each branch takes its square root for a component that is
// well away from zero and divides by it. A half turn about z has the diagonal (-1, -1, 1) and
// trace -1, where the first formula would divide by 0; the last branch gets s = 4, z = 1 and w =
// 0.
Quaternion QuaternionRotationMatrix(const Matrix& a) {
  const auto& m = a.m;
  float trace = m[0][0] + m[1][1] + m[2][2];
  Quaternion q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1) * 2;  // 4w
    q.w = s / 4;
    q.x = (m[1][2] - m[2][1]) / s;
    q.y = (m[2][0] - m[0][2]) / s;
    q.z = (m[0][1] - m[1][0]) / s;
  } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
    float s = std::sqrt(1 + m[0][0] - m[1][1] - m[2][2]) * 2;  // 4x
    q.x = s / 4;
    q.w = (m[1][2] - m[2][1]) / s;
    q.y = (m[0][1] + m[1][0]) / s;
    q.z = (m[2][0] + m[0][2]) / s;
  } else if (m[1][1] > m[2][2]) {
    float s = std::sqrt(1 + m[1][1] - m[0][0] - m[2][2]) * 2;  // 4y
    q.y = s / 4;
    q.w = (m[2][0] - m[0][2]) / s;
    q.x = (m[0][1] + m[1][0]) / s;
    q.z = (m[1][2] + m[2][1]) / s;
  } else {
    float s = std::sqrt(1 + m[2][2] - m[0][0] - m[1][1]) * 2;  // 4z
    q.z = s / 4;
    q.w = (m[0][1] - m[1][0]) / s;
    q.x = (m[2][0] + m[0][2]) / s;
    q.y = (m[1][2] + m[2][1]) / s;
  }
  return q;
}

Quaternion Multiply(const Quaternion& q1, const Quaternion& q2) {
  // The Hamilton product q2 q1: rotating by q1 first, then by q2.
  return {q2.w * q1.x + q2.x * q1.w + q2.y * q1.z - q2.z * q1.y,
          q2.w * q1.y - q2.x * q1.z + q2.y * q1.w + q2.z * q1.x,
          q2.w * q1.z + q2.x * q1.y - q2.y * q1.x + q2.z * q1.w,
          q2.w * q1.w - q2.x * q1.x - q2.y * q1.y - q2.z * q1.z};
}

Quaternion Normalize(const Quaternion& q) {
  float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // No direction to keep, so the identity rotation is returned rather than a division by zero.
  if (len == 0) return {0, 0, 0, 1};
  return {q.x / len, q.y / len, q.z / len, q.w / len};
}

// Expects unit quaternions. At t = 0.5 with 60 degrees between them, both weights are sin 30 / sin
// 60 = 0.577.
Quaternion Slerp(const Quaternion& q1, const Quaternion& q2, float t) {
  float cosTheta = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
  float sign = 1;
  if (cosTheta < 0) {
    cosTheta = -cosTheta;
    sign = -1;
  }
  float k1, k2;
  // Nearly equal inputs are blended linearly: the sine would be close to zero, and rounding could
  // push the cosine above 1, where acos gives NaN.
  if (cosTheta > 0.9999f) {
    k1 = 1 - t;
    k2 = t;
  } else {
    float theta = std::acos(cosTheta);
    float sinTheta = std::sin(theta);
    k1 = std::sin((1 - t) * theta) / sinTheta;
    k2 = std::sin(t * theta) / sinTheta;
  }
  // Only q2's weight changes sign, so t = 0 gives q1 exactly and t = 1 may give -q2, which is the
  // same rotation.
  k2 *= sign;
  return {k1 * q1.x + k2 * q2.x, k1 * q1.y + k2 * q2.y, k1 * q1.z + k2 * q2.z,
          k1 * q1.w + k2 * q2.w};
}

Vec4 Transform(const Vec4& v, const Matrix& m) {
  Vec4 o;
  o.x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + v.w * m.m[3][0];
  o.y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + v.w * m.m[3][1];
  o.z = v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + v.w * m.m[3][2];
  o.w = v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + v.w * m.m[3][3];
  return o;
}

Vec4 Transform(const Vec3& v, const Matrix& m) { return Transform(Vec4{v.x, v.y, v.z, 1}, m); }

Vec3 TransformCoord(const Vec3& v, const Matrix& m) {
  Vec4 o = Transform(v, m);
  // With w = 0 there is no finite point to divide out, so the undivided coordinates are returned.
  if (o.w == 0) return {o.x, o.y, o.z};
  return {o.x / o.w, o.y / o.w, o.z / o.w};
}

// The zero w keeps the translation row out. The result is not renormalised, so a scaling matrix
// changes its length.
Vec3 TransformNormal(const Vec3& v, const Matrix& m) {
  Vec4 o = Transform(Vec4{v.x, v.y, v.z, 0}, m);
  return {o.x, o.y, o.z};
}

}  // namespace gfx
