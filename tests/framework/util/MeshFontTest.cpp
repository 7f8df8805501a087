/*
 * Tests the mesh font at two levels. The layout tests build a font without a model manager and
 * check widths, glyph centres and alignment as pure arithmetic. The model tests need a GL context
 * and a device: they check that every character code finds its own model by name, and compare two
 * drawn lines with a stored picture. Layout supplies the positions that drawing relies on, so a
 * layout error shows in both.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CModel.h"
#include "engine/graphics/CModelManager.h"
#include "framework/base/CDrawContext.h"
#include "framework/app/ViewConstants.h"
#include "framework/util/CMeshFont.h"
#include "platform/gfx/Device.h"
#include "support/GlContext.h"
#include "support/Golden.h"

namespace {

using Placement = CMeshFont::GlyphPlacement;

// Layout fills the buffer and returns how many glyphs it placed; the vector is then cut to that
// count. Test strings must stay within 64 glyphs.
std::vector<Placement> LayoutOf(const CMeshFont& font, const char* text, int align) {
  std::vector<Placement> out(64);
  out.resize(static_cast<size_t>(font.Layout(text, align, out.data(), static_cast<int>(out.size()))));
  return out;
}

TEST(MeshFontLayout, MeasuresGlyphsAndTheGapsBetweenThem) {
  const CMeshFont font(nullptr);
  struct Case { const char* text; double width; };
  // Gaps of 0.4 lie between characters, not after the last: "11" is 1.525 + 0.4 + 1.525 = 3.45.
  const Case cases[] = {
      {"11", 1.525f + 0.4f + 1.525f}, {" ", 0.45f}, {"", 0.0},
      {"1~1", 1.525f + 0.4f + 1.525f},  // a byte without a glyph is skipped, its gap too
      {"1~", 1.525f + 0.4f},            // ... but a glyph before a skipped last byte keeps its gap
  };
  for (const Case& c : cases) EXPECT_NEAR(font.Measure(c.text), c.width, 1e-6) << '"' << c.text << '"';
}

TEST(MeshFontLayout, CentredTextPlacesGlyphCentresSymmetrically) {
  const CMeshFont font(nullptr);
  const auto glyphs = LayoutOf(font, "11", kMeshFontCenter);
  ASSERT_EQ(glyphs.size(), 2u);
  // The line is 3.45 wide and starts at -1.725; adding half a glyph, 0.7625, gives the centre
  // -0.9625. The second centre lies 1.525 + 0.4 further on.
  EXPECT_NEAR(glyphs[0].x, -0.9625, 1e-5);
  EXPECT_NEAR(glyphs[1].x, 0.9625, 1e-5);
  EXPECT_FLOAT_EQ(glyphs[0].y, 0.0f);
}

TEST(MeshFontLayout, AlignmentFlagsFirstSetBitWins) {
  const CMeshFont font(nullptr);
  const double w = font.Measure("AB");
  struct Case { int align; double firstLeftEdge; double y; };
  // Left wins over centre and top over middle when both are set. With no flag the text starts at x
  // 0 on the base line. Middle lowers it by half a line height, top by a whole one.
  const Case cases[] = {
      {0, 0.0, 0.0},
      {kMeshFontLeft | kMeshFontCenter, 0.0, 0.0},
      {kMeshFontRight, -w, 0.0},
      {kMeshFontCenter | kMeshFontMiddle, -w / 2, -CMeshFontGlyphTable::kLineHeight / 2},
      {kMeshFontTop | kMeshFontMiddle, 0.0, -CMeshFontGlyphTable::kLineHeight},
  };
  for (const Case& c : cases) {
    const auto glyphs = LayoutOf(font, "AB", c.align);
    ASSERT_EQ(glyphs.size(), 2u);
    // Placements hold the glyph's centre, so half its width is taken off to get the left edge.
    EXPECT_NEAR(glyphs[0].x - font.GetTable().GetWidth('A') / 2, c.firstLeftEdge, 1e-5) << c.align;
    EXPECT_NEAR(glyphs[0].y, c.y, 1e-5) << c.align;
  }
}

TEST(MeshFontLayout, SpaceAdvancesWithoutDrawing) {
  const CMeshFont font(nullptr);
  const auto glyphs = LayoutOf(font, "1 1", kMeshFontLeft);
  ASSERT_EQ(glyphs.size(), 2u);
  // The space adds its own width and a gap on either side: 0.7625 + 0.4 + 0.45 + 0.4 + 0.7625 =
  // 2.775 between the two centres.
  EXPECT_NEAR(glyphs[1].x - glyphs[0].x, 1.525 / 2 + 0.4 + 0.45 + 0.4 + 1.525 / 2, 1e-5);
  EXPECT_TRUE(LayoutOf(font, " ", 0).empty());
}

class MeshFontModels : public ::testing::Test {
protected:
  static constexpr int kWidth = 320, kHeight = 120;
  // The device is handed to the classes as static state, so it must be set before a test creates
  // models or effects.
  void SetUp() override {
    ASSERT_TRUE(gl.Ok()) << gl.Error();
    device = gfx::Device::Create({kWidth, kHeight, 0});
    ASSERT_NE(device, nullptr);
    Vantor::CModel::SetDevice(device.get());
    Vantor::CImage::SetDevice(device.get());
    Vantor::CEffect::SetDevice(device.get());
  }
  // Clears the static pointers while the device still exists; the members are destroyed after
  // this.
  void TearDown() override {
    Vantor::CModel::SetDevice(nullptr);
    Vantor::CImage::SetDevice(nullptr);
    Vantor::CEffect::SetDevice(nullptr);
  }
  // The context is declared before the device so that it outlives it.
  testsupport::GlContext gl;
  std::unique_ptr<gfx::Device> device;
};

TEST_F(MeshFontModels, EachCodeGetsItsOwnGlyphAndASecondFontLoadsNothingMore) {
  Vantor::CModelManager models;
  // Models registered before the font (with an empty name, as other code may do) must not shift
  // which model a code finds.
  models.CreateModel("models\\font\\l_W.x", "");
  models.CreateModel("models\\font\\l_I.x", "other");

  auto first = std::make_unique<CMeshFont>(&models);
  const int countAfterFirst = models.GetModelCount();
  EXPECT_EQ(countAfterFirst, 2 + 82);

  // A set, so two codes sharing one model would leave fewer than 82 entries.
  std::set<Vantor::CModel*> distinct;
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<unsigned char>(code);
    Vantor::CModel* m = first->GetGlyphModel(c);
    if (!first->GetTable().HasGlyph(c)) {
      EXPECT_EQ(m, nullptr) << code;
      continue;
    }
    ASSERT_NE(m, nullptr) << code;
    EXPECT_EQ(m->GetName(), CMeshFont::GlyphModelName(c));
    // A registered model may still have failed to load; having no materials reveals that.
    EXPECT_GT(m->GetMaterialCount(), 0u) << "glyph model of code " << code << " did not load";
    distinct.insert(m);
  }
  EXPECT_EQ(distinct.size(), 82u);

  // The models belong to the manager and stay after the font is gone, so the second font finds
  // them by name and the count does not grow.
  first.reset();
  CMeshFont second(&models);
  EXPECT_EQ(models.GetModelCount(), countAfterFirst);
  EXPECT_EQ(second.GetGlyphModel('A'), models.GetModel(CMeshFont::GlyphModelName('A')));
}

// Two lines of text through the game's "MeshFont" effect: every glyph of the picture is the one
// its code names, placed by the layout (left-aligned and centred lines).
TEST_F(MeshFontModels, TextDrawsItsOwnGlyphsThroughTheMeshFontEffect) {
  Vantor::CModelManager models;
  Vantor::CEffectManager effects;
  effects.CreateEffect("materials\\MeshFont.obj", "MeshFont", 1);
  CMeshFont font(&models);

  const gfx::Vec3 eye{0, 0, kViewCameraZ}, at{0, 0, 0}, up{0, 1, 0};
  const gfx::Matrix view = gfx::LookAtLH(eye, at, up);
  const gfx::Matrix projection =
      gfx::PerspectiveFovLH(kViewFovY, float(kWidth) / float(kHeight), kViewNearZ, kViewFarZ);
  CDrawContext ctx;
  ctx.device = device.get();
  ctx.effectManager = &effects;
  // The context keeps pointers to these matrices, so they must live until the last DrawAt.
  ctx.view = &view;
  ctx.projection = &projection;

  device->SetRenderTarget(device->GetBackBuffer());
  device->Clear(gfx::ClearTarget | gfx::ClearDepth, 0xFF203040u, 1.0f, 0);
  // Colour components are bytes divided by 255: 222 / 255 = 0.870588.
  const float red[4] = {0.870588f, 0.105882f, 0.113725f, 1.0f};
  const float yellow[4] = {0.980392f, 0.713725f, 0.039216f, 1.0f};
  font.DrawAt(&ctx, "Pellory 2:1", {-11.0f, 1.0f, 0.0f}, 2.2, kMeshFontLeft | kMeshFontBaseLine, red);
  font.DrawAt(&ctx, "ABC xyz 90%", {0.0f, -1.0f, 0.0f}, 2.2, kMeshFontCenter | kMeshFontTop, yellow);

  gfx::ImageData frame{kWidth, kHeight, device->ReadPixels(*device->GetBackBuffer())};
  // Besides the golden comparison, two corners must still show the clear colour 203040 and one
  // pixel inside the text must not, so an empty frame cannot pass.
  EXPECT_TRUE(testsupport::MatchesGolden(frame, "framework/golden/mesh_font_text.png",
      {testsupport::At(0, 0, 0x20, 0x30, 0x40), testsupport::At(319, 119, 0x20, 0x30, 0x40),
       testsupport::NotAt(86, 38, 0x20, 0x30, 0x40)}));
}

}  // namespace
