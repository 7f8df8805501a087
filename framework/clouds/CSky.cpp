/*
 * Draws the sky dome in a single effect pass. The device, effect and model come from the frame
 * held by the cloud scene, the colours from its parameter block, and the camera from the pass's
 * context, so one task serves passes with different views. If any of these pointers is null,
 * nothing is drawn.
 */
#include "framework/clouds/CSky.h"

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CModel.h"
#include "framework/base/CDrawContext.h"
#include "framework/clouds/CCloudScene.h"
#include "platform/gfx/Device.h"

namespace {
gfx::Vec4 Colour(const double c[3]) {
  return {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), 1.0f};
}
}  // namespace

void CSky::Draw(void* ctx) {
  auto* context = static_cast<CDrawContext*>(ctx);
  if (context == nullptr || context->cloudScene == nullptr || context->view == nullptr ||
      context->projection == nullptr)
    return;
  const CCloudFrame& frame = context->cloudScene->Frame();
  if (frame.device == nullptr || frame.skyEffect == nullptr || frame.skyModel == nullptr) return;
  gfx::Effect* effect = frame.skyEffect->GetEffect();
  frame.device->SetTransform(gfx::TransformKind::World, gfx::Matrix::Identity());
  // The scale goes into mWVP alone; the device's own world matrix stays at identity.
  const gfx::Matrix world = gfx::Scaling(20, 20, 20);
  if (!effect->SetTechnique("TShader")) return;
  unsigned passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  const CCloudParams& params = context->cloudScene->Params();
  effect->SetMatrix("mWVP", world * *context->view * *context->projection);
  effect->SetVector("g_TopCol", Colour(params.skyTop));
  effect->SetVector("g_BottomCol", Colour(params.skyBottom));
  effect->SetVector("g_HorizonCol", Colour(params.skyHorizon));
  // The parameters are set inside the begun pass, so they must be committed before the subsets are
  // drawn.
  effect->CommitChanges();
  frame.device->SetTexture(0, nullptr);
  Vantor::CModel* model = frame.skyModel;
  for (std::uint32_t i = 0; i < model->GetMaterialCount(); ++i) model->DrawSubset(static_cast<int>(i));
  effect->EndPass();
  effect->End();
}
