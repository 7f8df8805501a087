/*
 * Builds indexed meshes by placing vertices with explicit normals and texture coordinates, then
 * adding triangles through one helper that picks the winding from an outward hint. Vertices are
 * duplicated wherever normals or texture coordinates must differ, as at hard edges and the
 * sphere's seam. The extrusion takes its caps and walls from the tessellator, while the other
 * solids are computed directly. Each builder finishes by growing the material list to cover the
 * highest index it used.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace assets {
namespace {

constexpr double kPi = std::numbers::pi;

// Adds the triangle with the winding whose normal points along `outward`.
void AddOriented(Mesh& m, uint32_t a, uint32_t b, uint32_t c, V3 outward, uint32_t material) {
  V3 n = Cross(m.vertices[b].pos - m.vertices[a].pos, m.vertices[c].pos - m.vertices[a].pos);
  // Only the sign matters, so the hint need not be a unit vector or exactly perpendicular; a zero
  // result keeps the given order.
  if (Dot(n, outward) < 0) std::swap(b, c);
  m.AddFace(a, b, c, material);
}

}  // namespace

// With no points at all, lo stays at +infinity and hi at -infinity, so callers get an inverted
// box.
void ContourBounds(const std::vector<Contour>& contours, V2& lo, V2& hi) {
  const double inf = std::numeric_limits<double>::infinity();
  lo = {inf, inf};
  hi = {-inf, -inf};
  for (const auto& c : contours)
    for (const auto& p : c) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
}

// Both segments and rings are divisors and must be at least 1. Inward mode flips the stored
// normals and the winding, while positions and texture coordinates stay the same.
Mesh Sphere(double radius, int segments, int rings, SphereUv uv, bool inward, uint32_t material) {
  Mesh m;
  // Rows of vertices from the top pole to the bottom; the seam column is duplicated so the
  // longitude mapping has no wrap-around.
  for (int r = 0; r <= rings; ++r) {
    double theta = kPi * r / rings;
    for (int s = 0; s <= segments; ++s) {
      double phi = 2 * kPi * s / segments;
      V3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
      // Sine of pi is not exactly zero in floating point, so both pole rows are pinned to the
      // axis.
      if (r == 0 || r == rings) n = {0, r == 0 ? 1.0 : -1.0, 0};
      V2 t = uv == SphereUv::LongitudeLatitude
                 ? V2{static_cast<double>(s) / segments, static_cast<double>(r) / rings}
                 : V2{(1 + n.x) / 2, (1 - n.y) / 2};
      m.AddVertex(n * radius, inward ? n * -1.0 : n, t);
    }
  }
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // Here a and b lie on the upper row, c and d directly below them; the extra seam column lets
      // b and d be reached without wrapping.
      uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
      V3 mid = Normalize(m.vertices[a].pos + m.vertices[b].pos + m.vertices[c].pos + m.vertices[d].pos);
      V3 out = inward ? mid * -1.0 : mid;
      // In the top row a and b share the pole, and in the bottom row c and d do, so one triangle
      // of each such quad would have no area and is left out. With 8 segments and 4 rings this
      // leaves 48 faces.
      if (r != 0) AddOriented(m, a, b, d, out, material);
      if (r != rings - 1) AddOriented(m, a, d, c, out, material);
    }
  }
  m.materials.resize(material + 1);
  return m;
}

// Each side gets its own four vertices, 24 in total, so normals stay flat and every side spans the
// full texture square.
Mesh Box(V3 half, uint32_t material) {
  Mesh m;
  const V3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign = -1; sign <= 1; sign += 2) {
      V3 n = axes[axis] * sign;
      V3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
      uint32_t base = static_cast<uint32_t>(m.vertices.size());
      for (int i = 0; i < 4; ++i) {
        // Walks the corners in order around the side: (-1,-1), (1,-1), (1,1), (-1,1). The two
        // triangles below rely on this order to share the diagonal from the first to the third
        // corner.
        double su = (i == 1 || i == 2) ? 1 : -1, sv = (i >= 2) ? 1 : -1;
        V3 p = n + u * su + v * sv;
        m.AddVertex({p.x * half.x, p.y * half.y, p.z * half.z}, n, {(su + 1) / 2, (1 - sv) / 2});
      }
      AddOriented(m, base, base + 1, base + 2, n, material);
      AddOriented(m, base, base + 2, base + 3, n, material);
    }
  }
  m.materials.resize(material + 1);
  return m;
}

// Sweeps a bevel profile around the outline, then closes both ends with flat caps. Both segment
// counts are divisors and must be at least 1, and zBack is expected to be no less than zFront.
Mesh RoundedSlab(const SlabSpec& s) {
  // The outline, counter-clockwise, with its outward normals.
  const double r = std::min(s.corner, std::min(s.width, s.height) / 2);
  // Centres of the corner arcs relative to the middle; the default width 2 and corner 0.2 give hx
  // = 0.8.
  const double hx = s.width / 2 - r, hy = s.height / 2 - r;
  std::vector<V2> centre, normal;
  const V2 corners[4] = {{hx, hy}, {-hx, hy}, {-hx, -hy}, {hx, -hy}};
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i <= s.cornerSegments; ++i) {
      // Each arc includes both of its ends, so the straight sides are simply the gaps between one
      // arc's last point and the next arc's first. The default 8 segments give 4 * 9 = 36 outline
      // points.
      double a = kPi / 2 * c + kPi / 2 * i / s.cornerSegments;
      centre.push_back(corners[c]);
      normal.push_back({std::cos(a), std::sin(a)});
    }
  }
  // Profile rings from the front face over the front bevel, the side and the back bevel.
  struct Ring {
    double radius, z, nxy, nz;
  };
  std::vector<Ring> rings;
  // Staying below r keeps the cap rings' corner radius positive, and half the thickness keeps the
  // two bevels from overlapping. The defaults give min(0.03, 0.19, 0.1) = 0.03.
  const double b = std::min(s.bevel, std::min(r * 0.95, (s.zBack - s.zFront) / 2));
  for (int i = 0; i <= s.bevelSegments; ++i) {
    double a = kPi / 2 * i / s.bevelSegments;  // 0 facing -z, pi/2 facing outward
    // With the defaults this runs from radius 0.17 at z = -0.1 to radius 0.2 at z = -0.07.
    rings.push_back({r - b + b * std::sin(a), s.zFront + b - b * std::cos(a), std::sin(a), -std::cos(a)});
  }
  for (int i = 0; i <= s.bevelSegments; ++i) {
    double a = kPi / 2 + kPi / 2 * i / s.bevelSegments;
    // Mirrors the front bevel, from the full radius at zBack - b to the reduced one at zBack. The
    // step between the two groups of rings forms the straight side wall.
    rings.push_back({r - b + b * std::sin(a), s.zBack - b - b * std::cos(a), std::sin(a), -std::cos(a)});
  }
  Mesh m;
  auto uvOf = [&](V2 p) { return V2{p.x / s.width + 0.5, 0.5 - p.y / s.height}; };
  const size_t n = centre.size();
  std::vector<std::vector<uint32_t>> ids(rings.size(), std::vector<uint32_t>(n));
  for (size_t k = 0; k < rings.size(); ++k) {
    for (size_t i = 0; i < n; ++i) {
      V2 p = centre[i] + normal[i] * rings[k].radius;
      V3 nn{normal[i].x * rings[k].nxy, normal[i].y * rings[k].nxy, rings[k].nz};
      ids[k][i] = m.AddVertex({p.x, p.y, rings[k].z}, Normalize(nn), uvOf(p));
    }
  }
  for (size_t k = 0; k + 1 < rings.size(); ++k) {
    const uint32_t mat = s.sideMaterial;
    for (size_t i = 0; i < n; ++i) {
      size_t j = (i + 1) % n;
      uint32_t a = ids[k][i], bb = ids[k][j], c = ids[k + 1][j], d = ids[k + 1][i];
      // Neighbouring outline points coincide when an arc has no radius or a straight side has no
      // length; such quads have no area.
      if (Length(m.vertices[a].pos - m.vertices[bb].pos) < 1e-9 &&
          Length(m.vertices[d].pos - m.vertices[c].pos) < 1e-9)
        continue;
      V3 out = Normalize(m.vertices[a].normal + m.vertices[c].normal);
      AddOriented(m, a, bb, c, out, mat);
      AddOriented(m, a, c, d, out, mat);
    }
  }
  // Caps as fans around the centre.
  auto cap = [&](size_t k, double nz, uint32_t mat) {
    // The outline is convex and centred on the origin, so a fan covers it. The cap repeats the
    // ring's vertices because its normals must point straight along z.
    uint32_t c = m.AddVertex({0, 0, rings[k].z}, {0, 0, nz}, uvOf({0, 0}));
    std::vector<uint32_t> ring(n);
    for (size_t i = 0; i < n; ++i) {
      const auto& v = m.vertices[ids[k][i]];
      ring[i] = m.AddVertex(v.pos, {0, 0, nz}, v.uv);
    }
    for (size_t i = 0; i < n; ++i) {
      size_t j = (i + 1) % n;
      if (Length(m.vertices[ring[i]].pos - m.vertices[ring[j]].pos) < 1e-9) continue;
      AddOriented(m, c, ring[i], ring[j], {0, 0, nz}, mat);
    }
  };
  cap(0, -1, s.frontMaterial);
  cap(rings.size() - 1, 1, s.backMaterial);
  m.materials.resize(std::max({s.frontMaterial, s.sideMaterial, s.backMaterial}) + 1);
  return m;
}

Mesh Extrude(const std::vector<Contour>& contours, const ExtrudeSpec& spec) {
  Mesh m;
  V2 lo, hi;
  ContourBounds(contours, lo, hi);
  auto uvOf = spec.uv ? spec.uv : [lo, hi](V2 p) {
    // The lower limit avoids dividing by zero when the outline has no width or height.
    double w = std::max(hi.x - lo.x, 1e-9), h = std::max(hi.y - lo.y, 1e-9);
    return V2{(p.x - lo.x) / w, (hi.y - p.y) / h};
  };
  // Caps.
  for (const auto& t : Triangulate(contours)) {
    // The tessellator may leave slivers along straight runs of the outline; they cover nothing.
    if (std::fabs(Cross(t.b - t.a, t.c - t.a)) < 1e-12 * std::max(1.0, Dot(hi - lo, hi - lo))) continue;
    for (int side = 0; side < 2; ++side) {
      double z = side == 0 ? spec.zFront : spec.zBack;
      V3 n{0, 0, side == 0 ? -1.0 : 1.0};
      uint32_t mat = side == 0 ? spec.frontMaterial : spec.backMaterial;
      uint32_t a = m.AddVertex({t.a.x, t.a.y, z}, n, uvOf(t.a));
      uint32_t b = m.AddVertex({t.b.x, t.b.y, z}, n, uvOf(t.b));
      uint32_t c = m.AddVertex({t.c.x, t.c.y, z}, n, uvOf(t.c));
      AddOriented(m, a, b, c, n, mat);
    }
  }
  // Side walls along the boundary loops (filled side on the left of travel).
  const double cosSmooth = std::cos(spec.smoothAngleDeg * std::numbers::pi / 180);
  // Walls follow the merged boundary and not the input contours, so overlapping contours leave no
  // walls inside the solid.
  for (const auto& loop : Boundary(contours)) {
    const size_t n = loop.size();
    if (n < 3) continue;
    std::vector<V2> edgeNormal(n);
    for (size_t i = 0; i < n; ++i) {
      V2 d = loop[(i + 1) % n] - loop[i];
      // Turns the edge direction to the right, away from the filled side: travel along (1, 0)
      // gives (0, -1).
      edgeNormal[i] = Normalize(V2{d.y, -d.x});
    }
    for (size_t i = 0; i < n; ++i) {
      size_t j = (i + 1) % n;
      size_t prev = (i + n - 1) % n, next = j;
      V2 ni = edgeNormal[i];
      // Adjacent walls average the same two edge normals, so they meet with equal normals at a
      // smooth corner. At the default 35 degrees the limit is about 0.819: a 30 degree turn
      // (0.866) is smoothed, a right angle (0) stays sharp.
      V2 nStart = Dot(ni, edgeNormal[prev]) >= cosSmooth ? Normalize(ni + edgeNormal[prev]) : ni;
      V2 nEnd = Dot(ni, edgeNormal[next]) >= cosSmooth ? Normalize(ni + edgeNormal[next]) : ni;
      uint32_t a = m.AddVertex({loop[i].x, loop[i].y, spec.zFront}, {nStart.x, nStart.y, 0}, uvOf(loop[i]));
      uint32_t b = m.AddVertex({loop[j].x, loop[j].y, spec.zFront}, {nEnd.x, nEnd.y, 0}, uvOf(loop[j]));
      uint32_t c = m.AddVertex({loop[j].x, loop[j].y, spec.zBack}, {nEnd.x, nEnd.y, 0}, uvOf(loop[j]));
      uint32_t d = m.AddVertex({loop[i].x, loop[i].y, spec.zBack}, {nStart.x, nStart.y, 0}, uvOf(loop[i]));
      // The winding follows the wall's own normal, not the smoothed ones.
      V3 out{ni.x, ni.y, 0};
      AddOriented(m, a, b, c, out, spec.sideMaterial);
      AddOriented(m, a, c, d, out, spec.sideMaterial);
    }
  }
  m.materials.resize(std::max({spec.frontMaterial, spec.sideMaterial, spec.backMaterial}) + 1);
  return m;
}

}  // namespace assets
