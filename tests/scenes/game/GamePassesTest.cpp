// The game scene's drawing passes composed through stand-in objects: which roles are called in
// what order, where the stencil keeps glare and shadow off, and that every pass works at both
// screen sizes with and without multisampling (the 512 x 512 shadow targets are taller than a
// 640 x 480 back buffer, and a multisampled back buffer shares no depth-stencil with them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/GamePicture.h"

namespace {

using gametest::GamePicture;
using gametest::StandIn;
using gametest::StandInElement;
using testsupport::Rgba;

const bool kSingleRasteriser = [] { return ::setenv("LP_NUM_THREADS", "0", 0) == 0; }();
const Rgba kBackground{0, 64, 0, 255};  // "Main" as cleared, copied onto the back buffer

int Distance(const Rgba& a, const Rgba& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST(GamePasses, RolesAreCalledImageByImageAndTypeByType) {
  ASSERT_TRUE(kSingleRasteriser);
  GamePicture p(320, 240, 0);
  ASSERT_TRUE(p.Ok());
  std::vector<std::string> j;
  // List order mixes the types; the passes walk the list once per type.
  p.Add<StandIn>(GameScene::kTypeIdPlayerInfoPlate, "plate", &j);
  p.Add<StandIn>(GameScene::kTypeIdPatternedSphere, "red", &j);
  p.Add<StandIn>(GameScene::kTypeIdEmptySphere, "e1", &j);
  p.Add<StandIn>(GameScene::kTypeIdGameBar, "quit", &j);
  p.Add<StandIn>(GameScene::kTypeIdPlayerInfo, "panel", &j);
  p.Add<StandIn>(GameScene::kTypeIdEmptySphere, "e2", &j);
  p.Add<StandIn>(7, "other", &j);
  ASSERT_TRUE(p.Draw());
  std::string joined;
  for (const std::string& s : j) joined += s + " ";
  EXPECT_EQ(joined,
            // shadow image: panels, captions
            "Shadow:panel Caption:quit "
            // glare image: empties, patterned (flash, glare), plates; bars
            "Glare:e1 Glare:e2 Flash:red Glare:red Glare:plate Glare:quit "
            // back buffer, after both layers' blurs: empties, patterned (and flash), plates,
            // panels; bars, captions again (marking)
            "Draw:e1 Draw:e2 Draw:red Flash:red Draw:plate Draw:panel Draw:quit Caption:quit ");
}

// The layers are drawn before the back buffer's visit clears the depth-stencil that every
// target shares, and the board's objects test depth: whatever an earlier pass left there, the
// silhouettes and the glare still land in their images. (A target larger than the depth-stencil
// gets none: the screen here is as large as "shadow_0" each way.)
TEST(GamePasses, TheLayersDoNotDependOnTheSharedDepthLeftBefore) {
  ASSERT_TRUE(kSingleRasteriser);
  GamePicture p(800, 600, 0);
  ASSERT_TRUE(p.Ok());
  auto* panel = p.Add<StandIn>(GameScene::kTypeIdPlayerInfo, "panel", nullptr);
  panel->shadow = {-2, -2, 2, 2};
  auto* bead = p.Add<StandIn>(GameScene::kTypeIdEmptySphere, "bead", nullptr);
  bead->glare = {-2, -2, 2, 2};
  gfx::Device& device = *p.device_;
  ASSERT_TRUE(device.SetRenderTarget(device.GetBackBuffer()));
  ASSERT_TRUE(device.Clear(gfx::ClearDepth, 0, 0.0f, 0));  // nearer than anything the board draws
  Vantor::CImage* glare0 = p.images_.GetImage("glare_0");
  glare0->Clear(0);
  GameScene::DrawLayers(&p.draw_, p.images_.GetImage("shadow_0"), glare0);
  // The rectangle's middle is the view's centre, the images' centre.
  for (const char* name : {"shadow_0", "glare_0"}) {
    const auto image = p.Image(name);
    const int half = p.images_.GetImage(name)->GetWidth() / 2;
    EXPECT_EQ(image.At(half, half), (Rgba{255, 255, 255, 255})) << name;
  }
}

TEST(GamePasses, AFrameWithOnlyTheBackgroundShowsTheBackground) {
  GamePicture p(320, 240, 0);
  ASSERT_TRUE(p.Ok());
  ASSERT_TRUE(p.Draw());
  auto screen = p.Screen();
  for (auto [x, y] : {std::pair{0, 0}, {160, 120}, {319, 239}, {17, 200}}) EXPECT_EQ(screen.At(x, y), kBackground);
}

struct Config {
  int width, height, samples;
};

class GamePassesAtSize : public ::testing::TestWithParam<Config> {};

// A glare over the whole left half and a panel and a bar caption inside it: the glare brightens
// everything there except the panel and the caption, whose pixels the stencil marked.
TEST_P(GamePassesAtSize, GlareIsAddedOutsideTheMarkedPixelsOnly) {
  const Config c = GetParam();
  GamePicture p(c.width, c.height, c.samples);
  ASSERT_TRUE(p.Ok());
  const float w = static_cast<float>(kViewHalfHeight * p.game_.aspectRatio);
  auto* empty = p.Add<StandIn>(GameScene::kTypeIdEmptySphere, "e", nullptr);
  empty->glare = {-w * 1.2f, -10, -1, 10};
  auto* patterned = p.Add<StandIn>(GameScene::kTypeIdPatternedSphere, "p", nullptr);
  patterned->area = {6, -1, 8, 1};
  patterned->colour = 0xFF402040;
  patterned->glare = {6, -1, 8, 1};
  auto* panel = p.Add<StandIn>(GameScene::kTypeIdPlayerInfo, "panel", nullptr);
  panel->area = {-9, 2, -5, 6};
  panel->colour = 0xFF303030;
  auto* bar = p.Add<StandIn>(GameScene::kTypeIdGameBar, "bar", nullptr);
  bar->caption = {-9, -6, -5, -4};
  bar->captionColour = 0xFF804020;
  ASSERT_TRUE(p.Draw());
  auto screen = p.Screen();
  auto at = [&](float x, float y) {
    auto [px, py] = p.ToPixel(x, y);
    return screen.At(px, py);
  };
  EXPECT_EQ(at(-7, 4), (Rgba{0x30, 0x30, 0x30, 255}));   // panel: no glare
  EXPECT_EQ(at(-7, -5), (Rgba{0x80, 0x40, 0x20, 255}));  // caption: no glare
  const Rgba lit = at(-7, 0);
  EXPECT_GT(lit.r, 40) << lit;                            // background under the glare
  EXPECT_GT(lit.g, kBackground.g + 40) << lit;
  EXPECT_EQ(at(3, 0), kBackground);                       // far from any glare
  const Rgba sphere = at(7, 0);                           // the patterned sphere gets its glare
  EXPECT_GT(sphere.r, 0x40) << sphere;
  EXPECT_GT(sphere.g, 0x20) << sphere;
}

// A panel's silhouette casts a blurred blue shadow around it, shifted left and up; the panel
// itself keeps its colour.
TEST_P(GamePassesAtSize, TheShadowFallsLeftAndUpAroundThePanel) {
  const Config c = GetParam();
  GamePicture p(c.width, c.height, c.samples);
  ASSERT_TRUE(p.Ok());
  auto* panel = p.Add<StandIn>(GameScene::kTypeIdPlayerInfo, "panel", nullptr);
  panel->area = {-2, -2, 2, 2};
  panel->shadow = panel->area;
  panel->colour = 0xFF303030;
  ASSERT_TRUE(p.Draw());
  auto screen = p.Screen();
  auto [left, top] = p.ToPixel(-2, 2);
  auto [right, bottom] = p.ToPixel(2, -2);
  const int midX = (left + right) / 2, midY = (top + bottom) / 2;
  EXPECT_EQ(screen.At(midX, midY), (Rgba{0x30, 0x30, 0x30, 255}));
  const int gap = 2;
  const Rgba l = screen.At(left - gap, midY), r = screen.At(right + gap, midY);
  const Rgba t = screen.At(midX, top - gap), b = screen.At(midX, bottom + gap);
  EXPECT_GT(l.b, 10) << l;  // blue tint next to the panel
  EXPECT_GT(Distance(l, kBackground), Distance(r, kBackground) + 4) << l << r;
  EXPECT_GT(Distance(t, kBackground), Distance(b, kBackground) + 2) << t << b;
  EXPECT_EQ(screen.At(2, 2), kBackground);  // far away
}

// A flagged sprite marks only where it is at least half opaque, so the glare reaches its soft
// part; a flagged circle marks all it covers; an unflagged element marks nothing.
TEST_P(GamePassesAtSize, FlaggedElementsMarkTheStencilAsTheirKindSays) {
  const Config c = GetParam();
  GamePicture p(c.width, c.height, c.samples);
  ASSERT_TRUE(p.Ok());
  const float w = static_cast<float>(kViewHalfHeight * p.game_.aspectRatio);
  auto* empty = p.Add<StandIn>(GameScene::kTypeIdEmptySphere, "e", nullptr);
  empty->glare = {-w * 1.2f, -10, w * 1.2f, 10};
  p.Add<StandInElement>(Effect::kTypeIdSprite, 1, gametest::Rect{-8, 2, -2, 6});
  p.Add<StandInElement>(Effect::kTypeIdCircle, 1, gametest::Rect{2, 2, 8, 6});
  p.Add<StandInElement>(Effect::kTypeIdSprite, 0, gametest::Rect{-8, -6, -2, -2});
  ASSERT_TRUE(p.Draw());
  auto screen = p.Screen();
  auto at = [&](float x, float y) {
    auto [px, py] = p.ToPixel(x, y);
    return screen.At(px, py);
  };
  // Yellow has no blue: any blue here is glare.
  EXPECT_EQ(at(-6.5f, 4).b, 0);       // sprite, opaque half: marked
  EXPECT_GT(at(-3.5f, 4).b, 40);      // sprite, translucent half: glare
  EXPECT_EQ(at(3.5f, 4).b, 0);        // circle, both halves marked
  EXPECT_EQ(at(6.5f, 4).b, 0);
  EXPECT_GT(at(-6.5f, -4).b, 40);     // unflagged: glare over it
}

INSTANTIATE_TEST_SUITE_P(Sizes, GamePassesAtSize,
                         ::testing::Values(Config{640, 480, 0}, Config{640, 480, 4}, Config{1280, 720, 0},
                                           Config{1280, 720, 4}),
                         [](const ::testing::TestParamInfo<Config>& i) {
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height) + "_" +
                                  std::to_string(i.param.samples) + "samples";
                         });

// Without the blur and shadow effects the glare and shadow are skipped; the objects still draw.
TEST(GamePasses, MissingEffectsSkipTheirDrawsOnly) {
  GamePicture p(320, 240, 0);
  ASSERT_TRUE(p.Ok());
  p.effects_.RemoveEffect("Gaussian");
  p.effects_.RemoveEffect("Menu_Shadow");
  auto* panel = p.Add<StandIn>(GameScene::kTypeIdPlayerInfo, "panel", nullptr);
  panel->area = {-2, -2, 2, 2};
  panel->shadow = panel->area;
  panel->colour = 0xFF303030;
  ASSERT_TRUE(p.Draw());
  auto screen = p.Screen();
  EXPECT_EQ(screen.At(160, 120), (Rgba{0x30, 0x30, 0x30, 255}));
  EXPECT_EQ(screen.At(5, 5), kBackground);
}

}  // namespace
