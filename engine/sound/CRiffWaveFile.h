#pragma once
// A reader of RIFF WAVE files: the format record and the bytes of the "data" chunk.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/sound/WaveFormat.h"
#include "platform/audio/RiffFile.h"

namespace Vantor {

// Results of the reader: 0 is success, every failure is negative.
enum : int {
  kWaveOk = 0,
  kWaveNotInitialized = -1,  // no file is open
  kWaveInvalidArg = -2,      // a null destination or result pointer
  kWaveFail = -3,            // anything else
};

class CRiffWaveFile {
public:
  CRiffWaveFile() = default;
  ~CRiffWaveFile();
  CRiffWaveFile(const CRiffWaveFile&) = delete;
  CRiffWaveFile& operator=(const CRiffWaveFile&) = delete;

  // Opens the file (a program path), reads its format and positions on the data.
  int Open(const std::string& name);
  // The two steps of Open. SeekToData alone reads the data again from its start.
  int ReadFormat();
  int SeekToData();
  // Reads the smaller of `size` and the data bytes still to read; `*read` gets the count.
  int Read(uint8_t* destination, uint32_t size, uint32_t* read);
  uint32_t GetDataSize() const { return dataSize_; }
  // Null until a header has been read.
  const WaveFormat* GetFormat() const { return format_.get(); }
  void Close();

private:
  std::unique_ptr<audio::RiffFile> file_;
  audio::RiffChunk chunk_;  // the chunk being read
  audio::RiffChunk riff_;   // the outer RIFF chunk
  uint32_t remaining_ = 0;  // data bytes still to read
  bool cutReported_ = false;  // the line on a data chunk longer than its file, once per Open
  uint32_t dataSize_ = 0;
  std::unique_ptr<WaveFormat> format_;
};

}  // namespace Vantor
