#include "engine/graphics/CModelManager.h"

#include "platform/os/DebugOutput.h"

namespace Vantor {

CModelManager::CModelManager() : images_(std::make_unique<CImageManager>()) {}

CModelManager::~CModelManager() {
  images_.reset();  // deletes every texture image
  for (int i = 0; i < store_.Size(); ++i)
    for (CImage*& t : store_.At(i)->GetTextures()) t = nullptr;
  store_.Clear();
}

int CModelManager::CreateModel(std::string path, std::string name) {
  auto model = std::make_unique<CModel>(path, name);
  CModel* raw = model.get();
  int index = store_.Add(name, std::move(model));
  for (CImage* t : raw->GetTextures())
    if (t != nullptr) images_->AddImage(t);
  return index;
}

CModel* CModelManager::GetModel(std::string name) {
  CModel* model = store_.Find(name);
  if (model == nullptr) os::DebugOutputF("Failed:GetMode(%s)\n", name.c_str());
  return model;
}

CModel* CModelManager::GetModelByIndex(int index) { return store_.At(index); }

void CModelManager::RemoveModel(std::string name) {
  CModel* model = store_.Find(name);
  if (model == nullptr) return;
  for (CImage*& t : model->GetTextures()) {
    if (t == nullptr) continue;
    images_->RemoveImage(t);
    t = nullptr;
  }
  store_.RemoveByPointer(model);
}

void CModelManager::CleanUpAll() { images_->CleanUpAll(); }

void CModelManager::RestoreAll() {
  images_->RestoreAll();
  // Each model's texture entries, in model and material order, are the images at the running
  // index k of the own manager: CreateModel added exactly these in this order.
  int k = 0;
  for (int i = 0; i < store_.Size(); ++i)
    for (CImage*& t : store_.At(i)->GetTextures()) {
      if (t == nullptr) continue;
      if (k < images_->GetImageCount()) t = images_->GetImageByIndex(k);
      ++k;
    }
}

}  // namespace Vantor
