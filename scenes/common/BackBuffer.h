#pragma once
// The start of a scene's one visit of the back buffer, shared by the menu and the game.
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
