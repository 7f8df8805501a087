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
#include "scenes/common/BackBuffer.h"
#include "scenes/common/BlurAndShadow.h"
#include "scenes/common/LayerArea.h"
#include "scenes/common/SceneCamera.h"
#include "scenes/game/GameLayerAreas.h"
#include "scenes/game/GamePassRoles.h"
#include "scenes/game/board/CGame_PatternedSphere.h"

namespace GameScene {

namespace {

using Vantor::CImage;
using Vantor::Task::ITask;
using gfx::RenderState;

constexpr int kBlendAlpha = 0;
constexpr int kBlendAdd = 1;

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
  ForEachTask(dc, [&](ITask* task) {
    if (task->GetTypeId() == typeId) fn(task);
  });
}
// One blur pass over the boxes. Every blur of the game starts with the alpha locked at 1, and
// blending the later ones with that alpha keeps it: where the layer is empty a whole pass leaves
// opaque black, which is what the rest of the target is cleared to.
// `rounds` passes along the axis of `pass` at once (see DrawGaussianRoundsOver).
void Blur(const CDrawContext* dc, gfx::Effect* gaussian, unsigned pass, bool lockAlpha, CImage* target,
          CImage* source, int dispersion, const std::vector<ImageBox>& boxes, int rounds = 1) {
  DrawGaussianRoundsOver(boxes, 0xFF000000u, dc->device, gaussian, pass, rounds, lockAlpha, 1.0f, false, nullptr,
                         target, source, dispersion);
}

}  // namespace

bool DrawCloudScene(const CDrawContext* dc, CCloudScene* cloudScene, CImage* main) {
  gfx::Device* device = dc->device;
  if (main == nullptr) return false;
  // The background's own images first, then "Main" once.
  if (cloudScene != nullptr) cloudScene->DrawOffscreen(dc);
  if (!SetTarget(device, main) || !device->Clear(gfx::ClearTarget | gfx::ClearDepth, kMainClear, 1.0f, 0))
    return false;
  if (cloudScene != nullptr) cloudScene->Draw(dc, main);
  return true;
}

void BlurMain(const CDrawContext* dc, CImage* blur0, CImage* blur1, CImage* main) {
  gfx::Effect* gaussian = FindEffect(dc, "Gaussian");
  if (gaussian == nullptr || blur0 == nullptr || blur1 == nullptr || main == nullptr) return;
  // Only the bars read "blur_0" (the picture behind them, bent by up to one pass's reach): each
  // pass blurs what the passes after it read there, as far along each axis as those passes
  // reach along it. Three rounds along x and y: the first along x from "Main", then the three
  // along y at once, then the other two along x (blurs along x and along y may trade places).
  const LayerArea read = BlurReadArea(dc);
  const auto boxes = [&](int reachesX, int reachesY) {
    return read.InPixels(blur0->GetWidth(), blur0->GetHeight(), reachesX * kBlurReach + 1, reachesY * kBlurReach + 1);
  };
  Blur(dc, gaussian, 0, true, blur0, main, kMainDispersion, boxes(3, 4));
  Blur(dc, gaussian, 1, true, blur1, blur0, kMainDispersion, boxes(3, 1), 3);
  Blur(dc, gaussian, 0, true, blur0, blur1, kMainDispersion, boxes(1, 1), 2);
}

namespace {

// The states the board's objects are drawn with in every layer. The board camera's near plane
// is 0: every depth is 1, so the objects keep list order.
void BoardStates(gfx::Device* device) {
  device->SetRenderState(RenderState::ZEnable, 1);
  device->SetRenderState(RenderState::ZWriteEnable, 1);
  device->SetRenderState(RenderState::Lighting, 0);
}
// The bars' captions are drawn with the faces turned away culled (the panels before them turn
// culling off).
void BarStates(gfx::Device* device) {
  device->SetTransform(gfx::TransformKind::World, gfx::Matrix::Identity());
  device->SetRenderState(RenderState::CullMode, gfx::CullCounterClockwise);
  device->SetRenderState(RenderState::ZEnable, 0);
  device->SetRenderState(RenderState::ZWriteEnable, 0);
  device->SetRenderState(RenderState::Lighting, 0);
}

}  // namespace

void DrawBeadBackHalves(const CDrawContext* dc) {
  const SceneCamera boardCamera(*dc, 0.0f);
  const CDrawContext board = boardCamera.Into(*dc);
  boardCamera.OnDevice(*dc->device);
  std::vector<CGame_PatternedSphere*> beads;
  ForEachOfType(&board, kTypeIdPatternedSphere, [&](ITask* t) {
    if (auto* bead = dynamic_cast<CGame_PatternedSphere*>(t)) beads.push_back(bead);
  });
  CGame_PatternedSphere::DrawBackHalves(&board, beads);
}

void DrawLayers(const CDrawContext* dc, CImage* shadow0, CImage* glare0) {
  gfx::Device* device = dc->device;
  const SceneCamera boardCamera(*dc, 0.0f), barCamera(*dc, kViewNearZ);
  const CDrawContext board = boardCamera.Into(*dc), bars = barCamera.Into(*dc);
  device->SetRenderState(RenderState::StencilEnable, 0);
  device->SetRenderState(RenderState::AlphaTestEnable, 0);
  device->SetRenderState(RenderState::ColourWriteEnable, gfx::ColourWriteAll);
  device->SetTransform(gfx::TransformKind::World, gfx::Matrix::Identity());
  // The glare starts from the world transform the silhouettes leave.
  gfx::Matrix boardWorld = gfx::Matrix::Identity();

  // "shadow_0", cleared: the panels' silhouettes, the captions, then the flagged effect elements
  // again (with the bars' camera, and neither depth nor stencil). Every target shares one
  // depth-stencil, which the board's objects test: it is cleared under "shadow_0" too, and
  // "glare_0" lies within it.
  const bool shadowVisited = ClearedAsTarget(*device, shadow0);
  if (shadowVisited) {
    device->Clear(gfx::ClearDepth, 0, 1.0f, 0);
    boardCamera.OnDevice(*device);
    BoardStates(device);
    ForEachOfType(&board, kTypeIdPlayerInfo, [&](ITask* t) { DrawShadowOf(t, &board); });
    boardWorld = device->GetTransform(gfx::TransformKind::World);
    BarStates(device);
    barCamera.OnDevice(*device);
    ForEachOfType(&bars, kTypeIdGameBar, [&](ITask* t) { DrawCaptionOf(t, &bars); });
    if (dc->taskManager != nullptr) Effect::DrawEffectElements(*dc->taskManager, bars, Effect::ElementPass::MarkedAgain);
  }

  // "glare_0": the beads' and plates' glare (three walks again), the bars' glare.
  if (SetTarget(device, glare0)) {
    if (!shadowVisited) device->Clear(gfx::ClearDepth, 0, 1.0f, 0);
    device->SetTransform(gfx::TransformKind::World, boardWorld);
    boardCamera.OnDevice(*device);
    BoardStates(device);
    device->SetRenderState(RenderState::StencilEnable, 0);
    ForEachOfType(&board, kTypeIdEmptySphere, [&](ITask* t) { DrawGlareOf(t, &board); });
    ForEachOfType(&board, kTypeIdPatternedSphere, [&](ITask* t) {
      DrawFlashOf(t, &board);
      DrawGlareOf(t, &board);
    });
    ForEachOfType(&board, kTypeIdPlayerInfoPlate, [&](ITask* t) { DrawGlareOf(t, &board); });
    BarStates(device);
    barCamera.OnDevice(*device);
    ForEachOfType(&bars, kTypeIdGameBar, [&](ITask* t) { DrawGlareOf(t, &bars); });
  }
}

bool DrawObjects(const CDrawContext* dc, CImage* backBuffer, CImage* main) {
  gfx::Device* device = dc->device;
  const SceneCamera boardCamera(*dc, 0.0f), barCamera(*dc, kViewNearZ);
  const CDrawContext board = boardCamera.Into(*dc), bars = barCamera.Into(*dc);
  boardCamera.OnDevice(*device);

  // The back buffer: board, bars, effect elements. "In list order: empties; patterned; plates"
  // is three walks of the task list, one per type, in that order (each walk in list order).
  // It is cleared and "Main" copied onto it first, in the same visit.
  if (!ClearWithBackground(*device, backBuffer, main, kBackBufferClear)) return false;
  BoardStates(device);
  SetMarking(device);
  device->SetRenderState(RenderState::StencilEnable, 0);
  ForEachOfType(&board, kTypeIdEmptySphere, [&](ITask* t) { DrawOf(t, &board); });
  ForEachOfType(&board, kTypeIdPatternedSphere, [&](ITask* t) {
    DrawOf(t, &board);
    DrawFlashOf(t, &board);
  });
  ForEachOfType(&board, kTypeIdPlayerInfoPlate, [&](ITask* t) { DrawOf(t, &board); });
  device->SetRenderState(RenderState::StencilEnable, 1);  // the panels mark the stencil
  ForEachOfType(&board, kTypeIdPlayerInfo, [&](ITask* t) { DrawOf(t, &board); });
  device->SetRenderState(RenderState::StencilEnable, 0);
  SetMarkingValues(device);

  BarStates(device);
  barCamera.OnDevice(*device);
  ForEachOfType(&bars, kTypeIdGameBar, [&](ITask* t) { DrawOf(t, &bars); });
  SetMarking(device);  // the captions mark the stencil
  ForEachOfType(&bars, kTypeIdGameBar, [&](ITask* t) { DrawCaptionOf(t, &bars); });
  device->SetRenderState(RenderState::StencilEnable, 0);
  SetMarkingValues(device);

  // The effect elements last: they draw with some states the objects before them leave. They
  // keep the device's transforms (the bars' camera); flagged ones mark the stencil.
  if (dc->taskManager == nullptr) return true;
  device->SetRenderState(RenderState::ZEnable, 0);
  device->SetRenderState(RenderState::ZWriteEnable, 0);
  SetMarking(device);
  Effect::DrawEffectElements(*dc->taskManager, bars, Effect::ElementPass::StencilMarked);
  device->SetRenderState(RenderState::AlphaTestEnable, 0);
  device->SetRenderState(RenderState::StencilEnable, 0);
  SetMarkingValues(device);
  return true;
}

namespace {

// The shadow's offset on the back buffer, in clip space.
float ShadowDx(const CImage* shadow) { return 4.0f / static_cast<float>(shadow->GetWidth()); }
float ShadowDy(const CImage* shadow) { return 3.0f / static_cast<float>(shadow->GetHeight()); }

}  // namespace

LayerBoxes FindLayerBoxes(const CDrawContext* dc, const CImage* glare0, const CImage* shadow0) {
  // The glare spreads by one blur pass along each axis, the shadow by two.
  LayerBoxes boxes;
  if (glare0 != nullptr)
    boxes.glare = BlurredBoxes(GlareArea(dc), glare0->GetWidth(), glare0->GetHeight(), kBlurReach, kBlurReach);
  if (shadow0 != nullptr)
    boxes.shadow =
        BlurredBoxes(ShadowArea(dc), shadow0->GetWidth(), shadow0->GetHeight(), 2 * kBlurReach, 2 * kBlurReach);
  return boxes;
}

CImage* BlurLayers(const CDrawContext* dc, const LayerBoxes& layers, CImage* glare0, CImage* glare1, CImage* shadow0,
                   CImage* shadow1) {
  gfx::Device* device = dc->device;
  gfx::Effect* gaussian = FindEffect(dc, "Gaussian");
  if (gaussian == nullptr) return nullptr;
  device->SetRenderState(RenderState::StencilEnable, 0);
  SetIdentityTransforms(device);
  // The glare lies only where its objects drew it: blurred there and as far as the blurs spread it.
  if (glare0 != nullptr && glare1 != nullptr) {
    Blur(dc, gaussian, 0, true, glare1, glare0, kGlareDispersion, layers.glare.alongX);
    Blur(dc, gaussian, 1, true, glare0, glare1, kGlareDispersion, layers.glare.both);
  }
  // The silhouettes lie only where the panels, captions and flagged elements drew them.
  gfx::Effect* mask = FindEffect(dc, "Menu_Shadow");
  if (mask == nullptr || shadow0 == nullptr || shadow1 == nullptr) return nullptr;
  // Two rounds along x and y, each axis at once (the first locks the alpha at 1), the tint with
  // the rounds along y.
  Blur(dc, gaussian, 0, true, shadow1, shadow0, kShadowDispersion, layers.shadow.alongX, 2);
  const gfx::Vec4 tint{kShadowTint[0], kShadowTint[1], kShadowTint[2], kShadowTint[3]};
  return DrawShadowOver(layers.shadow.both, 0xFF000000u, device, gaussian, mask, 2, tint, shadow1, shadow0,
                        kShadowDispersion);
}

void ComposeLayers(const CDrawContext* dc, const LayerBoxes& layers, CImage* backBuffer, CImage* glare0,
                   CImage* glare1, CImage* shadow) {
  gfx::Device* device = dc->device;
  if (backBuffer == nullptr || !SetTarget(device, backBuffer)) return;
  if (glare0 != nullptr && glare1 != nullptr) {
    SetStencilTest(device);
    SetIdentityTransforms(device);
    DrawSourceOver(OntoTarget(layers.glare.both, glare0, backBuffer, 0.0f, 0.0f), backBuffer, glare0, 0.0f, 0.0f,
                   kBlendAdd);
  }
  if (shadow != nullptr) {
    SetStencilTest(device);
    SetIdentityTransforms(device);
    const float dx = ShadowDx(shadow), dy = ShadowDy(shadow);
    DrawSourceOver(OntoTarget(layers.shadow.both, shadow, backBuffer, dx, dy), backBuffer, shadow, dx, dy,
                   kBlendAlpha);
  }
}

bool DrawGamePicture(const CDrawContext* dc, CCloudScene* cloudScene) {
  gfx::Device* device = dc->device;
  if (device == nullptr || dc->imageManager == nullptr) return false;
  CImage* backBuffer = dc->imageManager->GetImageByIndex(0);
  CImage* main = FindImage(dc, "Main");
  // Cleared here, on this thread, are the images that not every frame draws into: the bars read
  // "blur_0" even when it is not blurred, and the glare need not be drawn. "shadow_0" is
  // cleared by the renderer when pass 3 first draws into it; "shadow_1" and "glare_1" are
  // wholly written by the blurs before anything reads them.
  for (const char* name : {"blur_0", "glare_0"})
    if (CImage* image = FindImage(dc, name)) image->Clear(0);
  if (backBuffer == nullptr || main == nullptr) return false;

  CImage* blur0 = FindImage(dc, "blur_0");
  CImage* blur1 = FindImage(dc, "blur_1");
  CImage* shadow0 = FindImage(dc, "shadow_0");
  CImage* shadow1 = FindImage(dc, "shadow_1");
  CImage* glare0 = FindImage(dc, "glare_0");
  CImage* glare1 = FindImage(dc, "glare_1");
  DrawBeadBackHalves(dc);
  if (!DrawCloudScene(dc, cloudScene, main)) return false;
  BlurMain(dc, blur0, blur1, main);
  DrawLayers(dc, shadow0, glare0);
  const LayerBoxes layers = FindLayerBoxes(dc, glare0, shadow0);
  CImage* shadow = BlurLayers(dc, layers, glare0, glare1, shadow0, shadow1);
  if (!DrawObjects(dc, backBuffer, main)) return false;
  ComposeLayers(dc, layers, backBuffer, glare0, glare1, shadow);
  return true;
}

}  // namespace GameScene
