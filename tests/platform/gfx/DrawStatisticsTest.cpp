/*
 * Checks the device's draw and target-switch counters over a fixed sequence of draws, target
 * changes and a clear.
 */
#include <gtest/gtest.h>

#include "platform/gfx/Device.h"
#include "support/GlContext.h"

namespace {

// The counts a benchmark reads: draws that reached GL, and changes of the framebuffer drawn into.
TEST(DrawStatistics, CountDrawsAndChangesOfTheTargetDrawnInto) {
  testsupport::GlContext gl;
  ASSERT_TRUE(gl.Ok()) << gl.Error();
  auto device = gfx::Device::Create({64, 32, 0});
  ASSERT_NE(device, nullptr);
  auto other = device->CreateTexture(16, 16, gfx::Format::Rgba8);
  const gfx::VertexPositionColour q[4] = {{-1, 1, 0, 0xFFFFFFFF}, {1, 1, 0, 0xFFFFFFFF}, {-1, -1, 0, 0xFFFFFFFF},
                                          {1, -1, 0, 0xFFFFFFFF}};
  auto draw = [&] { device->DrawFromMemory(gfx::PrimitiveType::TriangleStrip, 2, q, gfx::VertexFormat::PositionColour); };
  draw();
  // The first draw ran before this, so binding the back buffer for the first time is not counted
  // as a switch.
  device->ResetStatistics();
  draw();
  draw();
  EXPECT_EQ(device->Statistics().drawCalls, 2u);
  EXPECT_EQ(device->Statistics().targetSwitches, 0u);
  device->SetRenderTarget(other->GetSurface());
  device->SetRenderTarget(device->GetBackBuffer());  // set and taken back: nothing drawn there
  draw();
  device->SetRenderTarget(other->GetSurface());
  device->Clear(gfx::ClearTarget, 0, 1.0f, 0);
  draw();
  // Without primitives nothing reaches GL. The total is two draws, one after the target was put
  // back and one into the texture: 4. The clear and the draw into the texture together make one
  // switch.
  device->DrawFromMemory(gfx::PrimitiveType::TriangleStrip, 0, q, gfx::VertexFormat::PositionColour);  // nothing
  EXPECT_EQ(device->Statistics().drawCalls, 4u);
  EXPECT_EQ(device->Statistics().targetSwitches, 1u);
}

}  // namespace
