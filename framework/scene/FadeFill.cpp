/*
 * Paints a colour over the back buffer, and draws nothing when the context, its image manager or
 * image 0 is missing.
 */
#include "framework/scene/FadeFill.h"

#include "engine/graphics/CImage.h"
#include "engine/graphics/CImageManager.h"

void FillBackBuffer(const CDrawContext* ctx, float origin, uint32_t color) {
  if (ctx == nullptr || ctx->imageManager == nullptr || ctx->imageManager->GetImageCount() == 0) return;
  Vantor::CImage* backBuffer = ctx->imageManager->GetImageByIndex(0);
  if (backBuffer == nullptr) return;
  // Both x bounds come before both y bounds: origin -1 on a 640 by 480 image passes -1, 640, -1,
  // 480.
  backBuffer->FillRect(origin, static_cast<float>(backBuffer->GetWidth()), origin,
                       static_cast<float>(backBuffer->GetHeight()), color, 0);
}
