#include "scenes/title/TitlePasses.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CImageManager.h"
#include "engine/task/CTaskManager.h"
#include "framework/clouds/CCloudScene.h"
#include "framework/effect/DrawEffectElements.h"
#include "framework/util/ResourceLookup.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Math.h"
#include "scenes/common/BackBuffer.h"
#include "scenes/common/BlurAndShadow.h"
#include "scenes/common/LayerArea.h"
#include "scenes/common/SceneCamera.h"
#include "scenes/title/CTitle_Logo.h"
#include "scenes/title/CTitle_Plate.h"
#include "scenes/title/TitleNames.h"

namespace Title {

namespace {

using gfx::RenderState;

constexpr std::uint32_t kAllBits = 0xFFFFFFFFu;
constexpr int kGlareDispersion = 4;
constexpr int kGlowDispersion = 2;
constexpr float kGlowShift = 6.0f;
// The scene camera on the device (with the identity world) and in a copy of the context.
CDrawContext ApplyCamera(const SceneCamera& camera, gfx::Device& device, const CDrawContext& ctx) {
  device.SetTransform(gfx::TransformKind::World, gfx::Matrix::Identity());
  camera.OnDevice(device);
  return camera.Into(ctx);
}

bool Ready(const CDrawContext* ctx, Vantor::CImage* target) {
  return ctx != nullptr && ctx->device != nullptr && ctx->taskManager != nullptr && target != nullptr &&
         target->GetSurface() != nullptr;
}

void StencilOff(gfx::Device& device) { device.SetRenderState(RenderState::StencilEnable, 0); }

// Stencil on: every pixel drawn counts up (ALWAYS, reference 1, increment-saturate on pass).
void StencilMark(gfx::Device& device) {
  device.SetRenderState(RenderState::StencilEnable, 1);
  device.SetRenderState(RenderState::StencilFunc, gfx::CompareAlways);
  device.SetRenderState(RenderState::StencilRef, 1);
  device.SetRenderState(RenderState::StencilMask, kAllBits);
  device.SetRenderState(RenderState::StencilWriteMask, kAllBits);
  device.SetRenderState(RenderState::StencilPass, gfx::StencilIncrSat);
  device.SetRenderState(RenderState::StencilFail, gfx::StencilKeep);
  device.SetRenderState(RenderState::StencilZFail, gfx::StencilKeep);
}

// What every pass starts from, whatever the objects before it left: no depth test or writes,
// no alpha test, every colour channel written, counter-clockwise faces culled (the device's
// default, which models drawn without a culling state of their own rely on).
void PlainStates(gfx::Device& device) {
  device.SetRenderState(RenderState::ZEnable, 0);
  device.SetRenderState(RenderState::ZWriteEnable, 0);
  device.SetRenderState(RenderState::AlphaTestEnable, 0);
  device.SetRenderState(RenderState::ColourWriteEnable, gfx::ColourWriteAll);
  device.SetRenderState(RenderState::CullMode, gfx::CullCounterClockwise);
}

enum class Stencil { Off, Mark };

// One model pass: `target` as render target, the camera, the plain states with lighting off and
// the stencil as given, then draw(task, context) for every task of type id `typeId` in list order.
template <class DrawTask>
void DrawTypePass(const CDrawContext* ctx, Vantor::CImage* target, int typeId, Stencil stencil, DrawTask&& draw) {
  if (!Ready(ctx, target)) return;
  gfx::Device& device = *ctx->device;
  device.SetRenderTarget(target->GetSurface());
  const SceneCamera camera(*ctx);
  CDrawContext local = ApplyCamera(camera, device, *ctx);
  PlainStates(device);
  device.SetRenderState(RenderState::Lighting, 0);
  if (stencil == Stencil::Mark) {
    StencilMark(device);
  } else {
    StencilOff(device);
  }
  ctx->taskManager->ForEach([&](Vantor::Task::ITask* task) {
    if (task->GetTypeId() == typeId) draw(task, &local);
  });
}

// The effect elements over the screen, marking the stencil where their mark bit says.
void DrawEffectsOnScreen(const CDrawContext* ctx, Vantor::CImage* screen) {
  gfx::Device& device = *ctx->device;
  const SceneCamera camera(*ctx);
  const CDrawContext local = ApplyCamera(camera, device, *ctx);
  PlainStates(device);
  StencilMark(device);
  device.SetRenderTarget(screen->GetSurface());
  Effect::DrawEffectElements(*ctx->taskManager, local, Effect::ElementPass::StencilMarked);
}

// The marked effect elements again, into the glow image.
void DrawMarkedEffects(const CDrawContext* ctx, Vantor::CImage* glow) {
  if (!Ready(ctx, glow)) return;
  gfx::Device& device = *ctx->device;
  const SceneCamera camera(*ctx);
  const CDrawContext local = ApplyCamera(camera, device, *ctx);
  PlainStates(device);
  StencilOff(device);
  device.SetRenderTarget(glow->GetSurface());
  Effect::DrawEffectElements(*ctx->taskManager, local, Effect::ElementPass::MarkedAgain);
}

// Where the title's layers hold content, in pixels of "glare_0" and "shadow_0": the logos' glare
// masks, and their glows with the marked effect elements, each grown by what the blurs after
// them spread (the glare one pass along each axis, the glow two).
struct LayerBoxes {
  BlurBoxes glare, glow;
};

LayerBoxes FindLayerBoxes(const CDrawContext* ctx, const Vantor::CImage* glare0, const Vantor::CImage* shadow0) {
  const SceneCamera camera(*ctx);
  const CDrawContext local = camera.Into(*ctx);
  AreaBuilder glare(camera.ViewProjection()), glow(camera.ViewProjection());
  ctx->taskManager->ForEach([&](Vantor::Task::ITask* task) {
    if (task->GetTypeId() == CTitle_Logo::kTypeId) {
      static_cast<CTitle_Logo*>(task)->AddBoxes(&local, glare);
      static_cast<CTitle_Logo*>(task)->AddBoxes(&local, glow);
    } else {
      glow.AddEffectElement(task, local);
    }
  });
  LayerBoxes boxes;
  if (glare0 != nullptr)
    boxes.glare = BlurredBoxes(glare.Take(), glare0->GetWidth(), glare0->GetHeight(), kBlurReach, kBlurReach);
  if (shadow0 != nullptr)
    boxes.glow = BlurredBoxes(glow.Take(), shadow0->GetWidth(), shadow0->GetHeight(), 2 * kBlurReach, 2 * kBlurReach);
  return boxes;
}

// The whole of each image, for the composition pass by pass.
LayerBoxes WholeImages(const Vantor::CImage* glare0, const Vantor::CImage* shadow0) {
  LayerBoxes boxes;
  if (glare0 != nullptr) boxes.glare.alongX = boxes.glare.both = {{0, 0, glare0->GetWidth(), glare0->GetHeight()}};
  if (shadow0 != nullptr) boxes.glow.alongX = boxes.glow.both = {{0, 0, shadow0->GetWidth(), shadow0->GetHeight()}};
  return boxes;
}

// The effects of the composition: "Gaussian" for every blur, "Title_Shadow" for the glow's
// colour; without the blur nothing is composed, without the glow's effect no glow.
struct ComposeEffects {
  gfx::Effect* blur = nullptr;
  gfx::Effect* shadow = nullptr;
  explicit ComposeEffects(const CDrawContext* ctx) {
    Vantor::CEffect* gaussian = FindEffectOrReport(ctx->effectManager, kGaussianEffect);
    Vantor::CEffect* colour = FindEffectOrReport(ctx->effectManager, kShadowEffect);
    blur = gaussian != nullptr ? gaussian->GetEffect() : nullptr;
    shadow = colour != nullptr ? colour->GetEffect() : nullptr;
  }
  bool Ok() const { return blur != nullptr; }
};

// The composition's first half, over the boxes: "glare_0" blurred both ways, back into "glare_0";
// "shadow_0" blurred four times (the first pass makes the silhouette white and opaque) and
// coloured blue. Every blur locks the alpha at 1 at first, so outside the boxes, where the
// layers hold nothing, the images are what the whole passes leave there: opaque black, and a
// transparent glow. A half whose images (or, for the glow, effect) are missing is skipped;
// returns the image that holds the coloured glow (null: none).
Vantor::CImage* BlurGlareAndGlow(gfx::Device* device, const ComposeEffects& effects, const LayerBoxes& boxes,
                      Vantor::CImage* glare0, Vantor::CImage* glare1, Vantor::CImage* shadow0,
                      Vantor::CImage* shadow1) {
  const gfx::Colour opaqueBlack{0xFF000000};
  if (glare0 != nullptr && glare1 != nullptr) {
    DrawGaussianPassOver(boxes.glare.alongX, opaqueBlack, device, effects.blur, 0, true, 1.0f, false, nullptr, glare1,
                         glare0, kGlareDispersion);
    DrawGaussianPassOver(boxes.glare.both, opaqueBlack, device, effects.blur, 1, true, 1.0f, false, nullptr, glare0,
                         glare1, kGlareDispersion);
  }
  if (shadow0 == nullptr || shadow1 == nullptr || effects.shadow == nullptr) return nullptr;
  const gfx::Vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
  // Two rounds along x and y, each axis at once (the first locks the alpha at 1), the colour
  // with the rounds along y.
  DrawGaussianRoundsOver(boxes.glow.alongX, opaqueBlack, device, effects.blur, 0, 2, true, 1.0f, true, &white,
                         shadow1, shadow0, kGlowDispersion);
  return DrawShadowOver(boxes.glow.both, opaqueBlack, device, effects.blur, effects.shadow, 2, kGlowColour, shadow1,
                        shadow0, kGlowDispersion);
}

// The second half, over the screen: the blurred glare added under its boxes (elsewhere it is
// black: it would add no colour, only raise the screen's alpha, which nothing shows), then the
// coloured glow (null: none) laid under its boxes where the stencil is still 0 (no logo, no
// marked element).
void LayGlareAndGlow(gfx::Device* device, Vantor::CImage* screen, const LayerBoxes& boxes, Vantor::CImage* glare0,
                     Vantor::CImage* glare1, Vantor::CImage* glow) {
  device->SetRenderTarget(screen->GetSurface());
  PlainStates(*device);
  for (gfx::TransformKind kind : {gfx::TransformKind::World, gfx::TransformKind::View, gfx::TransformKind::Projection})
    device->SetTransform(kind, gfx::Matrix::Identity());
  if (glare0 != nullptr && glare1 != nullptr)
    DrawSourceOver(OntoTarget(boxes.glare.both, glare0, screen, 0.0f, 0.0f), screen, glare0, 0.0f, 0.0f, 1);
  if (glow == nullptr) return;
  device->SetRenderState(RenderState::StencilEnable, 1);
  device->SetRenderState(RenderState::StencilFunc, gfx::CompareEqual);
  device->SetRenderState(RenderState::StencilRef, 0);
  device->SetRenderState(RenderState::StencilMask, kAllBits);
  device->SetRenderState(RenderState::StencilWriteMask, kAllBits);
  device->SetRenderState(RenderState::StencilPass, gfx::StencilKeep);
  device->SetRenderState(RenderState::StencilFail, gfx::StencilKeep);
  device->SetRenderState(RenderState::StencilZFail, gfx::StencilKeep);
  // Shifted left and up by six texels of the glow image.
  const float dx = kGlowShift / static_cast<float>(glow->GetWidth());
  const float dy = kGlowShift / static_cast<float>(glow->GetHeight());
  DrawSourceOver(OntoTarget(boxes.glow.both, glow, screen, dx, dy), screen, glow, dx, dy, 0);
  StencilOff(*device);
}

}  // namespace

// The passes in the order of the header, each image's drawing gathered so that the renderer
// changes render target as seldom as it can (every change finishes the work queued for the
// target before): a later pass never reads what an earlier one left in an image it does not
// draw into, so the picture is the same as drawing pass after pass.
void RenderFrame(const CDrawContext* ctx, CCloudScene* cloud, const PassObserver& afterPass) {
  if (ctx == nullptr || ctx->device == nullptr || ctx->imageManager == nullptr) return;
  gfx::Device& device = *ctx->device;
  Vantor::CImageManager& images = *ctx->imageManager;
  Vantor::CImage* back = images.GetImageByIndex(0);
  Vantor::CImage* main = FindImageOrReport(&images, kMainImage);
  Vantor::CImage* glare0 = FindImageOrReport(&images, kGlare0);
  Vantor::CImage* glare1 = FindImageOrReport(&images, kGlare1);
  Vantor::CImage* shadow0 = FindImageOrReport(&images, kShadow0);
  Vantor::CImage* shadow1 = FindImageOrReport(&images, kShadow1);
  if (back == nullptr || back->GetSurface() == nullptr) return;
  auto passDone = [&afterPass](FramePass pass) {
    if (afterPass) afterPass(pass);
  };

  // The background first, into its own images and "Main". The background clears "Main" to 0
  // itself, as a render target (which the renderer's threads share); without one it is cleared
  // here.
  if (main != nullptr && cloud == nullptr) main->Clear(gfx::Colour{0});
  DrawCloudScene(ctx, main, cloud);
  passDone(FramePass::Background);

  // The glare mask, then the glow image with the marked elements, and both blurred: none of them
  // reads the back buffer, so it is visited once, from its clear to the glare and glow laid over
  // it. Each image is cleared by the renderer as it is first drawn into (a texture clear would
  // be a fill on this thread, after waiting for the renderer to finish).
  ClearedAsTarget(device, glare0);
  DrawLogoMasks(ctx, glare0);
  passDone(FramePass::Masks);
  ClearedAsTarget(device, shadow0);
  DrawLogoGlows(ctx, shadow0);
  DrawMarkedEffects(ctx, shadow0);
  passDone(FramePass::Glows);
  // ComposeScreen's two halves, over where the layers hold content: the blurs here, the lay last.
  const ComposeEffects effects(ctx);
  LayerBoxes boxes;
  Vantor::CImage* glow = nullptr;
  if (effects.Ok()) {
    boxes = FindLayerBoxes(ctx, glare0, shadow0);
    glow = BlurGlareAndGlow(&device, effects, boxes, glare0, glare1, shadow0, shadow1);
    passDone(FramePass::Blurs);
  }

  // The back buffer: background, plates, logos and effects, then the glare and the glow.
  device.SetRenderTarget(back->GetSurface());
  if (!device.Clear(gfx::ClearTarget | gfx::ClearDepth | gfx::ClearStencil, gfx::Colour{0xFF000000}, 1.0f, 0)) return;
  LayCloudScene(ctx, main, cloud);
  passDone(FramePass::Clears);
  DrawPlates(ctx, back);
  passDone(FramePass::Plates);
  DrawLogos(ctx, back);
  passDone(FramePass::Logos);
  DrawEffects(ctx, back, nullptr);
  passDone(FramePass::Effects);
  if (effects.Ok()) LayGlareAndGlow(&device, back, boxes, glare0, glare1, glow);
  StencilOff(device);
  passDone(FramePass::Compose);
}

void DrawCloudScene(const CDrawContext* ctx, Vantor::CImage* target, CCloudScene* cloud) {
  if (ctx == nullptr || ctx->device == nullptr || target == nullptr || cloud == nullptr) return;
  const std::shared_ptr<gfx::Surface> kept = ctx->device->GetRenderTarget();
  cloud->Draw(ctx, target);
  if (kept != nullptr) ctx->device->SetRenderTarget(kept);
}

void LayCloudScene(const CDrawContext* ctx, Vantor::CImage* target, CCloudScene* cloud) {
  if (ctx == nullptr || ctx->device == nullptr || target == nullptr || ctx->imageManager == nullptr || cloud == nullptr)
    return;
  gfx::Device& device = *ctx->device;
  Vantor::CImage* back = ctx->imageManager->GetImageByIndex(0);
  if (back == nullptr) return;
  const std::shared_ptr<gfx::Surface> kept = device.GetRenderTarget();
  PlainStates(device);
  back->DrawImage(0.0f, static_cast<float>(back->GetWidth()), 0.0f, static_cast<float>(back->GetHeight()), target, 0,
                  target->GetWidth(), 0, target->GetHeight(), 2, 4, 1.0f);
  if (kept != nullptr) device.SetRenderTarget(kept);
}

void DrawPlates(const CDrawContext* ctx, Vantor::CImage* target) {
  DrawTypePass(ctx, target, CTitle_Plate::kTypeId, Stencil::Off,
               [](Vantor::Task::ITask* task, CDrawContext* local) { task->Draw(local); });
}

void DrawLogos(const CDrawContext* ctx, Vantor::CImage* target) {
  DrawTypePass(ctx, target, CTitle_Logo::kTypeId, Stencil::Mark,
               [](Vantor::Task::ITask* task, CDrawContext* local) { task->Draw(local); });
}

void DrawLogoMasks(const CDrawContext* ctx, Vantor::CImage* target) {
  DrawTypePass(ctx, target, CTitle_Logo::kTypeId, Stencil::Off, [](Vantor::Task::ITask* task, CDrawContext* local) {
    static_cast<CTitle_Logo*>(task)->DrawMask(local);
  });
}

void DrawLogoGlows(const CDrawContext* ctx, Vantor::CImage* target) {
  DrawTypePass(ctx, target, CTitle_Logo::kTypeId, Stencil::Off, [](Vantor::Task::ITask* task, CDrawContext* local) {
    static_cast<CTitle_Logo*>(task)->DrawGlow(local);
  });
}

void DrawEffects(const CDrawContext* ctx, Vantor::CImage* screen, Vantor::CImage* glow) {
  if (!Ready(ctx, screen)) return;
  DrawEffectsOnScreen(ctx, screen);
  DrawMarkedEffects(ctx, glow);
}

void ComposeScreen(const CDrawContext* ctx, Vantor::CImage* screen, Vantor::CImage* glare0, Vantor::CImage* glare1,
                   Vantor::CImage* shadow0, Vantor::CImage* shadow1) {
  if (!Ready(ctx, screen)) return;
  const ComposeEffects effects(ctx);
  if (!effects.Ok()) return;
  const LayerBoxes whole = WholeImages(glare0, shadow0);
  Vantor::CImage* glow = BlurGlareAndGlow(ctx->device, effects, whole, glare0, glare1, shadow0, shadow1);
  LayGlareAndGlow(ctx->device, screen, whole, glare0, glare1, glow);
}

}  // namespace Title
