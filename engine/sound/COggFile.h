#pragma once
// A decoder of Ogg Vorbis files to 16-bit signed little-endian PCM, channels interleaved.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/sound/WaveFormat.h"

struct OggVorbis_File;

namespace Vantor {

class COggFile {
public:
  COggFile();
  ~COggFile();
  COggFile(const COggFile&) = delete;
  COggFile& operator=(const COggFile&) = delete;

  // 0, or -1 after "failed:Open\n". A file that is open already is closed first.
  int Open(const std::string& path);
  // Decodes up to `size` bytes into `destination`; `*read` gets the count (less than `size` only
  // at the end of the stream or after a decoding error). Returns 0.
  int Read(uint8_t* destination, uint32_t size, uint32_t* read);
  // The decoder's result of seeking to a time in seconds.
  int SeekTime(double seconds);
  // 0, or -1 after "failed:Close\n". The format stays until the next Open.
  int Close();

  // Null until a file has been opened.
  const WaveFormat* GetFormat() const { return format_.get(); }
  // The decoded length of the whole file in bytes as the stream declares it, 0 until a file has
  // been opened. A damaged file may declare far more than it holds.
  uint64_t GetTotalBytes() const { return totalBytes_; }

private:
  std::unique_ptr<OggVorbis_File> file_;
  bool open_ = false;
  uint64_t totalBytes_ = 0;
  std::unique_ptr<WaveFormat> format_;
};

}  // namespace Vantor
