/*
 * Draws the fades by turning the frame count into an alpha and filling the back buffer with it;
 * the empty transitions draw nothing.
 */
#include "framework/scene/Transitions.h"

#include "framework/scene/FadeFill.h"

void CTransition_EmptyOut::OnRender(const CDrawContext* /*ctx*/) {}

void CTransition_EmptyIn::OnRender(const CDrawContext* /*ctx*/) {}

CTransition_Fade::CTransition_Fade(int frames, bool fadeOut, bool white)
    : ITransition(frames), fadeOut_(fadeOut), white_(white) {}

int CTransition_Fade::GetAlpha() const {
  // A length of 0 or less counts as complete, which also avoids dividing by zero.
  const double t = GetLength() > 0 ? static_cast<double>(GetFrame()) / GetLength() : 1.0;
  const double a = (fadeOut_ ? t : 1.0 - t) * 255.0;
  if (a <= 0.0) return 0;
  if (a >= 255.0) return 255;
  // Frame 15 of 30 gives 0.5 * 255 = 127.5, cut to 127; in black GetColor makes that 0x7F000000.
  return static_cast<int>(a);
}

uint32_t CTransition_Fade::GetColor() const {
  return (static_cast<uint32_t>(GetAlpha()) << 24) | (white_ ? 0x00FFFFFFu : 0x00000000u);
}

void CTransition_Fade::OnRender(const CDrawContext* ctx) {
  // Black starts one pixel outside the top-left corner, white at it.
  const float origin = white_ ? 0.0f : -1.0f;
  FillBackBuffer(ctx, origin, GetColor());
}
