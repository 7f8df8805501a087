#pragma once
// The loaders that fill a sound clip's buffer from a sound file. Each writes one debugger line
// with the path, "succeed:..." or "failed:...", and returns true on success.
#include <string>

#include "platform/audio/Mixer.h"

namespace Vantor {

class CSoundClip;

// Ogg Vorbis: the whole file decoded to 16-bit PCM.
bool LoadFromOggFile(const std::string& path, audio::Mixer* device, CSoundClip* clip);
// RIFF WAVE: the data chunk in the file's own PCM format.
bool LoadFromFile(const std::string& path, audio::Mixer* device, CSoundClip* clip);

}  // namespace Vantor
