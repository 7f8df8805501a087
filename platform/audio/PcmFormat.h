#pragma once
// The sample layout of a PCM sound: rate, channels and sample size. 8-bit samples are unsigned
// (128 is silence), 16-bit samples are signed little-endian; channels are interleaved.
#include <cstdint>

namespace audio {

struct PcmFormat {
  uint32_t sampleRate = 0;
  uint16_t channels = 0;
  uint16_t bitsPerSample = 0;

  uint32_t BytesPerFrame() const { return uint32_t{channels} * (bitsPerSample / 8u); }
  uint32_t BytesPerSecond() const { return sampleRate * BytesPerFrame(); }
  // What the mixer can play: 1 or 2 channels, 8 or 16 bits, a rate of 100 Hz to 384 kHz.
  bool IsPlayable() const {
    return (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16) &&
           sampleRate >= 100 && sampleRate <= 384000;
  }
};

}  // namespace audio
