/*
 * Sets stencil and depth states and walks the task list twice to draw effect elements. The first
 * walk draws them into the screen image, where marked ones also raise the stencil; the second
 * draws just the marked ones into the glow image. The stencil counts stay behind for a later draw
 * that uses StencilWhereZero. Nothing here clears the stencil or either image, so their earlier
 * contents count too.
 */
#include "scenes/common/EffectPasses.h"

#include "engine/graphics/CImage.h"
#include "engine/task/CTaskManager.h"
#include "framework/effect/CEffectElement.h"
#include "platform/gfx/Device.h"

namespace {

using gfx::RenderState;

constexpr std::uint32_t kAllBits = 0xFFFFFFFFu;
constexpr std::uint32_t kMarkAlphaRef = 0x80;

// Relies on the ids from circle to model being one unbroken range; a new element kind needs an id
// inside it to be drawn here.
bool IsEffectElement(int typeId) { return typeId >= Effect::kTypeIdCircle && typeId <= Effect::kTypeIdModel; }

// The cast is unchecked, so call this only for a task whose type id IsEffectElement has accepted;
// both loops below test in that order.
bool IsMarked(Vantor::Task::ITask* task) { return (static_cast<Effect::IEffectElement*>(task)->drawFlags & 1) != 0; }

// Sets what the two stencil modes share. The function, reference and pass operation keep their
// earlier values until the caller sets them.
void StencilCommon(gfx::Device& device) {
  device.SetRenderState(RenderState::StencilEnable, 1);
  device.SetRenderState(RenderState::StencilMask, kAllBits);
  device.SetRenderState(RenderState::StencilWriteMask, kAllBits);
  device.SetRenderState(RenderState::StencilFail, gfx::StencilKeep);
  device.SetRenderState(RenderState::StencilZFail, gfx::StencilKeep);
}

}  // namespace

void StencilMark(gfx::Device& device) {
  StencilCommon(device);
  device.SetRenderState(RenderState::StencilFunc, gfx::CompareAlways);
  device.SetRenderState(RenderState::StencilRef, 1);
  // Saturating holds a pixel covered by very many marked elements at the top count; a wrap to 0
  // would make StencilWhereZero take it for uncovered.
  device.SetRenderState(RenderState::StencilPass, gfx::StencilIncrSat);
}

void StencilWhereZero(gfx::Device& device) {
  StencilCommon(device);
  device.SetRenderState(RenderState::StencilFunc, gfx::CompareEqual);
  device.SetRenderState(RenderState::StencilRef, 0);
  device.SetRenderState(RenderState::StencilPass, gfx::StencilKeep);
}

void StencilOff(gfx::Device& device) { device.SetRenderState(RenderState::StencilEnable, 0); }

void DepthOff(gfx::Device& device) {
  device.SetRenderState(RenderState::ZEnable, 0);
  device.SetRenderState(RenderState::ZWriteEnable, 0);
}

void DrawEffectElementPasses(const CDrawContext* ctx, Vantor::CImage* screen, Vantor::CImage* glow) {
  if (ctx == nullptr || ctx->device == nullptr || ctx->taskManager == nullptr || screen == nullptr ||
      screen->GetSurface() == nullptr)
    return;
  gfx::Device& device = *ctx->device;
  CTaskManager& tasks = *ctx->taskManager;
  DepthOff(device);
  StencilMark(device);
  device.SetRenderTarget(screen->GetSurface());
  auto plain = [&device] {
    device.SetRenderState(RenderState::AlphaTestEnable, 0);
    StencilOff(device);
  };
  for (int i = 0; i < tasks.GetTaskCount(); ++i) {
    Vantor::Task::ITask* task = tasks.GetTask(i);
    if (!IsEffectElement(task->GetTypeId())) continue;
    if (!IsMarked(task)) {
      plain();
      task->Draw(const_cast<CDrawContext*>(ctx));
    } else if (task->GetTypeId() == Effect::kTypeIdSprite) {
      // The stencil where the sprite is at least half opaque, then the visible sprite.
      device.SetRenderState(RenderState::AlphaTestEnable, 1);
      // Alpha 128 of 255 passes and 127 fails. A pixel the alpha test rejects never reaches the
      // stencil, so the faint parts of the sprite are not counted.
      device.SetRenderState(RenderState::AlphaFunc, gfx::CompareGreaterEqual);
      device.SetRenderState(RenderState::AlphaRef, kMarkAlphaRef);
      // With colour writes off this draw changes no colours. The second draw, without the alpha
      // test, then shows the whole sprite including the soft edges the test would cut away.
      device.SetRenderState(RenderState::ColourWriteEnable, 0);
      StencilMark(device);
      task->Draw(const_cast<CDrawContext*>(ctx));
      device.SetRenderState(RenderState::AlphaTestEnable, 0);
      device.SetRenderState(RenderState::ColourWriteEnable, gfx::ColourWriteAll);
      StencilOff(device);
      task->Draw(const_cast<CDrawContext*>(ctx));
    } else {
      device.SetRenderState(RenderState::AlphaTestEnable, 0);
      StencilMark(device);
      task->Draw(const_cast<CDrawContext*>(ctx));
    }
    plain();
  }

  // Without a glow image the screen stays the render target; with one, the glow image is still the
  // target on return.
  if (glow == nullptr || glow->GetSurface() == nullptr) return;
  device.SetRenderTarget(glow->GetSurface());
  plain();
  for (int i = 0; i < tasks.GetTaskCount(); ++i) {
    Vantor::Task::ITask* task = tasks.GetTask(i);
    if (IsEffectElement(task->GetTypeId()) && IsMarked(task)) task->Draw(const_cast<CDrawContext*>(ctx));
  }
}
