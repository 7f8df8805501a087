#include "engine/sound/SoundLoaders.h"

#include <memory>

#include "engine/sound/COggFile.h"
#include "engine/sound/CRiffWaveFile.h"
#include "engine/sound/CSoundClip.h"
#include "platform/os/DebugOutput.h"

namespace Vantor {
namespace {

// The longest path the WAVE loader takes (the rest of the program keeps paths this short too).
constexpr size_t kMaxWavePath = 259;
// A sound clip is held whole in memory; a longer one is refused before anything is allocated.
constexpr uint64_t kMaxClipSeconds = 600;

std::unique_ptr<audio::Buffer> MakeBuffer(audio::Mixer* device, const WaveFormat* format, uint32_t bytes) {
  audio::PcmFormat pcm;
  if (device == nullptr || format == nullptr || !ToPcmFormat(*format, &pcm)) return nullptr;
  return device->CreateBuffer(pcm, bytes);
}

}  // namespace

bool LoadFromOggFile(const std::string& path, audio::Mixer* device, CSoundClip* clip) {
  auto file = std::make_unique<COggFile>();
  file->Open(path);  // a file that failed to open has no format, and the buffer is refused

  const WaveFormat* format = file->GetFormat();
  if (format != nullptr && file->GetTotalBytes() > kMaxClipSeconds * format->avgBytesPerSec) {
    os::DebugOutputF("%s: the clip would last longer than %d minutes\n", path.c_str(),
                     static_cast<int>(kMaxClipSeconds / 60));
    os::DebugOutputF("failed:LoadFromOggFile(%s)\n", path.c_str());
    return false;
  }
  std::unique_ptr<audio::Buffer> buffer =
      MakeBuffer(device, format, static_cast<uint32_t>(file->GetTotalBytes()));
  if (!buffer) {
    os::DebugOutputF("failed:LoadFromOggFile(%s)\n", path.c_str());
    return false;
  }
  audio::Buffer* b = buffer.get();
  clip->SetBuffer(std::move(buffer));
  const std::span<uint8_t> region = b->Lock(0, b->Size());
  if (region.empty()) {
    os::DebugOutputF("failed:LoadFromOggFile(%s)\n", path.c_str());
    return false;
  }
  uint32_t read = 0;
  file->Read(region.data(), static_cast<uint32_t>(region.size()), &read);
  b->Unlock();
  os::DebugOutputF("succeed:LoadFromOggFile(%s)\n", path.c_str());
  return true;
}

bool LoadFromFile(const std::string& path, audio::Mixer* device, CSoundClip* clip) {
  auto fail = [&path] {
    os::DebugOutputF("failed:LoadFromFile(%s)\n", path.c_str());
    return false;
  };
  if (path.size() > kMaxWavePath) return fail();
  auto file = std::make_unique<CRiffWaveFile>();
  if (file->Open(path) != kWaveOk || file->GetDataSize() == 0) return fail();

  std::unique_ptr<audio::Buffer> buffer = MakeBuffer(device, file->GetFormat(), file->GetDataSize());
  if (!buffer) return fail();
  audio::Buffer* b = buffer.get();
  clip->SetBuffer(std::move(buffer));  // it stays with the clip even if reading fails below

  const std::span<uint8_t> region = b->Lock(0, b->Size());
  if (region.empty()) return fail();
  uint32_t read = 0;
  const bool ok = file->SeekToData() == kWaveOk &&
                  file->Read(region.data(), static_cast<uint32_t>(region.size()), &read) == kWaveOk;
  b->Unlock();
  if (!ok) return fail();
  os::DebugOutputF("succeed:LoadFromFile(%s)\n", path.c_str());
  return true;
}

}  // namespace Vantor
