/*
 * Decodes Ogg Vorbis files to 16-bit PCM through libvorbisfile. Open fills in the format and the
 * declared length, Read then pulls decoded bytes in blocks, and Close frees the decoder. The open_
 * flag tells whether the decoder structure is live, and the other methods test it before they
 * touch the decoder.
 */
#include "engine/sound/COggFile.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "platform/os/DebugOutput.h"
#include "platform/os/MissingFile.h"
#include "platform/os/Path.h"

namespace Vantor {

COggFile::COggFile() : file_(std::make_unique<OggVorbis_File>()) { std::memset(file_.get(), 0, sizeof(OggVorbis_File)); }

COggFile::~COggFile() { Close(); }

int COggFile::Open(const std::string& path) {
  Close();
  const std::string native = os::ToNativePath(path);
  const int opened = ov_fopen(native.c_str(), file_.get());
  if (opened != 0) {
    // Clears what the failed open left behind; open_ stays false, so Close will not hand this
    // structure to ov_clear.
    std::memset(file_.get(), 0, sizeof(OggVorbis_File));
    if (opened == -1) os::ReportMissingFile(path);  // the file itself could not be opened
    os::DebugOutput("failed:Open\n");
    return -1;
  }
  open_ = true;
  const vorbis_info* info = ov_info(file_.get(), -1);
  // ov_pcm_total gives a negative error code when the length is unknown, for instance on an
  // unseekable stream; that becomes 0.
  const ogg_int64_t samples = std::max<ogg_int64_t>(ov_pcm_total(file_.get(), -1), 0);
  auto format = std::make_unique<WaveFormat>();
  format->formatTag = kWaveFormatPcm;
  format->channels = info ? static_cast<uint16_t>(info->channels) : 0;
  format->samplesPerSec = info ? static_cast<uint32_t>(info->rate) : 0;
  format->avgBytesPerSec = format->channels * format->samplesPerSec * 2;
  format->blockAlign = static_cast<uint16_t>(format->channels * 2);
  format->bitsPerSample = 16;
  // Saturates rather than wraps: a damaged stream may declare any length.
  const uint64_t frameBytes = static_cast<uint64_t>(format->channels) * 2;
  // Dividing first tests for overflow without causing it. Stereo has 4 bytes per frame, so 44100
  // samples give 176400 bytes.
  totalBytes_ = frameBytes != 0 && static_cast<uint64_t>(samples) > UINT64_MAX / frameBytes
                    ? UINT64_MAX
                    : frameBytes * static_cast<uint64_t>(samples);
  format_ = std::move(format);
  return 0;
}

int COggFile::Read(uint8_t* destination, uint32_t size, uint32_t* read) {
  uint32_t count = 0;
  if (open_ && destination != nullptr) {
    char block[4096];
    int section = 0;
    while (count < size) {
      const int want = static_cast<int>(std::min<uint32_t>(sizeof(block), size - count));
      // One call may return fewer bytes than asked, hence the loop. The arguments 0, 2, 1 select
      // little-endian, 16-bit, signed samples.
      const long got = ov_read(file_.get(), block, want, 0, 2, 1, &section);
      if (got <= 0) break;  // end of stream, or a hole, a bad link or an invalid stream
      std::memcpy(destination + count, block, static_cast<size_t>(got));
      count += static_cast<uint32_t>(got);
    }
  }
  os::DebugOutputF("read ogg : %d, %d\n", static_cast<int>(size), static_cast<int>(count));
  if (read != nullptr) *read = count;
  return 0;
}

int COggFile::SeekTime(double seconds) {
  if (!open_) return OV_EINVAL;
  return ov_time_seek(file_.get(), seconds);
}

int COggFile::Close() {
  // Makes repeated calls harmless, which Open and the destructor rely on.
  if (!open_) return 0;
  open_ = false;
  if (ov_clear(file_.get()) != 0) {
    os::DebugOutput("failed:Close\n");
    return -1;
  }
  return 0;
}

}  // namespace Vantor
