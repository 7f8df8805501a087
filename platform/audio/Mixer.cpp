/*
 * Mixes any number of playing PCM buffers into one 16-bit output stream, converting sample rate
 * and channel count on the way. One mutex in the Mixer guards the play state of its buffers, so
 * the control methods and Mix may run on different threads. Ownership runs one way: a Buffer holds
 * a shared pointer to its Mixer, while the Mixer keeps plain pointers that the Buffer's destructor
 * removes. Play positions are 32.32 fixed point, whole frames in the upper half and the fraction
 * in the lower.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace audio {
namespace {

constexpr uint64_t kOne = uint64_t{1} << 32;

// Brings both sample sizes to the 16-bit range. Eight-bit data is unsigned with silence at 128, so
// 0 becomes -32768 and 255 becomes 32512; 16-bit data is put together from little-endian bytes,
// whatever the host's order.
inline float SampleAt(const uint8_t* data, const PcmFormat& f, uint32_t frame, uint16_t channel) {
  if (f.bitsPerSample == 8) {
    return static_cast<float>((static_cast<int>(data[size_t{frame} * f.channels + channel]) - 128) * 256);
  }
  const uint8_t* p = data + (size_t{frame} * f.channels + channel) * 2;
  return static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))));
}

}  // namespace

// Volumes are hundredths of a decibel: -2000 is -20 dB and gives a gain of 0.1. The gain stays
// between 0 and 1, so a buffer can be lowered but not amplified.
double VolumeToGain(int volume) {
  if (volume <= kVolumeSilent) return 0.0;
  if (volume >= kVolumeFull) return 1.0;
  return std::pow(10.0, volume / 2000.0);
}

// Replaces unusable values with stereo and 44100 Hz; MixBuffer divides by the rate, so it must not
// be zero. The Mixer has to live in a shared_ptr because CreateBuffer calls shared_from_this.
std::shared_ptr<Mixer> Mixer::Create(OutputFormat format) {
  if (format.channels != 1 && format.channels != 2) format.channels = 2;
  if (format.sampleRate == 0) format.sampleRate = 44100;
  return std::shared_ptr<Mixer>(new Mixer(format));
}

Mixer::Mixer(OutputFormat format) : format_(format) {}

Mixer::~Mixer() = default;

std::unique_ptr<Buffer> Mixer::CreateBuffer(const PcmFormat& format, uint32_t bytes) {
  // At least one whole frame is required, which keeps the end position in MixBuffer above zero for
  // its modulo.
  if (!format.IsPlayable() || bytes < format.BytesPerFrame()) return nullptr;
  std::unique_ptr<Buffer> b(new Buffer(shared_from_this(), format, bytes));
  std::lock_guard<std::mutex> lock(mutex_);
  buffers_.push_back(b.get());
  return b;
}

void Mixer::Mix(int16_t* out, size_t frames) {
  const size_t samples = frames * format_.channels;
  std::lock_guard<std::mutex> lock(mutex_);
  // Sums in float and clips once at the end, so 30000 + 10000 - 20000 comes out as 20000 and is
  // not cut at 32767 halfway.
  acc_.assign(samples, 0.0f);
  for (Buffer* b : buffers_) {
    if (b->playing_) MixBuffer(*b, acc_.data(), frames);
  }
  for (size_t i = 0; i < samples; ++i) {
    const float v = std::nearbyint(acc_[i]);
    out[i] = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
  }
}

void Mixer::MixBuffer(Buffer& b, float* acc, size_t frames) {
  const PcmFormat& f = b.format_;
  const uint8_t* data = b.data_.data();
  // Source frames per output frame: 22050 Hz into 44100 Hz gives 0.5, stored as 2^31.
  const uint64_t step = (uint64_t{f.sampleRate} << 32) / format_.sampleRate;
  const float gain = static_cast<float>(VolumeToGain(b.volume_));
  // Pan lowers the opposite side and leaves the near one alone: a pan of 2000 gives the left
  // channel a gain of 0.1. Mono output ignores it.
  const float gainLeft = gain * static_cast<float>(b.pan_ > 0 ? VolumeToGain(-b.pan_) : 1.0);
  const float gainRight = gain * static_cast<float>(b.pan_ < 0 ? VolumeToGain(b.pan_) : 1.0);
  const uint64_t end = uint64_t{b.frames_} << 32;
  auto isLocked = [&b](uint32_t frame) { return b.locked_ && frame >= b.lockBegin_ && frame < b.lockEnd_; };

  for (size_t i = 0; i < frames; ++i) {
    const uint32_t frame = static_cast<uint32_t>(b.cursor_ >> 32);
    if (isLocked(frame)) return;  // the cursor waits for the writer
    uint32_t next = frame + 1;
    // The last frame blends into the first when looping, otherwise into itself.
    if (next >= b.frames_) next = b.looping_ ? 0 : frame;
    if (isLocked(next)) next = frame;
    const float t = static_cast<float>(static_cast<uint32_t>(b.cursor_)) / static_cast<float>(kOne);

    auto at = [&](uint16_t ch) {
      const float s0 = SampleAt(data, f, frame, ch);
      if (t == 0.0f) return s0;
      return s0 + (SampleAt(data, f, next, ch) - s0) * t;
    };
    if (format_.channels == 2) {
      const float left = at(0);
      const float right = f.channels == 2 ? at(1) : left;
      acc[2 * i] += left * gainLeft;
      acc[2 * i + 1] += right * gainRight;
    } else {
      const float mono = f.channels == 2 ? (at(0) + at(1)) * 0.5f : at(0);
      acc[i] += mono * gain;
    }

    b.cursor_ += step;
    if (b.cursor_ >= end) {
      if (b.looping_) {
        // The modulo keeps the overshoot: in a 100-frame loop, 99.5 plus a step of 1 continues at
        // 0.5. It also copes with a step longer than the whole buffer.
        b.cursor_ %= end;
      } else {
        // Running out rewinds to the start, whereas Stop leaves the cursor where it is and a later
        // Play goes on from there.
        b.playing_ = false;
        b.cursor_ = 0;
        return;
      }
    }
  }
}

Buffer::Buffer(std::shared_ptr<Mixer> mixer, const PcmFormat& format, uint32_t bytes)
    : mixer_(std::move(mixer)),
      format_(format),
      frames_(bytes / format.BytesPerFrame()),
      data_(bytes, format.bitsPerSample == 8 ? uint8_t{128} : uint8_t{0}) {}

Buffer::~Buffer() {
  // Waits for a running Mix to finish, so the buffer is not destroyed while it is being read.
  std::lock_guard<std::mutex> lock(mixer_->mutex_);
  auto& list = mixer_->buffers_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Buffer::Play(bool loop) {
  std::lock_guard<std::mutex> lock(mixer_->mutex_);
  playing_ = true;
  looping_ = loop;
}

void Buffer::Stop() {
  std::lock_guard<std::mutex> lock(mixer_->mutex_);
  playing_ = false;
}

bool Buffer::IsPlaying() const {
  std::lock_guard<std::mutex> lock(mixer_->mutex_);
  return playing_;
}

bool Buffer::IsLooping() const {
  std::lock_guard<std::mutex> lock(mixer_->mutex_);
  return looping_;
}

uint32_t Buffer::PlayPosition() const {
  std::lock_guard<std::mutex> lock(mixer_->mutex_);
  return static_cast<uint32_t>(cursor_ >> 32) * format_.BytesPerFrame();
}

bool Buffer::SetPlayPosition(uint32_t bytes) {
  // Rounds down to a whole frame: with 4-byte frames, 10 becomes frame 2. A position at or past
  // the end is refused and the cursor stays.
  const uint32_t frame = bytes / format_.BytesPerFrame();
  if (frame >= frames_) return false;
  std::lock_guard<std::mutex> lock(mixer_->mutex_);
  cursor_ = uint64_t{frame} << 32;
  return true;
}

void Buffer::SetVolume(int volume) {
  std::lock_guard<std::mutex> lock(mixer_->mutex_);
  volume_ = std::clamp(volume, kVolumeSilent, kVolumeFull);
}

int Buffer::Volume() const {
  std::lock_guard<std::mutex> lock(mixer_->mutex_);
  return volume_;
}

void Buffer::SetPan(int pan) {
  std::lock_guard<std::mutex> lock(mixer_->mutex_);
  pan_ = std::clamp(pan, kPanLeft, kPanRight);
}

int Buffer::Pan() const {
  std::lock_guard<std::mutex> lock(mixer_->mutex_);
  return pan_;
}

// Gives direct access to part of the data, or an empty span for a zero size, a range outside the
// buffer or a lock already held. The caller writes without the mutex; the recorded frame range is
// what keeps the mixer away until Unlock.
std::span<uint8_t> Buffer::Lock(uint32_t offset, uint32_t size) {
  // Subtracting instead of adding offset and size avoids unsigned overflow.
  if (size == 0 || offset > data_.size() || size > data_.size() - offset) return {};
  const uint32_t bpf = format_.BytesPerFrame();
  std::lock_guard<std::mutex> lock(mixer_->mutex_);
  if (locked_) return {};
  locked_ = true;
  lockBegin_ = offset / bpf;
  // Rounds up so that partly covered frames count as locked: with 4-byte frames, offset 6 and size
  // 4 lock frames 1 and 2.
  lockEnd_ = static_cast<uint32_t>((uint64_t{offset} + size + bpf - 1) / bpf);
  return std::span<uint8_t>(data_.data() + offset, size);
}

// Must follow each successful Lock; until then playback stalls at the locked range and further
// Lock calls return an empty span.
void Buffer::Unlock() {
  std::lock_guard<std::mutex> lock(mixer_->mutex_);
  locked_ = false;
}

}  // namespace audio
