/*
 * Wraps the managers' lookups so that drawing code gets either a usable resource or null. The
 * three finders share one set of reported names, which ReportOnce fills and ForgetMissingResources
 * empties. A null manager is handled like a missing name.
 */
#include "framework/util/ResourceLookup.h"

#include <set>
#include <utility>

#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModelManager.h"
#include "framework/base/Log.h"

namespace {

// The set is built on first use. The kind is part of the key, so an image and a model of the same
// name are reported separately.
std::set<std::pair<std::string, std::string>>& Reported() {
  static std::set<std::pair<std::string, std::string>> reported;
  return reported;
}

void ReportOnce(const char* kind, const std::string& name) {
  // emplace returns true in second just when the pair was new.
  if (Reported().emplace(kind, name).second) LogF(1, "missing %s: %s (not drawn)\n", kind, name.c_str());
}

}  // namespace

Vantor::CImage* FindImageOrReport(Vantor::CImageManager* manager, const std::string& name) {
  Vantor::CImage* image = manager != nullptr ? manager->GetImage(name) : nullptr;
  if (image == nullptr || image->GetTexture() == nullptr) {
    ReportOnce("image", name);
    return nullptr;
  }
  return image;
}

Vantor::CModel* FindModelOrReport(Vantor::CModelManager* manager, const std::string& name) {
  Vantor::CModel* model = manager != nullptr ? manager->GetModel(name) : nullptr;
  if (model == nullptr || model->GetMesh() == nullptr) {
    ReportOnce("model", name);
    return nullptr;
  }
  return model;
}

Vantor::CEffect* FindEffectOrReport(Vantor::CEffectManager* manager, const std::string& name) {
  Vantor::CEffect* effect = manager != nullptr ? manager->GetEffect(name) : nullptr;
  if (effect == nullptr || !effect->IsLoaded()) {
    ReportOnce("effect", name);
    return nullptr;
  }
  return effect;
}

void ForgetMissingResources() { Reported().clear(); }
