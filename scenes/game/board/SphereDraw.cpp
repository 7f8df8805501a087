/*
 * Builds a sphere's effect matrices from its world matrix and the context's camera, taking
 * identity for a null context, view or projection. The base pick also sits here and reports a
 * miss.
 */
#include "scenes/game/board/SphereDraw.h"

#include <optional>

#include "engine/graphics/CImage.h"
#include "engine/graphics/CModelManager.h"
#include "framework/base/CDrawContext.h"
#include "framework/base/CUpdateContext.h"
#include "scenes/common/ModelDraw.h"
#include "scenes/game/board/IGame_Sphere.h"

namespace spheredraw {

gfx::Matrix ViewOf(const CDrawContext* ctx) {
  return ctx != nullptr && ctx->view != nullptr ? *ctx->view : gfx::Matrix::Identity();
}

gfx::Matrix ProjectionOf(const CDrawContext* ctx) {
  return ctx != nullptr && ctx->projection != nullptr ? *ctx->projection : gfx::Matrix::Identity();
}

Matrices Make(const gfx::Matrix& world, const CDrawContext* ctx) {
  Matrices m;
  m.view = ViewOf(ctx);
  m.wv = world * m.view;
  m.wvp = m.wv * ProjectionOf(ctx);
  // A world matrix without an inverse, such as one scaled to zero, yields identity here instead of
  // an empty optional.
  m.wit = gfx::Transpose(gfx::Inverse(world).value_or(gfx::Matrix::Identity()));
  m.wvit = gfx::Transpose(gfx::Inverse(m.wit * m.view).value_or(gfx::Matrix::Identity()));
  return m;
}

}  // namespace spheredraw

bool IGame_Sphere::HitTest(Vantor::CImage*, const Vantor::Vec2d*, const CUpdateContext*) { return false; }
