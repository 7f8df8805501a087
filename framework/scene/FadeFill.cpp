#include "framework/scene/FadeFill.h"

void FillBackBuffer(const CDrawContext* ctx, float origin, uint32_t color) {
  // The image layer (engine/graphics CImage) is not in this build yet: nothing to fill.
  (void)ctx;
  (void)origin;
  (void)color;
}
