#include "framework/clouds/CCloudParticle.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CImage.h"
#include "framework/base/CDrawContext.h"
#include "framework/clouds/CCloudScene.h"
#include "platform/gfx/Device.h"

using gfx::RenderState;

namespace {

// False when the fan lies wholly on the outer side of one plane of the clip volume (left,
// right, top, bottom or behind the eye), so that no pixel of it can be drawn.
bool MayCoverView(const gfx::VertexPositionColourTex (&fan)[4], const gfx::Matrix& wvp) {
  unsigned outside = 0x1F;  // bit per plane: every corner so far beyond it
  for (const auto& vertex : fan) {
    const gfx::Vec4 c = gfx::Transform(gfx::Vec3{vertex.x, vertex.y, vertex.z}, wvp);
    unsigned out = 0;
    if (c.x < -c.w) out |= 1;
    if (c.x > c.w) out |= 2;
    if (c.y < -c.w) out |= 4;
    if (c.y > c.w) out |= 8;
    if (c.w <= 0) out |= 16;
    outside &= out;
  }
  return outside == 0;
}

// The fog of the puff effect at view depth `depth`: none up to g_FogNear, complete from
// g_FogFar on (far may be nearer than near; equal distances fog everything beyond them). The
// billboard faces the camera, so all of it lies at the depth of its centre.
bool WhollyInFog(float depth, double fogNear, double fogFar) {
  const float near = static_cast<float>(fogNear), far = static_cast<float>(fogFar);
  const float span = far - near;
  if (std::fabs(span) <= 1e-5f) return !(depth < far);
  return (far - depth) / span <= 0.0f;
}

}  // namespace

CCloudParticle::CCloudParticle(const CCloudParticleCreateInfo& createInfo)
    : IParticle(createInfo), variant_(createInfo.variant) {}

Vantor::Vec3d CCloudParticle::GetPosition() { return Vantor::Vec3d(position_[0], position_[1], position_[2]); }

void CCloudParticle::Draw(void* ctx) {
  auto* context = static_cast<CDrawContext*>(ctx);
  if (context == nullptr || context->cloudScene == nullptr || context->view == nullptr ||
      context->projection == nullptr)
    return;
  const CCloudFrame& frame = context->cloudScene->Frame();
  gfx::Device* device = frame.device;
  if (device == nullptr || frame.particleEffect == nullptr) return;
  Vantor::CImage* image = variant_ == 1 ? frame.puff2 : frame.puff1;
  if (image == nullptr) return;
  gfx::Effect* effect = frame.particleEffect->GetEffect();
  const gfx::Matrix& v = *context->view;
  const gfx::Matrix& p = *context->projection;

  device->SetRenderState(RenderState::Lighting, 0);
  device->SetRenderState(RenderState::ZEnable, 1);
  device->SetRenderState(RenderState::ZWriteEnable, 0);
  device->SetRenderState(RenderState::StencilEnable, 0);
  device->SetRenderState(RenderState::AlphaTestEnable, 0);
  device->SetRenderState(RenderState::AlphaBlendEnable, 1);
  device->SetRenderState(RenderState::SrcBlend, gfx::BlendSrcAlpha);
  device->SetRenderState(RenderState::DestBlend, gfx::BlendInvSrcAlpha);
  device->SetRenderState(RenderState::FogEnable, 1);
  device->SetRenderState(RenderState::FogVertexMode, 3);  // linear
  device->SetSamplerState(0, gfx::SamplerState::MinFilter, gfx::FilterLinear);
  device->SetSamplerState(0, gfx::SamplerState::MagFilter, gfx::FilterLinear);

  // The camera's rotation: the inverse view without its translation.
  const CCloudBillboard& billboard = context->cloudScene->BillboardFor(v);
  const gfx::Matrix world = gfx::Scaling(velocity_[0], velocity_[1], velocity_[2]) * billboard.rotation *
                            gfx::Translation(position_[0], position_[1], position_[2]);
  device->SetTransform(gfx::TransformKind::World, world);

  const float corners[4][4] = {{1, -1, 1, 1}, {-1, -1, 0, 1}, {-1, 1, 0, 0}, {1, 1, 1, 0}};
  gfx::VertexPositionColourTex fan[4];
  for (int i = 0; i < 4; ++i)
    fan[i] = {corners[i][0], corners[i][1], 0.0f, billboard.colours[i], corners[i][2], corners[i][3]};

  device->SetTexture(0, image->GetTexture());
  const gfx::Matrix wv = world * v;
  const gfx::Matrix wvp = wv * p;
  // A puff wholly outside the view (most of the environment pass's, above its field of view)
  // or wholly in the fog (the last stretch of its way towards the main camera) cannot leave a
  // pixel: it is not handed to the device at all.
  const CCloudParams& params = context->cloudScene->Params();
  if (!MayCoverView(fan, wvp) || WhollyInFog(wv.m[3][2], params.particleFogNear, params.particleFogFar)) {
    device->SetRenderState(RenderState::FogEnable, 0);
    device->SetRenderState(RenderState::FogVertexMode, 3);
    return;
  }
  if (effect->SetTechnique("TShader")) {
    unsigned passes = 0;
    effect->Begin(&passes, 0);
    effect->BeginPass(0);
    effect->SetMatrix("mWVP", wvp);
    effect->SetMatrix("mWV", wv);
    effect->SetFloat("g_FogNear", static_cast<float>(params.particleFogNear));
    effect->SetFloat("g_FogFar", static_cast<float>(params.particleFogFar));
    effect->SetVector("g_FogCol", {static_cast<float>(params.particleFogColour[0]),
                                   static_cast<float>(params.particleFogColour[1]),
                                   static_cast<float>(params.particleFogColour[2]), 1.0f});
    // Both puff images stay on their units for the whole pass (a missing one is stood in for
    // by the other, which the variant never samples); the variant only picks between them.
    Vantor::CImage* first = frame.puff1 != nullptr ? frame.puff1 : image;
    Vantor::CImage* second = frame.puff2 != nullptr ? frame.puff2 : image;
    effect->SetTexture("SrcTex", first->GetTexture());
    effect->SetTexture("SrcTex2", second->GetTexture());
    effect->SetFloat("g_Variant", variant_ == 1 ? 1.0f : 0.0f);
    device->SetStageState(0, gfx::StageState::ColourOp, gfx::OpModulate);
    device->SetStageState(0, gfx::StageState::ColourArg1, gfx::ArgDiffuse);
    device->SetStageState(0, gfx::StageState::ColourArg2, gfx::ArgTexture);
    effect->CommitChanges();
    device->DrawFromMemory(gfx::PrimitiveType::TriangleFan, 2, fan, gfx::VertexFormat::PositionColourTex);
    effect->EndPass();
    effect->End();
  }
  device->SetRenderState(RenderState::FogEnable, 0);
  device->SetRenderState(RenderState::FogVertexMode, 3);
}
