/*
 * Turns a parsed X file into a drawable mesh and answers ray queries on it. Loading reads the
 * text, parses it into a model, then fills both the CPU arrays and one set of GL buffers. Drawing
 * uses just the GL objects and the index ranges, while picking uses just the CPU arrays. Creation
 * and destruction both bump a shared counter that MeshBindingChanges exposes. Loading, drawing and
 * destruction need the GL context current.
 */
#include "platform/gfx/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/gfx/Device.h"
#include "platform/gfx/Gl.h"
#include "platform/gfx/Types.h"
#include "platform/os/MissingFile.h"
#include "platform/os/Path.h"
#include "platform/os/ReadFile.h"

namespace gfx {
namespace {
unsigned g_bindingChanges = 0;
}  // namespace

std::unique_ptr<Mesh> Mesh::LoadX(std::string_view path, std::vector<Material>* materials, std::string* error) {
  // Cleared first, so a failed load leaves no materials from an earlier file.
  if (materials != nullptr) materials->clear();
  std::string text;
  const os::ReadFileResult read = os::ReadFile(path, text);
  if (read != os::ReadFileResult::Ok) {
    if (read == os::ReadFileResult::CannotOpen) os::ReportMissingFile(path);
    if (error != nullptr) *error = read == os::ReadFileResult::CannotOpen ? "no such file" : os::ReadFileErrorText(read);
    return nullptr;
  }
  XModel model;
  if (!ReadXText(text, model, error)) return nullptr;
  text.clear();
  std::unique_ptr<Mesh> mesh(new Mesh());
  if (materials != nullptr) *materials = model.materials;
  mesh->meshNames_ = std::move(model.meshNames);
  // Interleaved position, normal, texture coordinate; each subset is one range of indices.
  std::vector<float> vertices;
  vertices.reserve(model.vertices.size() * 8);
  mesh->positions_.reserve(model.vertices.size());
  // The box starts at a real vertex. Starting from the default origin would stretch it: vertices
  // with x from 5 to 9 would get a low corner at x = 0.
  if (!model.vertices.empty()) mesh->boxMin_ = mesh->boxMax_ = model.vertices.front().position;
  for (const XVertex& v : model.vertices) {
    mesh->positions_.push_back(v.position);
    mesh->boxMin_ = Minimize(mesh->boxMin_, v.position);
    mesh->boxMax_ = Maximize(mesh->boxMax_, v.position);
    vertices.insert(vertices.end(), {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z,
                                     v.uv.x, v.uv.y});
  }
  mesh->indices_ = std::move(model.indices);
  for (const XModel::Subset& s : model.subsets) mesh->subsets_.push_back(Range{s.first, s.count});

  glGenVertexArrays(1, &mesh->vertexArray_);
  // From here the vertex array records the index buffer binding and the attribute layout, so
  // DrawSubset needs to pass nothing but its name.
  glBindVertexArray(mesh->vertexArray_);
  glGenBuffers(1, &mesh->vertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, mesh->vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &mesh->indexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices_.size() * sizeof(std::uint32_t)),
               mesh->indices_.data(), GL_STATIC_DRAW);
  // Eight floats make 32 bytes per vertex, with the normal at byte 12 and the texture coordinate
  // at byte 24. This must match the insertion order above.
  constexpr GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(kAttribPosition);
  glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(kAttribNormal);
  glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(kAttribTexCoord0);
  glVertexAttribPointer(kAttribTexCoord0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  // The vertex array is unbound while its index buffer is still bound; unbinding that buffer first
  // would erase it from the recorded state. The GL_ARRAY_BUFFER binding is not part of that state.
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  ++g_bindingChanges;
  return mesh;
}

unsigned MeshBindingChanges() { return g_bindingChanges; }

Mesh::~Mesh() {
  ++g_bindingChanges;
  if (vertexArray_ != 0) glDeleteVertexArrays(1, &vertexArray_);
  if (vertexBuffer_ != 0) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_ != 0) glDeleteBuffers(1, &indexBuffer_);
}

int Mesh::SubsetCount() const { return static_cast<int>(subsets_.size()); }

int Mesh::SubsetFaceCount(int subset) const {
  if (subset < 0 || subset >= SubsetCount()) return 0;
  return static_cast<int>(subsets_[static_cast<std::size_t>(subset)].count / 3);
}

void Mesh::DrawSubset(Device& device, int subset) {
  if (subset < 0 || subset >= SubsetCount()) return;
  const Range& r = subsets_[static_cast<std::size_t>(subset)];
  if (r.count == 0) return;
  // GL takes the start as a byte offset: a range whose first index is 6 starts at byte 24.
  device.DrawIndexed(vertexArray_, static_cast<int>(r.count), r.first * sizeof(std::uint32_t));
}

// Möller-Trumbore test on every triangle in turn, without a spatial index, so the cost grows with
// the face count. The hit point is a * (1 - u - v) + b * u + c * v. The direction need not be unit
// length: with dir (0, 0, 2), a triangle 10 units ahead gives distance 5.
RayHit Mesh::Intersect(const Vec3& pos, const Vec3& dir) const {
  RayHit best;
  float bestT = std::numeric_limits<float>::infinity();
  for (std::size_t f = 0; f + 2 < indices_.size(); f += 3) {
    const Vec3& a = positions_[indices_[f]];
    const Vec3& b = positions_[indices_[f + 1]];
    const Vec3& c = positions_[indices_[f + 2]];
    Vec3 e1 = b - a, e2 = c - a;
    Vec3 p = Cross(dir, e2);
    float det = Dot(e1, p);
    // Near zero when the ray runs parallel to the triangle or the triangle has no area. Taking the
    // absolute value lets both facings count.
    if (std::fabs(det) < 1e-12f) continue;
    float inv = 1.0f / det;
    Vec3 s = pos - a;
    float u = Dot(s, p) * inv;
    if (u < 0 || u > 1) continue;
    Vec3 q = Cross(s, e1);
    float v = Dot(dir, q) * inv;
    if (v < 0 || u + v > 1) continue;
    float t = Dot(e2, q) * inv;
    // Drops hits behind the start and those no nearer than the best; on a tie the earlier face
    // stays.
    if (t < 0 || t >= bestT) continue;
    bestT = t;
    best = RayHit{true, static_cast<std::uint32_t>(f / 3), u, v, t};
  }
  return best;
}

}  // namespace gfx
