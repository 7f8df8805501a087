// Planar polygon work on GLU's tessellator: the union of a set of contours (non-zero winding),
// as clean boundary loops and as triangles.
#pragma once

#include <vector>

#include "Mesh.h"

namespace assets {

using Contour = std::vector<V2>;

struct Triangle2 {
  V2 a, b, c;
};

// The boundary of the filled region (non-zero winding) of the contours: outer loops run
// counter-clockwise (y up), holes clockwise, so the filled side is always on the left.
std::vector<Contour> Boundary(const std::vector<Contour>& contours);

// Triangles covering the filled region (non-zero winding), each counter-clockwise (y up).
std::vector<Triangle2> Triangulate(const std::vector<Contour>& contours);

// The filled region grown by `distance` in every direction (a round brush), as boundary loops.
std::vector<Contour> Dilate(const std::vector<Contour>& contours, double distance);

// Signed area (positive for counter-clockwise with y up).
double SignedArea(const Contour& c);

}  // namespace assets
