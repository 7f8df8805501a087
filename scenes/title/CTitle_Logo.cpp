/*
 * Shows a logo model that appears through a dissolve pattern. Update turns the frame count into an
 * appear ratio, and the three public drawings share DrawPass, differing only in effect pass and
 * colour. The delay gates drawing and AddBoxes alike, so the area reported for the blurs matches
 * what is drawn.
 */
#include "scenes/title/CTitle_Logo.h"

#include <algorithm>

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CModel.h"
#include "framework/base/CDrawContext.h"
#include "framework/util/ResourceLookup.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/Mesh.h"
#include "scenes/common/LayerArea.h"
#include "scenes/title/TitleNames.h"

namespace Title {

CTitle_Logo::CTitle_Logo(const CTitle_LogoCreateInfo& createInfo)
    : ITask(createInfo),
      position_(createInfo.position),
      scale_(createInfo.scale),
      delay_(createInfo.delay),
      length_(createInfo.length) {}

void CTitle_Logo::Update(void* /*ctx*/) {
  if (frame_ < delay_) {
    appearRatio_ = 0.0;
  } else if (length_ <= 0) {
    appearRatio_ = 1.0;
  } else {
    // With delay 10 and length 20, frame 10 gives 0.0, frame 20 gives 0.5 and frame 30 or later
    // gives 1.0.
    appearRatio_ = std::clamp(static_cast<double>(frame_ - delay_) / static_cast<double>(length_), 0.0, 1.0);
  }
  // The count stops at kMaxFrame, so it cannot overflow however long the title stays up. It steps
  // after the ratio is computed: with delay 10 the tenth update leaves frame 10 and ratio 0.0, so
  // the first visible drawing starts at zero.
  frame_ = std::min(frame_ + 1, kMaxFrame);
}

void CTitle_Logo::Draw(void* ctx) {
  const gfx::Vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
  DrawPass(static_cast<const CDrawContext*>(ctx), 0, &white);
}

void CTitle_Logo::DrawMask(void* ctx) { DrawPass(static_cast<const CDrawContext*>(ctx), 1, nullptr); }

void CTitle_Logo::DrawGlow(void* ctx) { DrawPass(static_cast<const CDrawContext*>(ctx), 0, &kGlowColour); }

void CTitle_Logo::AddBoxes(const CDrawContext* ctx, AreaBuilder& area) const {
  if (ctx == nullptr || frame_ < delay_) return;
  if (const std::optional<BoxCorners> box = ModelBox(ctx->modelManager, kLogoModel)) area.Add(*box, World());
}

gfx::Matrix CTitle_Logo::World() const {
  // Scaling comes first so that it leaves the position alone: with scale 2 and position 5, a
  // vertex at x = 1 lands at 7, where the reverse order would give 12.
  return gfx::Scaling(scale_.x, scale_.y, scale_.z) * gfx::Translation(position_.x, position_.y, position_.z);
}

void CTitle_Logo::DrawPass(const CDrawContext* ctx, unsigned pass, const gfx::Vec4* colour) {
  if (ctx == nullptr) return;
  Vantor::CModel* model = FindModelOrReport(ctx->modelManager, kLogoModel);
  Vantor::CEffect* effect = FindEffectOrReport(ctx->effectManager, kLogoEffect);
  Vantor::CImage* pattern = FindImageOrReport(ctx->imageManager, kLogoPatternImage);
  if (model == nullptr || effect == nullptr || pattern == nullptr) return;
  // Tested after the lookups, so these run even while the logo is still hidden.
  if (frame_ < delay_) return;

  gfx::Effect& fx = *effect->GetEffect();
  fx.SetTechnique("TShader");
  fx.Begin(nullptr, 0);
  fx.BeginPass(pass);
  const gfx::Matrix world = World();
  const gfx::Matrix view = ctx->view != nullptr ? *ctx->view : gfx::Matrix::Identity();
  const gfx::Matrix projection = ctx->projection != nullptr ? *ctx->projection : gfx::Matrix::Identity();
  fx.SetMatrix("g_mWVP", world * view * projection);
  fx.SetTexture("g_SrcTex", pattern->GetTexture());
  fx.SetFloat("g_Appear", static_cast<float>(appearRatio_));
  if (colour != nullptr) fx.SetVector("g_Color", *colour);
  // The parameters are set inside the open pass, so they must be committed before the first subset
  // is drawn.
  fx.CommitChanges();
  const int subsets = static_cast<int>(model->GetMaterialCount());
  for (int i = 0; i < subsets; ++i) model->DrawSubset(i);
  fx.EndPass();
  fx.End();
}

}  // namespace Title
