// Screen boxes of a layer's content: placing object boxes through a camera, and turning screen
// boxes into the pixel boxes the blurs work over.
#include <gtest/gtest.h>

#include <vector>

#include "framework/app/ViewConstants.h"
#include "framework/base/CDrawContext.h"
#include "framework/effect/CEffectElement.h"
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

  // A blur along x then along y: its first pass reaches out along x only, so two boxes side by
  // side stay apart in it until the second pass's margin joins them.
  LayerArea rows;
  rows.boxes = {{0.10, 0.10, 0.20, 0.20}, {0.10, 0.30, 0.20, 0.40}};
  const BlurBoxes blur = BlurredBoxes(rows, 100, 100, 6, 6);
  ASSERT_EQ(blur.alongX.size(), 2u);
  EXPECT_EQ(blur.alongX[0].x0, 3);
  EXPECT_EQ(blur.alongX[0].y0, 9);
  EXPECT_EQ(blur.alongX[0].y1, 21);
  ASSERT_EQ(blur.both.size(), 1u);
  EXPECT_EQ(blur.both[0].y0, 3);
  EXPECT_EQ(blur.both[0].y1, 47);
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

// A marked element adds the cube its reach spans around its placement, seen through the camera
// it is drawn with; unmarked ones, and ones not shown yet, add nothing; a marked element that
// cannot tell its reach makes the area whole.
TEST(AreaBuilder, MarkedEffectElementsAddTheirReach) {
  const Effect::CEffectAnimator_StillCreateInfo still{{6.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
  Effect::CEffectElement_CircleCreateInfo disc;
  disc.animatorTypeA = disc.animatorTypeB = 1;
  disc.animatorA = disc.animatorB = &still;
  disc.radiusStart = disc.radiusEnd = 2.0;
  disc.duration = 10;
  disc.drawFlags = 1;
  Effect::CEffectElement_Circle marked(disc);
  disc.drawFlags = 0;
  Effect::CEffectElement_Circle unmarked(disc);
  disc.drawFlags = 1;
  disc.delay = 5;
  Effect::CEffectElement_Circle later(disc);

  const gfx::Matrix view = gfx::LookAtLH({0, 0, kViewCameraZ}, {0, 0, 0}, {0, 1, 0});
  const gfx::Matrix projection = gfx::PerspectiveFovLH(kViewFovY, 4.0f / 3.0f, kViewNearZ, kViewFarZ);
  CDrawContext drawnWith;
  drawnWith.view = &view;
  drawnWith.projection = &projection;
  AreaBuilder area(gfx::Matrix::Identity());  // the objects' camera: not the elements'
  for (Vantor::Task::ITask* task : std::vector<Vantor::Task::ITask*>{&marked, &unmarked, &later})
    area.AddEffectElement(task, drawnWith);
  const LayerArea placed = area.Take();
  ASSERT_FALSE(placed.whole);
  ASSERT_EQ(placed.boxes.size(), 1u);
  AreaBuilder expected(view * projection);
  expected.Add({gfx::Vec3{4, -2, -2}, gfx::Vec3{8, 2, 2}});
  const ScreenBox want = expected.Take().boxes.at(0);
  EXPECT_NEAR(placed.boxes[0].u0, want.u0, 1e-6);
  EXPECT_NEAR(placed.boxes[0].u1, want.u1, 1e-6);
  EXPECT_NEAR(placed.boxes[0].v0, want.v0, 1e-6);
  EXPECT_NEAR(placed.boxes[0].v1, want.v1, 1e-6);

  class Unknown : public Effect::IEffectElement {
  public:
    Unknown() : IEffectElement({}, Info(), 0, 10, 0) {}
    void Draw(void*) override {}
    int GetTypeId() override { return Effect::kTypeIdSprite; }

  private:
    static Effect::IEffectElementCreateInfo Info() {
      Effect::IEffectElementCreateInfo info;
      info.drawFlags = 1;
      return info;
    }
  } unknown;
  AreaBuilder whole(view * projection);
  whole.AddEffectElement(&unknown, drawnWith);
  EXPECT_TRUE(whole.Take().whole);
}

}  // namespace
