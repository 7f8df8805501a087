#include "platform/gfx/Device.h"

#include <gtest/gtest.h>

#include "support/GlContext.h"
#include "support/Pixels.h"

namespace {

using testsupport::PixelView;
using testsupport::Rgba;

class DeviceTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(gl_.Ok()) << gl_.Error();
    device_ = gfx::Device::Create({64, 32, 0});
    ASSERT_NE(device_, nullptr);
  }
  // A triangle in clip space (identity transforms), corners given in pixels of the target.
  void DrawTriangle(float ax, float ay, float bx, float by, float cx, float cy, gfx::Colour colour) {
    auto vp = device_->GetViewport();
    auto clip = [&](float x, float y) {
      return gfx::VertexPositionColour{2 * x / vp.width - 1, 1 - 2 * y / vp.height, 0.5f, colour};
    };
    gfx::VertexPositionColour v[3] = {clip(ax, ay), clip(bx, by), clip(cx, cy)};
    device_->DrawFromMemory(gfx::PrimitiveType::TriangleList, 1, v, gfx::VertexFormat::PositionColour);
  }
  testsupport::GlContext gl_;
  std::unique_ptr<gfx::Device> device_;
};

TEST_F(DeviceTest, ClearsAndReadsBackTopRowFirst) {
  device_->Clear(gfx::ClearTarget, gfx::MakeColour(255, 10, 20, 30), 1.0f, 0);
  device_->SetViewport({0, 0, 64, 4, 0, 1});
  device_->Clear(gfx::ClearTarget, gfx::MakeColour(255, 200, 0, 0), 1.0f, 0);
  PixelView px(*device_, *device_->GetBackBuffer());
  EXPECT_EQ(px.At(5, 0), (Rgba{200, 0, 0, 255}));
  EXPECT_EQ(px.At(5, 3), (Rgba{200, 0, 0, 255}));
  EXPECT_EQ(px.At(5, 4), (Rgba{10, 20, 30, 255}));
}

TEST_F(DeviceTest, ClearIgnoresWriteMasks) {
  device_->SetRenderState(gfx::RenderState::ColourWriteEnable, 0);
  device_->Clear(gfx::ClearTarget, gfx::MakeColour(255, 1, 2, 3), 1.0f, 0);
  PixelView px(*device_, *device_->GetBackBuffer());
  EXPECT_EQ(px.At(0, 0), (Rgba{1, 2, 3, 255}));
  EXPECT_EQ(device_->GetRenderState(gfx::RenderState::ColourWriteEnable), 0u);
}

TEST_F(DeviceTest, DefaultCullRemovesCounterClockwiseOnScreen) {
  device_->Clear(gfx::ClearTarget | gfx::ClearDepth, 0, 1.0f, 0);
  // Screen clockwise (y down): top-left, top-right, bottom-left. Kept by the default cull.
  DrawTriangle(0, 0, 32, 0, 0, 32, gfx::MakeColour(255, 255, 0, 0));
  // Screen counter-clockwise: removed.
  DrawTriangle(63, 0, 33, 0, 63, 32, gfx::MakeColour(255, 0, 255, 0));
  PixelView px(*device_, *device_->GetBackBuffer());
  EXPECT_EQ(px.At(2, 2), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(px.At(61, 2), (Rgba{0, 0, 0, 0}));

  device_->SetRenderState(gfx::RenderState::CullMode, gfx::CullClockwise);
  EXPECT_EQ(device_->GetRenderState(gfx::RenderState::CullMode), gfx::CullClockwise);
  device_->Clear(gfx::ClearTarget | gfx::ClearDepth, 0, 1.0f, 0);
  DrawTriangle(0, 0, 32, 0, 0, 32, gfx::MakeColour(255, 255, 0, 0));
  DrawTriangle(63, 0, 33, 0, 63, 32, gfx::MakeColour(255, 0, 255, 0));
  PixelView px2(*device_, *device_->GetBackBuffer());
  EXPECT_EQ(px2.At(2, 2), (Rgba{0, 0, 0, 0}));
  EXPECT_EQ(px2.At(61, 2), (Rgba{0, 255, 0, 255}));
}

}  // namespace
