/*
 * Moves a point, or a set of angles, by one step per update and leaves the result in position for
 * the owning element to read. Dynamics, Still and Spiral draw their random values once, in the
 * constructor; PointToPoint draws none. Dynamics adds up its motion, while the Place methods of
 * Spiral and PointToPoint compute position afresh from the current state.
 */
#include "framework/effect/CEffectAnimator.h"

#include <climits>

#include "framework/util/Ease.h"
#include "platform/os/Random.h"

namespace Effect {

double RandomSpread(double value, double range) {
  // A remainder of 0 gives k = -1, 5000 gives 0 and 9999 gives 0.9998, so the upper end is not
  // quite reached. With value 10 and range 4, a remainder of 7500 gives k = 0.5 and the result 12.
  // A number is drawn even when range is 0.
  const double k = static_cast<double>((os::Rand() % 10000) - 5000) / 5000.0;
  return value + k * range;
}

Vector3 RandomSpread(const Vector3& value, const Vector3& range) {
  Vector3 r;
  // Separate statements fix the draw order; as arguments of one call the three draws could run in
  // any order.
  r.x = static_cast<float>(RandomSpread(value.x, range.x));
  r.y = static_cast<float>(RandomSpread(value.y, range.y));
  r.z = static_cast<float>(RandomSpread(value.z, range.z));
  return r;
}

// Dynamics ----------------------------------------------------------------------------------

CEffectAnimator_Dynamics::CEffectAnimator_Dynamics(const CEffectAnimator_DynamicsCreateInfo& info) {
  position = RandomSpread(info.position, info.positionRange);
  velocity = RandomSpread(info.velocity, info.velocityRange);
  acceleration = RandomSpread(info.acceleration, info.accelerationRange);
}

void CEffectAnimator_Dynamics::Update(double) {
  // Velocity changes first, so the new speed already counts in this update: from rest with
  // acceleration 1, position goes 1, 3, 6.
  velocity = velocity + acceleration;
  position = position + velocity;
}

// Still -------------------------------------------------------------------------------------

CEffectAnimator_Still::CEffectAnimator_Still(const CEffectAnimator_StillCreateInfo& info) {
  position = RandomSpread(info.position, info.positionRange);
}

void CEffectAnimator_Still::Update(double) {}

// Spiral ------------------------------------------------------------------------------------

CEffectAnimator_Spiral::CEffectAnimator_Spiral(const CEffectAnimator_SpiralCreateInfo& info)
    : easeType(info.easeType), duration(info.duration) {
  // These draws share one generator, so reordering them changes the values an element gets from
  // the same random sequence. Place comes last because it reads the offset, radii and angles set
  // here.
  offset = RandomSpread(info.offset, info.offsetRange);
  radiusStart = RandomSpread(info.radiusStart, info.radiusStartRange);
  radiusEnd = RandomSpread(info.radiusEnd, info.radiusEndRange);
  angle = RandomSpread(info.angle, info.angleRange);
  angularVelocity = RandomSpread(info.angularVelocity, info.angularVelocityRange);
  angularAcceleration = RandomSpread(info.angularAcceleration, info.angularAccelerationRange);
  Place();
}

void CEffectAnimator_Spiral::Place() {
  // The arm keeps its end length once the easing is over (the curve is not read beyond its end,
  // where some curves bend back).
  const double e = Effect::Ease(easeType, frame < duration ? frame : duration, duration);
  const float r = static_cast<float>((radiusEnd - radiusStart) * e + radiusStart);
  // The arm length is applied along X before the rotations, so they swing the arm around the
  // origin. Angle x turns only the offset, since the arm itself lies on that axis.
  const gfx::Matrix m = gfx::Translation(r, 0.0f, 0.0f) * gfx::RotationX(angle.x) * gfx::RotationY(angle.y) *
                        gfx::RotationZ(angle.z);
  position = gfx::TransformCoord(offset, m);
}

void CEffectAnimator_Spiral::Update(double) {
  // The counter stops at INT_MAX to avoid signed overflow. The angles below go on changing after
  // the easing is over, so the arm keeps turning at its end length.
  if (frame < INT_MAX) frame += 1;
  angularVelocity = angularVelocity + angularAcceleration;
  angle = angle + angularVelocity;
  Place();
}

// PointToPoint ------------------------------------------------------------------------------

CEffectAnimator_PointToPoint::CEffectAnimator_PointToPoint(const CEffectAnimator_PointToPointCreateInfo& info)
    : start(info.start), end(info.end), easeType(info.easeType), duration(info.duration), loopMode(info.loopMode) {
  Place();
}

void CEffectAnimator_PointToPoint::Place() {
  const float e = static_cast<float>(Effect::Ease(easeType, frame, duration));
  position.x = (end.x - start.x) * e + start.x;
  position.y = (end.y - start.y) * e + start.y;
  position.z = (end.z - start.z) * e + start.z;
}

void CEffectAnimator_PointToPoint::Update(double) {
  // Placing before counting makes the first update show frame 0 again. With duration 3 in loop
  // mode 1, the updates show frames 0, 1, 2, 3, 0, so one round takes duration + 1 updates.
  Place();
  frame += 1;
  if (frame > duration) {
    // Start over in loop mode 1. Every other mode stays at the end point: beyond its end a curve
    // may bend back (type 1 falls again), so the frame is held at the end instead of counting on.
    frame = (loopMode == 1) ? 0 : duration;
  }
}

// Factory -----------------------------------------------------------------------------------

std::unique_ptr<IEffectAnimator> CreateEffectAnimator(int type, const IEffectAnimatorCreateInfo* info) {
  // A null result is a normal outcome: elements test their animator pointers before use.
  if (info == nullptr) return nullptr;
  // The type number and the info's real class must agree; a failed cast breaks out to the null
  // return. The animators copy what they need, so they keep no pointer to the info.
  switch (type) {
    case 0:
      if (auto* i = dynamic_cast<const CEffectAnimator_DynamicsCreateInfo*>(info))
        return std::make_unique<CEffectAnimator_Dynamics>(*i);
      break;
    case 1:
      if (auto* i = dynamic_cast<const CEffectAnimator_StillCreateInfo*>(info))
        return std::make_unique<CEffectAnimator_Still>(*i);
      break;
    case 2:
      if (auto* i = dynamic_cast<const CEffectAnimator_SpiralCreateInfo*>(info))
        return std::make_unique<CEffectAnimator_Spiral>(*i);
      break;
    case 3:
      if (auto* i = dynamic_cast<const CEffectAnimator_PointToPointCreateInfo*>(info))
        return std::make_unique<CEffectAnimator_PointToPoint>(*i);
      break;
    default:
      break;
  }
  return nullptr;
}

}  // namespace Effect
