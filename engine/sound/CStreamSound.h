#pragma once
// One Ogg Vorbis file streamed through a looping four-second buffer of the sound device, which
// a thread of its own refills two seconds at a time; plays once or looping, with fades.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/sound/COggFile.h"
#include "engine/sound/StreamRequests.h"
#include "platform/audio/Mixer.h"

namespace Vantor {

class CStreamSound {
public:
  // Opens the file to learn its format, makes the buffer and starts the stream thread, stopped.
  // Without a file or a buffer no thread starts: the stream accepts every request and plays
  // nothing. A file that cannot be opened, or whose format the device refuses, reports finished
  // as soon as it is played, so that a playlist moves past it; without any device the stream
  // never finishes.
  explicit CStreamSound(const std::string& path);
  // Quits and waits for the stream thread (at most one pass of it).
  ~CStreamSound();
  CStreamSound(const CStreamSound&) = delete;
  CStreamSound& operator=(const CStreamSound&) = delete;

  // Requests; the stream thread acts on them at its next pass (every 20 ms).
  void Play(bool loop);
  void Stop();
  // mode 1 fades in (from -10000 to 0), 2 fades out (from 0 to -10000), over `seconds`.
  void Fade(int mode, double seconds);
  // True once a track played without loop has run out of data.
  bool IsFinished() const { return finished_.load(); }
  // False for a file that cannot be opened or a format the device refuses (such a track
  // finishes as soon as it is played).
  bool IsPlayable() const { return !unplayable_; }
  // The buffer's volume in hundredths of a decibel (the stream thread sets it every pass).
  void SetVolume(int volume);
  void Quit();

private:
  void ThreadMain();
  // Fills one half from the decoder; false when the buffer refused the lock.
  bool RefillHalf(int half, bool loop);

  // Guarded by mutex_. The command is 0 stop, 2 play.
  StreamRequests requests_;
  bool loop_ = false;
  std::atomic<bool> finished_{false};
  // The running fade, worked out by the stream thread when it takes a fade request.
  uint32_t fadeStartTime_ = 0;
  int fadeStartVolume_ = 0;
  uint32_t fadeEndTime_ = 0;
  int fadeEndVolume_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::atomic<bool> quit_{false};

  std::string path_;
  std::unique_ptr<COggFile> decoder_;
  std::unique_ptr<audio::Buffer> buffer_;
  bool unplayable_ = false;  // no file, or a format the device refuses

  // The stream thread's own state.
  uint32_t halfSize_ = 0;
  int nextHalf_ = 0;
  bool halfEmpty_[2] = {false, false};
};

}  // namespace Vantor
