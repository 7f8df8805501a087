#include "scenes/common/BlurAndShadow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <vector>

#include "engine/graphics/GraphicsTestBase.h"
#include "platform/gfx/Effect.h"
#include "support/TempDir.h"

namespace {

using enginetest::MakePicture;
using testsupport::Rgba;
using Vantor::CImage;

class BlurAndShadowTest : public enginetest::GraphicsTest {
protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    gaussian_ = std::make_unique<Vantor::CEffect>("materials\\Gaussian.obj", "Gaussian", 1);
    shadow_ = std::make_unique<Vantor::CEffect>("materials\\Menu_Shadow.obj", "Menu_Shadow", 1);
    ASSERT_TRUE(gaussian_->IsLoaded());
    ASSERT_TRUE(shadow_->IsLoaded());
  }
  void TearDown() override {
    gaussian_.reset();
    shadow_.reset();
    GraphicsTest::TearDown();
  }
  template <class F>
  std::unique_ptr<CImage> FileImage(int w, int h, F pixel) {
    const std::string path = dir_.File("img" + std::to_string(counter_++) + ".png");
    const auto rgba = MakePicture(w, h, pixel);
    EXPECT_TRUE(gfx::WritePng(path, w, h, rgba.data()));
    return std::make_unique<CImage>(path, "file");
  }
  // Red channel of a float plane, rows top first.
  std::vector<float> Red(const CImage& image) {
    const std::vector<float> rgba = device_->ReadPixelsFloat(*image.GetSurface());
    std::vector<float> red(rgba.size() / 4);
    for (size_t i = 0; i < red.size(); ++i) red[i] = rgba[i * 4];
    return red;
  }

  std::unique_ptr<Vantor::CEffect> gaussian_, shadow_;
  testsupport::TempDir dir_;
  int counter_ = 0;
};

TEST(GaussianWeights, SumToOneHalfAndFallOffAsTheDispersionSays) {
  for (int dispersion : {1, 2, 4, 7}) {
    const auto w = GaussianWeights(dispersion);
    EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0f), 0.5f, 1e-6f) << dispersion;
    const float s = static_cast<float>(dispersion * dispersion);
    for (int i = 1; i < 8; ++i) {
      const float d0 = 2.0f * (i - 1) + 1, d1 = 2.0f * i + 1;
      EXPECT_NEAR(w[i] / w[0], std::exp(-0.5f * (d1 * d1 - 1) / s), 1e-5f) << dispersion << " " << i;
      EXPECT_LT(w[i], w[i - 1]) << d0;
    }
  }
}

// A single bright texel in a dark picture, blurred by pass 0 and then pass 1: it spreads alike
// to the left and right, up and down, the two directions give the same profile, and the sum of
// the picture stays what it was.
TEST_F(BlurAndShadowTest, ASingleBrightTexelSpreadsSymmetricallyAndKeepsItsEnergy) {
  constexpr int kSize = 64, kCx = 30, kCy = 33;
  auto source = FileImage(kSize, kSize, [](int x, int y) {
    return x == kCx && y == kCy ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255};
  });
  CImage across(kSize, kSize, "across", true), both(kSize, kSize, "both", true);
  for (int dispersion : {2, 4}) {
    DrawGaussianPass(device_.get(), gaussian_->GetEffect(), 0, true, 1.0f, false, nullptr, &across, source.get(),
                     dispersion);
    const std::vector<float> row = Red(across);
    auto r = [&](int x, int y) { return row[static_cast<size_t>(y) * kSize + x]; };
    // Pass 0 leaves every other row dark and spreads the texel along its row only.
    EXPECT_EQ(r(kCx, kCy - 1), 0.0f);
    EXPECT_EQ(r(kCx, kCy + 1), 0.0f);
    EXPECT_GT(r(kCx + 3, kCy), 0.0f);
    for (int d = 1; d < 16; ++d) EXPECT_NEAR(r(kCx - d, kCy), r(kCx + d, kCy), 1e-3f) << d;
    for (int d = 1; d < 8; ++d) EXPECT_LE(r(kCx + d, kCy), r(kCx + d - 1, kCy)) << d;

    DrawGaussianPass(device_.get(), gaussian_->GetEffect(), 1, true, 1.0f, false, nullptr, &both, &across,
                     dispersion);
    const std::vector<float> blurred = Red(both);
    auto b = [&](int x, int y) { return blurred[static_cast<size_t>(y) * kSize + x]; };
    for (int d = 1; d < 16; ++d) {
      EXPECT_NEAR(b(kCx - d, kCy), b(kCx + d, kCy), 1e-3f) << d;
      EXPECT_NEAR(b(kCx, kCy - d), b(kCx, kCy + d), 1e-3f) << d;
      EXPECT_NEAR(b(kCx + d, kCy), b(kCx, kCy + d), 1e-3f) << d;
      EXPECT_NEAR(b(kCx + d, kCy + d), b(kCx - d, kCy - d), 1e-3f) << d;
    }
    const double energy = std::accumulate(blurred.begin(), blurred.end(), 0.0);
    EXPECT_NEAR(energy, 1.0, 0.01) << dispersion;
    EXPECT_LT(b(kCx, kCy), 0.5f);  // it did spread
    // Alpha is locked at 1 everywhere.
    EXPECT_EQ(device_->ReadPixelsFloat(*both.GetSurface())[3], 1.0f);
  }
}

// The colour lock paints the blurred coverage in the lock colour; the alpha lock sets the alpha.
TEST_F(BlurAndShadowTest, TheColourLockPaintsTheCoverageInTheLockColour) {
  auto source = FileImage(32, 32, [](int x, int) { return x < 16 ? Rgba{0, 0, 0, 255} : Rgba{90, 40, 20, 0}; });
  CImage target(32, 32, "target", false);
  const gfx::Vec4 green{0, 1, 0, 1};
  DrawGaussianPass(device_.get(), gaussian_->GetEffect(), 0, true, 1.0f, true, &green, &target, source.get(), 2);
  auto px = Pixels(target);
  EXPECT_EQ(px.At(2, 5), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(px.At(29, 5), (Rgba{0, 0, 0, 255}));
  const Rgba edge = px.At(16, 5);
  EXPECT_GT(edge.g, 40);
  EXPECT_LT(edge.g, 215);
}

// The mask turns a white silhouette into the tint and leaves black transparent; the target may
// be larger than the back buffer (512 x 512 at 640 x 480).
TEST_F(BlurAndShadowTest, TheShadowMaskTintsTheSilhouetteIntoALargeTarget) {
  auto source = FileImage(512, 512, [](int x, int) { return x < 256 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255}; });
  CImage target(512, 512, "shadow_1", false);
  target.Clear(0xFFFFFFFF);
  const gfx::Vec4 tint{13 / 255.0f, 101 / 255.0f, 215 / 255.0f, 1.0f};
  DrawShadowMask(device_.get(), shadow_->GetEffect(), tint, &target, source.get());
  auto px = Pixels(target);
  EXPECT_EQ(px.At(10, 500), (Rgba{13, 101, 215, 255}));
  EXPECT_EQ(px.At(500, 10), (Rgba{0, 0, 0, 0}));
  // A half-strength tint gives half the coverage.
  DrawShadowMask(device_.get(), shadow_->GetEffect(), {1, 1, 1, 0.25f}, &target, source.get());
  const Rgba quarter = Pixels(target).At(10, 10);
  EXPECT_NEAR(quarter.a, 64, 1);
}

// A picture with content in one corner, blurred twice (the alpha locked, then not) over a box
// around the content grown by the blur's reach, gives the whole blur's pixels everywhere: inside
// the box because the taps read only what was written, outside because the box's rest is
// cleared to what the whole blur leaves there. The mask and the laying over another image too.
TEST_F(BlurAndShadowTest, BlurringOverABoxGivesTheWholeBlursPixels) {
  constexpr int kSize = 96;
  auto source = FileImage(kSize, kSize, [](int x, int y) {
    const bool in = x >= 10 && x < 30 && y >= 12 && y < 25;
    return in ? Rgba{static_cast<std::uint8_t>(40 + 7 * x), static_cast<std::uint8_t>(200 - 5 * y), 90, 255}
              : Rgba{0, 0, 0, 0};
  });
  CImage a0(kSize, kSize, "a0", false), a1(kSize, kSize, "a1", false);
  CImage b0(kSize, kSize, "b0", false), b1(kSize, kSize, "b1", false);
  DrawGaussianPass(device_.get(), gaussian_->GetEffect(), 0, true, 1.0f, false, nullptr, &a0, source.get(), 2);
  DrawGaussianPass(device_.get(), gaussian_->GetEffect(), 1, false, 1.0f, false, nullptr, &a1, &a0, 2);
  DrawShadowMask(device_.get(), shadow_->GetEffect(), {0.2f, 0.4f, 0.8f, 1.0f}, &a0, &a1);
  // Content 10..30 x 12..25, two passes of at most ten texels each way: the box 0..51 x 0..46.
  const std::vector<ImageBox> box{{0, 0, 51, 46}};
  DrawGaussianPassOver(box, 0xFF000000, device_.get(), gaussian_->GetEffect(), 0, true, 1.0f, false, nullptr, &b0,
                       source.get(), 2);
  DrawGaussianPassOver(box, 0xFF000000, device_.get(), gaussian_->GetEffect(), 1, false, 1.0f, false, nullptr, &b1,
                       &b0, 2);
  // The pieces' texture coordinates are interpolated over other triangles: at most one level apart.
  const auto expectClose = [](const std::vector<std::uint8_t>& got, const std::vector<std::uint8_t>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) ASSERT_LE(std::abs(got[i] - want[i]), 1) << "byte " << i;
  };
  expectClose(Pixels(b1).Data(), Pixels(a1).Data());
  DrawShadowMaskOver(box, device_.get(), shadow_->GetEffect(), {0.2f, 0.4f, 0.8f, 1.0f}, &b0, &b1);
  expectClose(Pixels(b0).Data(), Pixels(a0).Data());

  // Laid over a larger image with a shift, box by box: the same as the whole image laid.
  CImage wholeOnto(160, 120, "whole", false), boxOnto(160, 120, "boxes", false);
  wholeOnto.Clear(0xFF204060);
  boxOnto.Clear(0xFF204060);
  device_->SetRenderTarget(wholeOnto.GetSurface());
  const float dx = 4.0f / kSize, dy = 3.0f / kSize;
  wholeOnto.Draw(-1 - dx, 1 + dy, 0, 1 - dx, 1 + dy, 0, 1 - dx, -1 + dy, 0, -1 - dx, -1 + dy, 0, &a0, 0, kSize, 0,
                 kSize, 2, 0, 1.0f);
  device_->SetRenderTarget(boxOnto.GetSurface());
  DrawSourceOver({{0, 0, 90, 60}}, &boxOnto, &b0, dx, dy, 0);
  expectClose(Pixels(boxOnto).Data(), Pixels(wholeOnto).Data());
}

// Two or three rounds along one axis drawn at once give what the single passes one after another
// give (float images, so no rounding between the passes): along x and y, with the first round
// locking the alpha and a picture with detail at every scale.
TEST_F(BlurAndShadowTest, RoundsAtOnceEqualThePassesOneAfterAnother) {
  constexpr int kSize = 96;
  auto source = FileImage(kSize, kSize, [](int x, int y) {
    const int v = (x * 37 + y * 11) % 97 + ((x / 9 + y / 13) % 2) * 120 + (x == 48 && y == 40 ? 30 : 0);
    return Rgba{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(255 - v), 60, 255};
  });
  const std::vector<ImageBox> whole{{0, 0, kSize, kSize}};
  CImage p0(kSize, kSize, "p0", true), p1(kSize, kSize, "p1", true), once(kSize, kSize, "once", true);
  for (unsigned axis : {0u, 1u})
    for (int rounds : {2, 3})
      for (int dispersion : {2, 4}) {
        CImage* from = source.get();
        CImage* into = &p0;
        for (int r = 0; r < rounds; ++r) {
          DrawGaussianPassOver(whole, 0xFF000000, device_.get(), gaussian_->GetEffect(), axis, r == 0, 1.0f, false,
                               nullptr, into, from, dispersion);
          from = into;
          into = into == &p0 ? &p1 : &p0;
        }
        DrawGaussianRoundsOver(whole, 0xFF000000, device_.get(), gaussian_->GetEffect(), axis, rounds, true, 1.0f,
                               false, nullptr, &once, source.get(), dispersion);
        const std::vector<float> want = Red(*from), got = Red(once);
        // Away from the edges, where the single passes clamp at every pass and the rounds once.
        const int margin = 9 * rounds;
        float worst = 0.0f;
        for (int y = 0; y < kSize; ++y)
          for (int x = 0; x < kSize; ++x) {
            const int along = axis == 0 ? x : y;
            if (along < margin || along >= kSize - margin) continue;
            const size_t i = static_cast<size_t>(y) * kSize + x;
            worst = std::max(worst, std::fabs(got[i] - want[i]));
          }
        // Within an 8-bit level: the renderer's linear fetches weigh the texels in 1/256 steps.
        EXPECT_LT(worst, 1.0f / 255) << "axis " << axis << " rounds " << rounds << " dispersion " << dispersion;
      }
}

// The shadow of a silhouette blurred along x: the shadow effect's pass that takes the rounds
// along y and the mask at once lays, over an opaque picture, what the rounds and the mask one
// after another lay, and a shadow effect with the mask alone gets those two passes. Both kinds
// of the pass (four and eight pairs of taps), a tint with part alpha, over a box.
TEST_F(BlurAndShadowTest, TheShadowAtOnceLaysWhatTheRoundsAndTheMaskLay) {
  constexpr int kSize = 96;
  auto silhouette = FileImage(kSize, kSize, [](int x, int y) {
    const bool in = (x >= 20 && x < 44 && y >= 18 && y < 40) || (x - 60) * (x - 60) + (y - 30) * (y - 30) < 90;
    return in ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 0};
  });
  // The menu's mask alone, as its pass 0 is written.
  std::string maskOnly;
  {
    std::ifstream in("materials/Menu_Shadow.obj");
    std::string line;
    while (std::getline(in, line) && line != "pass 1") maskOnly += line + "\n";
  }
  std::string errors;
  auto twoPassShadow = gfx::Effect::FromText(*device_, maskOnly, "mask_only", "test", &errors);
  ASSERT_TRUE(twoPassShadow && twoPassShadow->Valid()) << errors;
  unsigned passes = 0;
  twoPassShadow->SetTechnique("TShader");
  ASSERT_TRUE(twoPassShadow->Begin(&passes, 0));
  twoPassShadow->End();
  ASSERT_EQ(passes, 1u);

  const std::vector<ImageBox> box{{0, 0, 90, 70}};
  const gfx::Vec4 white{1, 1, 1, 1};
  const auto laid = [&](CImage* shadow) {
    CImage onto(kSize, kSize, "onto", false);
    onto.Clear(0xFFC0A080);
    device_->SetRenderTarget(onto.GetSurface());
    DrawSourceOver({{0, 0, kSize, kSize}}, &onto, shadow, 0.0f, 0.0f, 0);
    return Pixels(onto).Data();
  };
  for (int dispersion : {2, 4})
    for (const gfx::Vec4 tint : {gfx::Vec4{13 / 255.0f, 101 / 255.0f, 215 / 255.0f, 1.0f}, gfx::Vec4{1, 0.5f, 0, 0.5f}}) {
      SCOPED_TRACE("dispersion " + std::to_string(dispersion) + ", tint alpha " + std::to_string(tint.w));
      CImage blurredA(kSize, kSize, "xa", false), spareA(kSize, kSize, "ya", false);
      CImage blurredB(kSize, kSize, "xb", false), spareB(kSize, kSize, "yb", false);
      for (CImage* x : {&blurredA, &blurredB})
        DrawGaussianRoundsOver(box, 0xFF000000, device_.get(), gaussian_->GetEffect(), 0, 2, true, 1.0f, true, &white,
                               x, silhouette.get(), dispersion);
      CImage* atOnce = DrawShadowOver(box, 0xFF000000, device_.get(), gaussian_->GetEffect(), shadow_->GetEffect(), 2,
                                      tint, &blurredA, &spareA, dispersion);
      CImage* twoPasses = DrawShadowOver(box, 0xFF000000, device_.get(), gaussian_->GetEffect(), twoPassShadow.get(),
                                         2, tint, &blurredB, &spareB, dispersion);
      ASSERT_EQ(atOnce, &spareA);
      ASSERT_EQ(twoPasses, &blurredB);
      EXPECT_EQ(Pixels(spareA).At(93, 80), (Rgba{0, 0, 0, 0}));  // outside the box
      const std::vector<std::uint8_t> got = laid(atOnce), want = laid(twoPasses);
      ASSERT_EQ(got.size(), want.size());
      int worst = 0;
      for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(got[i] - want[i]));
      // The two passes round the blurred silhouette to 8 bits before the mask's square root.
      EXPECT_LE(worst, 2);
      // And there is a shadow: the silhouette's middle takes the tint.
      EXPECT_GT(std::abs(static_cast<int>(got[(28 * kSize + 30) * 4 + 2]) - 0x80), 20);
    }
  EXPECT_EQ(DrawShadowOver(box, 0, device_.get(), gaussian_->GetEffect(), nullptr, 2, white, silhouette.get(),
                           silhouette.get(), 2),
            nullptr);
}

// The combined taps keep the picture's energy, fall off outwards, and reach no further than the
// rounds do (a pass of dispersion 4 reaches nine texels; one of dispersion 2 drops the taps that
// weigh too little to show).
TEST(CombinedGaussianTaps, KeepTheEnergyFallOffAndReachAsFarAsTheRounds) {
  for (int dispersion : {2, 4})
    for (int rounds : {1, 2, 3}) {
      const GaussianTaps t = CombinedGaussianTaps(dispersion, rounds);
      float sum = t.centre;
      for (int i = 0; i < t.pairs; ++i) sum += 2.0f * t.weight[i];
      EXPECT_NEAR(sum, 1.0f, 1e-5f) << dispersion << " " << rounds;
      ASSERT_GT(t.pairs, 0);
      for (int i = 1; i < t.pairs; ++i) EXPECT_LT(t.weight[i], t.weight[i - 1]) << i;
      const float reach = t.offset[t.pairs - 1];
      EXPECT_LE(reach, 9.0f * rounds + 1.0f);
      if (dispersion == 4) {
        EXPECT_GE(reach, 5.0f * rounds);
      } else {
        EXPECT_LE(reach, 6.0f * rounds);
      }
    }
}

TEST_F(BlurAndShadowTest, NullArgumentsDrawNothing) {
  CImage target(16, 16, "target", false);
  target.Clear(0xFF102030);
  DrawGaussianPass(device_.get(), gaussian_->GetEffect(), 0, true, 1.0f, false, nullptr, &target, nullptr, 4);
  DrawGaussianPass(device_.get(), nullptr, 0, true, 1.0f, false, nullptr, &target, &target, 4);
  DrawShadowMask(device_.get(), nullptr, {}, &target, &target);
  DrawShadowMask(nullptr, shadow_->GetEffect(), {}, &target, &target);
  EXPECT_EQ(Pixels(target).At(3, 3), (Rgba{0x10, 0x20, 0x30, 0xFF}));
}

}  // namespace
