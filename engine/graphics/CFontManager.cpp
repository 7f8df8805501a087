/*
 * Passes the clean-up and restore steps of a device reset on to the stored fonts.
 */
#include "engine/graphics/CFontManager.h"

namespace Vantor {

CFontManager::~CFontManager() { store_.Clear(); }

void CFontManager::CleanUpAll() {
  store_.ForEach([](CFont* font) { font->CleanUp(); });
}

void CFontManager::RestoreAll() {
  store_.ForEach([](CFont* font) { font->Restore(); });
}

}  // namespace Vantor
