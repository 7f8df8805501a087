#pragma once
// The stencil set-ups of the menu's passes, and its effect pass: the effect elements drawn into
// the screen with the stencil counting up under the marked ones (Effect::DrawEffectElements),
// then the marked ones again into the shadow image, so that the blue shadow surrounds them
// without covering them.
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

// `ctx` carries the camera the elements are drawn with; depth tests end up off. The elements
// onto the screen (marking the stencil), then the marked ones again into the glow image.
void DrawEffectElementsOnScreen(const CDrawContext* ctx, Vantor::CImage* screen);
void DrawMarkedEffectElements(const CDrawContext* ctx, Vantor::CImage* glow);
