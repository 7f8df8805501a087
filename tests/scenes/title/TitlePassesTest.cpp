// The title's picture: the stencil rule of the glow, and the finished title screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/graphics/CImage.h"
#include "engine/graphics/CImageManager.h"
#include "platform/gfx/Device.h"
#include "platform/os/Random.h"
#include "support/Golden.h"
#include "scenes/title/TitleFixture.h"
#include "scenes/title/TitlePasses.h"

namespace {

using testsupport::PixelAt;
using testsupport::Rgba;
using testsupport::TitleTest;

// The camera's scale at 320 x 240: the plane z = 0 is 2 x 8.8678 units high.
constexpr double kPixelsPerUnit = 120.0 / 8.86778673550381;
int ScreenX(double x) { return static_cast<int>(std::lround(160.0 + x * kPixelsPerUnit)); }
int ScreenY(double y) { return static_cast<int>(std::lround(120.0 - y * kPixelsPerUnit)); }

bool IsGlowGreen(const Rgba& c) { return c.g >= 250 && c.r <= 5 && c.b <= 5; }
bool IsLogoRed(const Rgba& c) { return c.r >= 250 && c.g <= 5 && c.b <= 5; }

// Test effects: the logo in pure red with no glare, and a "glow" of opaque green wherever the
// blurred silhouettes reach, so that where the glow went is plain to read.
const char* const kRedLogo = R"(texture g_SrcTex 0
common
uniform mat4 g_mWVP;
uniform float g_Appear;
uniform vec4 g_Color;
uniform sampler2D g_SrcTex;
end
technique TShader
pass 0
state CullMode CCW
vertex
void main() { gl_Position = g_mWVP * vec4(inPosition, 1.0); }
end
fragment
void main() { outColour = vec4(1.0, 0.0, 0.0, 1.0) + 0.0 * (g_Color + texture(g_SrcTex, vec2(g_Appear))); }
end
pass 1
state CullMode CCW
vertex
void main() { gl_Position = g_mWVP * vec4(inPosition, 1.0); }
end
fragment
void main() { outColour = vec4(0.0, 0.0, 0.0, 1.0); }
end
)";
const char* const kGreenGlow = R"(texture g_texture 0
common
uniform sampler2D g_texture;
uniform vec4 g_shadowColor;
end
technique TShader
pass 0
state CullMode None
vertex
out vec2 vTex;
void main() { gl_Position = vec4(inPosition.xy, 0.0, 1.0); vTex = inTexCoord0; }
end
fragment
in vec2 vTex;
void main() {
  vec3 c = texture(g_texture, vTex).rgb;
  outColour = vec4(0.0, 1.0, 0.0, max(c.r, max(c.g, c.b)) > 0.0 ? 1.0 : 0.0) + 0.0 * g_shadowColor;
}
end
)";

// No pixel that a logo or a marked effect element covers receives the glow; the pixels around
// them do, an unmarked element's included, and the glow reaches no farther than the blurs spread.
TEST_F(TitleTest, TheGlowIsLaidOnlyWhereNoLogoAndNoMarkedElementWasDrawn) {
  h.WriteFile("materials/Title_Logo.obj", kRedLogo);
  h.WriteFile("materials/Title_Shadow.obj", kGreenGlow);
  h.WriteFile("scripts/title/e_test.lua",
              "local function at(x, y) return Effect.CreateAnimator_Still(x, y, 0, 0, 0, 0) end\n"
              // marked model: the maker's name, 8.8 x 1.2 units, at (0, -5)
              "Effect.CreateElement_Model('halvane', 2, 2, 0, 1, 1, 0, 0, 0, 1, 0, 1, at(0, -5), at(0, 0))\n"
              // marked sprite: the photo, 4 x 4 units, at (-8, -5)
              "Effect.CreateElement_Sprite('hibiscus_photo', 4, 4, 0, 4, 4, 0, 1, 1, 0, 0, 0, 0, 1, 0, 1,"
              " at(-8, -5), at(-8, -5))\n"
              // unmarked circle: opaque white, radius 2, at (5, -5), over the end of the name's glow
              "Effect.CreateElement_Circle(255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,"
              " 255, 255, 255, 255, 2, 2, 0, 0, 0, 0, 1, 0, at(5, -5), at(5, -5))\n");
  WriteScript("s_first.lua",
              "Scene.CreateLogo(0, 0, 0, 3, 0, 1, 1, 1)\n"
              "Scene.ExecEffectScript(0, 'scripts/title/e_test.lua')\n");
  StartAtTitle(320, 240);
  h.Tick(3);
  const gfx::ImageData frame = h.Screen();
  ASSERT_EQ(frame.width, 320);

  // The glow is laid shifted left and up by 6 / 256 of the screen: the last columns get none.
  const int kShiftedOut = 5;
  // The logo, 16 x 5.8 units at (0, 3): red and never green inside, green around it.
  const int logoLeft = ScreenX(-8.1), logoRight = ScreenX(8.1), logoTop = ScreenY(6.0), logoBottom = ScreenY(0.0);
  int red = 0;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const Rgba c = PixelAt(frame, x, y);
      const bool inLogo = x >= logoLeft && x <= logoRight && y >= logoTop && y <= logoBottom;
      if (IsLogoRed(c)) {
        ++red;
        EXPECT_TRUE(inLogo) << x << "," << y;
      }
    }
  }
  EXPECT_GT(red, 2000);  // the name and its chips, whole
  // Beside the first letter's stem and below the maker's name; not in the far corner.
  EXPECT_TRUE(IsGlowGreen(PixelAt(frame, ScreenX(-8.0) - 3, ScreenY(3.0))));
  EXPECT_FALSE(IsGlowGreen(PixelAt(frame, 5, 5)));

  // The marked maker's name keeps most of its own pixels; the glow goes around it.
  int kept = 0, total = 0;
  for (int y = ScreenY(-4.6); y <= ScreenY(-5.4); ++y) {
    for (int x = ScreenX(-4.2); x <= ScreenX(4.2); ++x) {
      ++total;
      kept += IsGlowGreen(PixelAt(frame, x, y)) ? 0 : 1;
    }
  }
  EXPECT_GT(kept, total / 4) << kept << " of " << total;
  int below = 0;  // under the name's middle letters
  for (int y = ScreenY(-5.3); y <= ScreenY(-6.0); ++y)
    for (int x = ScreenX(-3.0); x <= ScreenX(3.0); ++x) below += IsGlowGreen(PixelAt(frame, x, y)) ? 1 : 0;
  EXPECT_GT(below, 20);
  // The marked photo where it is opaque; the unmarked circle receives the glow.
  EXPECT_FALSE(IsGlowGreen(PixelAt(frame, ScreenX(-8.0), ScreenY(-5.0))));
  int overCircle = 0;  // the circle's disc, around the name's last letters
  for (int y = ScreenY(-3.0); y <= ScreenY(-7.0); ++y)
    for (int x = ScreenX(3.0); x <= ScreenX(7.0); ++x)
      if (std::hypot(x - ScreenX(5.0), y - ScreenY(-5.0)) < 1.9 * kPixelsPerUnit)
        overCircle += IsGlowGreen(PixelAt(frame, x, y)) ? 1 : 0;
  EXPECT_GT(overCircle, 20);

  // Every pass sets what it needs: states left behind by whatever drew before change nothing of
  // the logo and the glow (the moving clouds aside: the edge that the glow leaves, and the
  // photo's half-transparent rim, marked but not opaque).
  auto inPhoto = [](int x, int y) {
    return x >= ScreenX(-10.1) && x <= ScreenX(-5.9) && y >= ScreenY(-2.9) && y <= ScreenY(-7.1);
  };
  gfx::Device& device = *h.Device();
  device.SetRenderState(gfx::RenderState::ZEnable, 1);
  device.SetRenderState(gfx::RenderState::ZFunc, gfx::CompareNever);
  device.SetRenderState(gfx::RenderState::AlphaTestEnable, 1);
  device.SetRenderState(gfx::RenderState::AlphaFunc, gfx::CompareNever);
  device.SetRenderState(gfx::RenderState::ColourWriteEnable, 0);
  device.SetRenderState(gfx::RenderState::CullMode, gfx::CullClockwise);
  device.SetRenderState(gfx::RenderState::StencilEnable, 1);
  device.SetRenderState(gfx::RenderState::StencilFunc, gfx::CompareNever);
  h.Tick(1);
  const gfx::ImageData again = h.Screen();
  int changed = 0;
  for (int y = 0; y < frame.height - kShiftedOut; ++y) {
    for (int x = 0; x < frame.width - kShiftedOut; ++x) {
      if (inPhoto(x, y)) continue;
      const Rgba before = PixelAt(frame, x, y), after = PixelAt(again, x, y);
      const bool drawn = IsGlowGreen(before) || IsLogoRed(before) || IsGlowGreen(after) || IsLogoRed(after);
      // The glow's almost opaque edge lets a level or two of the moving background through.
      const int apart = std::max({std::abs(before.r - after.r), std::abs(before.g - after.g),
                                  std::abs(before.b - after.b), std::abs(before.a - after.a)});
      changed += drawn && apart > 4 ? 1 : 0;
    }
  }
  EXPECT_EQ(changed, 0);
}

// A title that, when asked, draws one frame twice over the same tasks (without the background,
// whose water moves with every drawing): through RenderFrame, then pass after pass in the order
// of the header, each pass on its own and the glare blurred and laid over the whole screen.
class TwoWayTitle : public testsupport::InspectableTitle {
public:
  bool twice = false;
  std::vector<std::uint8_t> gathered, passByPass;

  void OnRender(const CDrawContext* ctx) override {
    if (!twice) return CScene_Title::OnRender(ctx);
    twice = false;
    CDrawContext local = *ctx;
    local.taskManager = GetTaskManager();
    gfx::Device& device = *ctx->device;
    Title::RenderFrame(&local, nullptr);
    gathered = device.ReadPixels(*device.GetBackBuffer());

    Vantor::CImageManager& images = *ctx->imageManager;
    Vantor::CImage* back = images.GetImageByIndex(0);
    Vantor::CImage *main = images.GetImage("Main"), *glare0 = images.GetImage("glare_0"),
                   *glare1 = images.GetImage("glare_1"), *shadow0 = images.GetImage("shadow_0"),
                   *shadow1 = images.GetImage("shadow_1");
    device.SetRenderTarget(back->GetSurface());
    device.Clear(gfx::ClearTarget | gfx::ClearDepth | gfx::ClearStencil, gfx::Colour{0xFF000000}, 1.0f, 0);
    for (Vantor::CImage* image : {main, glare0, shadow0}) image->Clear(gfx::Colour{0});
    Title::DrawPlates(&local, back);
    Title::DrawLogos(&local, back);
    Title::DrawLogoMasks(&local, glare0);
    Title::DrawLogoGlows(&local, shadow0);
    Title::DrawEffects(&local, back, shadow0);
    Title::ComposeScreen(&local, back, glare0, glare1, shadow0, shadow1);
    device.SetRenderState(gfx::RenderState::StencilEnable, 0);
    passByPass = device.ReadPixels(*device.GetBackBuffer());
  }
};

class TwoWayTitleFactory : public ISceneFactory {
public:
  IScene* Create() override { return new TwoWayTitle(); }
  int GetID() override { return CScene_Title::kSceneId; }
};

// RenderFrame gathers each image's drawing, blurs the glare and lays it only where the blurred
// masks reach (ComposeScreen blurs and lays the whole glare image): the picture is the one of the
// passes drawn one after another, inside that box and outside it, glare, glow and marks alike. (The
// back buffer's alpha, which nothing shows, is not compared: the black glare beyond the reach
// would have raised it.)
TEST_F(TitleTest, TheGatheredFrameIsThePictureOfThePassesOneAfterAnother) {
  os::SeedRand(1);
  StartAtTitleWith(new TwoWayTitleFactory, 320, 240);
  h.Tick(140 - h.Ticks());  // the name in, its flash, sparks and the maker's name on their way
  auto* title = dynamic_cast<TwoWayTitle*>(h.CurrentScene());
  ASSERT_NE(title, nullptr);
  title->twice = true;
  for (int tick = 0; tick < 5 && title->twice; ++tick) h.Tick(1);
  ASSERT_FALSE(title->twice) << "no frame was drawn";
  ASSERT_FALSE(title->gathered.empty());
  ASSERT_EQ(title->gathered.size(), title->passByPass.size());
  int worst = 0;
  size_t worstAt = 0, lit = 0;
  for (size_t i = 0; i < title->gathered.size(); ++i) {
    if (i % 4 == 3) continue;
    const int d = std::abs(static_cast<int>(title->gathered[i]) - static_cast<int>(title->passByPass[i]));
    if (d > worst) {
      worst = d;
      worstAt = i;
    }
    lit += title->gathered[i] > 40 ? 1 : 0;
  }
  EXPECT_LE(worst, 1) << "at pixel " << worstAt / 4 % 320 << ", " << worstAt / 4 / 320;
  EXPECT_GT(lit, title->gathered.size() / 8);  // not a black screen: plates, name, glare and glow
}

// The title once its name has dissolved in and the maker's name has settled, plates flipping
// over the moving clouds: the picture of the README (docs/title-scene.png).
TEST_F(TitleTest, TheTitleScreenAtAFixedFrame) {
  os::SeedRand(1);
  StartAtTitle(640, 480);
  h.Tick(180 - h.Ticks());
  const gfx::ImageData frame = h.Screen();
  EXPECT_TRUE(testsupport::MatchesGolden(frame, "scenes/golden/title_screen.png",
      {testsupport::NotAt(0, 0, 0, 0, 0), testsupport::NotAt(frame.width / 2, frame.height / 2, 0, 0, 0)}));
  // A few pixels whose colours are known: the name's white face, the red chip on the left, the
  // yellow one on the right, the blue sky in a corner.
  const Rgba face = PixelAt(frame, 118, 150), red = PixelAt(frame, 165, 249), yellow = PixelAt(frame, 474, 249),
             sky = PixelAt(frame, 5, 5);
  EXPECT_TRUE(face.r > 230 && face.g > 230 && face.b > 230) << face;
  EXPECT_TRUE(red.r > 200 && red.g < 120 && red.b < 120) << red;
  EXPECT_TRUE(yellow.r > 200 && yellow.g > 180 && yellow.b < 120) << yellow;
  EXPECT_TRUE(sky.b > 200 && sky.r < 60) << sky;
}

}  // namespace
