#pragma once
// Value types of the effect system: single-precision 3-vectors (positions, angles) and packed
// colours, those of the graphics layer.
#include "platform/gfx/Math.h"
#include "platform/gfx/Types.h"

namespace Effect {

using Vector3 = gfx::Vec3;
// A 32-bit colour: alpha in the top byte, then red, green, blue.
using Color = gfx::Colour;

}  // namespace Effect
