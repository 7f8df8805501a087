#include "scenes/game/GamePasses.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CImageManager.h"
#include "engine/task/CTaskManager.h"
#include "framework/app/ViewConstants.h"
#include "framework/base/CGameContext.h"
#include "framework/clouds/CCloudScene.h"
#include "framework/effect/DrawEffectElements.h"
#include "framework/util/ResourceLookup.h"
#include "platform/gfx/Device.h"
#include "scenes/common/BlurAndShadow.h"
#include "scenes/game/GameLayerAreas.h"
#include "scenes/game/GamePassRoles.h"

namespace GameScene {

namespace {

using Vantor::CImage;
using Vantor::Task::ITask;
using gfx::RenderState;

constexpr int kFilterLinear = 2;
constexpr int kBlendAlpha = 0;
constexpr int kBlendAdd = 1;
constexpr int kBlendCopy = 4;

// The fixed scene camera with the near plane a pass asks for, put into a context copy.
struct Camera {
  gfx::Vec3 eye{0.0f, 0.0f, kViewCameraZ};
  gfx::Vec3 at{0.0f, 0.0f, 0.0f};
  gfx::Vec3 up{0.0f, 1.0f, 0.0f};
  gfx::Matrix view, projection;

  Camera(const CDrawContext* dc, float nearZ) {
    const float aspect = dc->gameContext != nullptr ? dc->gameContext->aspectRatio : 4.0f / 3.0f;
    view = gfx::LookAtLH(eye, at, up);
    projection = gfx::PerspectiveFovLH(kViewFovY, aspect, nearZ, kViewFarZ);
  }
  CDrawContext Into(const CDrawContext* dc) const {
    CDrawContext copy = *dc;
    copy.view = &view;
    copy.projection = &projection;
    copy.eye = &eye;
    copy.lookAt = &at;
    copy.up = &up;
    return copy;
  }
  void OnDevice(gfx::Device* device) const {
    device->SetTransform(gfx::TransformKind::View, view);
    device->SetTransform(gfx::TransformKind::Projection, projection);
  }
};

gfx::Effect* FindEffect(const CDrawContext* dc, const char* name) {
  Vantor::CEffect* effect = FindEffectOrReport(dc->effectManager, name);
  return effect != nullptr ? effect->GetEffect() : nullptr;
}

CImage* FindImage(const CDrawContext* dc, const char* name) { return FindImageOrReport(dc->imageManager, name); }

bool SetTarget(gfx::Device* device, CImage* image) {
  return image != nullptr && device->SetRenderTarget(image->GetSurface());
}

// The stencil marking values: every drawn pixel raises its stencil value by one.
void SetMarkingValues(gfx::Device* device) {
  device->SetRenderState(RenderState::StencilMask, 0xFFFFFFFFu);
  device->SetRenderState(RenderState::StencilWriteMask, 0xFFFFFFFFu);
  device->SetRenderState(RenderState::StencilRef, 1);
  device->SetRenderState(RenderState::StencilFunc, gfx::CompareAlways);
  device->SetRenderState(RenderState::StencilPass, gfx::StencilIncrSat);
  device->SetRenderState(RenderState::StencilFail, gfx::StencilKeep);
}
void SetMarking(gfx::Device* device) {
  device->SetRenderState(RenderState::StencilEnable, 1);
  SetMarkingValues(device);
}
// Only pixels whose stencil is still 0 pass.
void SetStencilTest(gfx::Device* device) {
  device->SetRenderState(RenderState::StencilEnable, 1);
  device->SetRenderState(RenderState::StencilFunc, gfx::CompareEqual);
  device->SetRenderState(RenderState::StencilRef, 0);
  device->SetRenderState(RenderState::StencilPass, gfx::StencilKeep);
  device->SetRenderState(RenderState::StencilFail, gfx::StencilKeep);
  device->SetRenderState(RenderState::StencilMask, 0xFFFFFFFFu);
}
void SetIdentityTransforms(gfx::Device* device) {
  device->SetTransform(gfx::TransformKind::World, gfx::Matrix::Identity());
  device->SetTransform(gfx::TransformKind::View, gfx::Matrix::Identity());
  device->SetTransform(gfx::TransformKind::Projection, gfx::Matrix::Identity());
}

// Calls fn for every task of the type in list order.
template <class F>
void ForEachOfType(const CDrawContext* dc, int typeId, F fn) {
  CTaskManager* tasks = dc->taskManager;
  if (tasks == nullptr) return;
  for (int i = 0; i < tasks->GetTaskCount(); ++i) {
    ITask* task = tasks->GetTask(i);
    if (task != nullptr && task->GetTypeId() == typeId) fn(task);
  }
}
// How far one blur pass reaches, in texels of its source: the taps read up to nine texels away.
constexpr int kBlurReach = 10;

// One blur pass over the boxes. Every blur of the game starts with the alpha locked at 1, and
// blending the later ones with that alpha keeps it: where the layer is empty a whole pass leaves
// opaque black, which is what the rest of the target is cleared to.
void Blur(const CDrawContext* dc, gfx::Effect* gaussian, unsigned pass, bool lockAlpha, CImage* target,
          CImage* source, int dispersion, const std::vector<ImageBox>& boxes) {
  DrawGaussianPassOver(boxes, 0xFF000000u, dc->device, gaussian, pass, lockAlpha, 1.0f, false, nullptr, target,
                       source, dispersion);
}

// Boxes of a layer image (pixels of `from`) as pixels of `to` under the layer laid over the
// whole of `to` shifted by (-dx, +dy) in clip space, grown outwards to whole pixels.
std::vector<ImageBox> OntoTarget(const std::vector<ImageBox>& boxes, const CImage* from, const CImage* to, float dx,
                                 float dy) {
  std::vector<ImageBox> out;
  const double wf = from->GetWidth(), hf = from->GetHeight(), wt = to->GetWidth(), ht = to->GetHeight();
  for (const ImageBox& b : boxes) {
    ImageBox t{static_cast<int>(std::floor((b.x0 / wf - dx / 2.0) * wt)),
               static_cast<int>(std::floor((b.y0 / hf - dy / 2.0) * ht)),
               static_cast<int>(std::ceil((b.x1 / wf - dx / 2.0) * wt)),
               static_cast<int>(std::ceil((b.y1 / hf - dy / 2.0) * ht))};
    t = {std::max(t.x0, 0), std::max(t.y0, 0), std::min(t.x1, to->GetWidth()), std::min(t.y1, to->GetHeight())};
    if (t.x0 < t.x1 && t.y0 < t.y1) out.push_back(t);
  }
  return out;
}

}  // namespace

void DrawCloudScene(const CDrawContext* dc, CCloudScene* cloudScene, CImage* main, CImage* backBuffer) {
  gfx::Device* device = dc->device;
  if (main == nullptr || backBuffer == nullptr) return;
  const std::shared_ptr<gfx::Surface> previous = device->GetRenderTarget();
  SetTarget(device, main);
  if (cloudScene != nullptr) cloudScene->Draw(dc, main);
  backBuffer->DrawImage(0, static_cast<float>(backBuffer->GetWidth()), 0, static_cast<float>(backBuffer->GetHeight()),
                        main, 0, main->GetWidth(), 0, main->GetHeight(), kFilterLinear, kBlendCopy, 1.0f);
  if (previous != nullptr) device->SetRenderTarget(previous);
}

void BlurMain(const CDrawContext* dc, CImage* blur0, CImage* blur1, CImage* main) {
  gfx::Effect* gaussian = FindEffect(dc, "Gaussian");
  if (gaussian == nullptr || blur0 == nullptr || blur1 == nullptr || main == nullptr) return;
  // Only the bars read "blur_0" (the picture behind them, bent a little): each pass blurs what
  // the passes after it read there.
  const LayerArea read = BlurReadArea(dc);
  const auto boxes = [&](int passesAfter) {
    return read.InPixels(blur0->GetWidth(), blur0->GetHeight(), (passesAfter + 1) * kBlurReach + 1);
  };
  Blur(dc, gaussian, 0, true, blur1, main, kMainDispersion, boxes(5));
  Blur(dc, gaussian, 1, true, blur0, blur1, kMainDispersion, boxes(4));
  Blur(dc, gaussian, 0, true, blur1, blur0, kMainDispersion, boxes(3));
  Blur(dc, gaussian, 1, true, blur0, blur1, kMainDispersion, boxes(2));
  Blur(dc, gaussian, 0, true, blur1, blur0, kMainDispersion, boxes(1));
  Blur(dc, gaussian, 1, true, blur0, blur1, kMainDispersion, boxes(0));
}

void DrawBoardPass(const CDrawContext* dc, CImage* backBuffer, CImage* shadow0, CImage* glare0) {
  gfx::Device* device = dc->device;
  // The board camera's near plane is 0: every depth is 1, so the objects keep list order.
  const Camera camera(dc, 0.0f);
  camera.OnDevice(device);
  const CDrawContext copy = camera.Into(dc);
  if (!SetTarget(device, backBuffer)) return;
  device->Clear(gfx::ClearDepth | gfx::ClearStencil, 0, 1.0f, 0);
  device->SetRenderState(RenderState::ZEnable, 1);
  device->SetRenderState(RenderState::ZWriteEnable, 1);
  device->SetRenderState(RenderState::Lighting, 0);
  SetMarking(device);
  device->SetRenderState(RenderState::StencilEnable, 0);

  // "In list order: empties; patterned; plates" is three walks of the task list, one per type,
  // in that order (each walk in list order), not one walk that interleaves the types.
  ForEachOfType(&copy, kTypeIdEmptySphere, [&](ITask* t) { DrawOf(t, &copy); });
  ForEachOfType(&copy, kTypeIdPatternedSphere, [&](ITask* t) {
    DrawOf(t, &copy);
    DrawFlashOf(t, &copy);
  });
  ForEachOfType(&copy, kTypeIdPlayerInfoPlate, [&](ITask* t) { DrawOf(t, &copy); });

  device->SetRenderState(RenderState::StencilEnable, 1);
  ForEachOfType(&copy, kTypeIdPlayerInfo, [&](ITask* t) { DrawOf(t, &copy); });
  device->SetRenderState(RenderState::StencilEnable, 0);
  SetMarkingValues(device);

  if (SetTarget(device, shadow0)) ForEachOfType(&copy, kTypeIdPlayerInfo, [&](ITask* t) { DrawShadowOf(t, &copy); });

  if (SetTarget(device, glare0)) {
    device->SetRenderState(RenderState::StencilEnable, 0);
    // Three walks again, as above.
    ForEachOfType(&copy, kTypeIdEmptySphere, [&](ITask* t) { DrawGlareOf(t, &copy); });
    ForEachOfType(&copy, kTypeIdPatternedSphere, [&](ITask* t) {
      DrawFlashOf(t, &copy);
      DrawGlareOf(t, &copy);
    });
    ForEachOfType(&copy, kTypeIdPlayerInfoPlate, [&](ITask* t) { DrawGlareOf(t, &copy); });
  }
}

void DrawBarPass(const CDrawContext* dc, CImage* backBuffer, CImage* shadow0, CImage* glare0) {
  gfx::Device* device = dc->device;
  const Camera camera(dc, kViewNearZ);
  device->SetTransform(gfx::TransformKind::World, gfx::Matrix::Identity());
  camera.OnDevice(device);
  const CDrawContext copy = camera.Into(dc);
  if (!SetTarget(device, backBuffer)) return;
  device->SetRenderState(RenderState::ZEnable, 0);
  device->SetRenderState(RenderState::ZWriteEnable, 0);
  device->SetRenderState(RenderState::Lighting, 0);
  device->SetRenderState(RenderState::StencilEnable, 0);
  ForEachOfType(&copy, kTypeIdGameBar, [&](ITask* t) { DrawOf(t, &copy); });

  SetMarking(device);
  ForEachOfType(&copy, kTypeIdGameBar, [&](ITask* t) { DrawCaptionOf(t, &copy); });
  device->SetRenderState(RenderState::StencilEnable, 0);
  SetMarkingValues(device);

  if (SetTarget(device, shadow0)) ForEachOfType(&copy, kTypeIdGameBar, [&](ITask* t) { DrawCaptionOf(t, &copy); });
  if (SetTarget(device, glare0)) ForEachOfType(&copy, kTypeIdGameBar, [&](ITask* t) { DrawGlareOf(t, &copy); });
}

void DrawEffectPass(const CDrawContext* dc, CImage* backBuffer, CImage* shadow0) {
  gfx::Device* device = dc->device;
  const Camera camera(dc, kViewNearZ);
  const CDrawContext copy = camera.Into(dc);  // the device's transforms stay as they are
  device->SetRenderState(RenderState::ZEnable, 0);
  device->SetRenderState(RenderState::ZWriteEnable, 0);
  SetMarking(device);
  if (!SetTarget(device, backBuffer)) return;
  if (dc->taskManager == nullptr) return;
  Effect::DrawEffectElements(*dc->taskManager, copy, Effect::ElementPass::StencilMarked);

  device->SetRenderState(RenderState::AlphaTestEnable, 0);
  device->SetRenderState(RenderState::StencilEnable, 0);
  SetMarkingValues(device);
  if (!SetTarget(device, shadow0)) return;
  Effect::DrawEffectElements(*dc->taskManager, copy, Effect::ElementPass::MarkedAgain);
}

void ComposeGlare(const CDrawContext* dc, CImage* backBuffer, CImage* glare0, CImage* glare1) {
  gfx::Device* device = dc->device;
  gfx::Effect* gaussian = FindEffect(dc, "Gaussian");
  if (backBuffer == nullptr || glare0 == nullptr || glare1 == nullptr) return;
  // The glare lies only where its objects drew it: blur and add it there and as far as the
  // blurs spread it (one pass along each axis).
  const std::vector<ImageBox> boxes =
      GlareArea(dc).InPixels(glare0->GetWidth(), glare0->GetHeight(), kBlurReach + 1);
  if (gaussian != nullptr) {
    Blur(dc, gaussian, 0, true, glare1, glare0, kGlareDispersion, boxes);
    Blur(dc, gaussian, 1, true, glare0, glare1, kGlareDispersion, boxes);
  }
  SetTarget(device, backBuffer);
  SetStencilTest(device);
  SetIdentityTransforms(device);
  DrawSourceOver(OntoTarget(boxes, glare0, backBuffer, 0.0f, 0.0f), backBuffer, glare0, 0.0f, 0.0f, kBlendAdd);
}

void ComposeShadow(const CDrawContext* dc, CImage* backBuffer, CImage* shadow0, CImage* shadow1) {
  gfx::Device* device = dc->device;
  device->SetRenderState(RenderState::StencilEnable, 0);
  SetIdentityTransforms(device);
  gfx::Effect* gaussian = FindEffect(dc, "Gaussian");
  gfx::Effect* mask = FindEffect(dc, "Menu_Shadow");
  if (gaussian == nullptr || mask == nullptr || backBuffer == nullptr || shadow0 == nullptr || shadow1 == nullptr)
    return;
  // The silhouettes lie only where the panels, captions and flagged elements drew them. All the
  // passes work over those places grown by what the blurs spread them (two passes along each
  // axis).
  const std::vector<ImageBox> boxes =
      ShadowArea(dc).InPixels(shadow0->GetWidth(), shadow0->GetHeight(), 2 * kBlurReach + 1);
  Blur(dc, gaussian, 0, true, shadow1, shadow0, kShadowDispersion, boxes);
  Blur(dc, gaussian, 1, false, shadow0, shadow1, kShadowDispersion, boxes);
  Blur(dc, gaussian, 0, false, shadow1, shadow0, kShadowDispersion, boxes);
  Blur(dc, gaussian, 1, false, shadow0, shadow1, kShadowDispersion, boxes);
  const gfx::Vec4 tint{kShadowTint[0], kShadowTint[1], kShadowTint[2], kShadowTint[3]};
  DrawShadowMaskOver(boxes, device, mask, tint, shadow1, shadow0);

  SetTarget(device, backBuffer);
  SetStencilTest(device);
  SetIdentityTransforms(device);
  const float dx = 4.0f / static_cast<float>(shadow1->GetWidth());
  const float dy = 3.0f / static_cast<float>(shadow1->GetHeight());
  DrawSourceOver(OntoTarget(boxes, shadow1, backBuffer, dx, dy), backBuffer, shadow1, dx, dy, kBlendAlpha);
}

bool DrawGamePicture(const CDrawContext* dc, CCloudScene* cloudScene) {
  gfx::Device* device = dc->device;
  if (device == nullptr || dc->imageManager == nullptr) return false;
  CImage* backBuffer = dc->imageManager->GetImageByIndex(0);
  CImage* main = FindImage(dc, "Main");
  for (const char* name : {"cube_back", "blur_0", "shadow_0", "shadow_1", "glare_0", "glare_1"})
    if (CImage* image = FindImage(dc, name)) image->Clear(0);
  if (backBuffer == nullptr || main == nullptr) return false;
  if (!SetTarget(device, backBuffer) ||
      !device->Clear(gfx::ClearTarget | gfx::ClearDepth | gfx::ClearStencil, kBackBufferClear, 1.0f, 0))
    return false;
  if (!SetTarget(device, main) || !device->Clear(gfx::ClearTarget | gfx::ClearDepth, kMainClear, 1.0f, 0))
    return false;

  CImage* blur0 = FindImage(dc, "blur_0");
  CImage* blur1 = FindImage(dc, "blur_1");
  CImage* shadow0 = FindImage(dc, "shadow_0");
  CImage* shadow1 = FindImage(dc, "shadow_1");
  CImage* glare0 = FindImage(dc, "glare_0");
  CImage* glare1 = FindImage(dc, "glare_1");
  DrawCloudScene(dc, cloudScene, main, backBuffer);
  BlurMain(dc, blur0, blur1, main);
  DrawBoardPass(dc, backBuffer, shadow0, glare0);
  DrawBarPass(dc, backBuffer, shadow0, glare0);
  DrawEffectPass(dc, backBuffer, shadow0);
  ComposeGlare(dc, backBuffer, glare0, glare1);
  ComposeShadow(dc, backBuffer, shadow0, shadow1);
  return true;
}

}  // namespace GameScene
