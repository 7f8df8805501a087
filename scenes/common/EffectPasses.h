#pragma once
// The stencil set-ups and the effect-element pass that the title and the menu share. Effect
// elements (types 100 to 104) are drawn in list order into the screen; those with bit 0 of their
// flags also count up the stencil (a sprite only where it is at least half opaque) and are drawn
// a second time into the glow image, so that the blue glow surrounds them without covering them.
#include "framework/base/CDrawContext.h"

namespace Vantor {
class CImage;
}

// Stencil on: every pixel drawn counts up (always, reference 1, increment-saturate on pass).
void StencilMark(gfx::Device& device);
// Stencil on: only where it is still 0 (equal, reference 0, nothing written).
void StencilWhereZero(gfx::Device& device);
void StencilOff(gfx::Device& device);
void DepthOff(gfx::Device& device);

// `ctx` carries the camera the elements are drawn with; depth tests end up off.
void DrawEffectElementPasses(const CDrawContext* ctx, Vantor::CImage* screen, Vantor::CImage* glow);
