#pragma once
// What both spheres share in drawing and picking: the matrices they hand their effects and the
// pick against model "sphere_for_hittest".
#include "platform/gfx/Math.h"

class CDrawContext;
class CUpdateContext;
namespace Vantor {
class CImage;
}

namespace spheredraw {

struct Matrices {
  gfx::Matrix wvp;   // "g_mWVP" = W x V x P
  gfx::Matrix wv;    // "g_mWV"
  gfx::Matrix view;  // "g_mV"
  gfx::Matrix wit;   // "g_mWIT" = transpose(inverse(W))
  gfx::Matrix wvit;  // "g_mWVIT" = transpose(inverse(WIT x V))
};

// The context's view and projection (identity where it has none).
gfx::Matrix ViewOf(const CDrawContext* ctx);
gfx::Matrix ProjectionOf(const CDrawContext* ctx);
Matrices Make(const gfx::Matrix& world, const CDrawContext* ctx);

}  // namespace spheredraw
