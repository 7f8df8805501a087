#pragma once
// Fonts under short names (the system registers none; the images own their default fonts).
#include <string>

#include "engine/graphics/CFont.h"
#include "engine/graphics/CNamedStore.h"

namespace Vantor {

class CFontManager {
public:
  CFontManager() = default;
  ~CFontManager();
  CFontManager(const CFontManager&) = delete;
  CFontManager& operator=(const CFontManager&) = delete;

  void CleanUpAll();
  void RestoreAll();

private:
  CNamedStore<CFont> store_;
};

}  // namespace Vantor
