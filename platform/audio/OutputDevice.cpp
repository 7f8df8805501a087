/*
 * Opens SDL's default playback device and lets its audio callback pull frames from a Mixer. If SDL
 * fails, Open still hands back an object: its mixer has the default format and device_ stays 0.
 * SDL's audio thread enters through Callback, with the object itself as user data.
 */
#include "platform/audio/OutputDevice.h"

#include <SDL.h>

#include "platform/os/DebugOutput.h"

namespace audio {

std::unique_ptr<OutputDevice> OutputDevice::Open() {
  std::unique_ptr<OutputDevice> d(new OutputDevice());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    os::DebugOutputF("audio: no audio subsystem (%s)\n", SDL_GetError());
    d->mixer_ = Mixer::Create(OutputFormat{});
    return d;
  }
  d->subsystemStarted_ = true;

  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &OutputDevice::Callback;
  want.userdata = d.get();
  SDL_AudioSpec have{};
  // Only the rate may differ from the request; SDL converts format and channel count itself, so
  // Callback can write signed 16-bit samples.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (id == 0) {
    os::DebugOutputF("audio: no playback device (%s)\n", SDL_GetError());
    d->mixer_ = Mixer::Create(OutputFormat{});
    return d;
  }
  // The mixer must exist before the callback can run.
  d->mixer_ = Mixer::Create(OutputFormat{static_cast<uint32_t>(have.freq), have.channels});
  d->device_ = id;
  SDL_PauseAudioDevice(id, 0);
  return d;
}

OutputDevice::~OutputDevice() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a callback in progress
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void OutputDevice::Callback(void* user, uint8_t* stream, int length) {
  auto* self = static_cast<OutputDevice*>(user);
  // A stereo frame takes 4 bytes, so 4096 bytes make 1024 frames.
  const size_t frames = static_cast<size_t>(length) / (sizeof(int16_t) * self->mixer_->Format().channels);
  self->mixer_->Mix(reinterpret_cast<int16_t*>(stream), frames);
}

}  // namespace audio
