/*
 * Draws small scenes through gfx::Device and checks them by reading pixels back from the back
 * buffer or a texture surface. The DeviceTest fixture sets up a GL context and then a 64x32
 * device. Each of its tests changes render, stage or target state and compares pixels or the state
 * the device reports with values worked out by hand. Vertices are given in clip space. Colours go
 * in through MakeColour with alpha first and are compared as Rgba with alpha last. One test at the
 * end runs without the fixture, because it needs a thread with no current context.
 */
#include "platform/gfx/Device.h"

#include <gtest/gtest.h>

#include "platform/os/DebugOutput.h"
#include "support/GlContext.h"
#include "support/Pixels.h"

namespace {

using testsupport::PixelView;
using testsupport::Rgba;

class DeviceTest : public ::testing::Test {
protected:
  // The context has to be there before Create, which returns null without one. A failed ASSERT
  // here makes googletest skip the test body, so the bodies use device_ without checking it.
  void SetUp() override {
    ASSERT_TRUE(gl_.Ok()) << gl_.Error();
    device_ = gfx::Device::Create({64, 32, 0});
    ASSERT_NE(device_, nullptr);
  }
  // A triangle in clip space (identity transforms), corners given in pixels of the target.
  void DrawTriangle(float ax, float ay, float bx, float by, float cx, float cy, gfx::Colour colour) {
    auto vp = device_->GetViewport();
    // Pixel rows count downwards while clip y points up, hence the flipped sign. On the 64x32
    // target pixel (32, 0) becomes (0, 1) and pixel (0, 32) becomes (-1, -1).
    auto clip = [&](float x, float y) {
      return gfx::VertexPositionColour{2 * x / vp.width - 1, 1 - 2 * y / vp.height, 0.5f, colour};
    };
    gfx::VertexPositionColour v[3] = {clip(ax, ay), clip(bx, by), clip(cx, cy)};
    device_->DrawFromMemory(gfx::PrimitiveType::TriangleList, 1, v, gfx::VertexFormat::PositionColour);
  }
  // Declared before device_ so that it is destroyed after it: the device still has its context
  // while it is torn down.
  testsupport::GlContext gl_;
  std::unique_ptr<gfx::Device> device_;
};

TEST_F(DeviceTest, ClearsAndReadsBackTopRowFirst) {
  device_->Clear(gfx::ClearTarget, gfx::MakeColour(255, 10, 20, 30), 1.0f, 0);
  // The second clear must stay inside this viewport, which covers rows 0 to 3 counted from the
  // top. GL counts from the bottom, so a missing flip would colour rows 28 to 31 instead. Row 3 is
  // the last one inside and row 4 the first one outside.
  device_->SetViewport({0, 0, 64, 4, 0, 1});
  device_->Clear(gfx::ClearTarget, gfx::MakeColour(255, 200, 0, 0), 1.0f, 0);
  PixelView px(*device_, *device_->GetBackBuffer());
  EXPECT_EQ(px.At(5, 0), (Rgba{200, 0, 0, 255}));
  EXPECT_EQ(px.At(5, 3), (Rgba{200, 0, 0, 255}));
  EXPECT_EQ(px.At(5, 4), (Rgba{10, 20, 30, 255}));
}

TEST_F(DeviceTest, ClearIgnoresWriteMasks) {
  // glClear obeys the GL colour mask, so Clear has to open the mask for its own call. The last
  // check makes sure that this does not show in the state the caller set.
  device_->SetRenderState(gfx::RenderState::ColourWriteEnable, 0);
  device_->Clear(gfx::ClearTarget, gfx::MakeColour(255, 1, 2, 3), 1.0f, 0);
  PixelView px(*device_, *device_->GetBackBuffer());
  EXPECT_EQ(px.At(0, 0), (Rgba{1, 2, 3, 255}));
  EXPECT_EQ(device_->GetRenderState(gfx::RenderState::ColourWriteEnable), 0u);
}

TEST_F(DeviceTest, DefaultCullRemovesCounterClockwiseOnScreen) {
  device_->Clear(gfx::ClearTarget | gfx::ClearDepth, 0, 1.0f, 0);
  // Screen clockwise (y down): top-left, top-right, bottom-left. Kept by the default cull.
  DrawTriangle(0, 0, 32, 0, 0, 32, gfx::MakeColour(255, 255, 0, 0));
  // Screen counter-clockwise: removed.
  DrawTriangle(63, 0, 33, 0, 63, 32, gfx::MakeColour(255, 0, 255, 0));
  PixelView px(*device_, *device_->GetBackBuffer());
  EXPECT_EQ(px.At(2, 2), (Rgba{255, 0, 0, 255}));
  // The clear colour 0 has alpha 0 too, so an untouched pixel differs from a drawn one even in
  // alpha.
  EXPECT_EQ(px.At(61, 2), (Rgba{0, 0, 0, 0}));

  device_->SetRenderState(gfx::RenderState::CullMode, gfx::CullClockwise);
  EXPECT_EQ(device_->GetRenderState(gfx::RenderState::CullMode), gfx::CullClockwise);
  // Wipes the red triangle of the first half. Otherwise pixel (2, 2) would still be red although
  // the triangle is now culled.
  device_->Clear(gfx::ClearTarget | gfx::ClearDepth, 0, 1.0f, 0);
  DrawTriangle(0, 0, 32, 0, 0, 32, gfx::MakeColour(255, 255, 0, 0));
  DrawTriangle(63, 0, 33, 0, 63, 32, gfx::MakeColour(255, 0, 255, 0));
  PixelView px2(*device_, *device_->GetBackBuffer());
  EXPECT_EQ(px2.At(2, 2), (Rgba{0, 0, 0, 0}));
  EXPECT_EQ(px2.At(61, 2), (Rgba{0, 255, 0, 255}));
}

}  // namespace

namespace {

TEST_F(DeviceTest, StageOpsCombineTextureAndVertexColour) {
  const std::uint8_t texel[4] = {200, 100, 50, 255};
  auto tex = device_->CreateTexture(1, 1, texel);
  device_->SetTexture(0, tex.get());
  // The cases draw over each other at the same z and nothing is cleared between them, so the depth
  // buffer must have no say in the result.
  device_->SetRenderState(gfx::RenderState::ZEnable, 0);
  const gfx::Colour diffuse = gfx::MakeColour(128, 100, 100, 100);
  struct Case {
    std::uint32_t op;
    Rgba want;
  };
  // Modulate gives 200 * 100 / 255 = 78 for red and 255 * 128 / 255 = 128 for alpha. Subtract
  // gives 200 - 100 = 100 for red, while blue, 50 - 100, is clamped to 0.
  const Case cases[] = {
      {gfx::OpModulate, {78, 39, 20, 128}},
      {gfx::OpSelectArg1, {200, 100, 50, 255}},
      {gfx::OpSelectArg2, {100, 100, 100, 128}},
      {gfx::OpSubtract, {100, 0, 0, 127}},
  };
  for (const Case& c : cases) {
    for (auto s : {gfx::StageState::ColourOp, gfx::StageState::AlphaOp}) device_->SetStageState(0, s, c.op);
    device_->SetStageState(0, gfx::StageState::ColourArg1, gfx::ArgTexture);
    device_->SetStageState(0, gfx::StageState::ColourArg2, gfx::ArgDiffuse);
    device_->SetStageState(0, gfx::StageState::AlphaArg1, gfx::ArgTexture);
    device_->SetStageState(0, gfx::StageState::AlphaArg2, gfx::ArgDiffuse);
    // Strip order: top-left, top-right, bottom-left, bottom-right. The first triangle is clockwise
    // on screen, which the default cull keeps.
    gfx::VertexPositionColourTex q[4] = {{-1, 1, 0, diffuse, 0, 0}, {1, 1, 0, diffuse, 1, 0},
                                         {-1, -1, 0, diffuse, 0, 1}, {1, -1, 0, diffuse, 1, 1}};
    device_->DrawFromMemory(gfx::PrimitiveType::TriangleStrip, 2, q, gfx::VertexFormat::PositionColourTex);
    Rgba got = PixelView(*device_, *device_->GetBackBuffer()).At(10, 10);
    // One step of tolerance allows for rounding to 8 bits, such as 50 * 100 / 255 = 19.6.
    EXPECT_NEAR(got.r, c.want.r, 1) << c.op;
    EXPECT_NEAR(got.g, c.want.g, 1) << c.op;
    EXPECT_NEAR(got.b, c.want.b, 1) << c.op;
    EXPECT_NEAR(got.a, c.want.a, 1) << c.op;
  }
  // No texture reads as opaque white.
  device_->SetTexture(0, nullptr);
  for (auto s : {gfx::StageState::ColourOp, gfx::StageState::AlphaOp}) device_->SetStageState(0, s, gfx::OpModulate);
  // A single triangle twice the size of the target covers it completely, since its long edge
  // passes through the corner (1, -1). White times the diffuse colour leaves the diffuse colour,
  // so this comparison can be exact.
  gfx::VertexPositionColour q[3] = {{-1, 1, 0, diffuse}, {3, 1, 0, diffuse}, {-1, -3, 0, diffuse}};
  device_->DrawFromMemory(gfx::PrimitiveType::TriangleList, 1, q, gfx::VertexFormat::PositionColour);
  EXPECT_EQ(PixelView(*device_, *device_->GetBackBuffer()).At(10, 10), (Rgba{100, 100, 100, 128}));
}

// Colour and alpha each with their own operation and arguments, and the alpha test, one after
// another (each setting draws through a program of its own): a cleared pixel stays where the
// test removes the quad.
TEST_F(DeviceTest, StageSettingsAndTheAlphaTestDrawTheirOwnCombination) {
  const std::uint8_t texel[4] = {200, 100, 50, 96};
  auto tex = device_->CreateTexture(1, 1, texel);
  device_->SetTexture(0, tex.get());
  device_->SetRenderState(gfx::RenderState::ZEnable, 0);
  // Differs from the texel in all four channels, so a swapped or ignored argument changes the
  // result.
  const gfx::Colour diffuse = gfx::MakeColour(128, 100, 40, 10);
  const Rgba cleared{1, 2, 3, 4};
  struct Case {
    std::uint32_t colourOp, colourArg1, colourArg2, alphaOp, alphaArg1, alphaArg2;
    std::uint32_t alphaFunc, alphaRef;  // func 0: the test off
    Rgba want;
  };
  using namespace gfx;
  // In the first case red is 200 + 100, clamped to 255. A disabled colour operation passes the
  // diffuse colour through, and ArgCurrent in this first stage also stands for diffuse: alpha 128
  // * 96 / 255 = 48 when modulated, 96 + 128 = 224 when added. The reference 96 equals the
  // texture's alpha, which separates GreaterEqual and Equal from Greater and Less.
  const Case cases[] = {
      {OpAdd, ArgTexture, ArgDiffuse, OpSelectArg2, ArgTexture, ArgDiffuse, 0, 0, {255, 140, 60, 128}},
      {OpSelectArg2, ArgDiffuse, ArgTexture, OpSelectArg1, ArgTexture, ArgDiffuse, 0, 0, {200, 100, 50, 96}},
      {OpDisable, ArgTexture, ArgTexture, OpModulate, ArgCurrent, ArgTexture, 0, 0, {100, 40, 10, 48}},
      {OpSubtract, ArgDiffuse, ArgTexture, OpAdd, ArgTexture, ArgCurrent, 0, 0, {0, 0, 0, 224}},
      // The test on the combined alpha (96 from the texture).
      {OpSelectArg1, ArgTexture, ArgDiffuse, OpSelectArg1, ArgTexture, ArgDiffuse, CompareGreaterEqual, 96,
       {200, 100, 50, 96}},
      {OpSelectArg1, ArgTexture, ArgDiffuse, OpSelectArg1, ArgTexture, ArgDiffuse, CompareGreater, 96, cleared},
      {OpSelectArg1, ArgTexture, ArgDiffuse, OpSelectArg1, ArgTexture, ArgDiffuse, CompareEqual, 96,
       {200, 100, 50, 96}},
      {OpSelectArg1, ArgTexture, ArgDiffuse, OpSelectArg1, ArgTexture, ArgDiffuse, CompareLess, 96, cleared},
      {OpSelectArg1, ArgTexture, ArgDiffuse, OpSelectArg1, ArgTexture, ArgDiffuse, CompareNever, 0, cleared},
      {OpSelectArg1, ArgTexture, ArgDiffuse, OpSelectArg1, ArgTexture, ArgDiffuse, CompareAlways, 255,
       {200, 100, 50, 96}},
      // The same combination as the first again, after the others.
      {OpAdd, ArgTexture, ArgDiffuse, OpSelectArg2, ArgTexture, ArgDiffuse, 0, 0, {255, 140, 60, 128}},
  };
  int n = 0;
  for (const Case& c : cases) {
    device_->Clear(gfx::ClearTarget, gfx::MakeColour(4, 1, 2, 3), 1.0f, 0);
    device_->SetStageState(0, StageState::ColourOp, c.colourOp);
    device_->SetStageState(0, StageState::ColourArg1, c.colourArg1);
    device_->SetStageState(0, StageState::ColourArg2, c.colourArg2);
    device_->SetStageState(0, StageState::AlphaOp, c.alphaOp);
    device_->SetStageState(0, StageState::AlphaArg1, c.alphaArg1);
    device_->SetStageState(0, StageState::AlphaArg2, c.alphaArg2);
    // Switched for each case, because device state carries over from one pass of the loop to the
    // next. With the test off, the function of an earlier case may stay set without effect.
    device_->SetRenderState(RenderState::AlphaTestEnable, c.alphaFunc != 0 ? 1 : 0);
    if (c.alphaFunc != 0) device_->SetRenderState(RenderState::AlphaFunc, c.alphaFunc);
    device_->SetRenderState(RenderState::AlphaRef, c.alphaRef);
    // A different placement every time, so that each program's transform must follow.
    const float shift = (n++ % 3) * 0.25f;
    device_->SetTransform(TransformKind::World, Translation(shift, 0, 0));
    // Spans clip x from -1 to 0.5 before the shift, so part of the target stays free to show the
    // cleared colour.
    VertexPositionColourTex q[4] = {{-1, 1, 0, diffuse, 0, 0}, {0.5f, 1, 0, diffuse, 1, 0},
                                    {-1, -1, 0, diffuse, 0, 1}, {0.5f, -1, 0, diffuse, 1, 1}};
    device_->DrawFromMemory(PrimitiveType::TriangleStrip, 2, q, VertexFormat::PositionColourTex);
    PixelView px(*device_, *device_->GetBackBuffer());
    // The left edge moves to pixel 0, 8 or 16 with the shift, so column 20 lies inside the quad in
    // all three placements.
    const Rgba got = px.At(20, 10);
    EXPECT_NEAR(got.r, c.want.r, 1) << "case " << n;
    EXPECT_NEAR(got.g, c.want.g, 1) << "case " << n;
    EXPECT_NEAR(got.b, c.want.b, 1) << "case " << n;
    EXPECT_NEAR(got.a, c.want.a, 1) << "case " << n;
    // The quad ends where its own placement puts it.
    const int edge = static_cast<int>(32 * (1.5f + shift));
    // For shifts of 0, 0.25 and 0.5 the edge is 48, 56 and 64. Column edge - 1 is the last one
    // drawn. At 64 the quad reaches the border of the target and there is no column beyond it to
    // check.
    EXPECT_EQ(px.At(edge - 1, 10), got) << "case " << n;
    if (edge < 63) {
      EXPECT_EQ(px.At(edge, 10), cleared) << "case " << n;
    }
  }
}

TEST_F(DeviceTest, LargeDrawsFromMemoryGrowTheStreamBuffer) {
  device_->SetRenderState(gfx::RenderState::ZEnable, 0);
  device_->SetRenderState(gfx::RenderState::CullMode, gfx::CullNone);
  // 8000 thin triangles (about 380 KB), the last one green over the whole target.
  std::vector<gfx::VertexPositionColour> tris;
  // The red triangles cover the whole target like the green one. With the depth test off the last
  // triangle drawn decides the pixel, so red at the end would mean that the tail of the data was
  // lost.
  for (int i = 0; i < 7999; ++i) {
    gfx::Colour red = gfx::MakeColour(255, 255, 0, 0);
    tris.push_back({-1, 1, 0, red});
    tris.push_back({3, 1, 0, red});
    tris.push_back({-1, -3, 0, red});
  }
  gfx::Colour green = gfx::MakeColour(255, 0, 255, 0);
  tris.push_back({-1, 1, 0, green});
  tris.push_back({3, 1, 0, green});
  tris.push_back({-1, -3, 0, green});
  // The count is in primitives, not vertices: 8000 triangles read 24000 vertices.
  device_->DrawFromMemory(gfx::PrimitiveType::TriangleList, 8000, tris.data(), gfx::VertexFormat::PositionColour);
  EXPECT_EQ(PixelView(*device_, *device_->GetBackBuffer()).At(63, 31), (Rgba{0, 255, 0, 255}));
  // A fan after the big list still draws from the right place.
  gfx::Colour blue = gfx::MakeColour(255, 0, 0, 255);
  // A fan shares its first vertex, giving triangles 0-1-2 and 0-2-3, so the corners run around the
  // quad instead of in strip order.
  gfx::VertexPositionColour fan[4] = {{-1, 1, 0, blue}, {1, 1, 0, blue}, {1, -1, 0, blue}, {-1, -1, 0, blue}};
  device_->DrawFromMemory(gfx::PrimitiveType::TriangleFan, 2, fan, gfx::VertexFormat::PositionColour);
  EXPECT_EQ(PixelView(*device_, *device_->GetBackBuffer()).At(63, 31), (Rgba{0, 0, 255, 255}));
}

TEST_F(DeviceTest, RenderTargetsShareTheDepthStencilOnlyWhenItFits) {
  // The device is 64x32. The small texture fits inside that in both directions; the large one is
  // lower but, at 128, too wide.
  auto small = device_->CreateTexture(32, 16, gfx::Format::Rgba8);
  auto large = device_->CreateTexture(128, 16, gfx::Format::Rgba8);
  ASSERT_TRUE(device_->SetRenderTarget(small->GetSurface()));
  // Setting a target also sets the viewport to the size of that target.
  EXPECT_EQ(device_->GetViewport().width, 32);
  EXPECT_EQ(device_->GetViewport().height, 16);
  EXPECT_NE(device_->GetDepthStencilSurface(), nullptr);
  device_->SetRenderState(gfx::RenderState::CullMode, gfx::CullNone);
  // Fills the current viewport at depth z, where a larger z is farther away.
  auto quad = [&](float z, gfx::Colour c) {
    gfx::VertexPositionColour q[4] = {{-1, 1, z, c}, {1, 1, z, c}, {-1, -1, z, c}, {1, -1, z, c}};
    device_->DrawFromMemory(gfx::PrimitiveType::TriangleStrip, 2, q, gfx::VertexFormat::PositionColour);
  };
  // With depth: the farther quad drawn second is hidden.
  device_->Clear(gfx::ClearTarget | gfx::ClearDepth, 0, 1.0f, 0);
  quad(0.2f, gfx::MakeColour(255, 255, 0, 0));
  quad(0.6f, gfx::MakeColour(255, 0, 255, 0));
  EXPECT_EQ(PixelView(*device_, *small->GetSurface()).At(5, 5), (Rgba{255, 0, 0, 255}));
  // The larger target gets no depth-stencil: the second quad wins.
  ASSERT_TRUE(device_->SetRenderTarget(large->GetSurface()));
  device_->Clear(gfx::ClearTarget | gfx::ClearDepth, 0, 1.0f, 0);
  quad(0.2f, gfx::MakeColour(255, 255, 0, 0));
  quad(0.6f, gfx::MakeColour(255, 0, 255, 0));
  EXPECT_EQ(PixelView(*device_, *large->GetSurface()).At(5, 5), (Rgba{0, 255, 0, 255}));
  // A refused call must leave the previous target bound, which the last check confirms.
  EXPECT_FALSE(device_->SetRenderTarget(nullptr));
  EXPECT_FALSE(device_->SetRenderTarget(device_->GetDepthStencilSurface()));
  EXPECT_EQ(device_->GetRenderTarget(), large->GetSurface());
}

TEST_F(DeviceTest, PresentCallsTheSwapCallbackAndLossIsReportedUntilReset) {
  int swaps = 0;
  device_->SetSwapCallback([&] { ++swaps; });
  device_->SetDrawableSize(128, 64);
  device_->Present();
  EXPECT_EQ(swaps, 1);
  EXPECT_EQ(device_->TestState(), gfx::DeviceState::Ok);
  // With a count of 1, one query reports Lost and the following ones NotReset, until a Reset
  // succeeds.
  device_->SimulateLoss(1);
  EXPECT_EQ(device_->TestState(), gfx::DeviceState::Lost);
  EXPECT_EQ(device_->TestState(), gfx::DeviceState::NotReset);
  EXPECT_EQ(device_->TestState(), gfx::DeviceState::NotReset);
  // A size of zero is refused, and the device stays in NotReset, where Clear fails as well.
  EXPECT_FALSE(device_->Reset({0, 0, 0}));
  EXPECT_EQ(device_->TestState(), gfx::DeviceState::NotReset);
  EXPECT_FALSE(device_->Clear(gfx::ClearTarget, 0, 1.0f, 0));
  // A successful Reset takes the new size and puts the back buffer and a full viewport back in
  // place.
  EXPECT_TRUE(device_->Reset({48, 24, 0}));
  EXPECT_EQ(device_->TestState(), gfx::DeviceState::Ok);
  EXPECT_EQ(device_->GetBackBuffer()->Width(), 48);
  EXPECT_EQ(device_->GetViewport().width, 48);
  EXPECT_EQ(device_->GetRenderTarget(), device_->GetBackBuffer());
}

// Has a suite name of its own because googletest does not allow TEST and TEST_F in the same suite.
TEST(DeviceCreateTest, FailsWithoutACurrentContext) {
  {
    testsupport::GlContext gl;  // made current, then released again
  }
  os::DebugCapture capture;
  EXPECT_EQ(gfx::Device::Create({16, 16, 0}), nullptr);
  EXPECT_TRUE(capture.Contains("failed:create device"));
}

}  // namespace
