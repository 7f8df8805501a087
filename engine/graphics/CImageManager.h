#pragma once
// Images under short names. Index 0 of the application's manager is its back buffer (created
// first); removing an image moves the later indices down by one.
#include <string>

#include "engine/graphics/CImage.h"
#include "engine/graphics/CNamedStore.h"

namespace Vantor {

class CImageManager {
public:
  CImageManager() = default;
  ~CImageManager();
  CImageManager(const CImageManager&) = delete;
  CImageManager& operator=(const CImageManager&) = delete;

  // Each returns the index of the new image.
  int CreatePlane(int width, int height, std::string name, bool floatFormat);
  int CreateFromFile(std::string path, std::string name);
  int CreateBackBuffer(std::string name);
  int AddImage(CImage* image);  // takes ownership; registered under the image's own name (-1 for null)

  CImage* GetImage(std::string name);  // null after "Failed:GetImage(%s)\n"
  CImage* GetImageByIndex(int index);  // null outside 0 .. count - 1
  int GetImageCount() const { return store_.Size(); }

  void RemoveImage(std::string name);
  void RemoveImage(CImage* image);

  void CleanUpAll();
  void RestoreAll();

private:
  CNamedStore<CImage> store_;
};

}  // namespace Vantor
