/*
 * Frees the buffers explicitly before their reader, because implicit member destruction would free
 * the reader first.
 */
#include "engine/sound/CSound.h"

namespace Vantor {

CSound::CSound(std::vector<std::unique_ptr<audio::Buffer>> buffers, std::unique_ptr<CRiffWaveFile> wave)
    : buffers_(std::move(buffers)), wave_(std::move(wave)) {}

CSound::~CSound() {
  buffers_.clear();
  wave_.reset();
}

}  // namespace Vantor
