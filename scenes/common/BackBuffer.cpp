/*
 * Makes an image the render target and then clears it, in that order because a clear acts on the
 * target currently set.
 */
#include "scenes/common/BackBuffer.h"

#include "engine/graphics/CImage.h"
#include "platform/gfx/Device.h"

namespace {

constexpr int kFilterLinear = 2;  // texel for pixel, CImage reads it with one fetch
constexpr int kBlendCopy = 4;

}  // namespace

bool ClearWithBackground(gfx::Device& device, Vantor::CImage* back, Vantor::CImage* background, gfx::Colour colour) {
  if (back == nullptr || !device.SetRenderTarget(back->GetSurface()) ||
      !device.Clear(gfx::ClearTarget | gfx::ClearDepth | gfx::ClearStencil, colour, 1.0f, 0))
    return false;
  // Both rectangles span their whole image, so a background of another size is scaled to fit.
  if (background != nullptr)
    back->DrawImage(0.0f, static_cast<float>(back->GetWidth()), 0.0f, static_cast<float>(back->GetHeight()),
                    background, 0, background->GetWidth(), 0, background->GetHeight(), kFilterLinear, kBlendCopy,
                    1.0f);
  return true;
}

bool ClearedAsTarget(gfx::Device& device, Vantor::CImage* image, gfx::Colour colour) {
  if (image == nullptr || !device.SetRenderTarget(image->GetSurface())) return false;
  // Depth and stencil are not cleared here; true means that the target was set.
  device.Clear(gfx::ClearTarget, colour, 1.0f, 0);
  return true;
}
