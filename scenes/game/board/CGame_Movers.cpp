/*
 * Computes, tick by tick, how far a sphere stands from its resting place. Both movers advance a
 * frame counter, turn it into a weight that climbs from near 0 to 1 and sinks back to 0, and scale
 * a displacement by it. The counter stops at the end frame, where the weight is 0, so further
 * updates leave the sphere at home.
 */
#include "scenes/game/board/CGame_Movers.h"

#include <algorithm>
#include <cmath>

#include "platform/os/Random.h"
#include "scenes/game/board/SpinMath.h"

CGame_Mover_Appear::CGame_Mover_Appear() {
  radius_ = (os::Rand() % 300) / 100.0 + 20.0;
  angle_ = os::Rand() % 360;
  yaw_ = static_cast<float>(os::Rand() % 100 - 50);
  pitch_ = static_cast<float>(os::Rand() % 100 - 50);
  roll_ = static_cast<float>(os::Rand() % 100 - 50);
  const int r = os::Rand() % 20;
  split_ = r + 35;
  // The way back always takes 25 frames, whatever r is, so the division by end_ - split_ is never
  // by zero.
  end_ = r + 60;
}

void CGame_Mover_Appear::Update() {
  ++frame_;
  if (frame_ > end_) frame_ = end_;
  if (frame_ < split_) {
    // A split above 50 (r over 15) needs the cap: past 1 the sine would fall again.
    const float s = std::min(static_cast<float>(frame_) / 50.0f, 1.0f);
    const float sine = std::sin(s * spin::kHalfPiF);
    const float rest = 1.0f - sine;
    const float square = rest * rest;
    weight_ = 1.0f - square;
  } else {
    const float arg = static_cast<float>(frame_ - split_) * spin::kPiF / static_cast<float>(end_ - split_);
    const float cosine = std::cos(arg);
    weight_ = (cosine + 1.0f) / 2.0f;
  }
  const double distance = weight_ * radius_;
  // Wraps 359 to 0; the cast loses nothing, as the angle starts as a whole number.
  angle_ = static_cast<double>(static_cast<int>(angle_ + 1.0) % 360);
  const gfx::Quaternion orbit = gfx::QuaternionRotationAxis({0, 1, 0}, spin::DegreesToRadians(angle_));
  const gfx::Quaternion q = gfx::Multiply(orbit, spin::QuaternionYawPitchRoll(yaw_, pitch_, roll_));
  offset_ = gfx::TransformCoord({static_cast<float>(distance), 0, 0}, gfx::RotationQuaternion(q));
}

void CGame_Mover_Approach::Update() {
  ++frame_;
  if (frame_ > kEnd) frame_ = kEnd;
  float w;
  if (frame_ < kSplit) {
    // At frame 25 the sine is 0.707, so w is 1 - 0.293 * 0.293 = 0.914 and the push about 18.3 of
    // 20.
    const float rest = 1.0f - std::sin(static_cast<float>(frame_) * spin::kHalfPiF / kSplit);
    w = 1.0f - rest * rest;
  } else {
    const float rest =
        1.0f - std::sin(static_cast<float>(frame_ - kSplit) * spin::kHalfPiF / static_cast<float>(kEnd - kSplit));
    w = rest * rest;
  }
  offset_ = vector_ * w;
}
