/*
 * Walks a task list once per effect pass and draws the effect elements in it, setting alpha test,
 * stencil and colour writes around each element's own Draw. The loop filters tasks by type id and
 * then by actual type, and hands each element to the helper for the requested pass. The helpers
 * share the device's render states, so each sets what it depends on before drawing and leaves
 * alpha test off afterwards.
 */
#include "framework/effect/DrawEffectElements.h"

#include <cstdint>

#include "engine/task/CTaskManager.h"
#include "framework/base/CDrawContext.h"
#include "framework/effect/CEffectElement.h"
#include "platform/gfx/Device.h"

namespace Effect {

namespace {

constexpr std::uint32_t kSpriteAlphaRef = 112;  // the logo's alpha-tested sprites
constexpr std::uint32_t kMarkAlphaRef = 0x80;   // stencil marks of half-opaque pixels
constexpr int kTypeIdUnused = 103;              // accepted by the passes; no element has it

// A pixel passes when its alpha is at least ref. Switching the test off leaves the comparison and
// reference in place, so ref matters only when on is true.
void AlphaTest(gfx::Device& device, bool on, std::uint32_t ref = 0) {
  device.SetRenderState(gfx::RenderState::AlphaTestEnable, on ? 1 : 0);
  if (on) {
    device.SetRenderState(gfx::RenderState::AlphaFunc, gfx::CompareGreaterEqual);
    device.SetRenderState(gfx::RenderState::AlphaRef, ref);
  }
}

void Stencil(gfx::Device& device, bool on) { device.SetRenderState(gfx::RenderState::StencilEnable, on ? 1 : 0); }

void ColourWrites(gfx::Device& device, bool on) {
  device.SetRenderState(gfx::RenderState::ColourWriteEnable, on ? std::uint32_t{gfx::ColourWriteAll} : std::uint32_t{0});
}

void DrawAlphaTested(gfx::Device& device, IEffectElement& element, CDrawContext* ctx) {
  if (element.GetTypeId() == kTypeIdUnused) return;
  const bool testedSprite = element.GetTypeId() == kTypeIdSprite && (element.drawFlags & 1) != 0;
  // Set before Draw because a sprite leaves the alpha test alone, while circles, rings and models
  // turn it off themselves.
  AlphaTest(device, testedSprite, kSpriteAlphaRef);
  element.Draw(ctx);
  if (testedSprite) AlphaTest(device, false);
}

void DrawStencilMarked(gfx::Device& device, IEffectElement& element, CDrawContext* ctx) {
  if ((element.drawFlags & 1) == 0) {
    AlphaTest(device, false);
    Stencil(device, false);
    element.Draw(ctx);
  } else if (element.GetTypeId() == kTypeIdSprite) {
    // The first draw touches only the stencil. A pixel with alpha 0x7F leaves no mark there but is
    // still blended in by the second draw.
    AlphaTest(device, true, kMarkAlphaRef);
    ColourWrites(device, false);
    Stencil(device, true);
    element.Draw(ctx);
    AlphaTest(device, false);
    ColourWrites(device, true);
    Stencil(device, false);
    element.Draw(ctx);
  } else {
    // These elements draw without an alpha test, so one draw can write colour and stencil
    // together.
    AlphaTest(device, false);
    Stencil(device, true);
    element.Draw(ctx);
  }
  AlphaTest(device, false);
  Stencil(device, false);
}

void DrawMarkedAgain(gfx::Device& device, IEffectElement& element, CDrawContext* ctx) {
  if ((element.drawFlags & 1) == 0) return;
  AlphaTest(device, false);
  Stencil(device, false);
  element.Draw(ctx);
}

}  // namespace

void DrawEffectElements(CTaskManager& tasks, const CDrawContext& ctx, ElementPass pass) {
  if (ctx.device == nullptr) return;
  gfx::Device& device = *ctx.device;
  // Draw takes a non-const pointer, so the elements get a local copy and the caller's context
  // stays unchanged.
  CDrawContext local = ctx;
  for (int i = 0; i < tasks.GetTaskCount(); ++i) {
    Vantor::Task::ITask* task = tasks.GetTask(i);
    const int type = task->GetTypeId();
    if (type < kTypeIdCircle || type > kTypeIdModel) continue;  // script agents draw nothing
    // A task that only claims an element's type id is not drawn.
    auto* element = dynamic_cast<IEffectElement*>(task);
    if (element == nullptr) continue;
    switch (pass) {
      case ElementPass::AlphaTested: DrawAlphaTested(device, *element, &local); break;
      case ElementPass::StencilMarked: DrawStencilMarked(device, *element, &local); break;
      case ElementPass::MarkedAgain: DrawMarkedAgain(device, *element, &local); break;
    }
  }
}

}  // namespace Effect
