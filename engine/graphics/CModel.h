#pragma once
// A mesh loaded from an X file with its materials and one image per material texture.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Mesh.h"

namespace gfx {
class Device;
}

namespace Vantor {

class CImage;

class CModel {
public:
  static void SetDevice(gfx::Device* device);

  CModel(const std::string& path, const std::string& name);
  ~CModel();
  CModel(const CModel&) = delete;
  CModel& operator=(const CModel&) = delete;

  bool LoadFromXFile(const std::string& path);

  // One entry per material, null for a material without a texture file. While the model is
  // registered its images belong to the model manager's own image manager.
  std::vector<CImage*>& GetTextures() { return textures_; }
  const std::vector<gfx::Material>& GetMaterials() const { return materials_; }
  std::uint32_t GetMaterialCount() const { return materialCount_; }
  gfx::Mesh* GetMesh() const { return mesh_.get(); }
  const std::string& GetName() const { return name_; }

  // Draws the faces of material i through the device (nothing without a mesh).
  void DrawSubset(int i);

private:
  std::vector<CImage*> textures_;
  std::vector<gfx::Material> materials_;
  std::uint32_t materialCount_ = 0;
  std::unique_ptr<gfx::Mesh> mesh_;
  std::string name_;
};

}  // namespace Vantor
