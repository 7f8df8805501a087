// The RIFF WAVE reader: any file opens or fails, and reading never goes past what the file holds.
#include <cstdint>
#include <vector>

#include "engine/sound/CRiffWaveFile.h"
#include "tools/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnterPrivateFolder();
  fuzz::WriteInput("in.wav", data, size);
  Vantor::CRiffWaveFile f;
  if (f.Open("in.wav") != Vantor::kWaveOk) return 0;
  if (f.GetDataSize() > size) __builtin_trap();  // the data was cut to what the file holds
  std::vector<uint8_t> bytes(f.GetDataSize());
  uint32_t read = 0;
  f.Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read);
  if (f.SeekToData() == Vantor::kWaveOk) f.Read(bytes.data(), static_cast<uint32_t>(bytes.size() / 2), &read);
  return 0;
}
