/*
 * Draws through images on a real device and reads the pixels back to pin down placement,
 * filtering, blending and text. The fixture's device is shared state: the image operations set the
 * target, viewport and transforms for themselves and put them back, while the blend states they
 * set stay behind. Draw works with the target and transforms the caller has set, so the tests that
 * look at its pixels prepare these first. File images are written as PNG and loaded again, so
 * loading is covered too. The last tests cover failed creation, where an image exists without a
 * texture or surface, and the log lines of each kind of image.
 */
#include "engine/graphics/CImage.h"

#include <gtest/gtest.h>

#include <cmath>

#include "GraphicsTestBase.h"
#include "platform/os/DebugOutput.h"
#include "support/TempDir.h"

namespace {

using enginetest::GraphicsTest;
using enginetest::MakePicture;
using testsupport::Rgba;
using Vantor::CImage;

// Adds file-backed images to the base fixture, which supplies the device and the pixel read-back.
class CImageTest : public GraphicsTest {
protected:
  // A file image made from a picture written as PNG.
  template <class F>
  std::unique_ptr<CImage> FileImage(int w, int h, F pixel) {
    // The counter gives each picture its own name, so a second image in the same test does not
    // overwrite the file of the first.
    std::string path = dir_.File("img" + std::to_string(counter_++) + ".png");
    auto rgba = MakePicture(w, h, pixel);
    // EXPECT and not ASSERT: a fatal assertion returns without a value and does not compile in a
    // function that returns one.
    EXPECT_TRUE(gfx::WritePng(path, w, h, rgba.data()));
    return std::make_unique<CImage>(path, "file");
  }
  testsupport::TempDir dir_;
  int counter_ = 0;
};

// In a picture of up to 256x256, red is the column and green the row, so a wrong pixel tells which
// texel it came from. Texel (10, 20) is {10, 20, 130, 255}, as 70 + 60 = 130.
Rgba TexelColour(int x, int y) { return {x & 0xFF, y & 0xFF, (x * 7 + y * 3) & 0xFF, 255}; }

TEST_F(CImageTest, DrawImageStretchesSourceOverWholeTargetWithTexelCentresOnPixelCentres) {
  auto source = FileImage(256, 256, TexelColour);
  ASSERT_NE(source->GetTexture(), nullptr);
  // The scale is 2.5 across and 1.875 down, so pixels and texels do not line up and an offset of
  // half a pixel shows.
  CImage target(640, 480, "target", false);
  target.Clear(0);
  // The target edges come first as left, right, top, bottom, then the source with its edges in the
  // same order, the filter (1 is point), the blend mode (4 writes without blending) and the alpha.
  target.DrawImage(0, 640, 0, 480, source.get(), 0, 256, 0, 256, 1, 4, 1.0f);
  auto px = Pixels(target);
  int checked = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      // The target was cleared to alpha 0, so this finds a pixel the quad missed, even among those
      // the colour check skips.
      ASSERT_EQ(px.At(x, y).a, 255) << x << "," << y;
      // Pixel centre (x + 0.5, y + 0.5) samples texel ((x + 0.5) * 256 / 640, ...).
      double u = (x + 0.5) * 256.0 / 640.0, v = (y + 0.5) * 256.0 / 480.0;
      // A centre on the border of two texels may round to either. Pixel 2 is such a case: 2.5 x
      // 0.4 = 1.0 exactly.
      if (std::fabs(u - std::round(u)) < 0.01 || std::fabs(v - std::round(v)) < 0.01) continue;
      ASSERT_EQ(px.At(x, y), TexelColour(static_cast<int>(u), static_cast<int>(v))) << x << "," << y;
      ++checked;
    }
  // Guards against a skip rule that swallows the test. Every fifth column and every fifteenth row
  // is skipped, which leaves 512 x 448 = 229376 pixels.
  EXPECT_GT(checked, 200000);
  EXPECT_EQ(px.At(0, 0), TexelColour(0, 0));
  // 639.5 x 0.4 = 255.8 and 479.5 x 256 / 480 = 255.7, so the last pixel shows the last texel and
  // does not wrap to the first.
  EXPECT_EQ(px.At(639, 479), TexelColour(255, 255));
}

TEST_F(CImageTest, FullTargetCopyOfCheckerboardIsExactWithPointAndLinearFiltering) {
  // Neighbouring texels are opposites, so a shift of one texel inverts the picture and a shift of
  // a part of one turns it grey under linear filtering.
  auto checker = [](int x, int y) { return ((x + y) & 1) ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255}; };
  for (auto [w, h] : {std::pair{64, 48}, std::pair{256, 256}, std::pair{512, 512}, std::pair{1280, 720}}) {
    auto source = FileImage(w, h, checker);
    // At a scale of one the sample falls on the texel centre, where linear filtering gives that
    // texel its full weight; both filters must therefore agree to the bit.
    for (int filter : {1, 2}) {
      CImage target(w, h, "copy", false);
      // Grey is neither colour of the board, so a pixel left undrawn fails the comparison.
      target.Clear(gfx::MakeColour(255, 128, 128, 128));
      target.DrawImage(0, static_cast<float>(w), 0, static_cast<float>(h), source.get(), 0, w, 0, h, filter, 4, 1.0f);
      auto px = Pixels(target);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          ASSERT_EQ(px.At(x, y), checker(x, y)) << w << "x" << h << " filter " << filter << " at " << x << "," << y;
    }
  }
}

TEST_F(CImageTest, FillRectCoversExactlyItsPixels) {
  CImage target(640, 480, "target", false);
  target.Clear(0);
  target.FillRect(0, 640, 0, 480, gfx::MakeColour(255, 10, 20, 30), 4);
  auto all = Pixels(target);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(all.At(x, y), (Rgba{10, 20, 30, 255})) << x << "," << y;

  target.Clear(0);
  // The right and bottom edges are exclusive: columns 10 to 19 and rows 5 to 7 are filled, 30
  // pixels in all.
  target.FillRect(10, 20, 5, 8, gfx::MakeColour(255, 255, 0, 0), 4);
  auto part = Pixels(target);
  // The area read reaches past the rectangle on all four sides, so spilling over an edge is seen
  // as well.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      bool inside = x >= 10 && x < 20 && y >= 5 && y < 8;
      ASSERT_EQ(part.At(x, y), (inside ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 0, 0})) << x << "," << y;
    }
}

TEST_F(CImageTest, DrawingIntoAnImagePutsBackTargetViewportDepthAndTransforms) {
  auto source = FileImage(8, 8, TexelColour);
  CImage other(128, 64, "other", false);
  CImage target(32, 32, "target", false);
  device_->SetRenderTarget(other.GetSurface());
  // No value here matches what drawing into the 32x32 target would use, so a state that is not put
  // back stands out.
  gfx::Viewport vp{3, 4, 50, 40, 0.25f, 0.75f};
  device_->SetViewport(vp);
  auto depth = device_->GetDepthStencilSurface();
  ASSERT_NE(depth, nullptr);
  const gfx::Matrix world = gfx::Translation(1, 2, 3), view = gfx::RotationY(0.3f),
                    proj = gfx::PerspectiveFovLH(0.7f, 1.5f, 1, 50);
  device_->SetTransform(gfx::TransformKind::World, world);
  device_->SetTransform(gfx::TransformKind::View, view);
  device_->SetTransform(gfx::TransformKind::Projection, proj);

  // Run after each operation without setting the states again, so each one has to restore them for
  // the next check to pass.
  auto check = [&](const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(device_->GetRenderTarget(), other.GetSurface());
    EXPECT_EQ(device_->GetViewport().x, 3);
    EXPECT_EQ(device_->GetViewport().y, 4);
    EXPECT_EQ(device_->GetViewport().width, 50);
    EXPECT_EQ(device_->GetViewport().height, 40);
    EXPECT_EQ(device_->GetViewport().minZ, 0.25f);
    EXPECT_EQ(device_->GetViewport().maxZ, 0.75f);
    EXPECT_EQ(device_->GetDepthStencilSurface(), depth);
    EXPECT_TRUE(device_->GetTransform(gfx::TransformKind::World) == world);
    EXPECT_TRUE(device_->GetTransform(gfx::TransformKind::View) == view);
    EXPECT_TRUE(device_->GetTransform(gfx::TransformKind::Projection) == proj);
  };
  target.DrawImage(0, 32, 0, 32, source.get(), 0, 8, 0, 8, 2, 1, 1.0f);
  check("DrawImage");
  // The blend state is the call's and stays.
  EXPECT_EQ(device_->GetRenderState(gfx::RenderState::DestBlend), gfx::BlendOne);
  target.FillRect(0, 5, 0, 5, 0xFFFFFFFF, 0);
  check("FillRect");
  target.DrawTextDefault(1, 1, "x", 0xFFFFFFFF, 0);
  check("DrawText");
  target.Clear(0);
  check("Clear");
}

// Render and stage states each drawing operation leaves for each blend mode.
struct BlendCase {
  int mode;
  int column;  // 0 DrawImage, 1 FillRect, 2 Draw
  std::uint32_t blendEnable, op, src, dest;  // kUnchanged: as before the call
  // Expected for both the colour and the alpha operation of stage 0.
  std::uint32_t stageOp;
};
// A marker that is no state value used in the table; the check replaces it with the sentinel set
// before the call.
constexpr std::uint32_t kUnchanged = 0xDEAD;

TEST_F(CImageTest, BlendModesSetTheStatesOfTheirColumn) {
  using namespace gfx;
  // The three operations differ in places: mode 1 weights the target by its alpha in FillRect
  // alone, mode 2 keeps the modulating stage in Draw alone, and mode 4 turns blending off in
  // DrawImage and FillRect but not in Draw. Modes 3 and 7 touch none of these states.
  const BlendCase cases[] = {
      {0, 0, 1, BlendOpAdd, BlendSrcAlpha, BlendInvSrcAlpha, OpModulate},
      {0, 1, 1, BlendOpAdd, BlendSrcAlpha, BlendInvSrcAlpha, OpModulate},
      {0, 2, 1, BlendOpAdd, BlendSrcAlpha, BlendInvSrcAlpha, OpModulate},
      {1, 0, 1, BlendOpAdd, BlendSrcAlpha, BlendOne, OpModulate},
      {1, 1, 1, BlendOpAdd, BlendSrcAlpha, BlendDestAlpha, OpModulate},
      {1, 2, 1, BlendOpAdd, BlendSrcAlpha, BlendOne, OpModulate},
      {2, 0, 1, BlendOpRevSubtract, BlendSrcAlpha, BlendOne, OpSubtract},
      {2, 1, 1, BlendOpRevSubtract, BlendSrcAlpha, BlendOne, OpSubtract},
      {2, 2, 1, BlendOpRevSubtract, BlendSrcAlpha, BlendOne, OpModulate},
      {3, 0, kUnchanged, kUnchanged, kUnchanged, kUnchanged, kUnchanged},
      {3, 1, kUnchanged, kUnchanged, kUnchanged, kUnchanged, kUnchanged},
      {3, 2, kUnchanged, kUnchanged, kUnchanged, kUnchanged, kUnchanged},
      {4, 0, 0, kUnchanged, kUnchanged, kUnchanged, OpModulate},
      {4, 1, 0, kUnchanged, kUnchanged, kUnchanged, OpModulate},
      {4, 2, kUnchanged, kUnchanged, kUnchanged, kUnchanged, OpModulate},
      {7, 0, kUnchanged, kUnchanged, kUnchanged, kUnchanged, kUnchanged},
      {7, 2, kUnchanged, kUnchanged, kUnchanged, kUnchanged, kUnchanged},
  };
  auto source = FileImage(4, 4, TexelColour);
  CImage target(16, 16, "t", false);
  for (const BlendCase& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " column " + std::to_string(c.column));
    // Sentinel states that no mode sets.
    device_->SetRenderState(RenderState::AlphaBlendEnable, 1);
    // These values occur in no row of the table, so one that is still there after the call proves
    // the state was not written. They are set again for each case because the states outlast a
    // call.
    device_->SetRenderState(RenderState::BlendOp, BlendOpMax);
    device_->SetRenderState(RenderState::SrcBlend, BlendZero);
    device_->SetRenderState(RenderState::DestBlend, BlendZero);
    device_->SetRenderState(RenderState::ZEnable, 1);
    device_->SetRenderState(RenderState::StencilEnable, 1);
    device_->SetRenderState(RenderState::AlphaTestEnable, 1);
    device_->SetStageState(0, StageState::ColourOp, OpSelectArg2);
    device_->SetStageState(0, StageState::AlphaOp, OpSelectArg2);
    if (c.column == 0) target.DrawImage(0, 16, 0, 16, source.get(), 0, 4, 0, 4, 1, c.mode, 1.0f);
    if (c.column == 1) target.FillRect(0, 16, 0, 16, 0xFFFFFFFF, c.mode);
    // Draw takes four corners as x, y, z, clockwise from the top left, before the source and its
    // edges.
    if (c.column == 2) target.Draw(-1, 1, 0, 1, 1, 0, 1, -1, 0, -1, -1, 0, source.get(), 0, 4, 0, 4, 1, c.mode, 1.0f);
    auto expect = [&](RenderState s, std::uint32_t want, std::uint32_t sentinel) {
      EXPECT_EQ(device_->GetRenderState(s), want == kUnchanged ? sentinel : want) << static_cast<int>(s);
    };
    expect(RenderState::AlphaBlendEnable, c.blendEnable, 1);
    expect(RenderState::BlendOp, c.op, BlendOpMax);
    expect(RenderState::SrcBlend, c.src, BlendZero);
    expect(RenderState::DestBlend, c.dest, BlendZero);
    // DrawImage and FillRect switch depth, stencil and alpha test off and leave them off; Draw
    // keeps the caller's settings.
    std::uint32_t offInImageOps = c.column == 2 ? 1u : 0u;
    EXPECT_EQ(device_->GetRenderState(RenderState::ZEnable), offInImageOps);
    EXPECT_EQ(device_->GetRenderState(RenderState::StencilEnable), offInImageOps);
    EXPECT_EQ(device_->GetRenderState(RenderState::AlphaTestEnable), offInImageOps);
    std::uint32_t stage = c.stageOp == kUnchanged ? OpSelectArg2 : c.stageOp;
    EXPECT_EQ(device_->GetStageState(0, StageState::ColourOp), stage);
    EXPECT_EQ(device_->GetStageState(0, StageState::AlphaOp), stage);
  }
}

TEST_F(CImageTest, BlendModesCombineSourceAndTargetAsTheyShould) {
  auto source = FileImage(4, 4, [](int, int) { return Rgba{100, 50, 0, 255}; });
  CImage target(4, 4, "t", false);
  // The alpha of about one half separates a target weighted by its alpha from one taken in full.
  const gfx::Colour grey = gfx::MakeColour(128, 100, 100, 100);
  auto near = [](Rgba got, Rgba want) {
    return std::abs(got.r - want.r) <= 1 && std::abs(got.g - want.g) <= 1 && std::abs(got.b - want.b) <= 1 &&
           std::abs(got.a - want.a) <= 1;
  };
  // Mode 1 adds the source onto the target in DrawImage ...
  target.Clear(grey);
  // 100 + 100, 50 + 100 and 0 + 100 give the colour; the alpha, 255 + 128, is cut off at 255.
  target.DrawImage(0, 4, 0, 4, source.get(), 0, 4, 0, 4, 1, 1, 1.0f);
  EXPECT_PRED2(near, Pixels(target).At(1, 1), (Rgba{200, 150, 100, 255}));
  // ... but weights the target by its own alpha in FillRect.
  target.Clear(grey);
  // The target counts for 100 x 128 / 255, about 50, so red is 100 + 50 = 150.
  target.FillRect(0, 4, 0, 4, gfx::MakeColour(255, 100, 50, 0), 1);
  EXPECT_PRED2(near, Pixels(target).At(1, 1), (Rgba{150, 100, 50, 255}));
  // Mode 2 subtracts the source from the target; in DrawImage the source is texture minus
  // the white vertex colour, so nothing is taken away.
  target.Clear(grey);
  target.DrawImage(0, 4, 0, 4, source.get(), 0, 4, 0, 4, 1, 2, 1.0f);
  EXPECT_PRED2(near, Pixels(target).At(1, 1), (Rgba{100, 100, 100, 128}));
  // Through Draw the stage modulates, so the source itself is subtracted.
  target.Clear(grey);
  // Draw needs its target and transforms from the caller. With identity matrices the corners from
  // -1 to 1 cover the whole target.
  device_->SetRenderTarget(target.GetSurface());
  for (auto k : {gfx::TransformKind::World, gfx::TransformKind::View, gfx::TransformKind::Projection})
    device_->SetTransform(k, gfx::Matrix::Identity());
  // With the depth test off, whatever the depth buffer holds cannot reject the quad.
  device_->SetRenderState(gfx::RenderState::ZEnable, 0);
  // 100 - 100, 100 - 50 and 100 - 0 give the colour; the alpha, 128 - 255, stops at 0.
  target.Draw(-1, 1, 0, 1, 1, 0, 1, -1, 0, -1, -1, 0, source.get(), 0, 4, 0, 4, 1, 2, 1.0f);
  EXPECT_PRED2(near, Pixels(target).At(1, 1), (Rgba{0, 50, 100, 0}));
  // Mode 0 through Draw blends over the target with the source's alpha.
  target.Clear(gfx::MakeColour(255, 0, 0, 0));
  // The alpha 0.5 becomes 127, a weight of 0.498: red is 100 x 0.498 = 50. The alpha channel is
  // blended by the same factors, 0.498 x 0.498 + 1 x 0.502 = 0.75, which is 191.
  target.Draw(-1, 1, 0, 1, 1, 0, 1, -1, 0, -1, -1, 0, source.get(), 0, 4, 0, 4, 1, 0, 0.5f);
  EXPECT_PRED2(near, Pixels(target).At(1, 1), (Rgba{50, 25, 0, 191}));
}

TEST_F(CImageTest, AlphaHalfGivesVertexAlpha127AndOneGives255) {
  auto white = FileImage(2, 2, [](int, int) { return Rgba{255, 255, 255, 255}; });
  CImage target(2, 2, "t", false);
  // Blending off: the written alpha is texture alpha x vertex alpha.
  for (auto [alpha, want] : {std::pair{0.5f, 127}, std::pair{1.0f, 255}, std::pair{0.0f, 0}}) {
    target.Clear(0);
    target.DrawImage(0, 2, 0, 2, white.get(), 0, 2, 0, 2, 1, 4, alpha);
    EXPECT_EQ(Pixels(target).At(0, 0).a, want) << alpha;
  }
}

TEST_F(CImageTest, PointFilterKeepsTexelsSharpAndLinearBlendsThem) {
  auto twoTexels = FileImage(2, 1, [](int x, int) { return x == 0 ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255}; });
  // (An image under two pixels high puts its plane z = 0 before the pixel camera's near plane.)
  CImage target(8, 4, "t", false);
  // Two texels over eight pixels give four pixels to each, with a hard edge between pixels 3 and
  // 4.
  target.DrawImage(0, 8, 0, 4, twoTexels.get(), 0, 2, 0, 1, 1, 4, 1.0f);
  auto point = Pixels(target);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(point.At(x, 0).r, x < 4 ? 0 : 255) << x;
  target.DrawImage(0, 8, 0, 4, twoTexels.get(), 0, 2, 0, 1, 2, 4, 1.0f);
  auto linear = Pixels(target);
  // Pixel 3's centre lies at u = 3.5 / 8: a quarter texel left of the middle.
  EXPECT_NEAR(linear.At(3, 0).r, 96, 2);
  // Pixel 4 lies at 4.5 / 8 x 2 = 1.125 texels, 0.625 of the way from the first texel centre to
  // the second: 0.625 x 255 = 159.
  EXPECT_NEAR(linear.At(4, 0).r, 159, 2);
  // Addressing wraps by default: pixel 0 blends in the last texel.
  EXPECT_NEAR(linear.At(0, 0).r, 96, 2);
}

TEST_F(CImageTest, FloatPlaneKeepsValuesAboveOneAndItsFormatAcrossCleanUpAndRestore) {
  // The last argument asks for a floating-point plane, which is what lets values go above 1.
  CImage plane(16, 8, "hdr", true);
  EXPECT_EQ(plane.GetFormat(), gfx::Format::Rgba16F);
  plane.Clear(0xFFFFFFFF);
  // Source x 1 + target x target alpha: 1 + 1 x 1 = 2, then 1 + 2 x 2 = 5.
  plane.FillRect(0, 16, 0, 8, 0xFFFFFFFF, 1);
  plane.FillRect(0, 16, 0, 8, 0xFFFFFFFF, 1);
  // Read as floats, since an 8-bit read-back could not tell 5 from 1.
  auto values = device_->ReadPixelsFloat(*plane.GetSurface());
  EXPECT_FLOAT_EQ(values[0], 5.0f);
  EXPECT_FLOAT_EQ(values[3], 5.0f);

  plane.CleanUp();
  EXPECT_EQ(plane.GetTexture(), nullptr);
  EXPECT_EQ(plane.GetSurface(), nullptr);
  // Restore has to work from the size and format the image remembers, as its texture and surface
  // are gone by now.
  plane.Restore();
  ASSERT_NE(plane.GetSurface(), nullptr);
  EXPECT_EQ(plane.GetFormat(), gfx::Format::Rgba16F);
  EXPECT_EQ(plane.GetWidth(), 16);
  EXPECT_EQ(plane.GetHeight(), 8);
  EXPECT_EQ(plane.GetInfo().width, 16);
}

TEST_F(CImageTest, StencilMarksExactlyTheAlphaTestedPixelsAndProtectsThem) {
  // This constructor wraps the device's back buffer, so the size is the device's and not one given
  // here.
  CImage back("");
  ASSERT_NE(back.GetSurface(), nullptr);
  EXPECT_EQ(back.GetWidth(), 640);
  // Alpha rises by 4 per texel column: 0, 4, ..., 252.
  auto ramp = FileImage(64, 4, [](int x, int) { return Rgba{0, 0, 255, x * 4}; });
  auto red = FileImage(4, 4, [](int, int) { return Rgba{255, 0, 0, 255}; });
  device_->SetRenderTarget(back.GetSurface());
  // The stencil starts at 0, the value the second pass compares with, and the colour at
  // transparent black, which marked pixels must keep.
  device_->Clear(gfx::ClearTarget | gfx::ClearDepth | gfx::ClearStencil, 0, 1.0f, 0);
  for (auto k : {gfx::TransformKind::World, gfx::TransformKind::View, gfx::TransformKind::Projection})
    device_->SetTransform(k, gfx::Matrix::Identity());
  using gfx::RenderState;
  device_->SetRenderState(RenderState::StencilEnable, 1);
  device_->SetRenderState(RenderState::StencilFunc, gfx::CompareAlways);
  device_->SetRenderState(RenderState::StencilRef, 1);
  // Pixels that pass the alpha test go from 0 to 1. Those below 0x80 are discarded before the
  // stencil is written and stay 0.
  device_->SetRenderState(RenderState::StencilPass, gfx::StencilIncrSat);
  device_->SetRenderState(RenderState::StencilFail, gfx::StencilKeep);
  device_->SetRenderState(RenderState::AlphaTestEnable, 1);
  device_->SetRenderState(RenderState::AlphaFunc, gfx::CompareGreaterEqual);
  device_->SetRenderState(RenderState::AlphaRef, 0x80);
  // The first pass writes no colour: it leaves its mark in the stencil alone.
  device_->SetRenderState(RenderState::ColourWriteEnable, 0);
  back.Draw(-1, 1, 0, 1, 1, 0, 1, -1, 0, -1, -1, 0, ramp.get(), 0, 64, 0, 4, 1, 0, 1.0f);

  device_->SetRenderState(RenderState::AlphaTestEnable, 0);
  device_->SetRenderState(RenderState::ColourWriteEnable, gfx::ColourWriteAll);
  // The second pass draws where the stencil is still 0, so the red quad stays out of the marked
  // area.
  device_->SetRenderState(RenderState::StencilFunc, gfx::CompareEqual);
  device_->SetRenderState(RenderState::StencilRef, 0);
  device_->SetRenderState(RenderState::StencilPass, gfx::StencilKeep);
  back.Draw(-1, 1, 0, 1, 1, 0, 1, -1, 0, -1, -1, 0, red.get(), 0, 4, 0, 4, 1, 0, 1.0f);

  auto px = Pixels(back);
  for (int x = 0; x < 640; ++x) {
    // 640 pixels over 64 texels make ten pixels per texel. Texel 31 has alpha 124 and fails, texel
    // 32 has 128 and passes, so the marked area starts at x = 320.
    bool marked = (x / 10) * 4 >= 128;  // pixel x shows texel x / 10
    ASSERT_EQ(px.At(x, 240), (marked ? Rgba{0, 0, 0, 0} : Rgba{255, 0, 0, 255})) << x;
  }
  // Draw leaves the stencil test on, as both passes here depend on it.
  EXPECT_EQ(device_->GetRenderState(RenderState::StencilEnable), 1u);
}

TEST_F(CImageTest, DrawTextPlacesTheLineByItsAlignment) {
  CImage target(200, 100, "text", false);
  ASSERT_NE(target.GetDefaultFont()->GetFont(), nullptr);
  // The pixel bounds below are measured with this font, so another one is reported here first.
  EXPECT_NE(target.GetDefaultFont()->GetFont()->FilePath().find("Liberation"), std::string::npos)
      << target.GetDefaultFont()->GetFont()->FilePath();
  struct Box {
    // Starts inside out, so a target without ink gives a box that fails the bounds below. Right
    // and bottom lie one past the last inked pixel.
    int left = 1000, top = 1000, right = -1, bottom = -1;
  };
  auto inkBox = [&]() {
    auto px = Pixels(target);
    Box b;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x)
        if (px.At(x, y).a > 0) {
          b.left = std::min(b.left, x);
          b.top = std::min(b.top, y);
          b.right = std::max(b.right, x + 1);
          b.bottom = std::max(b.bottom, y + 1);
        }
    return b;
  };
  gfx::TextRect extent;
  target.GetDefaultFont()->GetFont()->MeasureLine("Hello", extent);
  EXPECT_EQ(extent.bottom - extent.top, 12);
  const int width = extent.right - extent.left;
  EXPECT_GT(width, 15);

  target.Clear(0);
  // With alignment 1 the x is the right end of the line. Up to three pixels are allowed between it
  // and the ink, for the space after the last letter.
  target.DrawTextDefault(150.0f, 20.0f, "Hello", 0xFFFFFFFF, 1);
  Box right = inkBox();
  EXPECT_LE(right.right, 150);
  EXPECT_GE(right.right, 147);
  EXPECT_GE(right.left, 150 - width);

  target.Clear(0);
  target.DrawTextDefault(20.9f, 30.9f, "Hello", 0xFFFFFFFF, 0);
  Box topLeft = inkBox();
  EXPECT_GE(topLeft.left, 20);
  EXPECT_LE(topLeft.left, 22);
  EXPECT_GE(topLeft.top, 30);
  EXPECT_LE(topLeft.top, 33);
  EXPECT_LE(topLeft.bottom, 30 + 12);

  target.Clear(0);
  // The two flags together centre the line on the point in both directions; 12 pixels about y = 50
  // run from 44 to 56.
  target.DrawTextDefault(100.0f, 50.0f, "Hello", 0xFFFFFFFF, 2 + 16);
  Box centred = inkBox();
  EXPECT_NEAR((centred.left + centred.right) / 2.0, 100.0, 2.0);
  EXPECT_GE(centred.top, 50 - 6);
  EXPECT_LE(centred.bottom, 50 + 6);
  EXPECT_NEAR((centred.top + centred.bottom) / 2.0, 50.0, 3.0);
}

TEST_F(CImageTest, MissingFileLogsAndDrawsNothing) {
  os::DebugCapture capture;
  // A failed load does not stop construction: the image exists without a texture, which is why
  // both a failure and a success line are logged.
  CImage missing("images\\nothing_here.png", "missing");
  EXPECT_TRUE(capture.Contains("fail:CreateTexture(images\\nothing_here.png)\n"));
  EXPECT_TRUE(capture.Contains("succeed:Create CImage(file(images\\nothing_here.png))\n"));
  EXPECT_EQ(missing.GetTexture(), nullptr);
  EXPECT_EQ(missing.GetSurface(), nullptr);
  CImage target(8, 8, "t", false);
  // A colour that none of the calls below would write, so finding it again shows that they drew
  // nothing.
  target.Clear(gfx::MakeColour(255, 1, 2, 3));
  target.DrawImage(0, 8, 0, 8, &missing, 0, 8, 0, 8, 1, 4, 1.0f);
  target.Draw(-1, 1, 0, 1, 1, 0, 1, -1, 0, -1, -1, 0, &missing, 0, 8, 0, 8, 1, 4, 1.0f);
  // Here the image without a surface is the target and not the source; these calls must return
  // without drawing.
  missing.FillRect(0, 8, 0, 8, 0xFFFFFFFF, 0);
  missing.DrawTextDefault(0, 0, "x", 0xFFFFFFFF, 0);
  missing.Clear(0);
  EXPECT_EQ(Pixels(target).At(3, 3), (Rgba{1, 2, 3, 255}));
}

TEST_F(CImageTest, OverlongPathIsRefusedWithALogLine) {
  os::DebugCapture capture;
  const std::string path(300, 'a');
  CImage image(path, "long");
  EXPECT_TRUE(capture.Contains("failed:path too long(" + path + ")\n"));
  EXPECT_TRUE(capture.Contains("fail:CreateTexture(" + path + ")\n"));
  EXPECT_EQ(image.GetTexture(), nullptr);
}

TEST_F(CImageTest, BackBufferImageWithoutABackBufferHasNoSurface) {
  // The refused reset leaves the device without a back buffer, the state this test needs.
  ASSERT_FALSE(device_->Reset({0, 0, 0}));
  os::DebugCapture capture;
  CImage back("");
  EXPECT_TRUE(capture.Contains("fail:Create CImage(back buffer)\n"));
  EXPECT_EQ(back.GetSurface(), nullptr);
  // Nothing is compared after these two calls; getting through them without a surface is the test.
  back.Clear(0);
  back.FillRect(0, 4, 0, 4, 0xFFFFFFFF, 0);
}

TEST_F(CImageTest, CreationAndDestructionLogByKind) {
  os::DebugCapture capture;
  {
    // The inner scope destroys both images while the capture is still open, so the destruction
    // lines are caught.
    CImage plane(32, 16, "p", false);
    CImage back("bb");
  }
  EXPECT_TRUE(capture.Contains("succeed:InitFont\n"));
  EXPECT_TRUE(capture.Contains("succeed:Create CImage(plane(32,16))\n"));
  EXPECT_TRUE(capture.Contains("succeed:Create CImage(back buffer)\n"));
  EXPECT_TRUE(capture.Contains("succeed:Destruct CImage(plane(32,16))\n"));
  EXPECT_TRUE(capture.Contains("succeed:Destruct CImage(back buffer)\n"));
  capture.Clear();
  CImage plane(4, 4, "p", false);
  // Drops the lines logged by creating the plane, since the comparison below is with the whole
  // text.
  capture.Clear();
  plane.CleanUp();
  // The whole text is compared, which also fixes the order: font, texture, surface.
  EXPECT_EQ(capture.Text(), "CleanUp font\nCleanUp texture\nCleanUp surface\n");
  capture.Clear();
  plane.CleanUp();
  // A second clean-up finds the texture and surface already released and logs the font alone, so
  // calling it twice is allowed.
  EXPECT_EQ(capture.Text(), "CleanUp font\n");
}

}  // namespace
