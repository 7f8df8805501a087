/*
 * Draws a pushable bar as model, caption and glare, tests it against the cursor and hands its
 * script to the runner. Picture, glare and hit test share World() and the same model name, so the
 * area that reacts is the one that is seen. Placement and texts are fixed at construction; what
 * varies is the selection state inherited from CBarSelection, which among the drawing methods only
 * the glare reads.
 */
#include "scenes/game/bar/CGame_Bar.h"

#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModelManager.h"
#include "framework/base/CDrawContext.h"
#include "framework/base/CUpdateContext.h"
#include "framework/script/ISceneScriptExecuter.h"
#include "framework/util/CMeshFont.h"
#include "platform/gfx/Effect.h"
#include "scenes/common/ModelDraw.h"

CGame_Bar::CGame_Bar(const CGame_BarCreateInfo& info)
    : ITask(info),
      position_(info.position),
      scale_(info.scale),
      modelName_(info.modelName),
      pushScript_(info.pushScript),
      captionOffset_(info.captionOffset),
      caption_(info.caption),
      captionColor_{info.captionColor[0], info.captionColor[1], info.captionColor[2], info.captionColor[3]},
      captionHeight_(info.captionHeight) {}

// Scaling comes first, so the model grows about its own origin and the position is not scaled.
// With scale 2 and position x = 5, a vertex at x = 1 lands at 7; the reverse order would give 12.
gfx::Matrix CGame_Bar::World() const {
  return gfx::Scaling(scale_.x, scale_.y, scale_.z) * gfx::Translation(position_.x, position_.y, position_.z);
}

bool CGame_Bar::HitTest(Vantor::CImage* image, const Vantor::Vec2d* cursor, const CUpdateContext* ctx) {
  if (ctx == nullptr || ctx->modelManager == nullptr) return false;
  return HitTestModel(ctx->modelManager->GetModel(modelName_), World(), image, cursor, ctx);
}

void CGame_Bar::RunPushScript(ISceneScriptExecuter* executer, const CUpdateContext* ctx) {
  if (pushScript_.empty() || executer == nullptr) return;
  executer->ExecScript(pushScript_.c_str(), ctx);
}

void CGame_Bar::Draw(void* ctxPtr) {
  const auto* ctx = static_cast<const CDrawContext*>(ctxPtr);
  if (ctx == nullptr || ctx->modelManager == nullptr || ctx->effectManager == nullptr || ctx->imageManager == nullptr)
    return;
  Vantor::CImage* blur = ctx->imageManager->GetImage("blur_0");
  // The effect samples this image, so without it the bar is not drawn at all. The image must
  // already hold this frame's blur when the bar is drawn.
  if (blur == nullptr || blur->GetTexture() == nullptr) return;
  // A missing view or projection counts as the identity, here and in DrawGlare.
  const gfx::Matrix view = ctx->view != nullptr ? *ctx->view : gfx::Matrix::Identity();
  const gfx::Matrix projection = ctx->projection != nullptr ? *ctx->projection : gfx::Matrix::Identity();
  const gfx::Matrix wv = World() * view;
  // The setter lambda captures locals by reference, so it must not be kept beyond this call.
  DrawModelThroughEffect(ctx->modelManager->GetModel(modelName_), ctx->effectManager->GetEffect("Game_Bar"), 0,
                         [&](gfx::Effect& fx) {
                           fx.SetMatrix("g_mWVP", wv * projection);
                           fx.SetMatrix("g_mWV", wv);
                           fx.SetTexture("g_SrcTex", blur->GetTexture());
                         });
}

void CGame_Bar::DrawCaption(const CDrawContext* ctx) {
  if (ctx == nullptr || ctx->meshFont == nullptr) return;
  ctx->meshFont->DrawAt(ctx, caption_.c_str(), position_ + captionOffset_, captionHeight_,
                        kMeshFontCenter | kMeshFontMiddle, captionColor_);
}

std::optional<float> CGame_Bar::GlarePower() const {
  // State 1 is the unselected state. An empty result differs from a power of 0: it makes DrawGlare
  // skip the draw altogether.
  if (GetState() == 1) return std::nullopt;
  return GlareStrength();
}

void CGame_Bar::DrawGlare(const CDrawContext* ctx) {
  const std::optional<float> power = GlarePower();
  if (!power || ctx == nullptr || ctx->modelManager == nullptr || ctx->effectManager == nullptr) return;
  const gfx::Matrix view = ctx->view != nullptr ? *ctx->view : gfx::Matrix::Identity();
  const gfx::Matrix projection = ctx->projection != nullptr ? *ctx->projection : gfx::Matrix::Identity();
  DrawModelThroughEffect(ctx->modelManager->GetModel(modelName_), ctx->effectManager->GetEffect("Game_Bar_Glare"), 0,
                         [&](gfx::Effect& fx) {
                           fx.SetMatrix("g_mWVP", World() * view * projection);
                           fx.SetFloat("g_power", *power);
                         });
}
