/*
 * Runs gfx::Effect on small effect texts and checks the parameters, passes and device states
 * through the device and the pixels drawn. An effect is built from text, given its values by name,
 * and then used in the order Begin, BeginPass, CommitChanges, draw, EndPass, End. Between
 * BeginPass and EndPass the device's own DrawFromMemory draws with the program of the pass, which
 * is how the shared quad helper serves both effects and the fixed pipeline. Broken texts and
 * unusual orders of destruction are covered too.
 */
#include "platform/gfx/Effect.h"

#include <gtest/gtest.h>

#include "platform/gfx/Device.h"
#include "platform/os/DebugOutput.h"
#include "support/GlContext.h"
#include "support/Pixels.h"

namespace {

using testsupport::PixelView;
using testsupport::Rgba;

// Pass 0 writes g_vColor scaled by the sum of g_weights (and by g_tex when g_useTex);
// pass 1 switches depth off and blending on. Both take clip-space positions as given.
const char* const kEffect = R"(# test effect
technique TShader
texture g_tex 2

common
uniform vec4 g_vColor;
uniform float g_weights[4];
uniform bool g_useTex;
uniform int g_mode;
uniform sampler2D g_tex;
end

pass 0
state AlphaBlendEnable false
state CullMode None
vertex
out vec2 vTex;
void main() { gl_Position = vec4(inPosition, 1.0); vTex = inTexCoord0; }
end
fragment
in vec2 vTex;
void main() {
  float w = g_weights[0] + g_weights[1] + g_weights[2] + g_weights[3];
  vec4 c = g_vColor * w;
  if (g_useTex) c *= texture(g_tex, vTex);
  if (g_mode == 2) c = vec4(0.0, 0.0, 1.0, 1.0);
  outColour = c;
}
end

pass 1
state ZEnable false
state AlphaBlendEnable true
state SrcBlend One
state DestBlend One
sampler 2 Linear Clamp
vertex
void main() { gl_Position = vec4(inPosition, 1.0); }
end
fragment
void main() { outColour = g_vColor; }
end
)";

// Gives each test a fresh 16x16 device, cleared to transparent black. That makes a skipped or
// rejected draw visible as all zeros.
class EffectTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(gl_.Ok()) << gl_.Error();
    device_ = gfx::Device::Create({16, 16, 0});
    ASSERT_NE(device_, nullptr);
    device_->Clear(gfx::ClearTarget | gfx::ClearDepth | gfx::ClearStencil, 0, 1.0f, 0);
  }
  // Lies at z 0.5, in front of the cleared depth of 1. Tests that draw it twice without a clear
  // rely on equal depth passing the depth test. The vertex colour is white, which shows when the
  // fixed pipeline draws it.
  void FullScreenQuad() {
    gfx::VertexPositionColourTex q[4] = {{-1, 1, 0.5f, 0xFFFFFFFF, 0, 0},
                                         {1, 1, 0.5f, 0xFFFFFFFF, 1, 0},
                                         {-1, -1, 0.5f, 0xFFFFFFFF, 0, 1},
                                         {1, -1, 0.5f, 0xFFFFFFFF, 1, 1}};
    device_->DrawFromMemory(gfx::PrimitiveType::TriangleStrip, 2, q, gfx::VertexFormat::PositionColourTex);
  }
  Rgba Centre() { return PixelView(*device_, *device_->GetBackBuffer()).At(8, 8); }
  // Without an errors argument the text is expected to be valid, and the message is printed if it
  // is not. A test of broken text passes errors and checks the result itself. FromText has to
  // return an object in both cases.
  std::unique_ptr<gfx::Effect> Make(const char* text, std::string* errors = nullptr) {
    std::string e;
    auto effect = gfx::Effect::FromText(*device_, text, "test", "test.obj", &e);
    if (errors != nullptr) *errors = e;
    EXPECT_TRUE(effect->Valid() || errors != nullptr) << e;
    return effect;
  }
  testsupport::GlContext gl_;
  std::unique_ptr<gfx::Device> device_;
};

TEST_F(EffectTest, ParametersByNameKeepTheirValuesBetweenPasses) {
  auto fx = Make(kEffect);
  ASSERT_TRUE(fx->Valid());
  EXPECT_TRUE(fx->SetTechnique("TShader"));
  EXPECT_FALSE(fx->SetTechnique("Other"));
  EXPECT_FALSE(fx->SetFloat("g_missing", 1.0f));
  EXPECT_TRUE(fx->HasParameter("g_weights"));
  // The weights add up to 1, so the colour arrives unscaled. Green 0.5 * 255 = 127.5 is read back
  // as 128.
  const float weights[4] = {0.25f, 0.25f, 0.25f, 0.25f};
  EXPECT_TRUE(fx->SetFloatArray("g_weights", weights, 4));
  EXPECT_TRUE(fx->SetVector("g_vColor", {1.0f, 0.5f, 0.0f, 1.0f}));
  EXPECT_TRUE(fx->SetBool("g_useTex", false));
  unsigned passes = 0;
  fx->Begin(&passes, 0);
  EXPECT_EQ(passes, 2u);
  fx->BeginPass(0);
  fx->CommitChanges();
  FullScreenQuad();
  fx->EndPass();
  fx->End();
  EXPECT_EQ(Centre(), (Rgba{255, 128, 0, 255}));

  // A later Begin without setting anything draws with the same values; a change committed
  // inside the pass takes effect for the next draw.
  fx->Begin(nullptr, 0);
  // No CommitChanges before this draw: the values of the earlier Begin must still be in the
  // program.
  fx->BeginPass(0);
  FullScreenQuad();
  EXPECT_EQ(Centre(), (Rgba{255, 128, 0, 255}));
  // Mode 2 makes the fragment shader write blue whatever the other parameters hold.
  fx->SetInt("g_mode", 2);
  fx->CommitChanges();
  FullScreenQuad();
  fx->EndPass();
  fx->End();
  EXPECT_EQ(Centre(), (Rgba{0, 0, 255, 255}));
}

// An array that a first pass reads only in part keeps every element for a later pass that
// reads it whole (the compiler reports the array as long as the part a program reads).
TEST_F(EffectTest, AnArrayReadInPartByOnePassKeepsItsWholeLengthForTheNext) {
  auto fx = Make(R"(technique TShader
common
uniform float g_values[8];
end
pass 0
state CullMode None
vertex
void main() { gl_Position = vec4(inPosition, 1.0); }
end
fragment
void main() { outColour = vec4(g_values[0] + g_values[1], 0.0, 0.0, 1.0); }
end
pass 1
state CullMode None
vertex
void main() { gl_Position = vec4(inPosition, 1.0); }
end
fragment
void main() {
  float sum = 0.0;
  for (int i = 0; i < 8; ++i) sum += g_values[i];
  outColour = vec4(0.0, sum, 0.0, 1.0);
}
end
)");
  ASSERT_TRUE(fx->Valid());
  // Pass 0 reads only elements 0 and 1, and those are zero here. If the array were cut to that
  // length, the sum in pass 1 would be 0 instead of 0.75, which is 191 of 255.
  const float values[8] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.25f, 0.5f};
  EXPECT_TRUE(fx->SetFloatArray("g_values", values, 8));
  fx->SetTechnique("TShader");
  fx->Begin(nullptr, 0);
  // A pass can be begun by its index without running the ones before it.
  fx->BeginPass(1);
  fx->CommitChanges();
  FullScreenQuad();
  fx->EndPass();
  fx->End();
  EXPECT_EQ(Centre(), (Rgba{0, 191, 0, 255}));
}

TEST_F(EffectTest, EndRestoresTheStatesThePassesSet) {
  auto fx = Make(kEffect);
  // These values differ from what the two passes set, so a state that is not restored cannot pass
  // unnoticed.
  device_->SetRenderState(gfx::RenderState::CullMode, gfx::CullClockwise);
  device_->SetRenderState(gfx::RenderState::ZEnable, 1);
  device_->SetRenderState(gfx::RenderState::DestBlend, gfx::BlendInvSrcAlpha);
  device_->SetSamplerState(2, gfx::SamplerState::MagFilter, gfx::FilterPoint);
  fx->Begin(nullptr, 0);
  fx->BeginPass(0);
  EXPECT_EQ(device_->GetRenderState(gfx::RenderState::CullMode), gfx::CullNone);
  fx->EndPass();
  fx->BeginPass(1);
  EXPECT_EQ(device_->GetRenderState(gfx::RenderState::ZEnable), 0u);
  EXPECT_EQ(device_->GetRenderState(gfx::RenderState::DestBlend), gfx::BlendOne);
  EXPECT_EQ(device_->GetSamplerState(2, gfx::SamplerState::MagFilter), gfx::FilterLinear);
  fx->EndPass();
  fx->End();
  EXPECT_EQ(device_->GetRenderState(gfx::RenderState::CullMode), gfx::CullClockwise);
  EXPECT_EQ(device_->GetRenderState(gfx::RenderState::ZEnable), 1u);
  EXPECT_EQ(device_->GetRenderState(gfx::RenderState::DestBlend), gfx::BlendInvSrcAlpha);
  // This state was not set by the test. Pass 1 turned blending on, and End has to bring back the
  // value from before Begin.
  EXPECT_EQ(device_->GetRenderState(gfx::RenderState::AlphaBlendEnable), 0u);
  EXPECT_EQ(device_->GetSamplerState(2, gfx::SamplerState::MagFilter), gfx::FilterPoint);
  EXPECT_EQ(device_->GetPassProgram(), nullptr);
}

TEST_F(EffectTest, TextureParameterUsesItsUnitAndADeviceSetOverridesIt) {
  auto fx = Make(kEffect);
  const std::uint8_t green[4] = {0, 255, 0, 255}, red[4] = {255, 0, 0, 255};
  auto g = device_->CreateTexture(1, 1, green);
  auto r = device_->CreateTexture(1, 1, red);
  // A sum of 1 keeps the texture's colour as it is; with the weights at zero the result would be
  // black.
  const float ones[4] = {1, 0, 0, 0};
  fx->SetFloatArray("g_weights", ones, 4);
  fx->SetVector("g_vColor", {1, 1, 1, 1});
  fx->SetBool("g_useTex", true);
  EXPECT_TRUE(fx->SetTexture("g_tex", g.get()));
  // A name that exists but belongs to a vec4 is refused as a texture.
  EXPECT_FALSE(fx->SetTexture("g_vColor", g.get()));
  fx->Begin(nullptr, 0);
  fx->BeginPass(0);
  // The effect text assigns g_tex to unit 2, and beginning the pass binds the texture there.
  EXPECT_EQ(device_->GetTexture(2), g.get());
  FullScreenQuad();
  EXPECT_EQ(Centre(), (Rgba{0, 255, 0, 255}));
  device_->SetTexture(2, r.get());
  fx->CommitChanges();  // nothing changed in the effect: the device's texture stays
  FullScreenQuad();
  EXPECT_EQ(Centre(), (Rgba{255, 0, 0, 255}));
  fx->EndPass();
  fx->End();
}

TEST_F(EffectTest, AlphaTestAppliesToEffectPrograms) {
  auto fx = Make(kEffect);
  const float ones[4] = {1, 0, 0, 0};
  fx->SetFloatArray("g_weights", ones, 4);
  device_->SetRenderState(gfx::RenderState::AlphaTestEnable, 1);
  device_->SetRenderState(gfx::RenderState::AlphaFunc, gfx::CompareGreaterEqual);
  // 0x80 is 128, so with GreaterEqual alpha 127 is rejected and 128 is the first value to pass.
  // Pass 0 turns blending off, so 128 also arrives unchanged in the target.
  device_->SetRenderState(gfx::RenderState::AlphaRef, 0x80);
  fx->Begin(nullptr, 0);
  fx->BeginPass(0);
  fx->SetVector("g_vColor", {1, 1, 1, 127.0f / 255});
  fx->CommitChanges();
  FullScreenQuad();
  EXPECT_EQ(Centre(), (Rgba{0, 0, 0, 0}));
  fx->SetVector("g_vColor", {1, 1, 1, 128.0f / 255});
  fx->CommitChanges();
  FullScreenQuad();
  EXPECT_EQ(Centre(), (Rgba{255, 255, 255, 128}));
  fx->EndPass();
  fx->End();
}

TEST_F(EffectTest, BrokenFilesReportTheLineAndLeaveAnEffectWhoseDrawsAreSkipped) {
  struct Case {
    const char* text;
    const char* where;
  };
  const Case cases[] = {
      {"technique TShader\npass 0\nstate Wobble 1\n", "test.obj:3:"},
      {"technique TShader\npass 1\n", "test.obj:2:"},
      {"technique TShader\npass 0\nvertex\nvoid main() { gl_Position = vec4(0.0); }\nend\n"
       "fragment\nvoid main() {\n  outColour = undefinedThing;\n}\nend\n",
       "fragment shader: 0:8("},
      {"", "no technique"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string errors;
    auto fx = Make(c.text, &errors);
    EXPECT_FALSE(fx->Valid());
    EXPECT_NE(errors.find(c.where), std::string::npos) << errors;
  }
  // Created after the loop, so messages from the cases above are not in its text.
  os::DebugCapture capture;
  std::string errors;
  auto fx = Make("nonsense", &errors);
  fx->SetTechnique("TShader");
  fx->Begin(nullptr, 0);
  fx->BeginPass(0);
  EXPECT_FALSE(fx->SetFloat("g_anything", 1.0f));
  fx->CommitChanges();
  // Two draws are skipped but the expected text holds one message: the report is made once, not
  // per draw.
  FullScreenQuad();
  FullScreenQuad();
  fx->EndPass();
  fx->End();
  EXPECT_EQ(Centre(), (Rgba{0, 0, 0, 0}));
  EXPECT_EQ(capture.Text(), "failed:draw skipped, effect without program(test)\n");
  // After the pass the fixed pipeline draws again.
  FullScreenQuad();
  EXPECT_EQ(Centre(), (Rgba{255, 255, 255, 255}));
}

TEST_F(EffectTest, MissingFileGivesAnEffectWithoutPrograms) {
  std::string errors;
  // A missing file still yields an object, so callers can go on using it; Valid and the error text
  // tell the failure.
  auto fx = gfx::Effect::Load(*device_, "materials\\no_such_effect.obj", "none", &errors);
  ASSERT_NE(fx, nullptr);
  EXPECT_FALSE(fx->Valid());
  EXPECT_NE(errors.find("cannot open"), std::string::npos);
}

}  // namespace

namespace {

TEST(EffectLifetimeTest, AnEffectMayOutliveItsDeviceAndBeDestroyedMidPass) {
  testsupport::GlContext gl;
  ASSERT_TRUE(gl.Ok());
  auto device = gfx::Device::Create({8, 8, 0});
  ASSERT_NE(device, nullptr);
  auto midPass = gfx::Effect::FromText(*device, kEffect, "a", "a.obj", nullptr);
  midPass->Begin(nullptr, 0);
  midPass->BeginPass(0);
  // Destroying the effect inside its pass must take its program off the device, or the device
  // would keep a pointer to a deleted object.
  midPass.reset();
  EXPECT_EQ(device->GetPassProgram(), nullptr);
  auto outliving = gfx::Effect::FromText(*device, kEffect, "b", "b.obj", nullptr);
  // The effect is destroyed after its device, so its destructor must not reach through the device.
  // The context was declared first and is still there for both.
  device.reset();
  outliving.reset();
}

}  // namespace
