/*
 * Sets the device states through which the menu's passes share the stencil: shapes drawn under
 * StencilMark count it up, and StencilWhereZero later lets through only the pixels still at 0.
 * States stay on the device until changed, so both element passes set depth, stencil and target
 * themselves. They leave depth off, and a caller that needs it must turn it on again.
 */
#include "scenes/menu/MenuStates.h"

#include "engine/graphics/CImage.h"
#include "engine/task/CTaskManager.h"
#include "framework/effect/DrawEffectElements.h"
#include "platform/gfx/Device.h"

namespace {

using gfx::RenderState;

constexpr std::uint32_t kAllBits = 0xFFFFFFFFu;

void StencilCommon(gfx::Device& device) {
  device.SetRenderState(RenderState::StencilEnable, 1);
  device.SetRenderState(RenderState::StencilMask, kAllBits);
  device.SetRenderState(RenderState::StencilWriteMask, kAllBits);
  device.SetRenderState(RenderState::StencilFail, gfx::StencilKeep);
  // A pixel that fails the depth test keeps its count, so hidden parts of a shape mark nothing.
  device.SetRenderState(RenderState::StencilZFail, gfx::StencilKeep);
}

}  // namespace

void StencilMark(gfx::Device& device) {
  StencilCommon(device);
  device.SetRenderState(RenderState::StencilFunc, gfx::CompareAlways);
  // The reference has no effect on this state: the comparison passes regardless and the increment
  // does not use it.
  device.SetRenderState(RenderState::StencilRef, 1);
  // Two overlapping shapes take a pixel from 0 to 2. Saturation holds the count at its maximum;
  // wrapping round to 0 would open the pixel to StencilWhereZero again.
  device.SetRenderState(RenderState::StencilPass, gfx::StencilIncrSat);
}

void StencilWhereZero(gfx::Device& device) {
  StencilCommon(device);
  device.SetRenderState(RenderState::StencilFunc, gfx::CompareEqual);
  device.SetRenderState(RenderState::StencilRef, 0);
  // Keeping the count lets several layers be laid one after another against the same marks: a
  // pixel at 0 takes both glare and shadow, one at 2 takes neither.
  device.SetRenderState(RenderState::StencilPass, gfx::StencilKeep);
}

void StencilOff(gfx::Device& device) { device.SetRenderState(RenderState::StencilEnable, 0); }

void DepthOff(gfx::Device& device) {
  device.SetRenderState(RenderState::ZEnable, 0);
  device.SetRenderState(RenderState::ZWriteEnable, 0);
}

void DrawEffectElementsOnScreen(const CDrawContext* ctx, Vantor::CImage* screen) {
  if (ctx == nullptr || ctx->device == nullptr || ctx->taskManager == nullptr || screen == nullptr ||
      screen->GetSurface() == nullptr)
    return;
  gfx::Device& device = *ctx->device;
  // Depth is switched off so that bars and plates drawn earlier do not hide the elements.
  DepthOff(device);
  StencilMark(device);
  device.SetRenderTarget(screen->GetSurface());
  Effect::DrawEffectElements(*ctx->taskManager, *ctx, Effect::ElementPass::StencilMarked);
  StencilOff(device);
}

void DrawMarkedEffectElements(const CDrawContext* ctx, Vantor::CImage* glow) {
  if (ctx == nullptr || ctx->device == nullptr || ctx->taskManager == nullptr || glow == nullptr ||
      glow->GetSurface() == nullptr)
    return;
  gfx::Device& device = *ctx->device;
  DepthOff(device);
  // The marks belong to the screen pass, so this second drawing into another image starts with the
  // stencil off and adds no counts.
  StencilOff(device);
  device.SetRenderTarget(glow->GetSurface());
  Effect::DrawEffectElements(*ctx->taskManager, *ctx, Effect::ElementPass::MarkedAgain);
}
