// The places where the glare and shadow layers hold content: every pixel the objects draw into
// a layer lies inside the boxes found for it, and an object of a drawn type that the boxes
// cannot place makes the area the whole layer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "framework/app/ViewConstants.h"
#include "scenes/game/GameLayerAreas.h"
#include "scenes/game/GamePassRoles.h"
#include "scenes/game/GamePasses.h"
#include "scenes/game/GameObjectsFixture.h"
#include "scenes/game/bar/CGame_Bar.h"
#include "scenes/game/board/CGame_EmptySphere.h"
#include "scenes/game/board/CGame_PatternedSphere.h"
#include "scenes/game/panel/CGame_PlayerInfo.h"
#include "support/Pixels.h"

namespace {

constexpr double H = kViewHalfHeight;

class GameLayerAreasTest : public gametest::GameObjectsTest {
protected:
  template <class T, class Info>
  T* Add(const Info& info) {
    auto* t = new T(info);
    tasks_->AddTask(t);
    return t;
  }

  CGame_Bar* AddBar(float x) {
    CGame_BarCreateInfo bar;
    bar.position = {x, static_cast<float>(-0.8683333 * H), 0};
    const float s = static_cast<float>(H / 400 * 1.33);
    bar.scale = {s, s, s};
    bar.modelName = "bar_return";
    bar.captionOffset = {0, 0, -0.3258097f};
    bar.caption = "Quit";
    bar.captionHeight = static_cast<float>(0.07 * H);
    return Add<CGame_Bar>(bar);
  }

  // Every lit pixel of the layer lies in one of the boxes.
  static void ExpectInside(const testsupport::PixelView& layer, const std::vector<ImageBox>& boxes) {
    int lit = 0;
    for (int y = 0; y < layer.Height(); ++y)
      for (int x = 0; x < layer.Width(); ++x) {
        const testsupport::Rgba p = layer.At(x, y);
        if (p.r == 0 && p.g == 0 && p.b == 0) continue;
        ++lit;
        bool inside = false;
        for (const ImageBox& b : boxes) inside |= x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1;
        ASSERT_TRUE(inside) << "lit pixel " << x << ", " << y << " outside every box";
      }
    EXPECT_GT(lit, 100);
  }
};

// Glowing objects of every kind, turned and moved as they are in play: an appearing bead, a
// flipping chip, a plate mid-turn and a selected bar. A resting bead adds nothing.
TEST_F(GameLayerAreasTest, TheGlareAreaHoldsEveryGlareAndFlash) {
  const float s = static_cast<float>(0.126635 * H / 2);
  for (const auto& [x, y, kind] : {std::tuple{-3.5f, 2.0f, 1}, {3.5f, -3.0f, 0}}) {
    CGame_EmptySphereCreateInfo bead;
    bead.position = {x, y, 0};
    bead.scale = {s, s, s};
    bead.kind = kind;
    Add<CGame_EmptySphere>(bead);
  }
  CGame_PatternedSphereCreateInfo flipped;
  flipped.position = {1.4f, 0.5f, 0};
  flipped.scale = {s, s, s};
  flipped.kind = 3;
  auto* chip = Add<CGame_PatternedSphere>(flipped);
  CGame_PlayerInfo_PlateCreateInfo plate;
  plate.mode = 0;
  plate.position = {static_cast<float>(-1.1248387 * H), static_cast<float>(0.70611 * H), 0};
  const float ps = static_cast<float>(0.0033325 * H);
  plate.scale = {ps, ps, ps};
  Add<CGame_PlayerInfo_Plate>(plate);
  CGame_Bar* bar = AddBar(static_cast<float>(-0.94 * H));
  UpdateTasks(5);
  chip->SetRotation(gfx::RotationY(0.7f) * gfx::RotationX(0.4f));
  bar->SetSelected(true);
  ASSERT_TRUE(chip->FlashLevel().has_value());

  Vantor::CImage* glare = images_->GetImage("glare_0");
  glare->Clear(0);
  device_->SetRenderTarget(glare->GetSurface());
  for (int i = 0; i < tasks_->GetTaskCount(); ++i) {
    GameScene::DrawFlashOf(tasks_->GetTask(i), &draw_);
    GameScene::DrawGlareOf(tasks_->GetTask(i), &draw_);
  }
  const LayerArea area = GameScene::GlareArea(&draw_);
  EXPECT_FALSE(area.whole);
  EXPECT_EQ(area.boxes.size(), 4u);  // the resting bead glows not
  ExpectInside(testsupport::PixelView(*device_, *glare->GetSurface()), area.InPixels(256, 256, 0));
}

// Both panels with their counts and names, and a bar's caption.
TEST_F(GameLayerAreasTest, TheShadowAreaHoldsPanelsAndCaptions) {
  MeshFont();
  for (int side = 0; side < 2; ++side) {
    CGame_PlayerInfoCreateInfo panel;
    panel.position = {static_cast<float>((side == 0 ? -1 : 1) * 1.1248387 * H), static_cast<float>(0.5473433 * H),
                      0};
    panel.name = side == 0 ? "PLAYER WITH A LONG NAME" : "Com";
    panel.side = side;
    panel.count = side == 0 ? 64 : 7;
    Add<CGame_PlayerInfo>(panel);
  }
  AddBar(0.0f);
  images_->CreatePlane(512, 512, "shadow_0", false);
  Vantor::CImage* shadow = images_->GetImage("shadow_0");
  shadow->Clear(0);
  device_->SetRenderTarget(shadow->GetSurface());
  for (int i = 0; i < tasks_->GetTaskCount(); ++i) {
    GameScene::DrawShadowOf(tasks_->GetTask(i), &draw_);
    GameScene::DrawCaptionOf(tasks_->GetTask(i), &draw_);
  }
  const LayerArea area = GameScene::ShadowArea(&draw_);
  EXPECT_FALSE(area.whole);
  ExpectInside(testsupport::PixelView(*device_, *shadow->GetSurface()), area.InPixels(512, 512, 0));
}

// A task that only claims a drawn type id cannot be placed: the layer is blurred whole.
TEST_F(GameLayerAreasTest, AnObjectOfUnknownExtentMakesTheAreaWhole) {
  class Claimer : public Vantor::Task::ITask {
  public:
    explicit Claimer(int type) : ITask(Vantor::Task::ITaskCreateInfo{}), type_(type) {}
    void Update(void*) override {}
    void Draw(void*) override {}
    int GetTypeId() override { return type_; }

  private:
    int type_;
  };
  tasks_->AddTask(new Claimer(GameScene::kTypeIdPlayerInfoPlate));
  EXPECT_TRUE(GameScene::GlareArea(&draw_).whole);
  EXPECT_FALSE(GameScene::ShadowArea(&draw_).whole);
  tasks_->AddTask(new Claimer(GameScene::kTypeIdPlayerInfo));
  EXPECT_TRUE(GameScene::ShadowArea(&draw_).whole);
  const std::vector<ImageBox> whole = GameScene::GlareArea(&draw_).InPixels(256, 128, 7);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].x1, 256);
  EXPECT_EQ(whole[0].y1, 128);
}

}  // namespace
