// The effect file parser (what it would compile is left to the GL driver).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gfx/Effect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string errors;
  gfx::Effect::CheckText(std::string_view(reinterpret_cast<const char*>(data), size), "in.obj", &errors);
  return 0;
}
