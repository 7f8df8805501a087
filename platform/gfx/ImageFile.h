#pragma once
// PNG files as RGBA bytes, rows top first. Paths are program paths (backslashes allowed).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace gfx {

struct ImageData {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// Any PNG (palette, grey, 16-bit, with or without alpha) expanded to 8-bit RGBA; empty when
// the file is missing or not a readable PNG.
std::optional<ImageData> ReadPng(std::string_view path);
bool WritePng(std::string_view path, int width, int height, const std::uint8_t* rgba);

}  // namespace gfx
