#pragma once
// A whole sound file (Ogg Vorbis or RIFF WAVE) decoded into one buffer of the sound device,
// played once or looping.
#include <memory>
#include <string>

#include "platform/audio/Mixer.h"

namespace Vantor {

class CSoundClip {
public:
  // Keeps the name and loads the file into a new buffer on the process's sound device: a path
  // ending in "ogg" (exactly, lower case) is decoded as Ogg Vorbis, anything else is read as a
  // RIFF WAVE file. The clip exists whether the load worked or not; without a buffer it is
  // silent and ignores Play and Stop.
  CSoundClip(const std::string& path, const std::string& name);
  ~CSoundClip();
  CSoundClip(const CSoundClip&) = delete;
  CSoundClip& operator=(const CSoundClip&) = delete;

  // Plays from the buffer's current position, looping or once. A clip that plays already goes
  // on from where it is.
  void Play(bool loop);
  // Stops and moves the position to the start. Stop then Play(false) plays from the beginning.
  void Stop();

  const std::string& GetName() const { return name_; }
  // The buffer (null when loading failed before one was made); SetBuffer is for the loaders.
  audio::Buffer* GetBuffer() const { return buffer_.get(); }
  void SetBuffer(std::unique_ptr<audio::Buffer> buffer) { buffer_ = std::move(buffer); }

private:
  std::unique_ptr<audio::Buffer> buffer_;
  std::string name_;
};

}  // namespace Vantor
