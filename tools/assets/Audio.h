// Sound output of the generators: 16-bit PCM RIFF WAVE files and Ogg Vorbis files.
#pragma once

#include <string>
#include <vector>

namespace assets {

// Interleaved samples in -1..1 (clipped when written).
struct Pcm {
  int rate = 44100;
  int channels = 1;
  std::vector<float> samples;
  size_t Frames() const { return samples.size() / channels; }
};

bool WriteWav(const std::string& path, const Pcm& pcm);
// Variable bit rate at the given quality (-0.1 .. 1); a fixed stream serial keeps files identical.
bool WriteOgg(const std::string& path, const Pcm& pcm, float quality);

}  // namespace assets
