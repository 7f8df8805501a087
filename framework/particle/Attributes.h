#pragma once
// The two attributes every cloud puff carries: a constant step per update, and a kill once the
// particle is farther than a distance from where the attribute first ran.
#include "framework/particle/IParticle.h"

class CAttributeMove : public IParticleAttribute {
public:
  explicit CAttributeMove(const float step[3]);
  void Init(CAttributeContext* context) override;
  void Update(CAttributeContext* context) override;  // position += step, in single precision

private:
  float step_[3];
};

class CAttributeKillDistance : public IParticleAttribute {
public:
  explicit CAttributeKillDistance(double distance);
  void Init(CAttributeContext* context) override;    // start = the current position
  void Update(CAttributeContext* context) override;  // kills beyond the distance (not at it)

private:
  double distance_;
  float start_[3] = {0, 0, 0};
};
