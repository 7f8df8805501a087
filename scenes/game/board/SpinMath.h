#pragma once
// Angle helpers of the movers and rotators: the single-precision pi the animations use and the
// rotations they build from angles.
#include "platform/gfx/Math.h"

namespace spin {

constexpr float kPiF = 3.1415927f;
constexpr float kHalfPiF = 1.5707964f;
constexpr double kDegrees80 = 1.3962634801864624;  // 80 degrees in radians, the float value
constexpr double kDegrees20 = 0.3490658700466156;
constexpr double kDegrees108 = 1.8849557638168335;

inline float DegreesToRadians(double degrees) {
  return static_cast<float>(degrees * static_cast<double>(kPiF) / 180.0);
}

// Roll about z, then pitch about x, then yaw about y.
inline gfx::Quaternion QuaternionYawPitchRoll(float yaw, float pitch, float roll) {
  const gfx::Quaternion qRoll = gfx::QuaternionRotationAxis({0, 0, 1}, roll);
  const gfx::Quaternion qPitch = gfx::QuaternionRotationAxis({1, 0, 0}, pitch);
  const gfx::Quaternion qYaw = gfx::QuaternionRotationAxis({0, 1, 0}, yaw);
  return gfx::Multiply(gfx::Multiply(qRoll, qPitch), qYaw);
}

}  // namespace spin
