/*
 * Moves images between PNG data and 8-bit RGBA buffers through libpng's simplified API. Reading
 * from a path loads the whole file first and then takes the in-memory route, so both entry points
 * share one size check and one decoder. Writing goes straight from the caller's pixels to an open
 * file.
 */
#include "platform/gfx/ImageFile.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include <string>

#include "platform/os/MissingFile.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Path.h"
#include "platform/os/ReadFile.h"

namespace gfx {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

std::optional<ImageData> ReadPngFromMemory(const std::uint8_t* bytes, std::size_t size, const ImageLimits& limits,
                                           std::string_view name) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (bytes == nullptr || !png_image_begin_read_from_memory(&image, bytes, size)) return std::nullopt;
  // Widened to 64 bits so that the product below cannot wrap: 65536 x 65536 is 2^32, which would
  // be 0 in 32 bits.
  const std::uint64_t w = image.width, h = image.height;
  if (w == 0 || h == 0 || w > static_cast<std::uint64_t>(limits.maxSide) ||
      h > static_cast<std::uint64_t>(limits.maxSide) || w * h > limits.maxPixels) {
    os::DebugOutputF("%.*s: an image of %llux%llu pixels is larger than the device takes\n",
                     static_cast<int>(name.size()), name.data(), static_cast<unsigned long long>(w),
                     static_cast<unsigned long long>(h));
    png_image_free(&image);
    return std::nullopt;
  }
  // Must be set before PNG_IMAGE_SIZE, which derives the byte count from it: a 3x2 image needs 3 *
  // 2 * 4 = 24 bytes.
  image.format = PNG_FORMAT_RGBA;
  ImageData out;
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows, which is what the buffer was sized for.
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return out;
}

std::optional<ImageData> ReadPng(std::string_view path, const ImageLimits& limits) {
  std::string bytes;
  const os::ReadFileResult read = os::ReadFile(path, bytes, os::kMaxReadFileBytes);
  if (read == os::ReadFileResult::CannotOpen) os::ReportMissingFile(path);
  if (read != os::ReadFileResult::Ok) return std::nullopt;
  return ReadPngFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), limits, path);
}

// The caller's buffer must hold width * height * 4 bytes, rows packed without padding.
bool WritePng(std::string_view path, int width, int height, const std::uint8_t* rgba) {
  if (width <= 0 || height <= 0 || rgba == nullptr) return false;
  FilePtr file(os::OpenPath(path, "wb"));
  if (!file) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_stdio(&image, file.get(), 0, rgba, 0, nullptr) != 0;
}

}  // namespace gfx
