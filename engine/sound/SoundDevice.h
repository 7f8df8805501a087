#pragma once
// The process-wide sound device: every sound clip and music stream makes its buffer on it.
#include <memory>

#include "platform/audio/Mixer.h"

struct SDL_Window;

namespace Vantor {

// Opens the default playback device (once, by the application frame, with its main window).
// A machine without a playback device still gets a silent device, so clips and streams exist
// and accept every call; the result then is false.
bool CreateDirectSound(SDL_Window* window);
// Releases the device, if there is one; afterwards no device is set.
void ReleaseDirectSound();

// The device's mixer, null when no device is set.
std::shared_ptr<audio::Mixer> GetDirectSound();

// Sets a mixer that no playback device drives (tests call its Mix themselves), in place of any
// device. Null releases it.
void SetDirectSoundMixer(std::shared_ptr<audio::Mixer> mixer);

}  // namespace Vantor
