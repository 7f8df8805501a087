#pragma once
// Three doubles: positions and motion kept in double precision (cloud particles, script command
// arguments). A plain value; the operators return new values and leave the operands alone.

namespace Vantor {

struct Vec3d {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  Vec3d() = default;
  Vec3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

  Vec3d operator*(double factor) const { return Vec3d(x * factor, y * factor, z * factor); }
  Vec3d operator+(const Vec3d& o) const { return Vec3d(x + o.x, y + o.y, z + o.z); }
  Vec3d operator-(const Vec3d& o) const { return Vec3d(x - o.x, y - o.y, z - o.z); }
};

}  // namespace Vantor
