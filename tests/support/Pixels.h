/*
 * Copies a surface's pixels out of the device once, at construction, so later drawing does not
 * change what a view reports.
 */
#pragma once
// Pixel read-back helpers for drawing tests.
#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/gfx/Device.h"

namespace testsupport {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

class PixelView {
public:
  PixelView(gfx::Device& device, const gfx::Surface& surface)
      : width_(surface.Width()), height_(surface.Height()), data_(device.ReadPixels(surface)) {}
  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgba At(int x, int y) const {
    // Pixels take four bytes each and rows follow one another without padding: with width 640, (2,
    // 1) starts at byte (640 + 2) * 4 = 2568. x and y must lie inside the surface.
    const std::uint8_t* p = &data_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  const std::vector<std::uint8_t>& Data() const { return data_; }

private:
  int width_, height_;
  std::vector<std::uint8_t> data_;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
  return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

}  // namespace testsupport
