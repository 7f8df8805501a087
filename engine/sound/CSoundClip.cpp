/*
 * Loads one sound file into a device buffer at construction and forwards playback to it.
 */
#include "engine/sound/CSoundClip.h"

#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundLoaders.h"

namespace Vantor {

CSoundClip::CSoundClip(const std::string& path, const std::string& name) : name_(name) {
  // Holding the shared pointer keeps the mixer alive through the load, even if the device is
  // replaced meanwhile.
  const std::shared_ptr<audio::Mixer> device = GetDirectSound();
  if (path.size() >= 3 && path.compare(path.size() - 3, 3, "ogg") == 0) {
    LoadFromOggFile(path, device.get(), this);
  } else {
    LoadFromFile(path, device.get(), this);
  }
}

CSoundClip::~CSoundClip() = default;

void CSoundClip::Play(bool loop) {
  if (buffer_) buffer_->Play(loop);
}

void CSoundClip::Stop() {
  if (!buffer_) return;
  buffer_->Stop();
  buffer_->SetPlayPosition(0);
}

}  // namespace Vantor
