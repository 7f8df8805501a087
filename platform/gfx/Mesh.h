#pragma once
// Triangle meshes from X files (XFileReader.h), with their materials. Subset i is the set of
// faces of material i; positions and indices stay on the CPU for picking.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Math.h"
#include "platform/gfx/XFileReader.h"

namespace gfx {

class Device;

struct RayHit {
  bool hit = false;
  std::uint32_t face = 0;  // index of the triangle hit
  float u = 0, v = 0;      // barycentric coordinates of the hit in that triangle
  float distance = 0;      // in units of the ray direction's length
};

// Counts mesh creations and deletions, which change GL's vertex-array and buffer bindings
// behind the device's back (the device then forgets what it had bound).
unsigned MeshBindingChanges();

class Mesh {
public:
  // Loads the file (a program path). Null with the reason in `error` when it cannot be read or
  // is damaged. `materials` receives one entry per material of the file, in file order.
  static std::unique_ptr<Mesh> LoadX(std::string_view path, std::vector<Material>* materials, std::string* error);
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  int SubsetCount() const;
  int SubsetFaceCount(int subset) const;
  // Draws the faces of material `subset` with the device's current program and states.
  void DrawSubset(Device& device, int subset);

  std::size_t VertexCount() const { return positions_.size(); }
  std::size_t FaceCount() const { return indices_.size() / 3; }
  const std::vector<Vec3>& Positions() const { return positions_; }
  // The lowest and highest corner of the box around the vertices (model space); both 0 for a
  // mesh without vertices. Found once, at load.
  const Vec3& BoxMin() const { return boxMin_; }
  const Vec3& BoxMax() const { return boxMax_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  // The names of the file's meshes, in file order ("" for a mesh without a name).
  const std::vector<std::string>& MeshNames() const { return meshNames_; }

  // Nearest triangle hit at distance >= 0 along pos + t * dir, either side facing (model space).
  RayHit Intersect(const Vec3& pos, const Vec3& dir) const;

private:
  Mesh() = default;
  struct Range {
    std::uint32_t first = 0, count = 0;  // in indices
  };
  std::vector<Vec3> positions_;
  Vec3 boxMin_, boxMax_;
  std::vector<std::uint32_t> indices_;
  std::vector<Range> subsets_;
  std::vector<std::string> meshNames_;
  unsigned vertexArray_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
};

}  // namespace gfx
