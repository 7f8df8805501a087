#include "scenes/common/CursorToWorld.h"

#include <gtest/gtest.h>

#include "engine/graphics/GraphicsTestBase.h"
#include "framework/app/ViewConstants.h"
#include "platform/os/DebugOutput.h"

namespace {

struct Case {
  int mouseX, mouseY;
  double planeZ;
  float x, y;  // expected, in units of the half height visible on that plane
};

TEST(CursorToWorld, MapsViewportPixelsOntoThePlane) {
  const gfx::Viewport viewport{0, 0, 640, 480, 0.0f, 1.0f};
  const float aspect = 640.0f / 480.0f;
  const Case cases[] = {
      {320, 240, 0.0, 0, 0},            // the centre lies on the camera's axis
      {320, 240, 25.0, 0, 0},
      {0, 0, 0.0, -aspect, 1},          // top left corner
      {640, 480, 0.0, aspect, -1},      // bottom right corner
      {480, 120, 0.0, aspect / 2, 0.5f},
      {0, 240, 20.0, -aspect, 0},       // a farther plane shows more
  };
  for (const Case& c : cases) {
    gfx::Vec3 p;
    Menu::CursorToWorld(&p, c.mouseX, c.mouseY, c.planeZ, viewport, aspect);
    const double half = kViewHalfHeight * (c.planeZ - kViewCameraZ) / -kViewCameraZ;
    EXPECT_NEAR(p.x, c.x * half, 1e-3) << c.mouseX << "," << c.mouseY << " z " << c.planeZ;
    EXPECT_NEAR(p.y, c.y * half, 1e-3) << c.mouseX << "," << c.mouseY << " z " << c.planeZ;
    EXPECT_NEAR(p.z, c.planeZ, 1e-3);
  }
  // An offset viewport: its own centre maps to the axis.
  gfx::Vec3 p;
  Menu::CursorToWorld(&p, 100 + 64, 50 + 32, 0.0, {100, 50, 128, 64, 0.0f, 1.0f}, 2.0f);
  EXPECT_NEAR(p.x, 0.0f, 1e-4);
  EXPECT_NEAR(p.y, 0.0f, 1e-4);
}

TEST(CursorToWorld, ASingularProjectionIsReportedAndTheComputationGoesOn) {
  os::DebugCapture capture;
  gfx::Vec3 p{7, 7, 7};
  // A plane through the camera gives a near plane of 0: no inverse.
  Menu::CursorToWorld(&p, 320, 240, kViewCameraZ, {0, 0, 640, 480, 0.0f, 1.0f}, 4.0f / 3.0f);
  EXPECT_EQ(capture.Text(), "failed:inverse\n");
  EXPECT_FALSE(p.x == 7 && p.y == 7 && p.z == 7);
  capture.Clear();
  Menu::CursorToWorld(&p, 320, 240, 0.0, {0, 0, 640, 480, 0.0f, 1.0f}, 4.0f / 3.0f);
  EXPECT_EQ(capture.Text(), "");
}

// The viewport comes from the back buffer the scene composes into, not from the device, which
// a pass may have left on a smaller target.
class CursorToWorldDevice : public enginetest::GraphicsTest {};

TEST_F(CursorToWorldDevice, TheBackBufferGivesTheViewportWhateverTargetIsSet) {
  Vantor::CImage backBuffer("back buffer");
  Vantor::CImage small(256, 256, "glare_0", false);
  device_->SetRenderTarget(small.GetSurface());
  ASSERT_EQ(device_->GetViewport().width, 256);
  const gfx::Viewport v = Menu::WholeImageViewport(&backBuffer);
  EXPECT_EQ(v.width, 640);
  EXPECT_EQ(v.height, 480);
  gfx::Vec3 p;
  Menu::CursorToWorld(&p, 320, 240, 0.0, v, 640.0f / 480.0f);
  EXPECT_NEAR(p.x, 0.0f, 1e-4);
  EXPECT_NEAR(p.y, 0.0f, 1e-4);
  EXPECT_EQ(Menu::WholeImageViewport(nullptr).width, 0);
}

}  // namespace
