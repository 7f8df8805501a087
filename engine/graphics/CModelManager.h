#pragma once
// X-file models under short names, with an image manager of their own for the models'
// texture images (named "<model>_TEX_01", ...).
#include <memory>
#include <string>

#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModel.h"
#include "engine/graphics/CNamedStore.h"

namespace Vantor {

class CModelManager {
public:
  CModelManager();
  ~CModelManager();
  CModelManager(const CModelManager&) = delete;
  CModelManager& operator=(const CModelManager&) = delete;

  int CreateModel(std::string path, std::string name);  // the new model's index
  CModel* GetModel(std::string name);  // null after "Failed:GetMode(%s)\n"
  CModel* GetModelByIndex(int index);  // null outside 0 .. count - 1
  int GetModelCount() const { return store_.Size(); }
  void RemoveModel(std::string name);

  void CleanUpAll();  // the texture images (meshes need nothing)
  void RestoreAll();  // the texture images, then each model's entries re-bound

  CImageManager& GetImageManager() { return *images_; }

private:
  std::unique_ptr<CImageManager> images_;
  CNamedStore<CModel> store_;
};

}  // namespace Vantor
