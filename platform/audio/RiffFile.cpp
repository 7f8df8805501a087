/*
 * Walks a RIFF file chunk by chunk over a stdio stream. Find reads headers from the current
 * position until an id matches, steps back and lets Descend fill the RiffChunk; Ascend and DataEnd
 * then work from that chunk's start and size. Seek and Read are the two places that move the
 * stream, and they keep position_ in step with it.
 */
#include "platform/audio/RiffFile.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/os/MissingFile.h"
#include "platform/os/Path.h"

namespace audio {
namespace {

uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

std::unique_ptr<RiffFile> RiffFile::Open(std::string_view path) {
  std::FILE* f = os::OpenPath(path, "rb");
  if (f == nullptr) {
    os::ReportMissingFile(path);
    return nullptr;
  }
  struct stat st {};
  // Opening a directory for reading can succeed, so the kind is checked; the size then bounds the
  // chunk walk.
  if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(f);
    return nullptr;
  }
  return std::unique_ptr<RiffFile>(new RiffFile(f, static_cast<uint64_t>(st.st_size)));
}

RiffFile::~RiffFile() { std::fclose(file_); }

bool RiffFile::Descend(RiffChunk& chunk) {
  uint8_t header[8];
  if (Read(header, 8) != 8) return false;
  chunk = RiffChunk{};
  chunk.id = Le32(header);
  chunk.size = Le32(header + 4);
  chunk.start = position_;
  chunk.dataOffset = position_;
  if (chunk.id == FourCc("RIFF") || chunk.id == FourCc("LIST")) {
    uint8_t form[4];
    if (chunk.size < 4 || Read(form, 4) != 4) return false;
    chunk.formType = Le32(form);
    chunk.dataOffset = position_;
  }
  return true;
}

bool RiffFile::Find(RiffChunk& chunk, uint32_t id, const RiffChunk* parent) {
  const uint64_t parentEnd = std::min<uint64_t>(parent ? parent->start + parent->size : UINT64_MAX, size_);
  for (;;) {
    if (position_ + 8 > parentEnd) return false;
    uint8_t header[8];
    if (Read(header, 8) != 8) return false;
    const uint32_t cid = Le32(header);
    const uint32_t size = Le32(header + 4);
    if (cid == id) {
      if (!Seek(position_ - 8)) return false;
      return Descend(chunk);
    }
    // Chunks are padded to an even length: size 5 at position 20 puts the next header at 26.
    const uint64_t next = position_ + size + (size & 1);
    if (next > parentEnd) return false;
    if (!Seek(next)) return false;
  }
}

uint64_t RiffFile::DataEnd(const RiffChunk& chunk, const RiffChunk* parent) const {
  uint64_t end = std::min<uint64_t>(chunk.start + chunk.size, size_);
  if (parent != nullptr) end = std::min<uint64_t>(end, parent->start + parent->size);
  // The max keeps end minus dataOffset from wrapping below zero when the cut falls before the
  // data.
  return std::max(end, chunk.dataOffset);
}

bool RiffFile::Ascend(const RiffChunk& chunk) {
  return Seek(chunk.start + chunk.size + (chunk.size & 1));
}

bool RiffFile::Seek(uint64_t offset) {
  // off_t is signed, so a larger offset could not be passed on.
  if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
  if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  position_ = offset;
  return true;
}

size_t RiffFile::Read(void* destination, size_t size) {
  const size_t n = std::fread(destination, 1, size, file_);
  position_ += n;
  return n;
}

}  // namespace audio
