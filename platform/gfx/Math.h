#pragma once
// Vectors, matrices and quaternions for the drawing code. Matrices use row vectors: a point p
// is transformed as p * M, so in a product A * B the left factor A is applied first. Cameras are
// left-handed (x right, y up, z into the screen) with depth mapped to [0, 1].
#include <optional>

namespace gfx {

struct Vec2 {
  float x = 0, y = 0;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
};

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
};

struct Matrix {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};  // m[row][column]
  static Matrix Identity() { return Matrix{}; }
  float* Data() { return &m[0][0]; }
  const float* Data() const { return &m[0][0]; }
};

bool operator==(const Matrix& a, const Matrix& b);
Matrix operator*(const Matrix& a, const Matrix& b);

Vec3 operator+(const Vec3& a, const Vec3& b);
// Each coordinate the lower (Minimize) or higher (Maximize) of the two.
Vec3 Minimize(const Vec3& a, const Vec3& b);
Vec3 Maximize(const Vec3& a, const Vec3& b);
Vec3 operator-(const Vec3& a, const Vec3& b);
Vec3 operator*(const Vec3& a, float s);
float Dot(const Vec3& a, const Vec3& b);
Vec3 Cross(const Vec3& a, const Vec3& b);
float Length(const Vec3& a);
Vec3 Normalize(const Vec3& a);  // the zero vector stays zero

Matrix Translation(float x, float y, float z);
Matrix Scaling(float x, float y, float z);
Matrix RotationX(float angle);  // radians, clockwise when looking along the axis towards the origin
Matrix RotationY(float angle);  // RotationY(a) maps (1, 0, 0) to (cos a, 0, -sin a)
Matrix RotationZ(float angle);
// Roll about z first, then pitch about x, then yaw about y.
Matrix RotationYawPitchRoll(float yaw, float pitch, float roll);
Matrix RotationQuaternion(const Quaternion& q);
Matrix LookAtLH(const Vec3& eye, const Vec3& at, const Vec3& up);
Matrix PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
Matrix Transpose(const Matrix& a);
// Empty when the matrix is singular (determinant zero or not finite).
std::optional<Matrix> Inverse(const Matrix& a, float* determinant = nullptr);

// Splits an affine matrix into scale, rotation and translation (M = S * R * T). False when a
// scale is zero, so no rotation can be recovered.
bool Decompose(const Matrix& a, Vec3* scale, Quaternion* rotation, Vec3* translation);

Quaternion QuaternionRotationAxis(const Vec3& axis, float angle);
Quaternion QuaternionRotationMatrix(const Matrix& a);
// The rotation q1 followed by q2 (matches RotationQuaternion(q1) * RotationQuaternion(q2)).
Quaternion Multiply(const Quaternion& q1, const Quaternion& q2);
Quaternion Normalize(const Quaternion& q);
// Spherical interpolation along the shorter arc (q2 is negated when the two point apart).
Quaternion Slerp(const Quaternion& q1, const Quaternion& q2, float t);

Vec3 TransformCoord(const Vec3& v, const Matrix& m);   // (x, y, z, 1) * M, divided by w
Vec3 TransformNormal(const Vec3& v, const Matrix& m);  // (x, y, z, 0) * M
Vec4 Transform(const Vec3& v, const Matrix& m);        // (x, y, z, 1) * M
Vec4 Transform(const Vec4& v, const Matrix& m);

}  // namespace gfx
