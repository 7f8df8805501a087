#include "scenes/title/TitlePasses.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CImageManager.h"
#include "engine/task/CTaskManager.h"
#include "framework/app/ViewConstants.h"
#include "framework/base/CGameContext.h"
#include "framework/clouds/CCloudScene.h"
#include "framework/effect/DrawEffectElements.h"
#include "framework/util/ResourceLookup.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Math.h"
#include "scenes/common/BlurAndShadow.h"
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
// How far the blurred glare spreads from the masks, in texels of "glare_0": one "Gaussian" pass
// each way, whose last tap (8.5 texels out, one linear fetch) reads texels 9 away, one more for
// the linear filter that lays it and one for the rounding of the masks' edges.
constexpr int kGlareReach = 11;

// The title's camera, and a copy of the context that carries its matrices.
struct Camera {
  gfx::Vec3 eye{0.0f, 0.0f, kViewCameraZ};
  gfx::Vec3 lookAt{0.0f, 0.0f, 0.0f};
  gfx::Vec3 up{0.0f, 1.0f, 0.0f};
  gfx::Matrix view;
  gfx::Matrix projection;

  explicit Camera(const CDrawContext& ctx) {
    const float aspect = ctx.gameContext != nullptr && ctx.gameContext->aspectRatio > 0.0f
                             ? ctx.gameContext->aspectRatio
                             : 4.0f / 3.0f;
    view = gfx::LookAtLH(eye, lookAt, up);
    projection = gfx::PerspectiveFovLH(kViewFovY, aspect, kViewNearZ, kViewFarZ);
  }
  // The device's three transforms; the copy's view and projection.
  CDrawContext Apply(gfx::Device& device, const CDrawContext& ctx) const {
    device.SetTransform(gfx::TransformKind::World, gfx::Matrix::Identity());
    device.SetTransform(gfx::TransformKind::View, view);
    device.SetTransform(gfx::TransformKind::Projection, projection);
    CDrawContext local = ctx;
    local.view = &view;
    local.projection = &projection;
    return local;
  }
};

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

template <class F>
void ForEachTask(CTaskManager& tasks, F&& f) {
  for (int i = 0; i < tasks.GetTaskCount(); ++i) f(tasks.GetTask(i));
}

enum class Stencil { Off, Mark };

// One model pass: `target` as render target, the camera, the plain states with lighting off and
// the stencil as given, then draw(task, context) for every task of type id `typeId` in list order.
template <class DrawTask>
void DrawTypePass(const CDrawContext* ctx, Vantor::CImage* target, int typeId, Stencil stencil, DrawTask&& draw) {
  if (!Ready(ctx, target)) return;
  gfx::Device& device = *ctx->device;
  device.SetRenderTarget(target->GetSurface());
  const Camera camera(*ctx);
  CDrawContext local = camera.Apply(device, *ctx);
  PlainStates(device);
  device.SetRenderState(RenderState::Lighting, 0);
  if (stencil == Stencil::Mark) {
    StencilMark(device);
  } else {
    StencilOff(device);
  }
  ForEachTask(*ctx->taskManager, [&](Vantor::Task::ITask* task) {
    if (task->GetTypeId() == typeId) draw(task, &local);
  });
}

// The effect passes' copy of the context: the camera's matrices, look-at point, up vector and
// eye (elements that turn toward the camera need its position).
struct EffectCamera {
  Camera camera;
  CDrawContext local;
  EffectCamera(gfx::Device& device, const CDrawContext& ctx) : camera(ctx), local(camera.Apply(device, ctx)) {
    local.lookAt = &camera.lookAt;
    local.up = &camera.up;
    local.eye = &camera.eye;
  }
};

// The effect elements over the screen, marking the stencil where their mark bit says.
void DrawEffectsOnScreen(const CDrawContext* ctx, Vantor::CImage* screen) {
  gfx::Device& device = *ctx->device;
  const EffectCamera camera(device, *ctx);
  PlainStates(device);
  StencilMark(device);
  device.SetRenderTarget(screen->GetSurface());
  Effect::DrawEffectElements(*ctx->taskManager, camera.local, Effect::ElementPass::StencilMarked);
}

// The marked effect elements again, into the glow image.
void DrawMarkedEffects(const CDrawContext* ctx, Vantor::CImage* glow) {
  if (!Ready(ctx, glow)) return;
  gfx::Device& device = *ctx->device;
  const EffectCamera camera(device, *ctx);
  PlainStates(device);
  StencilOff(device);
  device.SetRenderTarget(glow->GetSurface());
  Effect::DrawEffectElements(*ctx->taskManager, camera.local, Effect::ElementPass::MarkedAgain);
}

// A rectangle of an image in texels, right and bottom exclusive.
struct TexelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
};

TexelRect WholeImage(const Vantor::CImage* image) { return {0, 0, image->GetWidth(), image->GetHeight()}; }

// Where the blurred glare can be other than black: the logos' rectangles on the screen, in texels
// of "glare_0", grown by its reach. Empty when no logo is drawn (the glare is black throughout).
TexelRect GlareReach(const CDrawContext* ctx, const Vantor::CImage* glare) {
  const Camera camera(*ctx);
  CDrawContext local = *ctx;
  local.view = &camera.view;
  local.projection = &camera.projection;
  const float w = static_cast<float>(glare->GetWidth()), h = static_cast<float>(glare->GetHeight());
  TexelRect reach;
  ForEachTask(*ctx->taskManager, [&](Vantor::Task::ITask* task) {
    ClipRect r;
    if (task->GetTypeId() != CTitle_Logo::kTypeId || !static_cast<CTitle_Logo*>(task)->GetClipBounds(&local, &r)) return;
    const TexelRect t{static_cast<int>(std::floor((r.x0 + 1.0f) * 0.5f * w)) - kGlareReach,
                      static_cast<int>(std::floor((1.0f - r.y1) * 0.5f * h)) - kGlareReach,
                      static_cast<int>(std::ceil((r.x1 + 1.0f) * 0.5f * w)) + kGlareReach,
                      static_cast<int>(std::ceil((1.0f - r.y0) * 0.5f * h)) + kGlareReach};
    reach = reach.Empty() ? t
                          : TexelRect{std::min(reach.left, t.left), std::min(reach.top, t.top),
                                      std::max(reach.right, t.right), std::max(reach.bottom, t.bottom)};
  });
  if (reach.Empty()) return reach;
  return {std::max(reach.left, 0), std::max(reach.top, 0), std::min(reach.right, glare->GetWidth()),
          std::min(reach.bottom, glare->GetHeight())};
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

// The composition's first half: "glare_0" blurred both ways, back into "glare_0" (with
// `glareBox`, over that part only: both passes lock the alpha at 1, so the rest, where the masks
// put nothing, is what they would leave there, opaque black); "shadow_0" blurred four times (the
// first pass makes the silhouette white and opaque) and coloured blue into "shadow_1". A half
// whose images (or, for the glow, effect) are missing is skipped; returns whether the glow is
// ready to be laid.
bool BlurGlareAndGlow(gfx::Device* device, const ComposeEffects& effects, Vantor::CImage* glare0,
                      Vantor::CImage* glare1, const TexelRect* glareBox, Vantor::CImage* shadow0,
                      Vantor::CImage* shadow1) {
  if (glare0 != nullptr && glare1 != nullptr && glareBox == nullptr) {
    DrawGaussianPass(device, effects.blur, 0, true, 1.0f, false, nullptr, glare1, glare0, kGlareDispersion);
    DrawGaussianPass(device, effects.blur, 1, true, 1.0f, false, nullptr, glare0, glare1, kGlareDispersion);
  } else if (glare0 != nullptr && glare1 != nullptr) {
    std::vector<ImageBox> boxes;
    if (!glareBox->Empty()) boxes.push_back({glareBox->left, glareBox->top, glareBox->right, glareBox->bottom});
    const gfx::Colour opaqueBlack{0xFF000000};
    DrawGaussianPassOver(boxes, opaqueBlack, device, effects.blur, 0, true, 1.0f, false, nullptr, glare1, glare0,
                         kGlareDispersion);
    DrawGaussianPassOver(boxes, opaqueBlack, device, effects.blur, 1, true, 1.0f, false, nullptr, glare0, glare1,
                         kGlareDispersion);
  }
  if (shadow0 == nullptr || shadow1 == nullptr || effects.shadow == nullptr) return false;
  const gfx::Vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
  // Two rounds along x and y, each axis at once (the first locks the alpha at 1).
  DrawGaussianRounds(device, effects.blur, 0, 2, true, 1.0f, true, &white, shadow1, shadow0, kGlowDispersion);
  DrawGaussianRounds(device, effects.blur, 1, 2, false, 1.0f, false, &white, shadow0, shadow1, kGlowDispersion);
  DrawShadowMask(device, effects.shadow, kGlowColour, shadow1, shadow0);
  return true;
}

// The second half, over the screen: the blurred glare added (only the part `glareRect` of it,
// where it is not black; the rest would add no colour, only raise the screen's alpha, which
// nothing shows), then the coloured glow (null: none) laid
// where the stencil is still 0 (no logo, no marked element).
void LayGlareAndGlow(gfx::Device* device, Vantor::CImage* screen, Vantor::CImage* glare0, Vantor::CImage* glare1,
                     const TexelRect& glareRect, Vantor::CImage* glow) {
  device->SetRenderTarget(screen->GetSurface());
  if (glare0 != nullptr && glare1 != nullptr && !glareRect.Empty()) {
    PlainStates(*device);
    // The part's texel edges on the screen: the same texel lands on the same pixel as when the
    // whole image is drawn over the whole screen.
    const float sx = static_cast<float>(screen->GetWidth()) / static_cast<float>(glare0->GetWidth());
    const float sy = static_cast<float>(screen->GetHeight()) / static_cast<float>(glare0->GetHeight());
    screen->DrawImage(glareRect.left * sx, glareRect.right * sx, glareRect.top * sy, glareRect.bottom * sy, glare0,
                      glareRect.left, glareRect.right, glareRect.top, glareRect.bottom, 2, 1, 1.0f);
  }
  if (glow == nullptr) return;
  device->SetRenderState(RenderState::StencilEnable, 1);
  device->SetRenderState(RenderState::StencilFunc, gfx::CompareEqual);
  device->SetRenderState(RenderState::StencilRef, 0);
  device->SetRenderState(RenderState::StencilMask, kAllBits);
  device->SetRenderState(RenderState::StencilWriteMask, kAllBits);
  device->SetRenderState(RenderState::StencilPass, gfx::StencilKeep);
  device->SetRenderState(RenderState::StencilFail, gfx::StencilKeep);
  device->SetRenderState(RenderState::StencilZFail, gfx::StencilKeep);
  PlainStates(*device);
  for (gfx::TransformKind kind : {gfx::TransformKind::World, gfx::TransformKind::View, gfx::TransformKind::Projection})
    device->SetTransform(kind, gfx::Matrix::Identity());
  // Shifted left and up by six texels of the glow image.
  const float dx = kGlowShift / static_cast<float>(glow->GetWidth());
  const float dy = kGlowShift / static_cast<float>(glow->GetHeight());
  screen->Draw(-1.0f - dx, 1.0f + dy, 0.0f, 1.0f - dx, 1.0f + dy, 0.0f, 1.0f - dx, -1.0f + dy, 0.0f, -1.0f - dx,
               -1.0f + dy, 0.0f, glow, 0, glow->GetWidth(), 0, glow->GetHeight(), 2, 0, 1.0f);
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

  // The background first, into its own images and "Main", so that the back buffer is visited
  // once from its clear on.
  if (main != nullptr) main->Clear(gfx::Colour{0});
  DrawCloudScene(ctx, main, cloud);
  passDone(FramePass::Background);

  // The back buffer: background, plates, logos and effects.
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
  // The glare mask, then the glow image with the marked elements.
  if (glare0 != nullptr) glare0->Clear(gfx::Colour{0});
  DrawLogoMasks(ctx, glare0);
  passDone(FramePass::Masks);
  if (shadow0 != nullptr) shadow0->Clear(gfx::Colour{0});
  DrawLogoGlows(ctx, shadow0);
  DrawMarkedEffects(ctx, shadow0);
  passDone(FramePass::Glows);
  // ComposeScreen's two halves.
  const ComposeEffects effects(ctx);
  if (effects.Ok()) {
    const TexelRect glareRect = glare0 != nullptr ? GlareReach(ctx, glare0) : TexelRect{};
    const bool glow = BlurGlareAndGlow(&device, effects, glare0, glare1, &glareRect, shadow0, shadow1);
    passDone(FramePass::Blurs);
    LayGlareAndGlow(&device, back, glare0, glare1, glareRect, glow ? shadow1 : nullptr);
  }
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
  const TexelRect glareRect = glare0 != nullptr ? WholeImage(glare0) : TexelRect{};
  const bool glow = BlurGlareAndGlow(ctx->device, effects, glare0, glare1, nullptr, shadow0, shadow1);
  LayGlareAndGlow(ctx->device, screen, glare0, glare1, glareRect, glow ? shadow1 : nullptr);
}

}  // namespace Title
