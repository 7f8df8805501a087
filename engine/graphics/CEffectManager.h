#pragma once
// Effects under short names ("Gaussian", "MeshFont").
#include <string>

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CNamedStore.h"

namespace Vantor {

class CEffectManager {
public:
  CEffectManager() = default;
  ~CEffectManager();
  CEffectManager(const CEffectManager&) = delete;
  CEffectManager& operator=(const CEffectManager&) = delete;

  int CreateEffect(std::string path, std::string name, int mode);  // the new effect's index
  CEffect* GetEffect(std::string name);  // null after "Failed:GetEffect(%s)\n"
  CEffect* GetEffectByIndex(int index);
  int GetEffectCount() const { return store_.Size(); }
  void RemoveEffect(std::string name);

  void LostAll();
  void ResetAll();

private:
  CNamedStore<CEffect> store_;
};

}  // namespace Vantor
