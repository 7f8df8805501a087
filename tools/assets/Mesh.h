// Triangle meshes with materials, as the generators build them and the X-file writer stores them.
// Coordinates are left-handed (x right, y up, z away from the viewer); a face is front-facing when
// its corners run clockwise as seen by the viewer, so cross(b - a, c - a) is its outward normal.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace assets {

struct V2 {
  double x = 0, y = 0;
};
struct V3 {
  double x = 0, y = 0, z = 0;
};

inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator*(V2 a, double s) { return {a.x * s, a.y * s}; }
inline double Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline double Cross(V2 a, V2 b) { return a.x * b.y - a.y * b.x; }
inline double Length(V2 a) { return std::sqrt(Dot(a, a)); }
inline V2 Normalize(V2 a) {
  double l = Length(a);
  return l > 0 ? a * (1.0 / l) : V2{};
}

inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double Length(V3 a) { return std::sqrt(Dot(a, a)); }
inline V3 Normalize(V3 a) {
  double l = Length(a);
  return l > 0 ? a * (1.0 / l) : V3{0, 0, -1};
}

struct Material {
  std::array<double, 4> diffuse{1, 1, 1, 1};
  double power = 20;
  std::array<double, 3> specular{0.5, 0.5, 0.5};
  std::array<double, 3> emissive{0, 0, 0};
  std::string texture;  // file name relative to the model's folder; empty for none
};

struct Vertex {
  V3 pos;
  V3 normal;
  V2 uv;
};

struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<std::array<uint32_t, 3>> faces;
  std::vector<uint32_t> faceMaterial;  // one per face
  std::vector<Material> materials;

  uint32_t AddVertex(V3 p, V3 n, V2 uv) {
    vertices.push_back({p, n, uv});
    return static_cast<uint32_t>(vertices.size() - 1);
  }
  void AddFace(uint32_t a, uint32_t b, uint32_t c, uint32_t material) {
    faces.push_back({a, b, c});
    faceMaterial.push_back(material);
  }
  // Appends another mesh whose material indices are shifted by materialOffset.
  void Append(const Mesh& other, uint32_t materialOffset = 0);
  // Moves every vertex by d.
  void Translate(V3 d);
  // Scales positions (normals are corrected for non-uniform scales).
  void Scale(V3 s);
  // Bounding box of the positions.
  void Bounds(V3& lo, V3& hi) const;
};

}  // namespace assets
