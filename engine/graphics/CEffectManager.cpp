/*
 * Keeps effects under names in a store and passes lookups, removal and the two device-reset calls
 * on to it. An effect is handed to the store even when its file did not load, so a pointer found
 * here still needs IsLoaded checked.
 */
#include "engine/graphics/CEffectManager.h"

#include <memory>

#include "platform/os/DebugOutput.h"

namespace Vantor {

CEffectManager::~CEffectManager() { store_.Clear(); }

int CEffectManager::CreateEffect(std::string path, std::string name, int mode) {
  return store_.Add(name, std::make_unique<CEffect>(path, name, mode));
}

CEffect* CEffectManager::GetEffect(std::string name) {
  CEffect* effect = store_.Find(name);
  // Only the lookup by name logs a miss; GetEffectByIndex adds no line.
  if (effect == nullptr) os::DebugOutputF("Failed:GetEffect(%s)\n", name.c_str());
  return effect;
}

CEffect* CEffectManager::GetEffectByIndex(int index) { return store_.At(index); }

void CEffectManager::RemoveEffect(std::string name) { store_.RemoveByName(name); }

void CEffectManager::LostAll() {
  store_.ForEach([](CEffect* effect) { effect->OnLostDevice(); });
}

void CEffectManager::ResetAll() {
  store_.ForEach([](CEffect* effect) { effect->OnResetDevice(); });
}

}  // namespace Vantor
