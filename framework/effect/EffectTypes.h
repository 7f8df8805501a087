#pragma once
// Small value types of the effect system: single-precision 3-vectors (positions, angles) and the
// row-vector matrices the spiral animator turns its arm with.
#include <cmath>
#include <cstdint>

namespace Effect {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  Vector3() = default;
  Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  Vector3 operator+(const Vector3& o) const { return Vector3(x + o.x, y + o.y, z + o.z); }
  Vector3 operator-(const Vector3& o) const { return Vector3(x - o.x, y - o.y, z - o.z); }
  Vector3& operator+=(const Vector3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
};

// A 4x4 matrix for row vectors (v' = v * M), row-major.
struct Matrix4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4 Translation(float x, float y, float z) {
    Matrix4 r;
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
  }
  static Matrix4 RotationX(float a) {
    Matrix4 r;
    const float c = std::cos(a), s = std::sin(a);
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
  }
  static Matrix4 RotationY(float a) {
    Matrix4 r;
    const float c = std::cos(a), s = std::sin(a);
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
  }
  static Matrix4 RotationZ(float a) {
    Matrix4 r;
    const float c = std::cos(a), s = std::sin(a);
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
  }
  static Matrix4 Scaling(float s) {
    Matrix4 r;
    r.m[0][0] = r.m[1][1] = r.m[2][2] = s;
    return r;
  }

  Matrix4 operator*(const Matrix4& b) const {
    Matrix4 r;
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k) sum += m[i][k] * b.m[k][j];
        r.m[i][j] = sum;
      }
    }
    return r;
  }

  // The point v transformed and divided by its w.
  Vector3 TransformCoord(const Vector3& v) const {
    const float x = v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + m[3][0];
    const float y = v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + m[3][1];
    const float z = v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + m[3][2];
    const float w = v.x * m[0][3] + v.y * m[1][3] + v.z * m[2][3] + m[3][3];
    return Vector3(x / w, y / w, z / w);
  }
};

// A 32-bit colour: alpha in the top byte, then red, green, blue.
using Color = uint32_t;

}  // namespace Effect
