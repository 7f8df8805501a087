#pragma once
// The process's playback device: SDL audio with one callback that runs the mixer.
#include <cstdint>
#include <memory>

#include "platform/audio/Mixer.h"

namespace audio {

class OutputDevice {
public:
  // Opens the default playback device (signed 16-bit stereo, 44100 Hz or the device's rate) and
  // starts it. Never null: when no device can be opened the result is silent, with a mixer that
  // nothing drives, so buffers still exist and accept every call.
  static std::unique_ptr<OutputDevice> Open();
  ~OutputDevice();
  OutputDevice(const OutputDevice&) = delete;
  OutputDevice& operator=(const OutputDevice&) = delete;

  // True when a playback device is running the mixer.
  bool IsAudible() const { return device_ != 0; }
  const std::shared_ptr<Mixer>& GetMixer() const { return mixer_; }

private:
  OutputDevice() = default;
  static void Callback(void* user, uint8_t* stream, int length);

  std::shared_ptr<Mixer> mixer_;
  uint32_t device_ = 0;
  bool subsystemStarted_ = false;
};

}  // namespace audio
