#pragma once
// A reader of RIFF chunk files (WAVE and the like): chunk headers are found by walking the
// chunks from the current position; sizes and ids are little-endian.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

namespace audio {

// "RIFF", "WAVE", "fmt " ... as the 32-bit value whose bytes are the four characters in order.
constexpr uint32_t FourCc(const char (&id)[5]) {
  return uint32_t(uint8_t(id[0])) | uint32_t(uint8_t(id[1])) << 8 | uint32_t(uint8_t(id[2])) << 16 |
         uint32_t(uint8_t(id[3])) << 24;
}

struct RiffChunk {
  uint32_t id = 0;
  uint32_t size = 0;      // bytes of data, without the header (and the form type is counted in it)
  uint32_t formType = 0;  // for "RIFF" and "LIST" chunks
  uint64_t start = 0;       // file offset right after the 8-byte header; the chunk ends at start + size
  uint64_t dataOffset = 0;  // file offset of the first data byte (after the form type for RIFF/LIST)
};

class RiffFile {
public:
  // Opens a file by program path for reading; null when it cannot be opened.
  static std::unique_ptr<RiffFile> Open(std::string_view path);
  ~RiffFile();
  RiffFile(const RiffFile&) = delete;
  RiffFile& operator=(const RiffFile&) = delete;

  // Reads the chunk header at the current position (and the form type of a RIFF or LIST chunk);
  // afterwards the position is the chunk's first data byte. False at the end of the file.
  bool Descend(RiffChunk& chunk);
  // Walks the chunks from the current position, skipping each whole, up to the first with `id`
  // whose header lies inside `parent` (the whole file when null) and the file, and descends
  // into it. A chunk to skip that reaches past its parent or the file ends the walk.
  bool Find(RiffChunk& chunk, uint32_t id, const RiffChunk* parent);
  // Moves to the byte after the chunk (and its pad byte when the size is odd).
  bool Ascend(const RiffChunk& chunk);

  bool Seek(uint64_t offset);
  uint64_t Tell() const { return position_; }
  // The file's size when it was opened.
  uint64_t Size() const { return size_; }
  // Where the data of chunk can really end: its declared end, cut to the end of parent (the
  // whole file when null) and to the file's size.
  uint64_t DataEnd(const RiffChunk& chunk, const RiffChunk* parent) const;
  // Reads up to `size` bytes; returns how many were read.
  size_t Read(void* destination, size_t size);

private:
  RiffFile(std::FILE* file, uint64_t size) : file_(file), size_(size) {}
  std::FILE* file_;
  uint64_t size_ = 0;
  uint64_t position_ = 0;
};

}  // namespace audio
