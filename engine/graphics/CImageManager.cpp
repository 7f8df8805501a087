/*
 * Keeps images of all three kinds under names and passes the device-reset calls on to them. An
 * image is handed to the store even when its pixels could not be made, so an index does not prove
 * that it has a texture.
 */
#include "engine/graphics/CImageManager.h"

#include <memory>

#include "platform/os/DebugOutput.h"

namespace Vantor {

CImageManager::~CImageManager() {
  // Clean-up walks the stored images, so it has to run before the store is emptied.
  CleanUpAll();
  store_.Clear();
}

int CImageManager::CreatePlane(int width, int height, std::string name, bool floatFormat) {
  return store_.Add(name, std::make_unique<CImage>(width, height, name, floatFormat));
}

int CImageManager::CreateFromFile(std::string path, std::string name) {
  return store_.Add(name, std::make_unique<CImage>(path, name));
}

int CImageManager::CreateBackBuffer(std::string name) {
  return store_.Add(name, std::make_unique<CImage>(name));
}

int CImageManager::AddImage(CImage* image) {
  if (image == nullptr) return -1;
  // Ownership passes here at once, so the caller must not delete the image. The name is copied
  // before owned is moved away.
  std::unique_ptr<CImage> owned(image);
  std::string name = image->GetName();
  return store_.Add(name, std::move(owned));
}

CImage* CImageManager::GetImage(std::string name) {
  CImage* image = store_.Find(name);
  if (image == nullptr) os::DebugOutputF("Failed:GetImage(%s)\n", name.c_str());
  return image;
}

CImage* CImageManager::GetImageByIndex(int index) { return store_.At(index); }

void CImageManager::RemoveImage(std::string name) { store_.RemoveByName(name); }

void CImageManager::RemoveImage(CImage* image) { store_.RemoveByPointer(image); }

void CImageManager::CleanUpAll() {
  store_.ForEach([](CImage* image) { image->CleanUp(); });
}

void CImageManager::RestoreAll() {
  store_.ForEach([](CImage* image) { image->Restore(); });
}

}  // namespace Vantor
