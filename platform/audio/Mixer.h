#pragma once
// The software mixer behind the sound device: buffers of PCM data, each with its own format,
// play cursor, volume and pan, mixed into one signed 16-bit output stream at the device's rate.
//
// The device's callback calls Mixer::Mix; tests call it directly and read the samples. Every
// buffer operation is safe from any thread; one mutex per mixer guards all cursors and flags.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/audio/PcmFormat.h"

namespace audio {

// The output side: interleaved signed 16-bit samples in native byte order.
struct OutputFormat {
  uint32_t sampleRate = 44100;
  uint16_t channels = 2;  // 1 or 2
};

// Volumes are hundredths of a decibel: 0 is full volume, kVolumeSilent (and below) is silence.
constexpr int kVolumeFull = 0;
constexpr int kVolumeSilent = -10000;
// Pan in hundredths of a decibel of attenuation of the other side: -10000 left only, 0 centre,
// 10000 right only.
constexpr int kPanLeft = -10000;
constexpr int kPanRight = 10000;

// gain = 10^(volume / 2000); exactly 0 at kVolumeSilent and below, 1 at 0 and above.
double VolumeToGain(int volume);

class Buffer;

class Mixer : public std::enable_shared_from_this<Mixer> {
public:
  static std::shared_ptr<Mixer> Create(OutputFormat format);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  const OutputFormat& Format() const { return format_; }

  // A new stopped buffer of `bytes` zero-valued bytes (silence for 16-bit data) at position 0,
  // full volume, centred. Null when the format cannot be played or the size holds no frame.
  // The buffer keeps the mixer alive.
  std::unique_ptr<Buffer> CreateBuffer(const PcmFormat& format, uint32_t bytes);

  // Fills `frames` frames of output: every playing buffer is read at its play cursor,
  // resampled to the output rate, scaled by its volume and pan, and summed (clipped to 16 bits);
  // the cursors move on. Silence when nothing plays.
  void Mix(int16_t* out, size_t frames);

private:
  explicit Mixer(OutputFormat format);
  friend class Buffer;

  void MixBuffer(Buffer& b, float* acc, size_t frames);

  const OutputFormat format_;
  std::mutex mutex_;
  std::vector<Buffer*> buffers_;
  std::vector<float> acc_;
};

// One sound buffer of a mixer. The cursor moves only while the buffer plays: a looping buffer
// wraps at its end; a buffer played once stops at its end and its position returns to 0.
class Buffer {
public:
  ~Buffer();
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  const PcmFormat& Format() const { return format_; }
  uint32_t Size() const { return static_cast<uint32_t>(data_.size()); }

  // Plays from the current position; a buffer that plays already goes on from where it is and
  // only takes the new looping choice.
  void Play(bool loop);
  // Stops; the position stays where it is.
  void Stop();
  bool IsPlaying() const;
  bool IsLooping() const;

  // The play cursor in bytes (a whole number of frames).
  uint32_t PlayPosition() const;
  // Moves the cursor (rounded down to a frame). False when outside the buffer.
  bool SetPlayPosition(uint32_t bytes);

  // Volume (hundredths of a decibel, clamped to kVolumeSilent..kVolumeFull) and pan (clamped to
  // kPanLeft..kPanRight).
  void SetVolume(int volume);
  int Volume() const;
  void SetPan(int pan);
  int Pan() const;

  // Write access to bytes [offset, offset + size) until Unlock. Empty when the range does not
  // lie inside the buffer, is empty, or another region is locked. While a region is locked the
  // mixer does not read it: a play cursor that reaches it waits there (and is silent) until the
  // region is unlocked.
  std::span<uint8_t> Lock(uint32_t offset, uint32_t size);
  void Unlock();

private:
  friend class Mixer;
  Buffer(std::shared_ptr<Mixer> mixer, const PcmFormat& format, uint32_t bytes);

  const std::shared_ptr<Mixer> mixer_;
  const PcmFormat format_;
  const uint32_t frames_;
  std::vector<uint8_t> data_;

  // Guarded by the mixer's mutex.
  uint64_t cursor_ = 0;  // frames, 32.32 fixed point
  bool playing_ = false;
  bool looping_ = false;
  int volume_ = kVolumeFull;
  int pan_ = 0;
  bool locked_ = false;
  uint32_t lockBegin_ = 0;  // frames [lockBegin_, lockEnd_)
  uint32_t lockEnd_ = 0;
};

}  // namespace audio
