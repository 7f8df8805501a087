/*
 * Advances a wave simulation held in two render targets and draws the water surface from it. A
 * step overwrites the old normals with the new field, then the old field with the new normals, so
 * the images trade roles and swapped_ flips; code that needs one of them must ask HeightField or
 * NormalMap instead of using the frame's names. Draw makes one step and then the surface, while
 * Simulate and DrawSurface do these halves separately. Between frames the object itself keeps only
 * its two flags.
 */
#include "framework/clouds/CWater.h"

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CImage.h"
#include "framework/base/CDrawContext.h"
#include "framework/clouds/CCloudScene.h"  // CCloudFrame
#include "platform/gfx/Device.h"
#include "platform/os/Random.h"

using gfx::RenderState;

namespace {

void SimulationStates(gfx::Device& device) {
  device.SetRenderState(RenderState::ZEnable, 0);
  device.SetRenderState(RenderState::ZWriteEnable, 0);
  device.SetRenderState(RenderState::StencilEnable, 0);
  device.SetRenderState(RenderState::Lighting, 0);
  device.SetRenderState(RenderState::AlphaBlendEnable, 0);
}

// `source` drawn over the whole current target with the effect's pass `pass`. The passes'
// programs write alpha 1, so the blend mode 0 of the image draw copies.
void FullTargetPass(gfx::Effect& effect, unsigned pass, Vantor::CImage& target, Vantor::CImage& source, int width,
                    int height, const float* dropAt) {
  gfx::Device& device = *Vantor::CImage::GetDevice();
  device.SetRenderTarget(target.GetSurface());
  SimulationStates(device);
  if (!effect.SetTechnique("TShader")) return;
  unsigned passes = 0;
  effect.Begin(&passes, 0);
  effect.BeginPass(pass);
  if (dropAt != nullptr) effect.SetVector("AddWavePos", {dropAt[0], dropAt[1], 0, 0});
  effect.SetTexture("SrcSamp", source.GetTexture());
  effect.SetFloat("MAP_WIDTH", static_cast<float>(width));
  effect.SetFloat("MAP_HEIGHT", static_cast<float>(height));
  effect.CommitChanges();
  // The corners run from (-1, 1) by way of (1, 1) and (1, -1) to (-1, -1), and the source
  // rectangle is the whole image.
  target.Draw(-1, 1, 0, 1, 1, 0, 1, -1, 0, -1, -1, 0, &source, 0, source.GetWidth(), 0, source.GetHeight(), 0, 0,
              1.0f);
  effect.EndPass();
  effect.End();
}

}  // namespace

Vantor::CImage* CWater::HeightField(const CCloudFrame& frame) const {
  return swapped_ ? frame.normal : frame.height;
}
Vantor::CImage* CWater::NormalMap(const CCloudFrame& frame) const { return swapped_ ? frame.height : frame.normal; }

bool CWater::NextDrop(double probability, int width, int height, float* x, float* y) {
  const int r = os::Rand() % 1000;
  // The negated test makes a NaN probability mean no drop. Zero never drops and 1 does at each
  // step, as r is at most 999. The default, 0.1 in single precision, widens to slightly more than
  // 0.1, so the limit lies just above 100 and r = 100 still passes.
  if (!(r < probability * 1000.0)) return false;
  // A size below 1 counts as 1, which keeps the remainders below from dividing by zero.
  const int w = width < 1 ? 1 : width, h = height < 1 ? 1 : height;
  const int px = os::Rand() % w;
  const int py = os::Rand() % h;
  *x = static_cast<float>(px) / static_cast<float>(w);
  *y = static_cast<float>(py) / static_cast<float>(h);
  return true;
}

void CWater::Simulate(void* ctx) {
  auto* context = static_cast<CDrawContext*>(ctx);
  if (context == nullptr || context->cloudScene == nullptr) return;
  const CCloudFrame& frame = context->cloudScene->Frame();
  if (frame.device == nullptr || frame.waterEffect == nullptr || frame.height == nullptr ||
      frame.normal == nullptr || frame.env == nullptr)
    return;
  gfx::Device& device = *frame.device;
  gfx::Effect& effect = *frame.waterEffect->GetEffect();
  Vantor::CImage& h = *HeightField(frame);
  Vantor::CImage& n = *NormalMap(frame);
  // Both passes set their own render target, so the caller's is held here and put back at the end.
  std::shared_ptr<gfx::Surface> previous = device.GetRenderTarget();
  // The first step reads the height field before any pass has written it, so both targets get a
  // known content once.
  if (!cleared_) {
    h.Clear(0xFF000000);
    n.Clear(0xFF000000);
    cleared_ = true;
  }
  const int width = h.GetWidth(), height = h.GetHeight();
  float drop[2] = {0, 0};
  const bool dropped = NextDrop(context->cloudScene->Params().dropProbability, width, height, &drop[0], &drop[1]);
  // The step into the normals' target, which then holds the field; its normals into the other.
  FullTargetPass(effect, 1, n, h, width, height, dropped ? drop : nullptr);
  // This pass must come second: it overwrites the old field, which the wave step has just read,
  // and takes its input from the new field in n. After the very first step the field is therefore
  // in frame.normal and the normals are in frame.height.
  FullTargetPass(effect, 2, h, n, width, height, nullptr);
  swapped_ = !swapped_;
  if (previous) device.SetRenderTarget(previous);
}

void CWater::Draw(void* ctx) {
  Simulate(ctx);
  DrawSurface(ctx);
}

void CWater::DrawSurface(void* ctx) {
  auto* context = static_cast<CDrawContext*>(ctx);
  if (context == nullptr || context->cloudScene == nullptr || context->view == nullptr ||
      context->projection == nullptr)
    return;
  const CCloudFrame& frame = context->cloudScene->Frame();
  if (frame.device == nullptr || frame.waterEffect == nullptr || frame.normal == nullptr || frame.env == nullptr)
    return;
  gfx::Device& device = *frame.device;
  gfx::Effect& effect = *frame.waterEffect->GetEffect();
  Vantor::CImage& n = *NormalMap(frame);
  Vantor::CImage& e = *frame.env;
  device.SetRenderState(RenderState::Lighting, 0);
  device.SetRenderState(RenderState::ZEnable, 1);
  // The surface is tested against the depth already drawn but leaves no depth itself, so it does
  // not hide what is drawn after it.
  device.SetRenderState(RenderState::ZWriteEnable, 0);
  device.SetRenderState(RenderState::StencilEnable, 0);
  device.SetRenderState(RenderState::AlphaTestEnable, 0);
  // The quad drawn below is a unit square from 0 to 1 in x and z. Scaling first and moving second
  // centres it: corner (1, 0, 1) becomes (30, 0, 30), then (15, 0, 15). In the other order the
  // offset would be scaled as well.
  const gfx::Matrix world = gfx::Scaling(30, 1, 30) * gfx::Translation(-15, 0, -15);
  device.SetTransform(gfx::TransformKind::World, world);
  if (!effect.SetTechnique("TShader")) return;
  unsigned passes = 0;
  effect.Begin(&passes, 0);
  effect.BeginPass(0);
  const CCloudParams& params = context->cloudScene->Params();
  const gfx::Matrix wv = world * *context->view;
  effect.SetMatrix("mWVP", wv * *context->projection);
  effect.SetMatrix("mWV", wv);
  effect.SetFloat("g_FogNear", static_cast<float>(params.waterFogNear));
  effect.SetFloat("g_FogFar", static_cast<float>(params.waterFogFar));
  effect.SetVector("g_BaseCol", {static_cast<float>(params.waterBase[0]), static_cast<float>(params.waterBase[1]),
                                 static_cast<float>(params.waterBase[2]), 1.0f});
  effect.SetTexture("SrcSamp", n.GetTexture());
  effect.SetTexture("SrcSamp2", e.GetTexture());
  effect.SetFloat("MAP_WIDTH", static_cast<float>(n.GetWidth()));
  effect.SetFloat("MAP_HEIGHT", static_cast<float>(n.GetHeight()));
  device.SetTexture(0, n.GetTexture());
  device.SetTexture(1, e.GetTexture());
  effect.CommitChanges();
  n.Draw(0, 0, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0, &n, 0, n.GetWidth(), 0, n.GetHeight(), 2, 4, 1.0f);
  effect.EndPass();
  effect.End();
}
