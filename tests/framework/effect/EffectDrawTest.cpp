// The effect elements drawn for real (headless GL), read back pixel by pixel.
#include <gtest/gtest.h>

#include "support/Golden.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModel.h"
#include "engine/graphics/CModelManager.h"
#include "framework/base/CDrawContext.h"
#include "framework/effect/CEffectElement.h"
#include "framework/effect/DrawEffectElements.h"
#include "engine/task/CTaskManager.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/DebugOutput.h"
#include "support/GlContext.h"
#include "support/Pixels.h"
#include "support/TempDir.h"

using namespace Effect;
using testsupport::Rgba;

namespace {

constexpr int kSize = 64;
const Vector3 kZero{};

// A quad of side 4 at z = 0 facing the camera, one material without a texture.
const char kQuadModel[] =
    "xof 0302txt 0032\n"
    "Mesh Quad {\n 4;\n -2.0; 2.0; 0.0;,\n 2.0; 2.0; 0.0;,\n 2.0;-2.0; 0.0;,\n -2.0;-2.0; 0.0;;\n"
    " 2;\n 3;0,1,2;,\n 3;0,2,3;;\n"
    " MeshNormals {\n  1;\n  0.0;0.0;-1.0;;\n  2;\n  3;0,0,0;,\n  3;0,0,0;;\n }\n"
    " MeshMaterialList {\n  1;\n  2;\n  0,\n  0;;\n"
    "  Material Plain {\n   1.0;1.0;1.0;1.0;;\n   8.0;\n   1.0;1.0;1.0;;\n   0.0;0.0;0.0;;\n  }\n }\n}\n";

// Draws into a small back buffer and reads it back. The image, model and effect classes get the
// device through static setters, so SetUp sets it before the managers exist and TearDown drops the
// managers before clearing it. Members are destroyed in reverse order, so the device goes before
// the GL context declared ahead of it.
class EffectDrawTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A failed assertion ends SetUp here, so no device is made without a working context.
    ASSERT_TRUE(gl.Ok()) << gl.Error();
    device = gfx::Device::Create({kSize, kSize, 0});
    ASSERT_NE(device, nullptr);
    Vantor::CImage::SetDevice(device.get());
    Vantor::CModel::SetDevice(device.get());
    Vantor::CEffect::SetDevice(device.get());
    images = std::make_unique<Vantor::CImageManager>();
    models = std::make_unique<Vantor::CModelManager>();
    effects = std::make_unique<Vantor::CEffectManager>();
    // From 40 units away with a field of view of 25 degrees, half the picture is 40 * tan(12.5
    // degrees) = 8.8678 units at z = 0, the figure used in Px.
    view = gfx::LookAtLH({0, 0, -40}, {0, 0, 0}, {0, 1, 0});
    projection = gfx::PerspectiveFovLH(0.43633232f, 1.0f, 1.0f, 100.0f);
    ctx.device = device.get();
    ctx.imageManager = images.get();
    ctx.modelManager = models.get();
    ctx.effectManager = effects.get();
    ctx.view = &view;
    ctx.projection = &projection;
    Clear(0xFF000000);
  }
  void TearDown() override {
    effects.reset();
    models.reset();
    images.reset();
    Vantor::CImage::SetDevice(nullptr);
    Vantor::CModel::SetDevice(nullptr);
    Vantor::CEffect::SetDevice(nullptr);
  }

  // Depth is cleared along with colour, so a later draw in the same test is not compared with the
  // depth of an earlier one. The stencil is left alone.
  void Clear(gfx::Colour colour) { device->Clear(gfx::ClearTarget | gfx::ClearDepth, colour, 1.0f, 0); }
  testsupport::PixelView Pixels() { return testsupport::PixelView(*device, *device->GetBackBuffer()); }
  // One update (the element shows progress 0, or 1 for a sprite), then a draw.
  void Show(IEffectElement& e, int updates = 1) {
    for (int i = 0; i < updates; ++i) e.Update(nullptr);
    e.Draw(&ctx);
  }
  // World x at z = 0 to a pixel column: the camera sees 8.8678 units either side of the centre.
  static int Px(double x) { return static_cast<int>(kSize / 2 + x * (kSize / 2) / 8.86778673550381); }

  // Registers the quad and the effect under the names that a model's draw looks up. The tests that
  // expect a visible model must call this first.
  void LoadModelAndEffect() {
    const std::string x = dir.File("quad.x");
    testsupport::WriteFile(x, kQuadModel);
    models->CreateModel(x, "quad");
    effects->CreateEffect(std::string(PELLORY_DATA_DIR) + "/materials/Effect_Model.obj", "model_element_effect", 1);
    ASSERT_TRUE(effects->GetEffect("model_element_effect")->IsLoaded());
  }

  testsupport::TempDir dir;
  testsupport::GlContext gl;
  std::unique_ptr<gfx::Device> device;
  std::unique_ptr<Vantor::CImageManager> images;
  std::unique_ptr<Vantor::CModelManager> models;
  std::unique_ptr<Vantor::CEffectManager> effects;
  gfx::Matrix view, projection;
  CDrawContext ctx;
  CEffectAnimator_StillCreateInfo origin{kZero, kZero};
};

// Builds a record whose two animators are the same motionless one, with a duration of 10. The
// address of the animator record is stored, so that record must outlive the result; a temporary
// must not be passed.
template <typename Info>
Info At(const IEffectAnimatorCreateInfo& a) {
  Info info;
  info.animatorTypeA = info.animatorTypeB = 1;
  info.animatorA = info.animatorB = &a;
  info.duration = 10;
  return info;
}

// Start and end values are equal, so the disc looks the same at any progress and a test need not
// care which frame it draws.
CEffectElement_CircleCreateInfo Disc(const IEffectAnimatorCreateInfo& a, Color colour, double radius, int blend = 0) {
  auto info = At<CEffectElement_CircleCreateInfo>(a);
  info.centerColorStart = info.centerColorEnd = info.edgeColorStart = info.edgeColorEnd = colour;
  info.radiusStart = info.radiusEnd = radius;
  info.blendMode = blend;
  return info;
}

// With radius 5, width 2 and an inner share of 0.5, the ring covers 4 to 6 and is split at 5 into
// an inner and an outer band. The tests use bands as bits: 3 draws both, 2 the outer one, 0
// neither.
CEffectElement_RingCreateInfo Band(const IEffectAnimatorCreateInfo& a, Color colour, int bands) {
  auto info = At<CEffectElement_RingCreateInfo>(a);
  info.innerColorStart = info.innerColorEnd = info.middleColorStart = info.middleColorEnd = colour;
  info.outerColorStart = info.outerColorEnd = colour;
  info.radiusStart = info.radiusEnd = 5;
  info.widthStart = info.widthEnd = 2;
  info.innerShare = 0.5;
  info.segments = 48;
  info.bands = bands;
  return info;
}

TEST_F(EffectDrawTest, ACircleFillsItsDisc) {
  CEffectElement_Circle c(Disc(origin, 0xFFFF0000, 4));
  Show(c);
  const auto px = Pixels();
  EXPECT_EQ(px.At(32, 32), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(px.At(Px(3.5), 32), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(px.At(Px(4.5), 32), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(px.At(2, 2), (Rgba{0, 0, 0, 255}));
}

TEST_F(EffectDrawTest, ADelayedCircleIsNotDrawnYet) {
  auto info = Disc(origin, 0xFFFF0000, 4);
  // The single update made by Show is not enough to get past a delay of 2.
  info.delay = 2;
  CEffectElement_Circle c(info);
  Show(c);
  EXPECT_EQ(Pixels().At(32, 32), (Rgba{0, 0, 0, 255}));
}

TEST_F(EffectDrawTest, BlendModes) {
  // Worked for alpha 0x80, about 0.502, over grey 64: ordinary red is 128 + 64 * 0.498 = 160
  // (0xA0), additive red is 64 + 128 = 192 (0xC0), and darkening gives 64 - 128, held at 0.
  struct Case { int blend; Rgba expect; };
  // Over grey 0x40: ordinary takes half the colour, additive adds, darkening subtracts.
  const Case cases[] = {{0, {0xA0, 0x20, 0x20, 0xFF}}, {1, {0xC0, 0x40, 0x40, 0xFF}}, {2, {0, 0x40, 0x40, 0xFF}}};
  for (const Case& c : cases) {
    Clear(0xFF404040);
    CEffectElement_Circle e(Disc(origin, 0x80FF0000, 4, c.blend));
    Show(e);
    const Rgba got = Pixels().At(32, 32);
    EXPECT_NEAR(got.r, c.expect.r, 1) << c.blend;
    EXPECT_NEAR(got.g, c.expect.g, 1) << c.blend;
    EXPECT_NEAR(got.b, c.expect.b, 1) << c.blend;
  }
}

TEST_F(EffectDrawTest, RingBandsAndTheirHole) {
  CEffectElement_Ring both(Band(origin, 0xFF00FF00, 3));
  Show(both);
  auto px = Pixels();
  EXPECT_EQ(px.At(32, 32), (Rgba{0, 0, 0, 255})) << "the hole";
  EXPECT_EQ(px.At(Px(5.5), 32), (Rgba{0, 255, 0, 255})) << "outer band";
  EXPECT_EQ(px.At(Px(4.5), 32), (Rgba{0, 255, 0, 255})) << "inner band";
  EXPECT_EQ(px.At(Px(6.5), 32), (Rgba{0, 0, 0, 255}));

  Clear(0xFF000000);
  CEffectElement_Ring outerOnly(Band(origin, 0xFF00FF00, 2));
  Show(outerOnly);
  px = Pixels();
  EXPECT_EQ(px.At(Px(5.5), 32), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(px.At(Px(4.5), 32), (Rgba{0, 0, 0, 255}));

  Clear(0xFF000000);
  // A ring without bands colours no pixel, yet its draw still goes through the render state setup,
  // which the last check looks at.
  CEffectElement_Ring none(Band(origin, 0xFF00FF00, 0));
  Show(none);
  EXPECT_EQ(Pixels().At(Px(5.5), 32), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(device->GetRenderState(gfx::RenderState::AlphaBlendEnable), 1u) << "states are still set";
}

TEST_F(EffectDrawTest, TheCullModeIsPutBack) {
  // The caller's cull mode must survive the draw: the element switches culling off for its own
  // geometry and then has to restore this value.
  device->SetRenderState(gfx::RenderState::CullMode, gfx::CullClockwise);
  CEffectElement_Circle c(Disc(origin, 0xFFFF0000, 4));
  Show(c);
  EXPECT_EQ(Pixels().At(32, 32), (Rgba{255, 0, 0, 255})) << "drawn with culling off";
  EXPECT_EQ(device->GetRenderState(gfx::RenderState::CullMode), static_cast<std::uint32_t>(gfx::CullClockwise));
}

TEST_F(EffectDrawTest, UprightWithoutACameraPositionFacesTheCamera) {
  // Turned a quarter about Y, a disc would be seen edge-on; without eye it faces the camera.
  auto info = Disc(origin, 0xFFFF0000, 4);
  info.orientation = kOrientationUprightY;
  CEffectElement_Circle c(info);
  const gfx::Vec3 lookAt{0, 0, 0};
  ctx.lookAt = &lookAt;
  Show(c);
  EXPECT_EQ(Pixels().At(Px(3.5), 32), (Rgba{255, 0, 0, 255}));

  // With a camera position straight in front the turn is about a quarter: the disc faces it.
  Clear(0xFF000000);
  const gfx::Vec3 eye{0, 0, -40};
  ctx.eye = &eye;
  // The disc is drawn again without another update, so the added camera position is what this
  // second check tests.
  c.Draw(&ctx);
  EXPECT_EQ(Pixels().At(Px(3.5), 32), (Rgba{255, 0, 0, 255}));
}

TEST_F(EffectDrawTest, OrientationByAnimatorB) {
  // Turned a quarter about Y by animator B, the disc is edge-on and covers almost nothing.
  CEffectAnimator_StillCreateInfo quarter{Vector3(0, 1.5707964f, 0), kZero};
  auto info = Disc(origin, 0xFFFF0000, 4);
  info.animatorB = &quarter;
  info.orientation = 5;
  CEffectElement_Circle c(info);
  Show(c);
  // Seen face on, the radius of 4 would cover x = 3.
  EXPECT_EQ(Pixels().At(Px(3), 32), (Rgba{0, 0, 0, 255}));
}

TEST_F(EffectDrawTest, ASpriteShowsItsImageAndNothingWithoutOne) {
  images->CreatePlane(8, 8, "blue", false);
  images->GetImage("blue")->Clear(0xFF0000FF);
  // The back buffer is made the target again after the work on the plane, so that the elements
  // land where Pixels reads.
  device->SetRenderTarget(device->GetBackBuffer());
  auto info = At<CEffectElement_SpriteCreateInfo>(origin);
  info.textureName = "blue";
  info.widthStart = info.widthEnd = info.heightStart = info.heightEnd = 6;
  info.alphaStart = info.alphaEnd = 1;
  CEffectElement_Sprite s(info);
  s.Draw(&ctx);
  EXPECT_EQ(Pixels().At(32, 32), (Rgba{0, 0, 0, 255})) << "a sprite shows from its first update on";
  Show(s);
  EXPECT_EQ(Pixels().At(32, 32), (Rgba{0, 0, 255, 255}));
  // A point 2.5 out on both axes lies 3.54 from the centre: inside the 6 by 6 square, but outside
  // a disc of radius 3. This tells the two shapes apart.
  EXPECT_EQ(Pixels().At(Px(2.5), Px(2.5)), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(Pixels().At(Px(3.5), 32), (Rgba{0, 0, 0, 255}));

  Clear(0xFF000000);
  info.textureName = "nope";
  CEffectElement_Sprite missing(info);
  // The capture has to exist before the draw that reports the missing image.
  os::DebugCapture capture;
  Show(missing, 2);
  EXPECT_TRUE(capture.Contains("Failed:GetImage(nope)"));
  EXPECT_EQ(Pixels().At(32, 32), (Rgba{0, 0, 0, 255}));
}

TEST_F(EffectDrawTest, AModelIsDrawnThroughTheModelEffect) {
  LoadModelAndEffect();
  auto info = At<CEffectElement_ModelCreateInfo>(origin);
  info.modelName = "quad";
  info.scaleStart = info.scaleEnd = 1;
  info.alphaStart = info.alphaEnd = 1;
  CEffectElement_Model m(info);
  Show(m);
  auto px = Pixels();
  EXPECT_EQ(px.At(32, 32), (Rgba{255, 255, 255, 255}));
  // The quad reaches 2 units from its centre at scale 1, so 1.5 is inside and 2.5 outside; at
  // scale 2 the edge moves to 4.
  EXPECT_EQ(px.At(Px(1.5), 32), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(px.At(Px(2.5), 32), (Rgba{0, 0, 0, 255}));

  // Scale 2 doubles it; alpha 0.5 blends it half over the background.
  Clear(0xFF000000);
  info.scaleStart = info.scaleEnd = 2;
  info.alphaStart = info.alphaEnd = 0.5;
  CEffectElement_Model half(info);
  Show(half);
  px = Pixels();
  EXPECT_NEAR(px.At(Px(3.5), 32).r, 128, 1);
}

// What each kind of element draws, turned (animator B's angles) and half-way through a change of
// size, stays within its reach of its placement; a model's reach is its farthest corner scaled.
TEST_F(EffectDrawTest, EveryElementDrawsWithinItsReach) {
  LoadModelAndEffect();
  images->CreatePlane(8, 8, "blue", false);
  images->GetImage("blue")->Clear(0xFF0000FF);
  device->SetRenderTarget(device->GetBackBuffer());
  // The placement is off centre, so the reach has to be counted from the element's own position.
  // The turn about Z moves the corners without changing their distance from it.
  const CEffectAnimator_StillCreateInfo at{{1.5f, -1.0f, 0.0f}, kZero}, turn{{0.0f, 0.0f, 0.6f}, kZero};
  // Takes the record by value and returns the changed copy, so one helper serves the circle, ring
  // and sprite records.
  const auto turned = [&](auto info) {
    info.animatorA = &at;
    info.animatorB = &turn;
    info.orientation = 2;  // animator B's angles
    return info;
  };
  auto circle = turned(Disc(origin, 0xFFFFFFFF, 2));
  circle.radiusEnd = 6;
  auto ring = turned(Band(origin, 0xFFFFFFFF, 3));
  ring.radiusEnd = 3;
  auto sprite = turned(At<CEffectElement_SpriteCreateInfo>(origin));
  sprite.textureName = "blue";
  sprite.widthStart = 3;
  sprite.widthEnd = 9;
  sprite.heightStart = sprite.heightEnd = 2;
  sprite.alphaStart = sprite.alphaEnd = 1;
  // The model gets its two animators directly and no orientation value, so it does not go through
  // the helper.
  auto model = At<CEffectElement_ModelCreateInfo>(at);
  model.animatorB = &turn;
  model.modelName = "quad";
  model.scaleStart = 1;
  model.scaleEnd = 2;
  model.alphaStart = model.alphaEnd = 1;
  std::vector<std::unique_ptr<IEffectElement>> elements;
  elements.push_back(std::make_unique<CEffectElement_Circle>(circle));
  elements.push_back(std::make_unique<CEffectElement_Ring>(ring));
  elements.push_back(std::make_unique<CEffectElement_Sprite>(sprite));
  elements.push_back(std::make_unique<CEffectElement_Model>(model));
  const double pixelsPerUnit = (kSize / 2) / 8.86778673550381;
  for (auto& e : elements) {
    Clear(0xFF000000);
    // The first update shows progress 0, so the sixth shows 5.
    Show(*e, 6);  // progress 5 of 10
    const std::optional<double> reach = e->Reach(ctx);
    ASSERT_TRUE(reach.has_value()) << e->GetTypeId();
    const double limit = *reach * pixelsPerUnit + 1.0;
    const auto px = Pixels();
    int lit = 0;
    double farthest = 0.0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        if (px.At(x, y) == (Rgba{0, 0, 0, 255})) continue;
        ++lit;
        // Distances run from pixel centres to the placement, which projects to about (37.4, 35.6).
        // The unit for y = -1 is added, not subtracted, because rows grow downward.
        farthest = std::max(farthest, std::hypot(x + 0.5 - (kSize / 2 + 1.5 * pixelsPerUnit),
                                                            y + 0.5 - (kSize / 2 + 1.0 * pixelsPerUnit)));
      }
    // Without this check, an element that drew nothing would pass the upper limit with a distance
    // of 0.
    EXPECT_GT(lit, 20) << e->GetTypeId();
    EXPECT_LE(farthest, limit) << e->GetTypeId();
    EXPECT_GT(farthest, 0.6 * limit) << e->GetTypeId() << ": a reach far beyond what is drawn";
  }
  CEffectElement_ModelCreateInfo noModel = model;
  noModel.modelName = "nope";
  // An unknown model must give a reach of zero, not an empty result, which would compare unequal
  // here.
  EXPECT_EQ(CEffectElement_Model(noModel).Reach(ctx), 0.0);
}

TEST_F(EffectDrawTest, AModelWithoutItsResourcesDrawsNothing) {
  auto info = At<CEffectElement_ModelCreateInfo>(origin);
  info.modelName = "quad";
  info.scaleStart = info.scaleEnd = 1;
  info.alphaStart = info.alphaEnd = 1;
  CEffectElement_Model m(info);
  // LoadModelAndEffect was not called, so the name finds nothing. The capture must be in place
  // before the draw, and the text checked below must match the message letter for letter.
  os::DebugCapture capture;
  Show(m);
  EXPECT_TRUE(capture.Contains("Failed:GetMode(quad)"));
  EXPECT_EQ(Pixels().At(32, 32), (Rgba{0, 0, 0, 255}));
}

// One frame with a circle, a ring, a sprite and a model, against a stored picture (tolerance 1 a
// channel). PELLORY_WRITE_GOLDEN=1 rewrites the picture.
TEST_F(EffectDrawTest, GoldenFrame) {
  LoadModelAndEffect();
  images->CreatePlane(4, 4, "checker", false);
  images->GetImage("checker")->Clear(0xFFFFC000);
  device->SetRenderTarget(device->GetBackBuffer());
  Clear(0xFF202040);

  // Each element gets its own part of the picture, so none covers another and a difference can be
  // traced to one of them.
  CEffectAnimator_StillCreateInfo left{Vector3(-4, 3, 0), kZero}, right{Vector3(4, 3, 0), kZero};
  CEffectAnimator_StillCreateInfo below{Vector3(-4, -4, 0), kZero}, turned{Vector3(0.4f, 0.6f, 0.2f), kZero};
  CEffectAnimator_StillCreateInfo belowRight{Vector3(4, -4, 0), kZero};

  // The colour argument 0 is replaced on the next lines: opaque white at the centre, fading to a
  // fully transparent edge.
  auto circle = Disc(left, 0, 3);
  circle.centerColorStart = circle.centerColorEnd = 0xFFFFFFFF;
  circle.edgeColorStart = circle.edgeColorEnd = 0x00FF4000;
  auto ring = Band(right, 0xC000A0FF, 3);
  ring.radiusStart = ring.radiusEnd = 2.5;
  ring.widthStart = ring.widthEnd = 1.5;
  ring.outerColorStart = ring.outerColorEnd = 0x0000A0FF;
  auto sprite = At<CEffectElement_SpriteCreateInfo>(below);
  sprite.textureName = "checker";
  sprite.widthStart = sprite.widthEnd = 5;
  sprite.heightStart = sprite.heightEnd = 3;
  sprite.alphaStart = sprite.alphaEnd = 0.75;
  sprite.blendMode = 1;
  auto model = At<CEffectElement_ModelCreateInfo>(belowRight);
  model.animatorB = &turned;
  model.modelName = "quad";
  model.scaleStart = model.scaleEnd = 0.8;
  model.alphaStart = model.alphaEnd = 0.9;

  CEffectElement_Circle c(circle);
  CEffectElement_Ring r(ring);
  CEffectElement_Sprite s(sprite);
  CEffectElement_Model m(model);
  // Two updates reach progress 1, but with equal start and end values the picture does not depend
  // on it.
  for (IEffectElement* e : std::initializer_list<IEffectElement*>{&c, &r, &s, &m}) Show(*e, 2);

  const auto px = Pixels();
  EXPECT_TRUE(testsupport::MatchesGolden({kSize, kSize, px.Data()}, "framework/effect/golden/effect_frame.png",
      {testsupport::At(0, 0, 32, 32, 64), testsupport::At(32, 32, 32, 32, 64), testsupport::NotAt(16, 48, 32, 32, 64)}));
}

}  // namespace

// The scenes' effect passes (DrawEffectElements) over one task list: two marked sprites (one
// opaque, one at 30 % alpha), a marked and an unmarked disc, and a task that only claims the
// sprite's type id. Stencil marks are read by drawing a white disc over everything where the
// stencil is still 0.
class ElementPassTest : public EffectDrawTest {
protected:
  // A pass that picked elements by type id alone would take this task for a sprite; its Draw turns
  // that into a test failure.
  struct Impostor : Vantor::Task::ITask {
    Impostor() : ITask(Vantor::Task::ITaskCreateInfo()) {}
    void Update(void*) override {}
    void Draw(void*) override { ADD_FAILURE() << "a task that is no element was drawn"; }
    int GetTypeId() override { return kTypeIdSprite; }
  };

  // The tasks are updated once because a sprite shows nothing before its first update. The clear
  // comes last and includes the stencil, which the base Clear leaves out, so marks start from 0.
  void SetUp() override {
    EffectDrawTest::SetUp();
    images->CreatePlane(8, 8, "blue", false);
    images->GetImage("blue")->Clear(0xFF0000FF);
    device->SetRenderTarget(device->GetBackBuffer());
    AddSprite(topLeft, 1, 1.0);
    AddSprite(topRight, 1, 0.3);
    auto marked = Disc(bottomLeft, 0xFFFF0000, 2.5);
    marked.drawFlags = 1;
    tasks.AddTask(new CEffectElement_Circle(marked));
    tasks.AddTask(new CEffectElement_Circle(Disc(bottomRight, 0xFF00FF00, 2.5)));
    tasks.AddTask(new Impostor);
    tasks.Update(nullptr);
    device->Clear(gfx::ClearTarget | gfx::ClearDepth | gfx::ClearStencil, 0xFF000000, 1.0f, 0);
  }
  // A size of 5 placed 4.5 from the centre covers 2 to 7 on each axis, as do the discs of radius
  // 2.5. The four shapes therefore never touch, and the middle of the picture stays free. A flags
  // value of 1 makes the sprite a marked one.
  void AddSprite(const IEffectAnimatorCreateInfo& at, int flags, double alpha) {
    auto info = At<CEffectElement_SpriteCreateInfo>(at);
    info.textureName = "blue";
    info.widthStart = info.widthEnd = info.heightStart = info.heightEnd = 5;
    info.alphaStart = info.alphaEnd = alpha;
    info.drawFlags = flags;
    tasks.AddTask(new CEffectElement_Sprite(info));
  }
  // The stencil marking state the scenes set before their first effect pass.
  void MarkingState() {
    // StencilEnable is not set here; switching the stencil on for marked elements is left to the
    // pass.
    device->SetRenderState(gfx::RenderState::StencilFunc, gfx::CompareAlways);
    device->SetRenderState(gfx::RenderState::StencilRef, 1);
    device->SetRenderState(gfx::RenderState::StencilPass, gfx::StencilIncrSat);
  }
  // White wherever the stencil is 0.
  void WhiteWhereUnmarked() {
    device->SetRenderState(gfx::RenderState::StencilEnable, 1);
    device->SetRenderState(gfx::RenderState::StencilFunc, gfx::CompareEqual);
    device->SetRenderState(gfx::RenderState::StencilRef, 0);
    // Keeping the stored value means that the cover does not change the marks it tests.
    device->SetRenderState(gfx::RenderState::StencilPass, gfx::StencilKeep);
    // The corners of the picture lie about 12.5 units out, so a radius of 20 covers it whole.
    CEffectElement_Circle cover(Disc(origin, 0xFFFFFFFF, 20));
    Show(cover);
    device->SetRenderState(gfx::RenderState::StencilEnable, 0);
  }
  // Rows count from the top, so y is flipped: a world y of 4.5 gives Px 48 and therefore row 63 -
  // 48 = 15.
  Rgba PixelAt(const Vector3& p) { return Pixels().At(Px(p.x), kSize - 1 - Px(p.y)); }

  // The order of these members matters: the positions come before the records built from them, and
  // the records before the task list, which is therefore destroyed ahead of them.
  const Vector3 tl{-4.5, 4.5, 0}, tr{4.5, 4.5, 0}, bl{-4.5, -4.5, 0}, br{4.5, -4.5, 0};
  CEffectAnimator_StillCreateInfo topLeft{tl, kZero}, topRight{tr, kZero};
  CEffectAnimator_StillCreateInfo bottomLeft{bl, kZero}, bottomRight{br, kZero};
  CTaskManager tasks;
  const Rgba black{0, 0, 0, 255}, white{255, 255, 255, 255}, blue{0, 0, 255, 255};
  const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255};
};

TEST_F(ElementPassTest, TheFirstPassMarksTheStencilUnderMarkedElementsOnly) {
  MarkingState();
  DrawEffectElements(tasks, ctx, ElementPass::StencilMarked);
  // This is read now because the white cover below paints over the spot.
  const Rgba faint = PixelAt(tr);
  EXPECT_EQ(faint.r, 0);
  EXPECT_NEAR(faint.b, 0.3 * 255, 2) << "a marked sprite below half alpha still shows its colour";
  EXPECT_EQ(PixelAt(tl), blue);
  EXPECT_EQ(PixelAt(bl), red);
  EXPECT_EQ(PixelAt(br), green);

  WhiteWhereUnmarked();
  EXPECT_EQ(PixelAt(tl), blue) << "an opaque marked sprite marks the stencil";
  EXPECT_EQ(PixelAt(tr), white) << "a marked sprite marks only where its alpha reaches 0x80";
  EXPECT_EQ(PixelAt(bl), red) << "a marked disc marks every pixel it covers";
  EXPECT_EQ(PixelAt(br), white) << "an unmarked element marks nothing";
  EXPECT_EQ(Pixels().At(32, 32), white);
}

TEST_F(ElementPassTest, TheSecondPassDrawsTheMarkedElementsAgainWithoutStencil) {
  device->SetRenderState(gfx::RenderState::StencilEnable, 1);
  // CompareNever rejects each pixel while the stencil test is on, so whatever shows up proves that
  // the pass turned it off.
  device->SetRenderState(gfx::RenderState::StencilFunc, gfx::CompareNever);
  DrawEffectElements(tasks, ctx, ElementPass::MarkedAgain);
  EXPECT_EQ(PixelAt(tl), blue);
  EXPECT_NEAR(PixelAt(tr).b, 0.3 * 255, 2);
  EXPECT_EQ(PixelAt(bl), red);
  EXPECT_EQ(PixelAt(br), black) << "unmarked elements are not drawn again";
}

TEST_F(ElementPassTest, TheLogoPassAlphaTestsMarkedSprites) {
  // An alpha of 0.3 is about 77 of 255 and fails against 112, while the opaque sprite passes. The
  // unmarked disc is drawn in this pass as well.
  DrawEffectElements(tasks, ctx, ElementPass::AlphaTested);
  EXPECT_EQ(PixelAt(tl), blue);
  EXPECT_EQ(PixelAt(tr), black) << "a marked sprite at 30 % alpha is below the reference 112";
  EXPECT_EQ(PixelAt(bl), red);
  EXPECT_EQ(PixelAt(br), green);

  // An unmarked sprite is drawn whole, however faint.
  CEffectAnimator_StillCreateInfo centre{kZero, kZero};
  AddSprite(centre, 0, 0.3);
  // The new sprite needs an update before it shows. Its spot was left free by the first pass, so
  // the value read comes from a single blend over black.
  tasks.Update(nullptr);
  DrawEffectElements(tasks, ctx, ElementPass::AlphaTested);
  EXPECT_NEAR(PixelAt(kZero).b, 0.3 * 255, 2);
}
