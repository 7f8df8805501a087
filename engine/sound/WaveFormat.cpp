#include "engine/sound/WaveFormat.h"

#include <cstring>

namespace Vantor {
namespace {
// The PCM sub-format identifier of the extensible format, as it lies in the file.
constexpr uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
}  // namespace

bool ToPcmFormat(const WaveFormat& format, audio::PcmFormat* pcm) {
  if (format.formatTag == kWaveFormatExtensible) {
    // valid bits (2), channel mask (4), sub-format (16)
    if (format.extra.size() < 22 || std::memcmp(format.extra.data() + 6, kPcmSubFormat, 16) != 0) return false;
  } else if (format.formatTag != kWaveFormatPcm) {
    return false;
  }
  audio::PcmFormat f;
  f.sampleRate = format.samplesPerSec;
  f.channels = format.channels;
  f.bitsPerSample = format.bitsPerSample;
  if (!f.IsPlayable() || format.blockAlign != f.BytesPerFrame()) return false;
  *pcm = f;
  return true;
}

}  // namespace Vantor
