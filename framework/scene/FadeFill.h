#pragma once
// Fills image 0 of the draw context's image manager (the back buffer) from (origin, origin) to
// (its width, its height) with an ARGB colour, blend mode 0.
#include <cstdint>

#include "framework/base/CDrawContext.h"

void FillBackBuffer(const CDrawContext* ctx, float origin, uint32_t color);
