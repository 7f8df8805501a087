/*
 * Loads a mesh with its materials, creates an image for each material that names a texture file,
 * and draws the mesh by subset. textures_ runs parallel to the material list, and the model
 * deletes those images itself.
 */
#include "engine/graphics/CModel.h"

#include <cstdio>

#include "engine/graphics/CImage.h"
#include "platform/os/DebugOutput.h"

namespace Vantor {
namespace {

gfx::Device* g_device = nullptr;
constexpr std::size_t kMaxPathLength = 260;

}  // namespace

void CModel::SetDevice(gfx::Device* device) { g_device = device; }

CModel::CModel(const std::string& path, const std::string& name) : name_(name) { LoadFromXFile(path); }

CModel::~CModel() {
  for (CImage* image : textures_) delete image;
  textures_.clear();
  mesh_.reset();
  materials_.clear();
  os::DebugOutputF("Succeed:Destruct CModel(%s)\n", name_.c_str());
}

bool CModel::LoadFromXFile(const std::string& path) {
  // Only the backslash separates folders here.
  std::size_t slash = path.rfind('\\');
  // The backslash is kept so that a texture name can be appended: "mesh\ship.x" gives "mesh\".
  // Without a backslash the folder is empty.
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  os::DebugOutputF("%s\n", path.c_str());
  std::string error;
  if (path.size() >= kMaxPathLength) os::DebugOutputF("failed:path too long(%s)\n", path.c_str());
  else mesh_ = gfx::Mesh::LoadX(path, &materials_, &error);
  if (!mesh_) {
    materials_.clear();
    materialCount_ = 0;
    os::DebugOutputF("failed:LoadFromXFile(%s)\n", path.c_str());
    return false;
  }
  materialCount_ = static_cast<std::uint32_t>(materials_.size());
  int n = 0;
  for (const gfx::Material& m : materials_) {
    if (m.textureFile.empty()) {
      // The null entry keeps later textures at their material's index; n skips it, so materials 0
      // and 2 get names ending in 01 and 02.
      textures_.push_back(nullptr);
      continue;
    }
    ++n;
    os::DebugOutputF("texture(%d) : %s\n", n, m.textureFile.c_str());
    char name[512];
    std::snprintf(name, sizeof name, "%s_TEX_%02d", name_.c_str(), n);
    textures_.push_back(new CImage(folder + m.textureFile, name));
  }
  return true;
}

void CModel::DrawSubset(int i) {
  if (mesh_ && g_device != nullptr) mesh_->DrawSubset(*g_device, i);
}

}  // namespace Vantor
