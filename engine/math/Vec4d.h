#pragma once
// Four doubles: ranges kept in double precision (the extent of a mesh-font glyph). A plain value.

namespace Vantor {

struct Vec4d {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double w = 0.0;

  Vec4d() = default;
  Vec4d(double x_, double y_, double z_, double w_) : x(x_), y(y_), z(z_), w(w_) {}

  // w - z: the advance of a glyph whose extent runs from z to w.
  double DiffWZ() const { return w - z; }
};

}  // namespace Vantor
