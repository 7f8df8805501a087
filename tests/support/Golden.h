#pragma once
// Golden pictures: a frame compared with a stored PNG under tests/ (each layer keeps its own in
// tests/<layer>/golden/), channel by channel within a tolerance. With PELLORY_WRITE_GOLDEN=1 in the environment the frame is stored
// as the new picture first (look at it before committing it). On a mismatch the frame is written
// beside the test's temporary files as "<name>.actual.png" for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/gfx/ImageFile.h"

namespace testsupport {

// name: the picture's path below tests/, e.g. "scenes/golden/logo_hold.png".
inline std::string GoldenPath(const std::string& name) { return std::string(PELLORY_SOURCE_DIR) + "/tests/" + name; }

// A pixel whose colour the test knows without the stored picture (a clear colour, a drawn
// shape): the frame must show it (or, with `differs`, must not), so that a picture stored by
// mistake from a wrong frame is caught. Colours in RGBA, within the comparison's tolerance.
struct Probe {
  int x = 0, y = 0;
  int r = 0, g = 0, b = 0, a = 255;
  bool differs = false;
};
inline Probe At(int x, int y, int r, int g, int b, int a = 255) { return {x, y, r, g, b, a, false}; }
inline Probe NotAt(int x, int y, int r, int g, int b, int a = 255) { return {x, y, r, g, b, a, true}; }

inline ::testing::AssertionResult MatchesGolden(const gfx::ImageData& frame, const std::string& name,
                                                std::initializer_list<Probe> probes, int tolerance = 1) {
  if (frame.rgba.empty()) return ::testing::AssertionFailure() << "no frame to compare";
  for (const Probe& p : probes) {
    if (p.x < 0 || p.y < 0 || p.x >= frame.width || p.y >= frame.height)
      return ::testing::AssertionFailure() << "probe (" << p.x << ", " << p.y << ") outside the frame";
    const uint8_t* px = &frame.rgba[(static_cast<size_t>(p.y) * frame.width + p.x) * 4];
    const int want[4] = {p.r, p.g, p.b, p.a};
    bool same = true;
    for (int c = 0; c < 4; ++c) same = same && std::abs(px[c] - want[c]) <= tolerance;
    if (same == p.differs)
      return ::testing::AssertionFailure() << "pixel (" << p.x << ", " << p.y << ") is (" << int(px[0]) << ", "
                                           << int(px[1]) << ", " << int(px[2]) << ", " << int(px[3]) << "), "
                                           << (p.differs ? "the colour it must not have" : "not the colour it must have")
                                           << " (" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
  }
  const std::string path = GoldenPath(name);
  if (std::getenv("PELLORY_WRITE_GOLDEN") != nullptr) {
    if (!gfx::WritePng(path, frame.width, frame.height, frame.rgba.data()))
      return ::testing::AssertionFailure() << "could not write " << path;
  }
  const auto expected = gfx::ReadPng(path);
  if (!expected) return ::testing::AssertionFailure() << "missing " << path << " (run once with PELLORY_WRITE_GOLDEN=1)";
  auto keepActual = [&] {
    std::filesystem::create_directories(PELLORY_TEST_TMP);
    const std::string actual =
        std::string(PELLORY_TEST_TMP) + "/" + std::filesystem::path(name).stem().string() + ".actual.png";
    gfx::WritePng(actual, frame.width, frame.height, frame.rgba.data());
    return actual;
  };
  if (expected->width != frame.width || expected->height != frame.height)
    return ::testing::AssertionFailure() << "size " << frame.width << "x" << frame.height << ", stored "
                                         << expected->width << "x" << expected->height << "; frame in " << keepActual();
  int worst = 0;
  size_t worstAt = 0, differing = 0;
  for (size_t i = 0; i < frame.rgba.size(); ++i) {
    const int d = std::abs(static_cast<int>(frame.rgba[i]) - static_cast<int>(expected->rgba[i]));
    if (d > tolerance) ++differing;
    if (d > worst) {
      worst = d;
      worstAt = i;
    }
  }
  if (worst <= tolerance) return ::testing::AssertionSuccess();
  const size_t pixel = worstAt / 4;
  return ::testing::AssertionFailure() << differing << " channels differ by more than " << tolerance << "; worst "
                                       << worst << " at (" << pixel % frame.width << ", " << pixel / frame.width
                                       << "); frame in " << keepActual();
}

}  // namespace testsupport
