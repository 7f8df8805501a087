#pragma once
// Effect animators: small objects that move one 3-vector (a position, or for animator B three
// angles) once per update of their element. Each element builds its own animators from shared
// create infos, drawing its own random spread.
//
//   type 0  Dynamics      constant acceleration
//   type 1  Still         a fixed point
//   type 2  Spiral        a point on a turning arm whose length eases between two radii
//   type 3  PointToPoint  an eased straight line between two points
#include <memory>

#include "framework/effect/EffectTypes.h"

namespace Effect {

class IEffectAnimatorCreateInfo {
public:
  virtual ~IEffectAnimatorCreateInfo() = default;
};

class CEffectAnimator_DynamicsCreateInfo : public IEffectAnimatorCreateInfo {
public:
  CEffectAnimator_DynamicsCreateInfo(const Vector3& position, const Vector3& positionRange, const Vector3& velocity,
                                     const Vector3& velocityRange, const Vector3& acceleration,
                                     const Vector3& accelerationRange)
      : position(position), positionRange(positionRange), velocity(velocity), velocityRange(velocityRange),
        acceleration(acceleration), accelerationRange(accelerationRange) {}
  Vector3 position, positionRange;
  Vector3 velocity, velocityRange;
  Vector3 acceleration, accelerationRange;
};

class CEffectAnimator_StillCreateInfo : public IEffectAnimatorCreateInfo {
public:
  CEffectAnimator_StillCreateInfo(const Vector3& position, const Vector3& positionRange)
      : position(position), positionRange(positionRange) {}
  Vector3 position, positionRange;
};

class CEffectAnimator_SpiralCreateInfo : public IEffectAnimatorCreateInfo {
public:
  CEffectAnimator_SpiralCreateInfo(const Vector3& offset, const Vector3& offsetRange, double radiusStart,
                                   double radiusEnd, double radiusStartRange, double radiusEndRange, int easeType,
                                   int duration, const Vector3& angle, const Vector3& angleRange,
                                   const Vector3& angularVelocity, const Vector3& angularVelocityRange,
                                   const Vector3& angularAcceleration, const Vector3& angularAccelerationRange)
      : offset(offset), offsetRange(offsetRange), radiusStart(radiusStart), radiusEnd(radiusEnd),
        radiusStartRange(radiusStartRange), radiusEndRange(radiusEndRange), easeType(easeType), duration(duration),
        angle(angle), angleRange(angleRange), angularVelocity(angularVelocity),
        angularVelocityRange(angularVelocityRange), angularAcceleration(angularAcceleration),
        angularAccelerationRange(angularAccelerationRange) {}
  Vector3 offset, offsetRange;
  double radiusStart, radiusEnd, radiusStartRange, radiusEndRange;
  int easeType;
  int duration;
  Vector3 angle, angleRange;
  Vector3 angularVelocity, angularVelocityRange;
  Vector3 angularAcceleration, angularAccelerationRange;
};

class CEffectAnimator_PointToPointCreateInfo : public IEffectAnimatorCreateInfo {
public:
  CEffectAnimator_PointToPointCreateInfo(const Vector3& start, const Vector3& end, int easeType, int duration,
                                         int loopMode)
      : start(start), end(end), easeType(easeType), duration(duration), loopMode(loopMode) {}
  Vector3 start, end;
  int easeType;
  int duration;
  int loopMode;  // 1 starts over after the end; every other value stops at the end
};

class IEffectAnimator {
public:
  virtual ~IEffectAnimator() = default;
  // One update of the element (step is always 1.0 and unused).
  virtual void Update(double step) = 0;

  Vector3 position;
};

class CEffectAnimator_Dynamics : public IEffectAnimator {
public:
  explicit CEffectAnimator_Dynamics(const CEffectAnimator_DynamicsCreateInfo& info);
  void Update(double step) override;

  Vector3 velocity;
  Vector3 acceleration;
};

class CEffectAnimator_Still : public IEffectAnimator {
public:
  explicit CEffectAnimator_Still(const CEffectAnimator_StillCreateInfo& info);
  void Update(double step) override;
};

class CEffectAnimator_Spiral : public IEffectAnimator {
public:
  // The position starts where the arm is at frame 0, so an element drawn before its first
  // update shows a real point.
  explicit CEffectAnimator_Spiral(const CEffectAnimator_SpiralCreateInfo& info);
  void Update(double step) override;

  Vector3 offset;
  double radiusStart;
  double radiusEnd;
  int easeType;
  int frame = 0;
  int duration;
  Vector3 angle;
  Vector3 angularVelocity;
  Vector3 angularAcceleration;

private:
  void Place();
};

class CEffectAnimator_PointToPoint : public IEffectAnimator {
public:
  // The position starts at the frame-0 point of the line.
  explicit CEffectAnimator_PointToPoint(const CEffectAnimator_PointToPointCreateInfo& info);
  void Update(double step) override;

  Vector3 start;
  Vector3 end;
  int easeType;
  int duration;
  int loopMode;
  int frame = 0;

private:
  void Place();
};

// The animator of type 0..3 built from its create info; null for another type, a null info, or
// an info of a different kind than the type names.
std::unique_ptr<IEffectAnimator> CreateEffectAnimator(int type, const IEffectAnimatorCreateInfo* info);

// v + k * r with k = ((rand() mod 10000) - 5000) / 5000.0 from this thread's generator.
double RandomSpread(double value, double range);
// The same per component, in the order x, y, z.
Vector3 RandomSpread(const Vector3& value, const Vector3& range);

}  // namespace Effect
