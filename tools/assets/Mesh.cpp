/*
 * Combines, moves, scales and measures triangle meshes in place.
 */
#include "Mesh.h"

#include <algorithm>
#include <limits>

namespace assets {

// base is taken before the insert, so the copied faces point at the copied vertices. The other
// mesh's materials are not copied.
void Mesh::Append(const Mesh& other, uint32_t materialOffset) {
  const auto base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  for (size_t i = 0; i < other.faces.size(); ++i) {
    const auto& f = other.faces[i];
    AddFace(f[0] + base, f[1] + base, f[2] + base, other.faceMaterial[i] + materialOffset);
  }
}

void Mesh::Translate(V3 d) {
  for (auto& v : vertices) v.pos = v.pos + d;
}

void Mesh::Scale(V3 s) {
  for (auto& v : vertices) {
    v.pos = {v.pos.x * s.x, v.pos.y * s.y, v.pos.z * s.z};
    // Dividing keeps normals perpendicular to the stretched surface; no factor may be zero.
    v.normal = Normalize(V3{v.normal.x / s.x, v.normal.y / s.y, v.normal.z / s.z});
  }
}

void Mesh::Bounds(V3& lo, V3& hi) const {
  const double inf = std::numeric_limits<double>::infinity();
  // An empty mesh keeps these values, leaving lo above hi.
  lo = {inf, inf, inf};
  hi = {-inf, -inf, -inf};
  for (const auto& v : vertices) {
    lo = {std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y), std::min(lo.z, v.pos.z)};
    hi = {std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y), std::max(hi.z, v.pos.z)};
  }
}

}  // namespace assets
