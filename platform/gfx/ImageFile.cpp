#include "platform/gfx/ImageFile.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "platform/os/MissingFile.h"
#include "platform/os/Path.h"

namespace gfx {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

std::optional<ImageData> ReadPng(std::string_view path) {
  FilePtr file(os::OpenPath(path, "rb"));
  if (!file) {
    os::ReportMissingFile(path);
    return std::nullopt;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_stdio(&image, file.get())) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  ImageData out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  if (out.width <= 0 || out.height <= 0) return std::nullopt;
  return out;
}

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
