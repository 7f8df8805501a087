#pragma once
// The mouse cursor as a point of a plane z = constant in the camera every scene uses (eye
// (0, 0, kViewCameraZ) looking at the origin, the common vertical field of view). The menu and
// the game scene place effects under the cursor with it.
#include "platform/gfx/Math.h"
#include "platform/gfx/Types.h"

namespace Vantor {
class CImage;
}

namespace Menu {

// Writes the point of the plane z = planeZ under the cursor (mouseX, mouseY in pixels of the
// viewport's image) to *out. When the projection (or the viewport) has no inverse,
// "failed:inverse\n" goes to the debug output and the identity stands in for that inverse.
void CursorToWorld(gfx::Vec3* out, int mouseX, int mouseY, double planeZ, const gfx::Viewport& viewport,
                   float aspect);

// The viewport of a whole image (depth 0 to 1): give it the back buffer the scene composes into
// (image 0 of the image manager), not the device's current viewport, which a pass may have left
// on a smaller target. A null image gives an empty viewport.
gfx::Viewport WholeImageViewport(const Vantor::CImage* image);

}  // namespace Menu
