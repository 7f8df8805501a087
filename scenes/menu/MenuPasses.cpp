#include "scenes/menu/MenuPasses.h"

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModelManager.h"
#include "engine/sound/CSoundManager.h"
#include "engine/task/CTaskManager.h"
#include "framework/app/ViewConstants.h"
#include "framework/base/CGameContext.h"
#include "framework/clouds/CCloudScene.h"
#include "framework/clouds/SceneStateFile.h"
#include "framework/util/ResourceLookup.h"
#include "platform/gfx/Device.h"
#include "scenes/common/BackBuffer.h"
#include "scenes/common/BlurAndShadow.h"
#include "scenes/common/LayerArea.h"
#include "scenes/common/SceneCamera.h"
#include "scenes/menu/MenuStates.h"
#include "scenes/menu/CMenu_Bar.h"
#include "scenes/menu/CMenu_Camera2.h"
#include "scenes/menu/CMenu_Plate.h"
#include "scenes/menu/MenuLayerAreas.h"
#include "scenes/menu/MenuNames.h"

namespace Menu {

namespace {

using gfx::RenderState;

constexpr int kEffectLoadMode = 1;
constexpr int kCloudWarmUpUpdates = 900;

struct Named {
  const char* path;
  const char* name;
};
constexpr Named kEffects[] = {
    {"materials\\Menu_Bar.obj", kBarEffect},         {"materials\\Menu_Bar_Caption.obj", kBarCaptionEffect},
    {"materials\\Menu_Bar_Glare.obj", kBarGlareEffect}, {"materials\\Menu_Plate.obj", kPlateEffect},
    {"materials\\Menu_Shadow.obj", kShadowEffect},    {"materials\\Gaussian.obj", kGaussianEffect},
    {"materials\\MeshFont.obj", kMeshFontEffect},
};
constexpr Named kImages[] = {
    {"images\\sunflower_photo.png", "sunflower_photo"},
    {"images\\hibiscus_illust_border.png", "hibiscus_illust_border"},
    {"images\\sunflower_illust_border.png", "sunflower_illust_border"},
};
struct Plane {
  const char* name;
  int size;
};
constexpr Plane kPlanes[] = {{kBlur0, 256},   {kBlur1, 256},  {kShadow0, 512},
                             {kShadow1, 512}, {kGlare0, 256}, {kGlare1, 256}};
constexpr Named kModels[] = {
    {"models\\mes_submenu_mode_select.x", "mes_submenu_mode_select"},
    {"models\\mes_submenu_records.x", "mes_submenu_records"},
    {"models\\mes_submenu_difficulty_select.x", "mes_submenu_difficulty_select"},
    {"models\\mes_submenu_color_select.x", "mes_submenu_color_select"},
    {"models\\menu_button_mode.x", "bar_mode"},
    {"models\\menu_button_return.x", "bar_return"},
    {"models\\menu_button_difficulty.x", "bar_difficulty"},
    {"models\\menu_button_flower.x", "bar_flower"},
    {"models\\menu_plate.x", "menu_plate"},
};
constexpr Named kSounds[] = {{"sounds\\cursor8.wav", "cursor8"}, {"sounds\\cancel4.wav", "cursor8_edited"}};

// The background's own images, then "Main" cleared with the background drawn into it. False
// when there is no background to lay.
bool DrawCloudScene(const CDrawContext* ctx, CCloudScene* cloud, Vantor::CImage* main) {
  gfx::Device& device = *ctx->device;
  if (cloud == nullptr || main == nullptr || main->GetSurface() == nullptr) return false;
  cloud->DrawOffscreen(ctx);
  device.SetRenderTarget(main->GetSurface());
  if (!device.Clear(gfx::ClearTarget | gfx::ClearDepth, gfx::Colour{0xFF004000}, 1.0f, 0)) return false;
  cloud->Draw(ctx, main);
  return true;
}

constexpr gfx::Colour kOpaqueBlack{0xFF000000};
constexpr int kBackgroundDispersion = 4;
constexpr int kGlareDispersion = 4;
constexpr int kShadowDispersion = 2;

// Where the frame's layers hold content (pixels of "glare_0" and "shadow_0"), and where the bars
// read "blur_0" (pixels of "blur_0"), each grown by what the blurs after it spread.
struct LayerBoxes {
  BlurBoxes glare, shadow;
};

void BlurBackground(const CDrawContext* ctx, const LayerArea& read, Vantor::CImage* main, Vantor::CImage* blur0,
                    Vantor::CImage* blur1) {
  Vantor::CEffect* gaussian = FindEffectOrReport(ctx->effectManager, kGaussianEffect);
  if (gaussian == nullptr || main == nullptr || blur0 == nullptr || blur1 == nullptr) return;
  gfx::Effect* fx = gaussian->GetEffect();
  // What the bars read in "blur_0": three rounds along x and two along y, the first along x from
  // "Main", then the two along y at once, then the other two along x (blurs along x and along y
  // may trade places). Each pass covers what the passes after it read under the bars (which bend
  // it by up to one pass's reach), as far along each axis as those passes reach along it.
  const auto boxes = [&](int reachesX, int reachesY) {
    return read.InPixels(blur0->GetWidth(), blur0->GetHeight(), reachesX * kBlurReach + 1, reachesY * kBlurReach + 1);
  };
  DrawGaussianPassOver(boxes(3, 3), kOpaqueBlack, ctx->device, fx, 0, true, 1.0f, false, nullptr, blur0, main,
                       kBackgroundDispersion);
  DrawGaussianRoundsOver(boxes(3, 1), kOpaqueBlack, ctx->device, fx, 1, 2, true, 1.0f, false, nullptr, blur1, blur0,
                         kBackgroundDispersion);
  DrawGaussianRoundsOver(boxes(1, 1), kOpaqueBlack, ctx->device, fx, 0, 2, true, 1.0f, false, nullptr, blur0, blur1,
                         kBackgroundDispersion);
}

void ColourWrites(gfx::Device& device, bool on) {
  device.SetRenderState(RenderState::ColourWriteEnable, on ? static_cast<std::uint32_t>(gfx::ColourWriteAll) : 0u);
}

void AlphaTestMark(gfx::Device& device, bool on) {
  device.SetRenderState(RenderState::AlphaTestEnable, on ? 1 : 0);
  device.SetRenderState(RenderState::AlphaFunc, gfx::CompareGreaterEqual);
  device.SetRenderState(RenderState::AlphaRef, 0x80);
}

// Bars and plates into the back buffer (just cleared, its depth and stencil too), then the
// effect elements; the shadow shapes and the marked elements into "shadow_0"; the glare into
// "glare_0" (each image visited once).
void DrawObjects(const CDrawContext* ctx, Vantor::CImage* back, Vantor::CImage* shadow0, Vantor::CImage* glare0,
                 const MenuView& mv, const CDrawContext& effects) {
  gfx::Device& device = *ctx->device;
  device.SetTransform(gfx::TransformKind::World, gfx::Matrix::Identity());
  device.SetTransform(gfx::TransformKind::View, mv.view);
  device.SetTransform(gfx::TransformKind::Projection, mv.projection);
  device.SetRenderTarget(back->GetSurface());
  StencilOff(device);
  device.SetRenderState(RenderState::ZEnable, 1);
  device.SetRenderState(RenderState::ZWriteEnable, 1);
  CDrawContext local = *ctx;
  local.view = &mv.view;
  local.projection = &mv.projection;
  CTaskManager& tasks = *ctx->taskManager;

  tasks.ForEach([&](Vantor::Task::ITask* task) {
    if (task->GetTypeId() == CMenu_Bar::kTypeId || task->GetTypeId() == CMenu_Plate::kTypeId) task->Draw(&local);
  });

  // The marked shapes: captions, records and opaque picture parts count up the stencil.
  tasks.ForEach([&](Vantor::Task::ITask* task) {
    if (task->GetTypeId() == CMenu_Plate::kTypeId) {
      AlphaTestMark(device, false);
      ColourWrites(device, true);
      StencilMark(device);
      static_cast<CMenu_Plate*>(task)->DrawRecords(&local);
    } else if (task->GetTypeId() == CMenu_Bar::kTypeId) {
      auto* bar = static_cast<CMenu_Bar*>(task);
      AlphaTestMark(device, false);
      ColourWrites(device, true);
      StencilMark(device);
      bar->DrawCaptions(&local);
      AlphaTestMark(device, true);
      ColourWrites(device, false);
      bar->DrawPicture(&local);
      AlphaTestMark(device, false);
      ColourWrites(device, true);
      StencilOff(device);
      bar->DrawPicture(&local);
    }
  });
  StencilOff(device);
  AlphaTestMark(device, false);
  ColourWrites(device, true);
  DrawEffectElementsOnScreen(&effects, back);
  device.SetRenderState(RenderState::ZEnable, 1);
  device.SetRenderState(RenderState::ZWriteEnable, 1);
  AlphaTestMark(device, false);
  ColourWrites(device, true);

  if (ClearedAsTarget(device, shadow0)) {
    tasks.ForEach([&](Vantor::Task::ITask* task) {
      if (task->GetTypeId() == CMenu_Plate::kTypeId) {
        static_cast<CMenu_Plate*>(task)->DrawRecords(&local);
      } else if (task->GetTypeId() == CMenu_Bar::kTypeId) {
        static_cast<CMenu_Bar*>(task)->DrawCaptions(&local);
        static_cast<CMenu_Bar*>(task)->DrawPicture(&local);
      }
    });
    DrawMarkedEffectElements(&effects, shadow0);
    device.SetRenderState(RenderState::ZEnable, 1);
    device.SetRenderState(RenderState::ZWriteEnable, 1);
  }
  if (glare0 != nullptr && glare0->GetSurface() != nullptr) {
    device.SetRenderTarget(glare0->GetSurface());
    tasks.ForEach([&](Vantor::Task::ITask* task) {
      if (task->GetTypeId() == CMenu_Bar::kTypeId) static_cast<CMenu_Bar*>(task)->DrawGlare(&local);
    });
  }
}

void ComposeScreen(const CDrawContext* ctx, const LayerBoxes& layers, Vantor::CImage* back) {
  Vantor::CImageManager* images = ctx->imageManager;
  Vantor::CImage* glare0 = FindImageOrReport(images, kGlare0);
  Vantor::CImage* glare1 = FindImageOrReport(images, kGlare1);
  Vantor::CImage* shadow0 = FindImageOrReport(images, kShadow0);
  Vantor::CImage* shadow1 = FindImageOrReport(images, kShadow1);
  Vantor::CEffect* gaussian = FindEffectOrReport(ctx->effectManager, kGaussianEffect);
  Vantor::CEffect* shadow = FindEffectOrReport(ctx->effectManager, kShadowEffect);
  if (gaussian == nullptr) return;
  gfx::Device* device = ctx->device;
  gfx::Effect* blur = gaussian->GetEffect();
  const auto identity = [device] {
    for (gfx::TransformKind kind : {gfx::TransformKind::World, gfx::TransformKind::View, gfx::TransformKind::Projection})
      device->SetTransform(kind, gfx::Matrix::Identity());
  };
  // Both blurs lock the alpha at 1: where the layers hold nothing they leave opaque black.
  const bool glare = glare0 != nullptr && glare1 != nullptr;
  if (glare) {
    DrawGaussianPassOver(layers.glare.alongX, kOpaqueBlack, device, blur, 0, true, 1.0f, false, nullptr, glare1,
                         glare0, kGlareDispersion);
    DrawGaussianPassOver(layers.glare.both, kOpaqueBlack, device, blur, 1, true, 1.0f, false, nullptr, glare0, glare1,
                         kGlareDispersion);
  }
  Vantor::CImage* shade = nullptr;  // the image that holds the coloured shadow
  if (shadow0 != nullptr && shadow1 != nullptr && shadow != nullptr) {
    const gfx::Vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    // Two rounds along x and y, each axis at once (the first locks the alpha at 1), the
    // colour with the rounds along y.
    DrawGaussianRoundsOver(layers.shadow.alongX, kOpaqueBlack, device, blur, 0, 2, true, 1.0f, true, &white,
                           shadow1, shadow0, kShadowDispersion);
    shade = DrawShadowOver(layers.shadow.both, kOpaqueBlack, device, blur, shadow->GetEffect(), 2, kShadowColour,
                           shadow1, shadow0, kShadowDispersion);
  }
  device->SetRenderTarget(back->GetSurface());
  identity();
  DepthOff(*device);
  StencilWhereZero(*device);
  // The glare added where the stencil is 0, then the shadow laid shifted (4, 3) texels.
  if (glare) DrawSourceOver(OntoTarget(layers.glare.both, glare0, back, 0.0f, 0.0f), back, glare0, 0.0f, 0.0f, 1);
  if (shade != nullptr) {
    device->SetRenderState(RenderState::AlphaTestEnable, 0);
    const float dx = 4.0f / static_cast<float>(shade->GetWidth());
    const float dy = 3.0f / static_cast<float>(shade->GetHeight());
    DrawSourceOver(OntoTarget(layers.shadow.both, shade, back, dx, dy), back, shade, dx, dy, 0);
  }
  StencilOff(*device);
}

}  // namespace

void LoadResources(const CUpdateContext* ctx) {
  if (Vantor::CEffectManager* effects = ctx->effectManager) {
    for (const Named& e : kEffects) effects->CreateEffect(e.path, e.name, kEffectLoadMode);
  }
  if (Vantor::CImageManager* images = ctx->imageManager) {
    for (const Named& i : kImages) images->CreateFromFile(i.path, i.name);
    for (const Plane& p : kPlanes) images->CreatePlane(p.size, p.size, p.name, false);
  }
  if (Vantor::CModelManager* models = ctx->modelManager) {
    for (const Named& m : kModels) models->CreateModel(m.path, m.name);
  }
  if (Vantor::CSoundManager* sounds = ctx->soundManager) {
    for (const Named& s : kSounds) sounds->CreateSound(s.path, s.name);
  }
}

void ReleaseResources(const CUpdateContext* ctx, std::unique_ptr<CCloudScene>& cloud) {
  if (Vantor::CEffectManager* effects = ctx->effectManager) {
    for (const Named& e : kEffects) effects->RemoveEffect(e.name);
  }
  if (Vantor::CImageManager* images = ctx->imageManager) {
    for (const Named& i : kImages) images->RemoveImage(i.name);
    for (const Plane& p : kPlanes) images->RemoveImage(p.name);
  }
  if (Vantor::CModelManager* models = ctx->modelManager) {
    for (const Named& m : kModels) models->RemoveModel(m.name);
  }
  if (Vantor::CSoundManager* sounds = ctx->soundManager) {
    for (const Named& s : kSounds) sounds->RemoveSound(s.name);
  }
  if (cloud) cloud->ReleaseResources(ctx);
  cloud.reset();
}

void InitCloudScene(const CUpdateContext* ctx, std::unique_ptr<CCloudScene>& cloud) {
  cloud = std::make_unique<CCloudScene>();
  cloud->Create(ctx);
  if (ctx->gameContext != nullptr) cloud->SetParameters(LoadSceneState(ctx->gameContext->cloudSceneFileMenu));
  if (ctx->taskManager != nullptr) {
    CUpdateContext local = *ctx;
    for (int i = 0; i < kCloudWarmUpUpdates; ++i) local.taskManager->Update(&local);
    auto info = std::make_unique<CMenu_Camera2CreateInfo>();
    ctx->taskManager->AddTask(new CMenu_Camera2(*info));
    info.reset();
  }
}

float AspectOf(const CGameContext* gameContext) { return SceneAspect(gameContext); }

MenuView ViewFromCamera(const gfx::Matrix& camera, float aspect) {
  const gfx::Vec3 origin = gfx::TransformCoord({0.0f, 0.0f, 0.0f}, camera);
  const gfx::Vec3 eye = gfx::TransformCoord({0.0f, 0.0f, kViewCameraZ}, camera);
  const gfx::Vec3 up = gfx::TransformCoord({0.0f, 1.0f, 0.0f}, camera) - origin;
  return {gfx::LookAtLH(eye, origin, up), gfx::PerspectiveFovLH(kViewFovY, aspect, kViewNearZ, kViewFarZ)};
}

void RenderFrame(const CDrawContext* ctx, CCloudScene* cloud, const gfx::Matrix& camera) {
  if (ctx == nullptr || ctx->device == nullptr || ctx->imageManager == nullptr || ctx->taskManager == nullptr) return;
  gfx::Device& device = *ctx->device;
  Vantor::CImageManager* images = ctx->imageManager;
  Vantor::CImage* back = images->GetImageByIndex(0);
  Vantor::CImage* main = FindImageOrReport(images, kMainImage);
  Vantor::CImage* glare0 = FindImageOrReport(images, kGlare0);
  Vantor::CImage* shadow0 = FindImageOrReport(images, kShadow0);
  Vantor::CImage* blur0 = FindImageOrReport(images, kBlur0);
  Vantor::CImage* blur1 = FindImageOrReport(images, kBlur1);
  if (back == nullptr || back->GetSurface() == nullptr) return;
  // The glare is not drawn every frame: its image is cleared here, on this thread; "shadow_0"
  // always is, and the renderer clears it when it is first drawn into.
  if (glare0 != nullptr) glare0->Clear(gfx::Colour{0});
  const MenuView mv = ViewFromCamera(camera, AspectOf(ctx->gameContext));
  const gfx::Matrix viewProjection = mv.view * mv.projection;
  // "Main" is blurred before the back buffer's visit, which starts with "Main" laid over it.
  const bool background = DrawCloudScene(ctx, cloud, main);
  BlurBackground(ctx, BlurReadArea(ctx, viewProjection), main, blur0, blur1);
  if (!ClearWithBackground(device, back, background ? main : nullptr, gfx::Colour{0xFF800000})) return;
  // The effect elements draw with the fixed scene camera.
  const SceneCamera effectCamera(*ctx);
  const CDrawContext effects = effectCamera.Into(*ctx);
  DrawObjects(ctx, back, shadow0, glare0, mv, effects);
  // The glare spreads by one blur pass along each axis, the shadow by two.
  LayerBoxes layers;
  if (glare0 != nullptr)
    layers.glare = BlurredBoxes(GlareArea(ctx, viewProjection), glare0->GetWidth(), glare0->GetHeight(), kBlurReach,
                                kBlurReach);
  if (shadow0 != nullptr)
    layers.shadow = BlurredBoxes(ShadowArea(ctx, viewProjection, effects), shadow0->GetWidth(),
                                 shadow0->GetHeight(), 2 * kBlurReach, 2 * kBlurReach);
  ComposeScreen(ctx, layers, back);
  device.SetRenderTarget(back->GetSurface());
}

}  // namespace Menu
