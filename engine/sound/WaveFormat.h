#pragma once
// The format record of a sound file: the sixteen bytes of a RIFF "fmt " chunk and, for formats
// other than plain PCM, the extra bytes that follow them.
#include <cstdint>
#include <vector>

#include "platform/audio/PcmFormat.h"

namespace Vantor {

constexpr uint16_t kWaveFormatPcm = 1;
constexpr uint16_t kWaveFormatExtensible = 0xFFFE;

struct WaveFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  std::vector<uint8_t> extra;  // the extra size is extra.size()
};

// The mixer's view of a record: plain PCM, or the extensible format with the PCM sub-format,
// whose block align matches its channels and sample size. False for anything else.
bool ToPcmFormat(const WaveFormat& format, audio::PcmFormat* pcm);

}  // namespace Vantor
