// The PNG reader: any bytes decode or fail, within the image limits.
#include <cstdint>

#include "platform/gfx/ImageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gfx::ImageLimits limits;
  limits.maxSide = 4096;
  limits.maxPixels = 1u << 22;
  const auto image = gfx::ReadPngFromMemory(data, size, limits, "in.png");
  if (image && image->rgba.size() != static_cast<size_t>(image->width) * image->height * 4) __builtin_trap();
  return 0;
}
