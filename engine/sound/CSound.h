#pragma once
// Several buffers of the sound device over one RIFF WAVE reader, and its streaming kind. The
// engine declares them but nothing in the game makes one: they hold what they are given and
// release it at their end (every buffer, then the reader).
#include <memory>
#include <vector>

#include "engine/sound/CRiffWaveFile.h"
#include "platform/audio/Mixer.h"

namespace Vantor {

class CSound {
public:
  CSound(std::vector<std::unique_ptr<audio::Buffer>> buffers, std::unique_ptr<CRiffWaveFile> wave);
  virtual ~CSound();
  CSound(const CSound&) = delete;
  CSound& operator=(const CSound&) = delete;

  size_t GetBufferCount() const { return buffers_.size(); }

private:
  std::vector<std::unique_ptr<audio::Buffer>> buffers_;
  std::unique_ptr<CRiffWaveFile> wave_;
};

class CStreamingSound : public CSound {
public:
  using CSound::CSound;
};

}  // namespace Vantor
