/*
 * Holds two independent helpers: one brackets a model's subset draws with an effect pass, the
 * other turns the cursor into a ray in the model's own space and lets the mesh test it.
 */
#include "scenes/common/ModelDraw.h"

#include <optional>

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CModel.h"
#include "framework/base/CUpdateContext.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/Mesh.h"

bool DrawModelThroughEffect(Vantor::CModel* model, Vantor::CEffect* effect, unsigned pass,
                            const std::function<void(gfx::Effect&)>& parameters) {
  if (model == nullptr || effect == nullptr || effect->GetEffect() == nullptr) return false;
  gfx::Effect& fx = *effect->GetEffect();
  fx.SetTechnique("TShader");
  unsigned passes = 0;
  fx.Begin(&passes, 0);
  fx.BeginPass(pass);
  if (parameters) parameters(fx);
  // The parameters are set while the pass is already open, so they need this commit to take effect
  // for the subsets drawn next.
  fx.CommitChanges();
  const int subsets = static_cast<int>(model->GetMaterialCount());
  for (int i = 0; i < subsets; ++i) model->DrawSubset(i);
  fx.EndPass();
  fx.End();
  return true;
}

bool HitTestModel(Vantor::CModel* model, const gfx::Matrix& world, const Vantor::CImage* image, const Vantor::Vec2d* cursor,
                  const CUpdateContext* ctx) {
  if (model == nullptr || model->GetMesh() == nullptr || image == nullptr || cursor == nullptr || ctx == nullptr ||
      ctx->view == nullptr || ctx->projection == nullptr)
    return false;
  const double width = image->GetWidth(), height = image->GetHeight();
  if (width <= 0 || height <= 0) return false;
  const gfx::Matrix& p = *ctx->projection;
  // Undoes the projection for a point at view depth 1: with width 800, cursor x = 600 gives 0.5 /
  // m[0][0]. This assumes a projection centred on the view axis.
  const float vx = static_cast<float>((2.0 * cursor->x / width - 1.0) / p.m[0][0]);
  const float vy = static_cast<float>((1.0 - 2.0 * cursor->y / height) / p.m[1][1]);
  const std::optional<gfx::Matrix> m = gfx::Inverse(world * *ctx->view);
  if (!m) return false;
  // The eye is the origin of view space, so the translation row of the inverse is the eye in model
  // space. The direction must not be translated, hence TransformNormal.
  const gfx::Vec3 origin{m->m[3][0], m->m[3][1], m->m[3][2]};
  const gfx::Vec3 direction = gfx::TransformNormal({vx, vy, 1.0f}, *m);
  return model->GetMesh()->Intersect(origin, direction).hit;
}
