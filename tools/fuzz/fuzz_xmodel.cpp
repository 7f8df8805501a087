// The X model reader: any text reads or is refused; what it reads indexes only its own vertices.
#include <cstdint>
#include <string_view>

#include "platform/gfx/XFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gfx::XModel model;
  std::string error;
  if (!gfx::ReadXText(std::string_view(reinterpret_cast<const char*>(data), size), model, &error)) return 0;
  for (uint32_t i : model.indices) {
    if (i >= model.vertices.size()) __builtin_trap();
  }
  if (model.subsets.size() != model.materials.size()) __builtin_trap();
  for (const auto& s : model.subsets) {
    if (static_cast<uint64_t>(s.first) + s.count > model.indices.size() || s.count % 3 != 0) __builtin_trap();
  }
  return 0;
}
