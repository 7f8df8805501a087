// Generated geometry: spheres, boxes, bevelled rounded slabs and extruded outlines.
#pragma once

#include <functional>
#include <vector>

#include "Mesh.h"
#include "Tess.h"

namespace assets {

enum class SphereUv {
  LongitudeLatitude,  // u around the y axis, v from the top pole (0) to the bottom (1)
  FrontPlanar,        // u, v from x, y: u = (1 + x) / 2, v = (1 - y) / 2 on both halves
};

// A sphere of the given radius around the origin; `inward` makes its faces (and normals) point to
// the centre, for a dome seen from inside.
Mesh Sphere(double radius, int segments, int rings, SphereUv uv, bool inward, uint32_t material = 0);

// An axis-aligned box from -half to +half, one material, outward faces, uv per face.
Mesh Box(V3 half, uint32_t material = 0);

struct SlabSpec {
  double width = 2, height = 2;   // outline size in x and y
  double corner = 0.2;            // corner radius (at most half the smaller side)
  double zFront = -0.1, zBack = 0.1;
  double bevel = 0.03;            // size of the rounded edge between faces and sides
  int cornerSegments = 8;
  int bevelSegments = 3;
  uint32_t frontMaterial = 0, sideMaterial = 0, backMaterial = 0;
};

// A slab with a rounded-rectangle outline centred on the origin, rounded edges all around, and
// planar texture coordinates over its outline (u from left to right, v from top to bottom).
Mesh RoundedSlab(const SlabSpec& spec);

struct ExtrudeSpec {
  double zFront = -0.1, zBack = 0.1;
  double smoothAngleDeg = 35;  // side normals are shared across corners flatter than this
  uint32_t frontMaterial = 0, sideMaterial = 0, backMaterial = 0;
  // Texture coordinates of a point of the outline plane; by default planar over the bounds.
  std::function<V2(V2)> uv;
};

// A solid made from the filled region of the contours (non-zero winding), front face at zFront
// looking toward -z, back face at zBack, side walls between them.
Mesh Extrude(const std::vector<Contour>& contours, const ExtrudeSpec& spec);

// Bounds of a set of contours.
void ContourBounds(const std::vector<Contour>& contours, V2& lo, V2& hi);

}  // namespace assets
