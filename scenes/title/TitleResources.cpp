/*
 * Registers the title's images, render targets, models, effects and sound with the managers of the
 * update context, removes them again, and builds the cloud background. Names are the only link
 * between loading and removal: no handle is kept, so a name added to LoadResources needs its place
 * in the lists of ReleaseResources too. A null manager skips its group. The caller's unique_ptr
 * holds the background from InitCloudScene until ReleaseResources empties it.
 */
#include "scenes/title/TitleResources.h"

#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModelManager.h"
#include "engine/sound/CSoundManager.h"
#include "engine/task/CTaskManager.h"
#include "framework/base/CGameContext.h"
#include "framework/clouds/CCloudScene.h"
#include "framework/clouds/SceneStateFile.h"
#include "scenes/title/TitleNames.h"

namespace Title {

namespace {

constexpr int kTargetSize = 256;
constexpr int kEffectLoadMode = 1;

}  // namespace

void LoadResources(const CUpdateContext* ctx) {
  if (Vantor::CImageManager* images = ctx->imageManager) {
    images->CreateFromFile("images\\logo_tessel.png", kLogoPatternImage);
    images->CreateFromFile("images\\hibiscus_photo.png", kPhotoImage);
    // The glare pair and the shadow pair share one size but differ in the last flag, so each name
    // has to keep its flag.
    images->CreatePlane(kTargetSize, kTargetSize, kGlare0, true);
    images->CreatePlane(kTargetSize, kTargetSize, kGlare1, true);
    images->CreatePlane(kTargetSize, kTargetSize, kShadow0, false);
    images->CreatePlane(kTargetSize, kTargetSize, kShadow1, false);
  }
  if (Vantor::CModelManager* models = ctx->modelManager) {
    models->CreateModel("models\\plate_corner_02.x", kPlateModel);
    models->CreateModel("models\\logo_pellory_shape2.x", kLogoModel);
    models->CreateModel("models\\title_halvane.x", kMakerModel);
  }
  if (Vantor::CEffectManager* effects = ctx->effectManager) {
    effects->CreateEffect("materials\\Title_Plate.obj", kPlateEffect, kEffectLoadMode);
    effects->CreateEffect("materials\\Title_Logo.obj", kLogoEffect, kEffectLoadMode);
    effects->CreateEffect("materials\\Gaussian.obj", kGaussianEffect, kEffectLoadMode);
    effects->CreateEffect("materials\\Title_Shadow.obj", kShadowEffect, kEffectLoadMode);
  }
  if (Vantor::CSoundManager* sounds = ctx->soundManager) sounds->CreateSound("sounds\\cursor8.wav", kCursorSound);
}

void ReleaseResources(const CUpdateContext* ctx, std::unique_ptr<CCloudScene>& cloud) {
  if (Vantor::CModelManager* models = ctx->modelManager) {
    for (const char* name : {kPlateModel, kLogoModel, kMakerModel}) models->RemoveModel(name);
  }
  if (Vantor::CImageManager* images = ctx->imageManager) {
    for (const char* name : {kLogoPatternImage, kPhotoImage, kGlare0, kGlare1, kShadow0, kShadow1})
      images->RemoveImage(name);
  }
  if (Vantor::CEffectManager* effects = ctx->effectManager) {
    for (const char* name : {kPlateEffect, kLogoEffect, kGaussianEffect, kShadowEffect}) effects->RemoveEffect(name);
  }
  if (Vantor::CSoundManager* sounds = ctx->soundManager) sounds->RemoveSound(kCursorSound);
  // The background is handed the context to release its resources, so this comes before reset()
  // deletes it. An empty pointer is accepted.
  if (cloud) cloud->ReleaseResources(ctx);
  cloud.reset();
}

void InitCloudScene(const CUpdateContext* ctx, std::unique_ptr<CCloudScene>& cloud) {
  cloud = std::make_unique<CCloudScene>();
  cloud->Create(ctx);
  if (ctx->gameContext != nullptr) {
    cloud->SetParameters(LoadSceneState(ctx->gameContext->cloudSceneFileTitle));
    // The updates get a copy, so what they write to the context's own fields stays out of ctx,
    // while the managers behind its pointers are shared. The state is set first, so the skipped
    // updates already run with it.
    CUpdateContext local = *ctx;
    if (local.taskManager != nullptr) {
      // Each call updates the task list, not the background alone. A count of 3 gives i = 0, 1, 2;
      // zero or less gives none.
      for (int i = 0; i < local.gameContext->startSkipFrameTitle; ++i) local.taskManager->Update(&local);
    }
  }
}

}  // namespace Title
