/*
 * Plays an Ogg Vorbis file through a short looping buffer whose two halves a thread refills in
 * turn. Callers leave requests under mutex_; on each pass the thread copies them, acts on the copy
 * and marks it taken by serial, so a newer request survives. The constructor uses the decoder
 * first, and the thread alone uses it once running.
 */
#include "engine/sound/CStreamSound.h"

#include <algorithm>
#include <cstring>

#include "engine/sound/SoundDevice.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"

namespace Vantor {
namespace {

constexpr uint32_t kPassMs = 20;

// Clamps to the range of uint32_t, since converting a double outside it is undefined. The negated
// test also turns NaN into 0; 1.5 seconds gives 1500.
uint32_t FadeMilliseconds(double seconds) {
  const double ms = seconds * 1000.0;
  if (!(ms > 0.0)) return 0;
  if (ms >= 4294967295.0) return 4294967295u;
  return static_cast<uint32_t>(ms);
}

}  // namespace

CStreamSound::CStreamSound(const std::string& path) : path_(path), decoder_(std::make_unique<COggFile>()) {
  if (decoder_->Open(path_) != 0) {
    unplayable_ = true;
  } else if (const std::shared_ptr<audio::Mixer> device = GetDirectSound()) {
    const WaveFormat* format = decoder_->GetFormat();
    audio::PcmFormat pcm;
    // Four seconds of sound in two halves: an avgBytesPerSec of 176400 gives a buffer of 705600
    // bytes and a halfSize_ of 352800.
    if (ToPcmFormat(*format, &pcm)) buffer_ = device->CreateBuffer(pcm, 4 * format->avgBytesPerSec);
    halfSize_ = 2 * format->avgBytesPerSec;
    unplayable_ = !buffer_;  // a format the device refuses
  }
  decoder_->Close();  // the stream thread opens the file again; the format stays
  requests_.commandPending = true;  // stopped
  requests_.fadePending = true;
  // Started last, because the thread reads decoder_, buffer_ and halfSize_ without the lock.
  if (buffer_) thread_ = std::thread(&CStreamSound::ThreadMain, this);
}

CStreamSound::~CStreamSound() {
  Quit();
  if (thread_.joinable()) thread_.join();
}

void CStreamSound::Play(bool loop) {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.Command(2);
  loop_ = loop;
  finished_ = unplayable_;
}

void CStreamSound::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.Command(0);
}

void CStreamSound::Fade(int mode, double seconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.Fade(mode, seconds);
}

void CStreamSound::SetVolume(int volume) {
  if (buffer_) buffer_->SetVolume(volume);
}

void CStreamSound::Quit() {
  std::lock_guard<std::mutex> lock(mutex_);
  quit_ = true;
}

void CStreamSound::ThreadMain() {
  decoder_->Open(path_);
  while (!quit_) {
    StreamRequests taken;
    bool loop;
    uint32_t fadeStartTime, fadeEndTime;
    int fadeStartVolume, fadeEndVolume;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (quit_) break;
      taken = requests_;
      loop = loop_;
      fadeStartTime = fadeStartTime_;
      fadeStartVolume = fadeStartVolume_;
      fadeEndTime = fadeEndTime_;
      fadeEndVolume = fadeEndVolume_;
    }
    const int command = taken.command, fadeMode = taken.fadeMode;
    auto clearCommand = [&] {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.CommandTaken(taken);
    };

    if (command == 0 && taken.commandPending) {
      decoder_->SeekTime(0.0);
      buffer_->Stop();
      buffer_->SetPlayPosition(0);
      clearCommand();
      os::SleepMs(kPassMs);
      continue;
    }
    bool refillBoth = false;
    if (command == 2 && taken.commandPending) {
      // The buffer loops whatever the caller asked, as it serves as a ring; `loop` only decides
      // whether RefillHalf rewinds the decoder.
      buffer_->Play(true);
      halfEmpty_[0] = halfEmpty_[1] = false;
      clearCommand();
      refillBoth = true;
    }
    // Reached while stopped too, once the stop has been taken, so a fade requested before Play
    // starts its clock here.
    if (taken.fadePending && (fadeMode == 1 || fadeMode == 2)) {
      fadeStartTime = os::NowMs();
      fadeEndTime = fadeStartTime + FadeMilliseconds(taken.fadeSeconds);
      fadeStartVolume = fadeMode == 1 ? audio::kVolumeSilent : audio::kVolumeFull;
      fadeEndVolume = fadeMode == 1 ? audio::kVolumeFull : audio::kVolumeSilent;
      std::lock_guard<std::mutex> lock(mutex_);
      fadeStartTime_ = fadeStartTime;
      fadeEndTime_ = fadeEndTime;
      fadeStartVolume_ = fadeStartVolume;
      fadeEndVolume_ = fadeEndVolume;
      requests_.FadeTaken(taken);
    }
    if (command != 2) {
      os::SleepMs(kPassMs);
      continue;
    }

    if (fadeMode != 1 && fadeMode != 2) {
      SetVolume(audio::kVolumeFull);
    } else {
      // Unsigned subtraction stays right when the millisecond clock wraps. A fade of zero length
      // takes the first branch, which keeps the division below from dividing by zero.
      const uint32_t elapsed = os::NowMs() - fadeStartTime;
      const uint32_t duration = fadeEndTime - fadeStartTime;
      if (elapsed >= duration) {
        SetVolume(fadeEndVolume);
      } else {
        // Linear in hundredths of a decibel: 500 ms into a 2000 ms fade from -10000 to 0 gives
        // -7500. The product needs 64 bits for long fades.
        SetVolume(fadeStartVolume +
                  static_cast<int>(int64_t{fadeEndVolume - fadeStartVolume} * elapsed / int64_t{duration}));
      }
    }

    const uint32_t position = buffer_->PlayPosition();
    // A half is flagged only when it received no data at all, so a last, partly filled half plays
    // out before both flags are set.
    if (halfEmpty_[0] && halfEmpty_[1]) {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    bool ok = true;
    // After a play command both halves are filled at once. Otherwise a half is refilled only while
    // the position is in the other one, so the part being heard is not overwritten.
    if (refillBoth) {
      ok = RefillHalf(0, loop) && RefillHalf(1, loop);
    } else if (nextHalf_ == 0 && position > halfSize_) {
      ok = RefillHalf(0, loop);
    } else if (nextHalf_ == 1 && position < halfSize_) {
      ok = RefillHalf(1, loop);
    }
    if (!ok) break;
    os::SleepMs(kPassMs);
  }
  buffer_->Stop();
  decoder_->Close();
}

bool CStreamSound::RefillHalf(int half, bool loop) {
  const std::span<uint8_t> region = buffer_->Lock(half == 0 ? 0 : halfSize_, halfSize_);
  if (region.empty()) return false;
  uint32_t filled = 0;
  bool rewound = false;
  while (filled < region.size() && !quit_) {
    uint32_t read = 0;
    decoder_->Read(region.data() + filled, static_cast<uint32_t>(region.size()) - filled, &read);
    if (read > 0) {
      filled += read;
      rewound = false;
      continue;
    }
    // Data clears `rewound`, so a second empty read straight after a rewind ends in silence;
    // otherwise a file that yields nothing would loop here until quit.
    if (loop && !rewound) {
      decoder_->SeekTime(0.0);
      rewound = true;
      continue;
    }
    std::memset(region.data() + filled, 0, region.size() - filled);  // silence to the end
    if (filled == 0) halfEmpty_[half] = true;
    break;
  }
  buffer_->Unlock();
  nextHalf_ = 1 - half;
  return true;
}

}  // namespace Vantor
