#pragma once
// Starting a visit of a render target, shared by the scenes: the back buffer with its background,
// and any image cleared as it is first drawn into.
#include "platform/gfx/Types.h"

namespace gfx {
class Device;
}
namespace Vantor {
class CImage;
}

// `back` made the render target and cleared (colour to `colour`, depth to 1, stencil to 0), then
// `background` (null: none, "Main" in the scenes) copied over the whole of it. False, with
// nothing drawn, when the back buffer cannot be set or cleared.
bool ClearWithBackground(gfx::Device& device, Vantor::CImage* back, Vantor::CImage* background, gfx::Colour colour);

// `image` made the render target and its colour cleared to `colour`: the renderer's threads clear
// it as they draw into it, where a texture clear (`CImage::Clear`) fills it on the calling thread
// after waiting for the renderer. False, with nothing changed, when it cannot be the target.
bool ClearedAsTarget(gfx::Device& device, Vantor::CImage* image, gfx::Colour colour = gfx::Colour{0});
