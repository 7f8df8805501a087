/*
 * Shows a plate that rests on one side and flips at random moments. Update switches the side at
 * once and starts a countdown; GetAngle derives the visible turn from that countdown, and Draw
 * builds the world matrix from the angle. The background image is sampled as a texture, so it has
 * to be rendered before the plates are drawn.
 */
#include "scenes/title/CTitle_Plate.h"

#include <numbers>

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CModel.h"
#include "framework/base/CDrawContext.h"
#include "framework/util/ResourceLookup.h"
#include "platform/gfx/Effect.h"
#include "platform/os/Random.h"
#include "scenes/title/TitleNames.h"

namespace Title {

CTitle_Plate::CTitle_Plate(const CTitle_PlateCreateInfo& createInfo)
    : ITask(createInfo), position_(createInfo.position), scale_(createInfo.scale), front_(os::Rand() % 3 != 0) {}

void CTitle_Plate::Update(void* /*ctx*/) {
  if (countdown_ > 0) --countdown_;
  // No random number is drawn during a flip. The update that brings the countdown to 0 goes on to
  // draw one, so a new flip can follow without a rest.
  if (countdown_ != 0) return;
  const int r = os::Rand();
  const bool flip = front_ ? r % 200 == 0 : r % 80 == 0;
  if (!flip) return;
  // The side changes before the turn is seen; GetAngle subtracts the part still to go.
  front_ = !front_;
  countdown_ = kFlipFrames;
  flipLength_ = kFlipFrames;
}

double CTitle_Plate::GetAngle() const {
  double angle = front_ ? 0.0 : 180.0;
  if (countdown_ > 0 && flipLength_ > 0) {
    const double t = static_cast<double>(countdown_) / static_cast<double>(flipLength_);
    // The cube makes the turn start fast and settle gently. Flipping to the back starts at 180 -
    // 180 = 0 degrees, reaches 157.5 at countdown 20 and ends at 180. Flipping to the front starts
    // at -180, the same orientation as 180, so there is no jump.
    angle -= 180.0 * t * t * t;
  }
  return angle;
}

void CTitle_Plate::Draw(void* ctxPtr) {
  const auto* ctx = static_cast<const CDrawContext*>(ctxPtr);
  if (ctx == nullptr) return;
  Vantor::CModel* model = FindModelOrReport(ctx->modelManager, kPlateModel);
  Vantor::CEffect* effect = FindEffectOrReport(ctx->effectManager, kPlateEffect);
  Vantor::CImage* background = FindImageOrReport(ctx->imageManager, kMainImage);
  if (model == nullptr || effect == nullptr || background == nullptr) return;

  const float radians = static_cast<float>(GetAngle() * std::numbers::pi / 180.0);
  // The rotation comes first, so the plate turns about its own origin; the scale then acts along
  // the world's axes, not the turned plate's.
  const gfx::Matrix world = gfx::RotationY(radians) * gfx::Scaling(scale_.x, scale_.y, scale_.z) *
                            gfx::Translation(position_.x, position_.y, position_.z);
  const gfx::Matrix view = ctx->view != nullptr ? *ctx->view : gfx::Matrix::Identity();
  const gfx::Matrix projection = ctx->projection != nullptr ? *ctx->projection : gfx::Matrix::Identity();

  gfx::Effect& fx = *effect->GetEffect();
  fx.SetTechnique("TShader");
  fx.Begin(nullptr, 0);
  fx.BeginPass(0);
  fx.SetMatrix("g_mWVP", world * view * projection);
  fx.SetMatrix("g_mWV", world * view);
  fx.SetTexture("g_SrcTex", background->GetTexture());
  fx.CommitChanges();
  const int subsets = static_cast<int>(model->GetMaterialCount());
  for (int i = 0; i < subsets; ++i) model->DrawSubset(i);
  fx.EndPass();
  fx.End();
}

}  // namespace Title
