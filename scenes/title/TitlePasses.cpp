#include "scenes/title/TitlePasses.h"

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

}  // namespace

void RenderFrame(const CDrawContext* ctx, CCloudScene* cloud) {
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

  device.SetRenderTarget(back->GetSurface());
  if (!device.Clear(gfx::ClearTarget | gfx::ClearDepth | gfx::ClearStencil, gfx::Colour{0xFF000000}, 1.0f, 0)) return;
  for (Vantor::CImage* image : {main, glare0, shadow0}) {
    if (image != nullptr) image->Clear(gfx::Colour{0});
  }

  DrawCloudScene(ctx, main, cloud);
  DrawPlates(ctx, back);
  DrawLogos(ctx, back);
  DrawLogoMasks(ctx, glare0);
  DrawLogoGlows(ctx, shadow0);
  DrawEffects(ctx, back, shadow0);
  ComposeScreen(ctx, back, glare0, glare1, shadow0, shadow1);
  StencilOff(device);
}

void DrawCloudScene(const CDrawContext* ctx, Vantor::CImage* target, CCloudScene* cloud) {
  if (ctx == nullptr || ctx->device == nullptr || target == nullptr || ctx->imageManager == nullptr || cloud == nullptr)
    return;
  gfx::Device& device = *ctx->device;
  Vantor::CImage* back = ctx->imageManager->GetImageByIndex(0);
  if (back == nullptr) return;
  const std::shared_ptr<gfx::Surface> kept = device.GetRenderTarget();
  cloud->Draw(ctx, target);
  PlainStates(device);
  back->DrawImage(0.0f, static_cast<float>(back->GetWidth()), 0.0f, static_cast<float>(back->GetHeight()), target, 0,
                  target->GetWidth(), 0, target->GetHeight(), 2, 4, 1.0f);
  device.SetRenderTarget(kept);
}

void DrawPlates(const CDrawContext* ctx, Vantor::CImage* target) {
  if (!Ready(ctx, target)) return;
  gfx::Device& device = *ctx->device;
  device.SetRenderTarget(target->GetSurface());
  const Camera camera(*ctx);
  CDrawContext local = camera.Apply(device, *ctx);
  PlainStates(device);
  device.SetRenderState(RenderState::Lighting, 0);
  StencilOff(device);
  ForEachTask(*ctx->taskManager, [&](Vantor::Task::ITask* task) {
    if (task->GetTypeId() == CTitle_Plate::kTypeId) task->Draw(&local);
  });
}

void DrawLogos(const CDrawContext* ctx, Vantor::CImage* target) {
  if (!Ready(ctx, target)) return;
  gfx::Device& device = *ctx->device;
  device.SetRenderTarget(target->GetSurface());
  const Camera camera(*ctx);
  CDrawContext local = camera.Apply(device, *ctx);
  PlainStates(device);
  device.SetRenderState(RenderState::Lighting, 0);
  StencilMark(device);
  ForEachTask(*ctx->taskManager, [&](Vantor::Task::ITask* task) {
    if (task->GetTypeId() == CTitle_Logo::kTypeId) task->Draw(&local);
  });
}

void DrawLogoMasks(const CDrawContext* ctx, Vantor::CImage* target) {
  if (!Ready(ctx, target)) return;
  gfx::Device& device = *ctx->device;
  device.SetRenderTarget(target->GetSurface());
  const Camera camera(*ctx);
  CDrawContext local = camera.Apply(device, *ctx);
  PlainStates(device);
  StencilOff(device);
  ForEachTask(*ctx->taskManager, [&](Vantor::Task::ITask* task) {
    if (task->GetTypeId() == CTitle_Logo::kTypeId) static_cast<CTitle_Logo*>(task)->DrawMask(&local);
  });
}

void DrawLogoGlows(const CDrawContext* ctx, Vantor::CImage* target) {
  if (!Ready(ctx, target)) return;
  gfx::Device& device = *ctx->device;
  device.SetRenderTarget(target->GetSurface());
  const Camera camera(*ctx);
  CDrawContext local = camera.Apply(device, *ctx);
  PlainStates(device);
  StencilOff(device);
  ForEachTask(*ctx->taskManager, [&](Vantor::Task::ITask* task) {
    if (task->GetTypeId() == CTitle_Logo::kTypeId) static_cast<CTitle_Logo*>(task)->DrawGlow(&local);
  });
}

void DrawEffects(const CDrawContext* ctx, Vantor::CImage* screen, Vantor::CImage* glow) {
  if (!Ready(ctx, screen)) return;
  gfx::Device& device = *ctx->device;
  const Camera camera(*ctx);
  CDrawContext local = camera.Apply(device, *ctx);
  local.lookAt = &camera.lookAt;
  local.up = &camera.up;
  // Elements that turn toward the camera need its position.
  local.eye = &camera.eye;

  PlainStates(device);
  StencilMark(device);
  device.SetRenderTarget(screen->GetSurface());
  Effect::DrawEffectElements(*ctx->taskManager, local, Effect::ElementPass::StencilMarked);

  if (glow == nullptr || glow->GetSurface() == nullptr) return;
  device.SetRenderTarget(glow->GetSurface());
  Effect::DrawEffectElements(*ctx->taskManager, local, Effect::ElementPass::MarkedAgain);
}

void ComposeScreen(const CDrawContext* ctx, Vantor::CImage* screen, Vantor::CImage* glare0, Vantor::CImage* glare1,
                   Vantor::CImage* shadow0, Vantor::CImage* shadow1) {
  if (!Ready(ctx, screen)) return;
  gfx::Device* device = ctx->device;
  Vantor::CEffect* gaussian = FindEffectOrReport(ctx->effectManager, kGaussianEffect);
  Vantor::CEffect* shadow = FindEffectOrReport(ctx->effectManager, kShadowEffect);
  if (gaussian == nullptr) return;
  gfx::Effect* blur = gaussian->GetEffect();
  const float fullWidth = static_cast<float>(screen->GetWidth());
  const float fullHeight = static_cast<float>(screen->GetHeight());

  // The glare: blurred both ways and added over the screen.
  if (glare0 != nullptr && glare1 != nullptr) {
    DrawGaussianPass(device, blur, 0, true, 1.0f, false, nullptr, glare1, glare0, kGlareDispersion);
    DrawGaussianPass(device, blur, 1, true, 1.0f, false, nullptr, glare0, glare1, kGlareDispersion);
    device->SetRenderTarget(screen->GetSurface());
    PlainStates(*device);
    screen->DrawImage(0.0f, fullWidth, 0.0f, fullHeight, glare0, 0, glare0->GetWidth(), 0, glare0->GetHeight(), 2, 1,
                      1.0f);
  }

  // The glow: blurred four times (the first pass makes the silhouette white and opaque), coloured
  // blue, and laid where the stencil is still 0.
  if (shadow0 == nullptr || shadow1 == nullptr || shadow == nullptr) return;
  const gfx::Vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
  DrawGaussianPass(device, blur, 0, true, 1.0f, true, &white, shadow1, shadow0, kGlowDispersion);
  DrawGaussianPass(device, blur, 1, false, 1.0f, false, &white, shadow0, shadow1, kGlowDispersion);
  DrawGaussianPass(device, blur, 0, false, 1.0f, false, &white, shadow1, shadow0, kGlowDispersion);
  DrawGaussianPass(device, blur, 1, false, 1.0f, false, &white, shadow0, shadow1, kGlowDispersion);
  DrawShadowMask(device, shadow->GetEffect(), kGlowColour, shadow1, shadow0);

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
  device->SetRenderTarget(screen->GetSurface());
  // Shifted left and up by six texels of the glow image.
  const float dx = kGlowShift / static_cast<float>(shadow1->GetWidth());
  const float dy = kGlowShift / static_cast<float>(shadow1->GetHeight());
  screen->Draw(-1.0f - dx, 1.0f + dy, 0.0f, 1.0f - dx, 1.0f + dy, 0.0f, 1.0f - dx, -1.0f + dy, 0.0f, -1.0f - dx,
               -1.0f + dy, 0.0f, shadow1, 0, shadow1->GetWidth(), 0, shadow1->GetHeight(), 2, 0, 1.0f);
  StencilOff(*device);
}

}  // namespace Title
