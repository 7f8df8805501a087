/*
 * Keeps one output device and its mixer for the process behind a mutex. Callers receive the mixer
 * as a shared pointer, so one they hold survives a later replacement.
 */
#include "engine/sound/SoundDevice.h"

#include <mutex>

#include "platform/audio/OutputDevice.h"

namespace Vantor {
namespace {

struct DeviceState {
  std::mutex mutex;
  std::unique_ptr<audio::OutputDevice> output;
  std::shared_ptr<audio::Mixer> mixer;
};

DeviceState& State() {
  // Built on first use; the language makes this initialisation safe between threads.
  static DeviceState state;
  return state;
}

}  // namespace

bool CreateDirectSound(SDL_Window* /*window: the SDL device needs none*/) {
  std::unique_ptr<audio::OutputDevice> output = audio::OutputDevice::Open();
  const bool audible = output->IsAudible();
  // Declared outside the locked block so that the replaced device is destroyed after the mutex is
  // released.
  std::unique_ptr<audio::OutputDevice> old;
  {
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    old = std::move(s.output);
    // Must come before the move below, which leaves `output` null.
    s.mixer = output->GetMixer();
    s.output = std::move(output);
  }
  return audible;
}

void ReleaseDirectSound() {
  std::unique_ptr<audio::OutputDevice> old;
  {
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    old = std::move(s.output);
    s.mixer.reset();
  }
}

std::shared_ptr<audio::Mixer> GetDirectSound() {
  DeviceState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.mixer;
}

void SetDirectSoundMixer(std::shared_ptr<audio::Mixer> mixer) {
  std::unique_ptr<audio::OutputDevice> old;
  {
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    old = std::move(s.output);
    s.mixer = std::move(mixer);
  }
}

}  // namespace Vantor
