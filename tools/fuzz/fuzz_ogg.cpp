// The Ogg clip loader: a damaged or lying stream loads, or is refused, without a huge buffer.
#include <cstdint>
#include <memory>

#include "engine/sound/CSoundClip.h"
#include "engine/sound/SoundDevice.h"
#include "platform/audio/Mixer.h"
#include "tools/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::shared_ptr<audio::Mixer> mixer = [] {
    fuzz::EnterPrivateFolder();
    auto m = audio::Mixer::Create({44100, 2});
    Vantor::SetDirectSoundMixer(m);
    return m;
  }();
  fuzz::WriteInput("in.ogg", data, size);
  Vantor::CSoundClip clip("in.ogg", "in");
  return 0;
}
