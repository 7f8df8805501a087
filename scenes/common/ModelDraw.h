#pragma once
// Drawing a model through one pass of an effect, and picking a model under the mouse cursor:
// the two steps every 3-D object of the scenes repeats.
#include <functional>

#include "engine/math/Vec2d.h"
#include "platform/gfx/Math.h"

class CUpdateContext;
namespace gfx {
class Effect;
}
namespace Vantor {
class CEffect;
class CImage;
class CModel;
}  // namespace Vantor

// Technique "TShader", Begin, BeginPass(pass), `parameters`, CommitChanges, every subset of the
// model in order, EndPass, End. False (nothing drawn) without a model or an effect.
bool DrawModelThroughEffect(Vantor::CModel* model, Vantor::CEffect* effect, unsigned pass,
                            const std::function<void(gfx::Effect&)>& parameters);

// Whether the ray under the cursor hits the model placed by `world`. The cursor is in pixels of
// `image` (the back buffer); the view and projection are the context's. False without a model,
// mesh, image, cursor, view or projection, or when world x view has no inverse.
bool HitTestModel(Vantor::CModel* model, const gfx::Matrix& world, const Vantor::CImage* image, const Vantor::Vec2d* cursor,
                  const CUpdateContext* ctx);
