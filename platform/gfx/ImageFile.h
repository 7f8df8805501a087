#pragma once
// PNG files as RGBA bytes, rows top first. Paths are program paths (backslashes allowed).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace gfx {

struct ImageData {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// What an image may measure; a larger one is refused from its header, before its pixels are
// allocated. The device gives its largest texture side.
struct ImageLimits {
  int maxSide = 16384;
  std::uint64_t maxPixels = std::uint64_t{1} << 26;  // 256 MB of RGBA
};

// Any PNG (palette, grey, 16-bit, with or without alpha) expanded to 8-bit RGBA; empty when
// the file is missing, not a readable PNG, or larger than the limits (with a debug line).
std::optional<ImageData> ReadPng(std::string_view path, const ImageLimits& limits = {});
// The same from the bytes of a PNG file.
std::optional<ImageData> ReadPngFromMemory(const std::uint8_t* bytes, std::size_t size, const ImageLimits& limits,
                                           std::string_view name);
bool WritePng(std::string_view path, int width, int height, const std::uint8_t* rgba);

}  // namespace gfx
