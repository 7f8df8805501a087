#pragma once
// A reader of X model files in their text form, for the templates models use: frames with their
// transforms, meshes with normals, texture coordinates and material lists, materials (inline or
// named at the top level and referenced) with their texture file names. Other templates are
// skipped whole. Every count is checked against hard limits and against what the text can hold
// before anything is allocated, and every index against its list, so no file, however damaged,
// costs more than its limits or reads outside what it declared.
//
// The result is what the drawing code needs: the triangles of every mesh in the frames' space
// (p * frame * parent frame ..., row vectors), identical corners joined into one vertex, grouped
// by material so that subset i is the faces of material i. Positions, texture coordinates and the
// winding stay as the file has them (X files are left-handed, as the device is).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Math.h"

namespace gfx {

struct Material {
  Vec4 diffuse{1, 1, 1, 1};  // red, green, blue, alpha
  Vec4 specular{0, 0, 0, 1};
  Vec4 emissive{0, 0, 0, 1};
  float power = 0;
  std::string textureFile;  // as the file names it; empty when the material has no texture
};

struct XVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

struct XModel {
  std::vector<XVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles
  struct Subset {
    std::uint32_t first = 0, count = 0;  // in indices
  };
  std::vector<Subset> subsets;     // one per material
  std::vector<Material> materials;  // every mesh's materials in file order (one default for a mesh without)
  std::vector<std::string> meshNames;  // in file order; empty for a mesh without a name
};

struct XLimits {
  std::size_t maxVertices = std::size_t{1} << 20;  // per mesh, and after joining in the model
  std::size_t maxFaces = std::size_t{1} << 20;     // per mesh
  std::size_t maxCorners = std::size_t{1} << 22;   // face indices of the whole model
  std::size_t maxFaceSides = 256;
  std::size_t maxMaterials = 1024;
  std::size_t maxMeshes = 1024;
  int maxDepth = 32;
};

// Reads the text of an X file. False with the reason in error when the file is not a text X
// file or is damaged; out is then empty.
bool ReadXText(std::string_view text, XModel& out, std::string* error, const XLimits& limits = {});

}  // namespace gfx
