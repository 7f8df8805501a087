#include "scenes/title/CTitle_Logo.h"

#include <algorithm>

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CModel.h"
#include "framework/base/CDrawContext.h"
#include "framework/util/ResourceLookup.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/Mesh.h"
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
    appearRatio_ = std::clamp(static_cast<double>(frame_ - delay_) / static_cast<double>(length_), 0.0, 1.0);
  }
  frame_ = std::min(frame_ + 1, kMaxFrame);
}

void CTitle_Logo::Draw(void* ctx) {
  const gfx::Vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
  DrawPass(static_cast<const CDrawContext*>(ctx), 0, &white);
}

void CTitle_Logo::DrawMask(void* ctx) { DrawPass(static_cast<const CDrawContext*>(ctx), 1, nullptr); }

void CTitle_Logo::DrawGlow(void* ctx) { DrawPass(static_cast<const CDrawContext*>(ctx), 0, &kGlowColour); }

bool CTitle_Logo::GetClipBounds(const CDrawContext* ctx, ClipRect* rect) const {
  if (ctx == nullptr || rect == nullptr || frame_ < delay_) return false;
  Vantor::CModel* model = FindModelOrReport(ctx->modelManager, kLogoModel);
  if (model == nullptr || model->GetMesh()->VertexCount() == 0) return false;
  gfx::Vec3 lo = model->GetMesh()->Positions().front(), hi = lo;
  for (const gfx::Vec3& p : model->GetMesh()->Positions()) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  const gfx::Matrix view = ctx->view != nullptr ? *ctx->view : gfx::Matrix::Identity();
  const gfx::Matrix projection = ctx->projection != nullptr ? *ctx->projection : gfx::Matrix::Identity();
  const gfx::Matrix wvp = World() * view * projection;
  ClipRect r{1.0f, 1.0f, -1.0f, -1.0f};
  for (int corner = 0; corner < 8; ++corner) {
    const gfx::Vec3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
    const gfx::Vec4 q = gfx::Transform(p, wvp);
    if (q.w <= 1e-4f) {
      *rect = ClipRect{};
      return true;
    }
    r = {std::min(r.x0, q.x / q.w), std::min(r.y0, q.y / q.w), std::max(r.x1, q.x / q.w), std::max(r.y1, q.y / q.w)};
  }
  *rect = {std::clamp(r.x0, -1.0f, 1.0f), std::clamp(r.y0, -1.0f, 1.0f), std::clamp(r.x1, -1.0f, 1.0f),
           std::clamp(r.y1, -1.0f, 1.0f)};
  return true;
}

gfx::Matrix CTitle_Logo::World() const {
  return gfx::Scaling(scale_.x, scale_.y, scale_.z) * gfx::Translation(position_.x, position_.y, position_.z);
}

void CTitle_Logo::DrawPass(const CDrawContext* ctx, unsigned pass, const gfx::Vec4* colour) {
  if (ctx == nullptr) return;
  Vantor::CModel* model = FindModelOrReport(ctx->modelManager, kLogoModel);
  Vantor::CEffect* effect = FindEffectOrReport(ctx->effectManager, kLogoEffect);
  Vantor::CImage* pattern = FindImageOrReport(ctx->imageManager, kLogoPatternImage);
  if (model == nullptr || effect == nullptr || pattern == nullptr) return;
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
  fx.CommitChanges();
  const int subsets = static_cast<int>(model->GetMaterialCount());
  for (int i = 0; i < subsets; ++i) model->DrawSubset(i);
  fx.EndPass();
  fx.End();
}

}  // namespace Title
