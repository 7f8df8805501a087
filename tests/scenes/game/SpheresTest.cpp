/*
 * Checks the empty and the patterned sphere, first as counters and then as pictures. The kind sets
 * a duration, Update counts frames up to it, and the glare and flash strengths derive from the
 * two; the plain tests compare these with expected values. The fixture tests draw beads through
 * the task manager or by direct calls and read the pixels back. Those calls need the right render
 * target and a cleared picture first, since the device keeps its state from one draw to the next.
 */
#include <gtest/gtest.h>

#include <optional>

#include "scenes/game/GameObjectsFixture.h"
#include "scenes/game/board/CGame_EmptySphere.h"
#include "scenes/game/board/CGame_PatternedSphere.h"
#include "platform/gfx/Mesh.h"
#include "support/Pixels.h"

namespace {

CGame_EmptySphereCreateInfo EmptyInfo(int kind, gfx::Vec3 position = {0, 0, 0}) {
  CGame_EmptySphereCreateInfo info;
  info.position = position;
  info.scale = {0.56149f, 0.56149f, 0.56149f};
  info.kind = kind;
  return info;
}

CGame_PatternedSphereCreateInfo PatternedInfo(int colour, int kind, gfx::Vec3 position = {0, 0, 0}) {
  CGame_PatternedSphereCreateInfo info;
  info.position = position;
  info.scale = {0.56149f, 0.56149f, 0.56149f};
  info.colour = colour;
  info.kind = kind;
  return info;
}

template <class S>
void Updates(S& s, int n) {
  for (int i = 0; i < n; ++i) s.Update(nullptr);
}

TEST(Spheres, FramesCountToTheDurationOfTheirKind) {
  struct Case { int kind; int emptyDuration; int patternedDuration; };
  // Kinds 3 and 4 have a duration only on the patterned sphere, and the unknown kind 9 has none on
  // either.
  const Case cases[] = {{0, 100, 100}, {1, 30, 30}, {2, 20, 20}, {3, 0, 15}, {4, 0, 60}, {9, 0, 0}};
  for (const Case& c : cases) {
    CGame_EmptySphere e(EmptyInfo(c.kind));
    CGame_PatternedSphere p(PatternedInfo(0, c.kind));
    Updates(e, 1);
    Updates(p, 1);
    EXPECT_EQ(e.GetFrame(), c.emptyDuration > 0 ? 1 : 0) << c.kind;
    // 201 updates in total exceed the longest duration of 100, so the frame must have stopped
    // exactly at the duration; with a duration of 0 it never leaves 0.
    Updates(e, 200);
    Updates(p, 200);
    EXPECT_EQ(e.GetDuration(), c.emptyDuration) << c.kind;
    EXPECT_EQ(e.GetFrame(), c.emptyDuration) << c.kind;
    EXPECT_EQ(p.GetDuration(), c.patternedDuration) << c.kind;
    EXPECT_EQ(p.GetFrame(), c.patternedDuration) << c.kind;
  }
}

// Glare and flash strengths at the frames a player sees (a sphere is updated in the pass that
// makes it, so the first drawn frame is frame 1).
TEST(Spheres, GlareAndFlashFollowTheFrameCount) {
  struct Case {
    bool patterned;
    int kind;
    int updates;
    std::optional<float> glare;
    std::optional<float> flash;
  };
  // The empty sphere's glare is 1 - 0.6 * frame / 30 for kind 1 and 0.4 * (1 - frame / 20) for
  // kind 2, so kind 2 begins where kind 1 ends. The patterned sphere doubles both: 1.96 against
  // 0.98 at frame 1. Its flash is 1 - frame / 15 for kind 3 and 0.3 * cos(90 degrees * frame / 60)
  // for kind 4, which gives 0.3 * cos 45 at frame 30. At the end of kind 2 the empty sphere
  // reports 0, the patterned one nullopt.
  const Case cases[] = {
      {false, 0, 1, std::nullopt, std::nullopt},
      {false, 0, 150, std::nullopt, std::nullopt},
      {false, 1, 1, 0.98f, std::nullopt},
      {false, 1, 30, 0.4f, std::nullopt},
      {false, 1, 90, 0.4f, std::nullopt},
      {false, 2, 1, 0.38f, std::nullopt},
      {false, 2, 20, 0.0f, std::nullopt},
      // Kinds without a duration neither glare nor flash (no division by a zero duration).
      {false, 3, 1, std::nullopt, std::nullopt},
      {false, 4, 5, std::nullopt, std::nullopt},
      {true, 1, 1, 1.96f, std::nullopt},
      {true, 1, 30, 0.8f, std::nullopt},
      {true, 1, 200, 0.8f, std::nullopt},
      {true, 2, 1, 0.76f, std::nullopt},
      {true, 2, 19, 0.04f, std::nullopt},
      {true, 2, 20, std::nullopt, std::nullopt},
      {true, 0, 10, std::nullopt, std::nullopt},
      {true, 3, 1, std::nullopt, 14.0f / 15},
      {true, 3, 14, std::nullopt, 1.0f / 15},
      {true, 3, 15, std::nullopt, std::nullopt},
      {true, 4, 1, std::nullopt, 0.3f * 0.99965732f},
      {true, 4, 30, std::nullopt, 0.3f * 0.70710677f},
      {true, 4, 59, std::nullopt, 0.3f * 0.02617695f},
      {true, 4, 60, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // The empty branch never sets flash, so its cases must expect nullopt there.
    std::optional<float> glare, flash;
    if (c.patterned) {
      CGame_PatternedSphere p(PatternedInfo(1, c.kind));
      Updates(p, c.updates);
      glare = p.GlarePower();
      flash = p.FlashLevel();
    } else {
      CGame_EmptySphere e(EmptyInfo(c.kind));
      Updates(e, c.updates);
      glare = e.GlarePower();
    }
    SCOPED_TRACE(std::string(c.patterned ? "patterned" : "empty") + " kind " + std::to_string(c.kind) + " after " +
                 std::to_string(c.updates));
    // Presence is compared before the value, so neither optional is dereferenced while empty.
    ASSERT_EQ(glare.has_value(), c.glare.has_value());
    if (glare) {
      EXPECT_NEAR(*glare, *c.glare, 1e-5);
    }
    ASSERT_EQ(flash.has_value(), c.flash.has_value());
    if (flash) {
      EXPECT_NEAR(*flash, *c.flash, 1e-5);
    }
  }
}

TEST(Spheres, SetKindRestartsTheCountOnlyForKnownKinds) {
  CGame_PatternedSphere p(PatternedInfo(0, 1));
  Updates(p, 12);
  p.SetKind(3);
  EXPECT_EQ(p.GetFrame(), 0);
  EXPECT_EQ(p.GetDuration(), 15);
  Updates(p, 4);
  // An unknown kind is stored, but the frame and duration of kind 3 remain. The flash still ends,
  // because it depends on the kind as well as on the count.
  p.SetKind(8);
  EXPECT_EQ(p.GetSphereKind(), 8);
  EXPECT_EQ(p.GetFrame(), 4);
  EXPECT_EQ(p.GetDuration(), 15);
  EXPECT_EQ(p.FlashLevel(), std::nullopt);
}

class SphereDrawTest : public gametest::GameObjectsTest {
protected:
  void SetUp() override {
    gametest::GameObjectsTest::SetUp();
    PaintSky();
  }
  testsupport::Rgba At(const gfx::Vec3& p, float dx = 0, float dy = 0) {
    const Vantor::Vec2d px = ToPixels(p);
    return Pixels().At(int(px.x + dx), int(px.y + dy));
  }
};

TEST_F(SphereDrawTest, RedAndYellowReadAsTheirColoursAndGlassShowsTheSky) {
  // Colour 0 is expected to read as red and colour 1 as yellow. The beads stand 3 units apart so
  // that each can be sampled by itself.
  auto* red = new CGame_PatternedSphere(PatternedInfo(0, 0, {-3, 0, 0}));
  auto* yellow = new CGame_PatternedSphere(PatternedInfo(1, 0, {0, 0, 0}));
  auto* glass = new CGame_EmptySphere(EmptyInfo(0, {3, 0, 0}));
  tasks_->AddTask(red);
  tasks_->AddTask(yellow);
  tasks_->AddTask(glass);
  UpdateTasks();
  ComposeFrame();
  // Average colour over each bead's middle.
  auto mean = [&](const gfx::Vec3& p) {
    testsupport::PixelView px = Pixels();
    const Vantor::Vec2d c = ToPixels(p);
    // Averages 17 x 17 = 289 pixels, which evens out the pattern and highlights that a single
    // pixel might hit.
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = -8; y <= 8; ++y)
      for (int x = -8; x <= 8; ++x) {
        const testsupport::Rgba v = px.At(int(c.x) + x, int(c.y) + y);
        r += v.r, g += v.g, b += v.b, ++n;
      }
    return testsupport::Rgba{int(r / n), int(g / n), int(b / n), 255};
  };
  const testsupport::Rgba rm = mean({-3, 0, 0}), ym = mean({0, 0, 0}), gm = mean({3, 0, 0});
  EXPECT_GT(rm.r, rm.g + 60) << rm;
  EXPECT_GT(rm.r, rm.b + 60) << rm;
  // Yellow is red and green together, so both have to stand well above blue.
  EXPECT_GT(ym.r, ym.b + 60) << ym;
  EXPECT_GT(ym.g, ym.b + 40) << ym;
  EXPECT_GT(gm.b, gm.r) << gm;  // the sky through clear glass
}

// Each pass sets the states it relies on: a glass bead drawn after a patterned bead and its
// flash (which leave depth off and additive blending on) looks exactly as when drawn alone.
TEST_F(SphereDrawTest, ADrawLooksTheSameWhateverTheDrawBeforeLeft) {
  auto* glass = new CGame_EmptySphere(EmptyInfo(0, {2, 1, 0}));
  tasks_->AddTask(glass);
  UpdateTasks();
  ComposeFrame();
  // Keeps a copy of the pixels, because the next ComposeFrame draws a new picture.
  const std::vector<std::uint8_t> alone = Pixels().Data();

  tasks_ = std::make_unique<CTaskManager>();
  update_.taskManager = draw_.taskManager = tasks_.get();
  // Kind 3 makes the chip flash at frame 1. It sits on the opposite side of the centre, so a
  // difference at the glass bead comes from device state and not from overlap.
  auto* chip = new CGame_PatternedSphere(PatternedInfo(0, 3, {-2, -1, 0}));
  tasks_->AddTask(chip);
  tasks_->AddTask(new CGame_EmptySphere(EmptyInfo(0, {2, 1, 0})));
  UpdateTasks();
  ComposeFrame();
  ASSERT_EQ(device_->GetRenderState(gfx::RenderState::ZEnable), 0u);
  const testsupport::PixelView after = Pixels();
  const Vantor::Vec2d c = ToPixels({2, 1, 0});
  for (int y = -14; y <= 14; ++y)
    for (int x = -14; x <= 14; ++x) {
      // A negative y or x wraps when converted to size_t, but the unsigned sum wraps back: 200 +
      // (-14) still gives 186. This holds while the window lies inside the picture.
      const size_t i = ((size_t(c.y) + y) * size_t(width_) + size_t(c.x) + x) * 4;
      ASSERT_EQ(after.Data()[i], alone[i]) << x << "," << y;
      ASSERT_EQ(after.Data()[i + 2], alone[i + 2]) << x << "," << y;
    }
}

TEST_F(SphereDrawTest, ARestingGlassBeadAddsNoGlareAndAFlashBrightens) {
  auto* glass = new CGame_EmptySphere(EmptyInfo(0));
  tasks_->AddTask(glass);
  UpdateTasks();
  Vantor::CImage* glareImage = images_->GetImage("glare_0");
  // The image starts at zero, so a single nonzero byte afterwards would mean that the kind 0 bead
  // had drawn glare.
  glareImage->Clear(0);
  device_->SetRenderTarget(glareImage->GetSurface());
  glass->DrawGlare(&draw_);
  const testsupport::PixelView glare(*device_, *glareImage->GetSurface());
  for (std::uint8_t v : glare.Data()) ASSERT_EQ(v, 0);

  // Without this the bead pictures below would go into the glare image, while Pixels() is used to
  // read them.
  device_->SetRenderTarget(device_->GetBackBuffer());
  auto* chip = new CGame_PatternedSphere(PatternedInfo(1, 3));
  CGame_PatternedSphere rest(PatternedInfo(1, 0));
  tasks_->AddTask(chip);
  UpdateTasks();
  rest.Update(nullptr);
  // Both beads share colour, position and now rotation, so the same part of the pattern lies under
  // the sampled pixel and only the flash can differ. The rotation is copied after both updates, so
  // that neither can change it again before drawing.
  rest.SetRotation(chip->GetRotation());
  device_->Clear(gfx::ClearTarget | gfx::ClearDepth, 0xFF000000, 1, 0);
  rest.Draw(&draw_);
  const testsupport::Rgba plain = Pixels().At(width_ / 2, height_ / 2 - 5);
  // Clearing again removes the first bead's colour and depth, which would otherwise affect the
  // second picture.
  device_->Clear(gfx::ClearTarget | gfx::ClearDepth, 0xFF000000, 1, 0);
  chip->Draw(&draw_);
  chip->DrawFlash(&draw_);
  const testsupport::Rgba flashed = Pixels().At(width_ / 2, height_ / 2 - 5);
  // Blue is the channel to watch: a yellow bead has little of it, so a whitening flash shows there
  // most clearly.
  EXPECT_GT(flashed.b, plain.b + 80) << plain << " " << flashed;
}

// The beads are drawn up to five times per cell and frame: their models stay small.
TEST_F(SphereDrawTest, BeadModelsStaySmall) {
  for (const char* name : {"sphere", "patterned_sphere", "sphere_for_hittest"}) {
    Vantor::CModel* model = models_->GetModel(name);
    // ASSERT rather than EXPECT, since the lines below dereference the model and then its mesh.
    ASSERT_NE(model, nullptr) << name;
    ASSERT_NE(model->GetMesh(), nullptr) << name;
    // Few enough triangles for a cheap bead, enough for a round outline (8 rings or more).
    EXPECT_LE(model->GetMesh()->FaceCount(), 700u) << name;
    EXPECT_GE(model->GetMesh()->FaceCount(), 150u) << name;
  }
}

TEST_F(SphereDrawTest, MissingResourcesDrawNothing) {
  auto* glass = new CGame_EmptySphere(EmptyInfo(0));
  auto* chip = new CGame_PatternedSphere(PatternedInfo(0, 3, {2, 0, 0}));
  tasks_->AddTask(glass);
  tasks_->AddTask(chip);
  UpdateTasks();
  // The resources go after the beads were built and updated, so it is the draw calls themselves
  // that meet the loss: the glass bead lacks its effect and model, the chip its model.
  effects_->RemoveEffect("GameMain_EmptySphere");
  models_->RemoveModel("patterned_sphere");
  models_->RemoveModel("sphere");
  device_->Clear(gfx::ClearTarget | gfx::ClearDepth, 0xFF102030, 1, 0);
  glass->Draw(&draw_);
  chip->Draw(&draw_);
  // At frame 1 the kind 3 chip has a flash level of 14/15, so the flash is due and only the
  // missing model holds it back.
  chip->DrawFlash(&draw_);
  chip->DrawGlare(&draw_);
  const testsupport::PixelView px = Pixels();
  for (int y = 0; y < height_; y += 3)
    for (int x = 0; x < width_; x += 3) ASSERT_EQ(px.At(x, y), (testsupport::Rgba{0x10, 0x20, 0x30, 255}));
}

}  // namespace
