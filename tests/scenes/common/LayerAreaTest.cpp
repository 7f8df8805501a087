// Screen boxes of a layer's content: placing object boxes through a camera, and turning screen
// boxes into the pixel boxes the blurs work over.
#include <gtest/gtest.h>

#include <vector>

#include "framework/app/ViewConstants.h"
#include "scenes/common/LayerArea.h"

namespace {

gfx::Matrix Camera() {
  return gfx::LookAtLH({0, 0, kViewCameraZ}, {0, 0, 0}, {0, 1, 0}) *
         gfx::PerspectiveFovLH(kViewFovY, 4.0f / 3.0f, kViewNearZ, kViewFarZ);
}

// Boxes that overlap or touch once grown are joined, so no pixel is drawn twice; boxes are
// clipped to the image.
TEST(LayerArea, GrownBoxesAreClippedAndJoined) {
  LayerArea area;
  area.boxes = {{0.10, 0.10, 0.20, 0.20}, {0.22, 0.12, 0.30, 0.18}, {0.70, 0.70, 1.20, 0.90}};
  const std::vector<ImageBox> boxes = area.InPixels(100, 100, 1);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].x0, 9);
  EXPECT_EQ(boxes[0].x1, 31);
  EXPECT_EQ(boxes[0].y0, 9);
  EXPECT_EQ(boxes[0].y1, 21);
  EXPECT_EQ(boxes[1].x1, 100);
  EXPECT_TRUE(LayerArea{}.InPixels(100, 100, 5).empty());
}

// A box at the origin lands in the middle of the screen, one to the right and up lands right of
// and above it (v grows downwards), one off the screen adds nothing, and one reaching behind the
// eye cannot be placed: the area becomes the whole image.
TEST(AreaBuilder, PlacesBoxesThroughTheCamera) {
  AreaBuilder area(Camera());
  const BoxCorners unit{gfx::Vec3{-1, -1, -1}, gfx::Vec3{1, 1, 1}};
  area.Add(unit);
  area.Add(unit, gfx::Translation(6, 4, 0));
  area.Add(unit, gfx::Translation(500, 0, 0));
  LayerArea placed = area.Take();
  ASSERT_FALSE(placed.whole);
  ASSERT_EQ(placed.boxes.size(), 2u);
  const ScreenBox& middle = placed.boxes[0];
  EXPECT_LT(middle.u0, 0.5);
  EXPECT_GT(middle.u1, 0.5);
  EXPECT_NEAR(middle.u0 + middle.u1, 1.0, 1e-6);
  EXPECT_NEAR(middle.v0 + middle.v1, 1.0, 1e-6);
  EXPECT_GT(placed.boxes[1].u0, middle.u1);
  EXPECT_LT(placed.boxes[1].v1, middle.v0);

  AreaBuilder behind(Camera());
  behind.Add(unit, gfx::Translation(0, 0, static_cast<float>(kViewCameraZ)));
  EXPECT_TRUE(behind.Take().whole);
}

}  // namespace
