#pragma once
// Golden pictures: a frame compared with a stored PNG under tests/ (each layer keeps its own in
// tests/<layer>/golden/), channel by channel within a tolerance. With PELLORY_WRITE_GOLDEN=1 in the environment the frame is stored
// as the new picture first (look at it before committing it). On a mismatch the frame is written
// beside the test's temporary files as "<name>.actual.png" for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/gfx/ImageFile.h"

namespace testsupport {

// name: the picture's path below tests/, e.g. "scenes/golden/logo_hold.png".
inline std::string GoldenPath(const std::string& name) { return std::string(PELLORY_SOURCE_DIR) + "/tests/" + name; }

inline ::testing::AssertionResult MatchesGolden(const gfx::ImageData& frame, const std::string& name,
                                                int tolerance = 1) {
  if (frame.rgba.empty()) return ::testing::AssertionFailure() << "no frame to compare";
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
