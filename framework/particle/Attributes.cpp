/*
 * Moves a particle by a fixed step and kills it by its distance from a start point, both through
 * the position pointer in the context. The order of adding matters: a kill attribute placed after
 * a move takes its start point with the first step already added.
 */
#include "framework/particle/Attributes.h"

#include <cmath>

CAttributeMove::CAttributeMove(const float step[3]) {
  for (int i = 0; i < 3; ++i) step_[i] = step[i];
}

void CAttributeMove::Init(CAttributeContext*) {}

void CAttributeMove::Update(CAttributeContext* context) {
  for (int i = 0; i < 3; ++i) context->position[i] += step_[i];
}

CAttributeKillDistance::CAttributeKillDistance(double distance) : distance_(distance) {}

void CAttributeKillDistance::Init(CAttributeContext* context) {
  for (int i = 0; i < 3; ++i) start_[i] = context->position[i];
}

void CAttributeKillDistance::Update(CAttributeContext* context) {
  const float dx = context->position[0] - start_[0];
  const float dy = context->position[1] - start_[1];
  const float dz = context->position[2] - start_[2];
  const float squares = dx * dx + dy * dy + dz * dz;
  const double d = std::sqrt(static_cast<double>(squares));
  // An offset of (3, 4, 0) gives squares = 25 and d = 5, which a distance of 5 still lets live.
  if (d > distance_) context->particle->Kill();
}
