/*
 * Reads the format and sample bytes of a RIFF WAVE file. Open runs ReadFormat, which checks the
 * header and fills format_, and then SeekToData, which finds the data chunk and sets remaining_.
 * Read counts remaining_ down, so it never runs on into a chunk behind the data. SeekToData
 * depends on the riff_ record that ReadFormat fills.
 */
#include "engine/sound/CRiffWaveFile.h"

#include <algorithm>

#include "platform/os/DebugOutput.h"

namespace Vantor {
namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The casts come before the shifts so that a high top byte cannot overflow a signed int. Bytes 44
// AC 00 00 give 0xAC44 = 44100.
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

CRiffWaveFile::~CRiffWaveFile() {
  Close();
  format_.reset();
}

int CRiffWaveFile::Open(const std::string& name) {
  format_.reset();
  Close();
  dataSize_ = 0;
  remaining_ = 0;
  cutReported_ = false;
  // The program carries no sounds of its own: a name that is not a file fails.
  file_ = audio::RiffFile::Open(name);
  if (!file_) return kWaveFail;
  int hr = ReadFormat();
  if (hr != kWaveOk) {
    Close();
    return hr;
  }
  hr = SeekToData();
  if (hr != kWaveOk) return hr;
  dataSize_ = chunk_.size;
  return kWaveOk;
}

int CRiffWaveFile::ReadFormat() {
  if (!file_) return kWaveNotInitialized;
  // Drops any format read earlier, so a failed header leaves GetFormat null.
  auto fail = [this] {
    format_.reset();
    return kWaveFail;
  };
  if (!file_->Seek(0) || !file_->Descend(riff_)) return fail();
  if (riff_.id != audio::FourCc("RIFF") || riff_.formType != audio::FourCc("WAVE")) return fail();
  if (!file_->Find(chunk_, audio::FourCc("fmt "), &riff_) || chunk_.size < 16) return fail();
  if (file_->DataEnd(chunk_, &riff_) < chunk_.dataOffset + chunk_.size) return fail();  // cut short

  uint8_t pcm[16];
  if (file_->Read(pcm, 16) != 16) return fail();
  auto format = std::make_unique<WaveFormat>();
  format->formatTag = Le16(pcm);
  format->channels = Le16(pcm + 2);
  format->samplesPerSec = Le32(pcm + 4);
  format->avgBytesPerSec = Le32(pcm + 8);
  format->blockAlign = Le16(pcm + 12);
  format->bitsPerSample = Le16(pcm + 14);
  // Other formats carry a 2-byte count after the 16 common bytes, so the chunk needs at least 18.
  if (format->formatTag != kWaveFormatPcm && chunk_.size >= 18) {
    // The extra bytes must lie inside the chunk; a 16-byte chunk has none.
    uint8_t extraSize[2];
    if (file_->Read(extraSize, 2) != 2) return fail();
    const uint16_t n = Le16(extraSize);
    // A 40-byte chunk allows up to 22 extra bytes, as 18 + 22 = 40.
    if (uint32_t{18} + n > chunk_.size) return fail();
    format->extra.resize(n);
    if (n != 0 && file_->Read(format->extra.data(), n) != n) return fail();
  }
  if (!file_->Ascend(chunk_)) return fail();
  format_ = std::move(format);
  return kWaveOk;
}

int CRiffWaveFile::SeekToData() {
  if (!file_) return kWaveNotInitialized;
  // Searching from the start of the RIFF data again lets this rewind after any amount of reading.
  if (!file_->Seek(riff_.dataOffset)) return kWaveFail;
  if (!file_->Find(chunk_, audio::FourCc("data"), &riff_)) return kWaveFail;
  // A data chunk that claims more than its file holds is cut to what is there.
  const uint64_t held = file_->DataEnd(chunk_, &riff_) - chunk_.dataOffset;
  if (held < chunk_.size) {
    if (!cutReported_) os::DebugOutputF("the WAVE data claims %u bytes, the file holds %u; the rest is dropped\n",
                     static_cast<unsigned>(chunk_.size), static_cast<unsigned>(held));
    cutReported_ = true;
    // A claim of 1000 bytes with 600 held becomes 600, and both remaining_ and dataSize_ take the
    // reduced size.
    chunk_.size = static_cast<uint32_t>(held);
  }
  remaining_ = chunk_.size;
  return kWaveOk;
}

int CRiffWaveFile::Read(uint8_t* destination, uint32_t size, uint32_t* read) {
  if (!file_) return kWaveNotInitialized;
  if (destination == nullptr || read == nullptr) return kWaveInvalidArg;
  *read = 0;
  // With 100 bytes left, a request for 4096 reads 100 and still succeeds; only a file that yields
  // fewer than want fails.
  const uint32_t want = std::min(size, remaining_);
  const size_t got = file_->Read(destination, want);
  remaining_ -= static_cast<uint32_t>(got);
  *read = static_cast<uint32_t>(got);
  return got == want ? kWaveOk : kWaveFail;
}

void CRiffWaveFile::Close() { file_.reset(); }

}  // namespace Vantor
