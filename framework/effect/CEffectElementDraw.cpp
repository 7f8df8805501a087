#include "framework/effect/CEffectElement.h"

#include "framework/app/CDrawContext.h"

namespace Effect {

// Drawing through the graphics device.

void CEffectElement_Circle::Draw(void* ctx) {
  if (ctx == nullptr || !IsVisible()) return;
  FillVertices(Progress());
}

void CEffectElement_Ring::Draw(void* ctx) {
  if (ctx == nullptr || !IsVisible()) return;
  if (bands & 2) FillBand(Progress(), Band::Outer);
  if (bands & 1) FillBand(Progress(), Band::Inner);
}

void CEffectElement_Sprite::Draw(void* ctx) {
  if (ctx == nullptr || !IsVisible()) return;
  FillVertices(Progress());
}

void CEffectElement_Model::Draw(void* ctx) {
  if (ctx == nullptr || !IsVisible()) return;
}

}  // namespace Effect
