/*
 * Counts a rotator's frame up to its duration and turns its current orientation into a rotation
 * matrix.
 */
#include "scenes/game/board/IGame_Mover.h"

gfx::Matrix& IGame_Rotator::GetMatrix(gfx::Matrix* out) const {
  *out = gfx::RotationQuaternion(orientation_);
  return *out;
}

gfx::Matrix IGame_Rotator::GetMatrix() const { return gfx::RotationQuaternion(orientation_); }

void IGame_Rotator::Update() {
  ++frame_;
  if (frame_ > duration_) frame_ = duration_;
}
