#pragma once
// The sound clips of the program, by name and by order of creation; it owns them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/CSoundClip.h"

namespace Vantor {

class CSoundManager {
public:
  CSoundManager() = default;
  ~CSoundManager();
  CSoundManager(const CSoundManager&) = delete;
  CSoundManager& operator=(const CSoundManager&) = delete;

  // A new clip loaded from the file (it exists even when the file could not be loaded);
  // returns its index, its position in the order of creation. A name that is registered
  // already keeps its first clip: the new one is reached only by index.
  int CreateSound(std::string path, std::string name);
  // The clip, or null after "Failed:GetSound(%s)\n" with the name.
  CSoundClip* GetSound(std::string name);
  // Deletes the clip of that name (the first created under it); later indices move down by
  // one. An unknown name does nothing.
  void RemoveSound(std::string name);

private:
  std::map<std::string, CSoundClip*> byName_;
  std::vector<std::unique_ptr<CSoundClip>> byIndex_;
};

}  // namespace Vantor
