/*
 * Carries a pixel position backwards through viewport, projection and view to reach a world point,
 * and builds the viewport of a whole image for that. Because the projection puts its near plane on
 * the wanted plane, the point unprojected from depth 0 is already the answer and no ray has to be
 * intersected.
 */
#include "scenes/common/CursorToWorld.h"

#include "engine/graphics/CImage.h"
#include "framework/app/ViewConstants.h"
#include "platform/os/DebugOutput.h"

namespace Menu {

namespace {

gfx::Matrix InverseOrIdentity(const gfx::Matrix& m) {
  if (auto inverse = gfx::Inverse(m)) return *inverse;
  os::DebugOutput("failed:inverse\n");
  return gfx::Matrix::Identity();
}

}  // namespace

void CursorToWorld(gfx::Vec3* out, int mouseX, int mouseY, double planeZ, const gfx::Viewport& viewport,
                   float aspect) {
  if (out == nullptr) return;
  // The near plane is the wanted plane, so depth 0 of the viewport lies on it.
  const double d = planeZ - kViewCameraZ;
  const gfx::Matrix view = gfx::LookAtLH({0, 0, kViewCameraZ}, {0, 0, 0}, {0, 1, 0});
  // Only the near plane decides the result; the far plane one unit behind it just keeps the depth
  // range from being empty. The near distance d must be positive, so the plane has to lie in front
  // of the eye.
  const gfx::Matrix projection =
      gfx::PerspectiveFovLH(kViewFovY, aspect, static_cast<float>(d), static_cast<float>(d + 1.0));

  gfx::Matrix toPixels;
  toPixels.m[0][0] = static_cast<float>(viewport.width) / 2;
  // Negative because pixel rows grow downwards while clip space y grows upwards: with height 600
  // and y 0, row 0 belongs to +1 and row 600 to -1.
  toPixels.m[1][1] = -static_cast<float>(viewport.height) / 2;
  toPixels.m[2][2] = viewport.maxZ - viewport.minZ;
  toPixels.m[3][0] = static_cast<float>(viewport.x) + static_cast<float>(viewport.width) / 2;
  toPixels.m[3][1] = static_cast<float>(viewport.y) + static_cast<float>(viewport.height) / 2;
  toPixels.m[3][2] = viewport.minZ;

  gfx::Vec3 p{static_cast<float>(mouseX), static_cast<float>(mouseY), 0.0f};
  p = gfx::TransformCoord(p, InverseOrIdentity(toPixels));
  p = gfx::TransformCoord(p, InverseOrIdentity(projection));
  p = gfx::TransformCoord(p, InverseOrIdentity(view));
  *out = p;
}

gfx::Viewport WholeImageViewport(const Vantor::CImage* image) {
  gfx::Viewport v;
  if (image == nullptr) return v;
  v.width = image->GetWidth();
  v.height = image->GetHeight();
  return v;
}

}  // namespace Menu
