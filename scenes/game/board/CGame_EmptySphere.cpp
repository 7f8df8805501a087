/*
 * Draws the glass bead of a free cell and, on top of it, a fading glare. Draw and DrawGlare both
 * end in DrawPass, which differs between them only in the effect name and the optional power.
 * Update advances the frame count that GlarePower turns into that power, so the fade runs per
 * update and not per draw. The hit test uses a model of its own under the same World matrix, so it
 * follows the bead wherever SetPosition puts it.
 */
#include "scenes/game/board/CGame_EmptySphere.h"

#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModelManager.h"
#include "framework/base/CDrawContext.h"
#include "framework/base/CUpdateContext.h"
#include "platform/gfx/Effect.h"
#include "scenes/common/ModelDraw.h"
#include "scenes/game/board/SphereDraw.h"

CGame_EmptySphere::CGame_EmptySphere(const CGame_EmptySphereCreateInfo& info)
    : IGame_Sphere(info), position_(info.position), scale_(info.scale), kind_(info.kind) {}

void CGame_EmptySphere::Update(void*) {
  // Until the first update the duration is 0, so GlarePower gives none and DrawGlare draws
  // nothing.
  if (firstUpdatePending_) {
    // Kinds 3 and 4 (and unknown ones) have no duration here and keep the frame at 0.
    if (kind_ >= 0 && kind_ <= 2) {
      duration_ = kSphereDurations[kind_];
      frame_ = 0;
    }
    firstUpdatePending_ = false;
  }
  ++frame_;
  // With duration 0 this brings the frame straight back to 0 after every increment.
  if (frame_ > duration_) frame_ = duration_;
}

gfx::Matrix CGame_EmptySphere::World() const {
  return gfx::Scaling(scale_.x, scale_.y, scale_.z) * gfx::Translation(position_.x, position_.y, position_.z);
}

std::optional<float> CGame_EmptySphere::GlarePower() const {
  // Also keeps the division below from dividing by zero.
  if (duration_ <= 0) return std::nullopt;
  const float t = static_cast<float>(frame_) / static_cast<float>(duration_);
  // Falls from 1.0 to 0.4 and then holds there, as the frame stops at the duration; halfway it is
  // 0.7.
  if (kind_ == 1) return 1.0f - 0.6f * t;
  // Falls from 0.4 to 0; halfway it is 0.2.
  if (kind_ == 2) return 0.4f * (1.0f - t);
  return std::nullopt;
}

void CGame_EmptySphere::DrawPass(const CDrawContext* ctx, const char* effectName, const std::optional<float>& power) {
  if (ctx == nullptr || ctx->modelManager == nullptr || ctx->effectManager == nullptr || ctx->imageManager == nullptr)
    return;
  Vantor::CImage* main = ctx->imageManager->GetImage("Main");
  if (main == nullptr || main->GetTexture() == nullptr) return;
  const spheredraw::Matrices m = spheredraw::Make(World(), ctx);
  DrawModelThroughEffect(ctx->modelManager->GetModel("sphere"), ctx->effectManager->GetEffect(effectName), 0,
                         [&](gfx::Effect& fx) {
                           fx.SetMatrix("g_mWVP", m.wvp);
                           fx.SetMatrix("g_mWV", m.wv);
                           fx.SetMatrix("g_mWIT", m.wit);
                           fx.SetMatrix("g_mWVIT", m.wvit);
                           fx.SetTexture("g_SrcTex", main->GetTexture());
                           // The plain pass comes with an empty power and leaves g_power
                           // untouched.
                           if (power) fx.SetFloat("g_power", *power);
                         });
}

void CGame_EmptySphere::Draw(void* ctx) { DrawPass(static_cast<const CDrawContext*>(ctx), "GameMain_EmptySphere", {}); }

void CGame_EmptySphere::DrawGlare(const CDrawContext* ctx) {
  const std::optional<float> power = GlarePower();
  if (!power) return;
  DrawPass(ctx, "GameMain_EmptySphere_Glare", power);
}

bool CGame_EmptySphere::HitTest(Vantor::CImage* image, const Vantor::Vec2d* cursor, const CUpdateContext* ctx) {
  if (ctx == nullptr || ctx->modelManager == nullptr) return false;
  return HitTestModel(ctx->modelManager->GetModel("sphere_for_hittest"), World(), image, cursor, ctx);
}
