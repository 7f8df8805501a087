#pragma once
// A headless device for the engine's graphics tests: the GL context, a 640 x 480 device set on
// every device-bound class, and helpers to write PNG fixtures.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CFont.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CModel.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/ImageFile.h"
#include "support/GlContext.h"
#include "support/Pixels.h"

namespace enginetest {

class GraphicsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(gl_.Ok()) << gl_.Error();
    device_ = gfx::Device::Create({640, 480, 0});
    ASSERT_NE(device_, nullptr);
    Vantor::CImage::SetDevice(device_.get());
    Vantor::CFont::SetDevice(device_.get());
    Vantor::CModel::SetDevice(device_.get());
    Vantor::CEffect::SetDevice(device_.get());
  }
  void TearDown() override {
    Vantor::CImage::SetDevice(nullptr);
    Vantor::CFont::SetDevice(nullptr);
    Vantor::CModel::SetDevice(nullptr);
    Vantor::CEffect::SetDevice(nullptr);
  }
  testsupport::PixelView Pixels(const Vantor::CImage& image) {
    return testsupport::PixelView(*device_, *image.GetSurface());
  }

  testsupport::GlContext gl_;
  std::unique_ptr<gfx::Device> device_;
};

// A width x height RGBA picture from a function of (x, y).
template <class F>
std::vector<std::uint8_t> MakePicture(int width, int height, F pixel) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      testsupport::Rgba c = pixel(x, y);
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      p[0] = static_cast<std::uint8_t>(c.r);
      p[1] = static_cast<std::uint8_t>(c.g);
      p[2] = static_cast<std::uint8_t>(c.b);
      p[3] = static_cast<std::uint8_t>(c.a);
    }
  return rgba;
}

}  // namespace enginetest
