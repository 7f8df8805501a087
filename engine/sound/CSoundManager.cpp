/*
 * Owns clips in a vector in creation order, with a name map of plain pointers to them for lookup.
 */
#include "engine/sound/CSoundManager.h"

#include <algorithm>

#include "platform/os/DebugOutput.h"

namespace Vantor {

CSoundManager::~CSoundManager() {
  // Named clips in name order, then any second clip of a name, in order of creation.
  for (auto& [name, clip] : byName_) {
    auto it = std::find_if(byIndex_.begin(), byIndex_.end(), [c = clip](const auto& p) { return p.get() == c; });
    // Empties the slot without erasing it; the pointer comparison above passes over null slots.
    if (it != byIndex_.end()) it->reset();
  }
  byIndex_.clear();
  byName_.clear();
}

int CSoundManager::CreateSound(std::string path, std::string name) {
  byIndex_.push_back(std::make_unique<CSoundClip>(path, name));
  byName_.emplace(name, byIndex_.back().get());
  // The new clip's position: with two clips held before, the third gets 2.
  return static_cast<int>(byIndex_.size()) - 1;
}

CSoundClip* CSoundManager::GetSound(std::string name) {
  auto it = byName_.find(name);
  if (it == byName_.end()) {
    os::DebugOutputF("Failed:GetSound(%s)\n", name.c_str());
    return nullptr;
  }
  return it->second;
}

void CSoundManager::RemoveSound(std::string name) {
  auto it = byName_.find(name);
  if (it == byName_.end()) return;
  // The map holds a bare pointer, so its entry must not outlive the clip erased below.
  byName_.erase(it);
  auto entry = std::find_if(byIndex_.begin(), byIndex_.end(), [&name](const auto& p) { return p->GetName() == name; });
  if (entry != byIndex_.end()) byIndex_.erase(entry);
}

}  // namespace Vantor
