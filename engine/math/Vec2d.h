#pragma once
// A pair of doubles: positions and sizes kept in double precision (cursor points, script
// command arguments). A plain value.

namespace Vantor {

struct Vec2d {
  double x = 0.0;
  double y = 0.0;

  Vec2d() = default;
  Vec2d(double x_, double y_) : x(x_), y(y_) {}
};

}  // namespace Vantor
