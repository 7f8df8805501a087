/*
 * Turns frame counts into orientations. The spins share one path: Update adds Step for the current
 * frame to a running angle, rebuilds the quaternion from it and then runs the base update, so each
 * subclass supplies just a start angle, a duration and a Step. The plate rotator keeps no running
 * angle and works out its yaw afresh from the frame and its mode.
 */
#include "scenes/game/board/CGame_Rotators.h"

#include <cmath>

#include "framework/util/Ease.h"
#include "platform/os/Random.h"
#include "scenes/game/board/SpinMath.h"

CGame_SpinRotator::CGame_SpinRotator(double startAngle, int duration) : angle_(startAngle) {
  duration_ = duration;
  axis_ = gfx::Normalize(axis_);
  // Not done through Update, because Step is still pure virtual while this constructor runs.
  SetOrientationFromAngle();
}

void CGame_SpinRotator::SetOrientationFromAngle() {
  orientation_ = gfx::QuaternionRotationAxis(axis_, static_cast<float>(angle_));
}

void CGame_SpinRotator::Update() {
  angle_ += Step();
  SetOrientationFromAngle();
  IGame_Rotator::Update();
}

CGame_Rotator_Flash::CGame_Rotator_Flash() : CGame_SpinRotator(os::Rand() % 360, 60) {}

double CGame_Rotator_Flash::Step() const {
  // On this linear curve, frame 15 of 60 leaves 0.75 of the speed, 60 degrees a tick.
  const float ease = Ease(0, 1.0f - static_cast<float>(frame_) / 60.0f);
  return static_cast<double>(ease) * spin::kDegrees80;
}

CGame_Rotator_Flip::CGame_Rotator_Flip(bool reverse)
    : CGame_SpinRotator(spin::DegreesToRadians(os::Rand() % 360), 40), reverse_(reverse) {}

double CGame_Rotator_Flip::Step() const {
  const float ease = Ease(0, 1.0f - static_cast<float>(frame_) / 40.0f);
  const double step = static_cast<double>(ease) * spin::kDegrees80;
  return reverse_ ? -step : step;
}

CGame_Rotator_PutChip::CGame_Rotator_PutChip(bool reverse)
    : CGame_SpinRotator(spin::DegreesToRadians(os::Rand() % 360), 50), reverse_(reverse) {}

double CGame_Rotator_PutChip::Step() const {
  const float ease = Ease(6, static_cast<float>(frame_) / 50.0f);
  // The curve is read forwards and taken from 1, while the flash and flip spins feed it the time
  // left; for a curve that is not linear the two differ.
  const double step = static_cast<double>(1.0f - ease) * spin::kDegrees80;
  return reverse_ ? -step : step;
}

CGame_Rotator_Start::CGame_Rotator_Start() : CGame_SpinRotator(os::Rand() % 360, 0) {
  // Drawn apart from the r of CGame_Mover_Appear, so spin and flight of one sphere need not reach
  // their splits together.
  const int r = os::Rand() % 20;
  split_ = r + 35;
  end_ = r + 60;
  duration_ = end_;
}

// The split frame itself is still slow: with r = 5 the fast step starts at frame 41.
double CGame_Rotator_Start::Step() const { return frame_ > split_ ? spin::kDegrees80 : spin::kDegrees20; }

CGame_Rotator_Still::CGame_Rotator_Still() : CGame_SpinRotator(spin::DegreesToRadians(os::Rand() % 360), 0) {}

CGame_Rotator_FlipPlate::CGame_Rotator_FlipPlate(int mode) : mode_(mode) {
  duration_ = kDuration;
  SetOrientationFromYaw();
}

float CGame_Rotator_FlipPlate::Yaw() const {
  const float f = static_cast<float>(frame_);
  const auto rest = [f] {
    // Runs from 1 at frame 0 to 0 at frame 15, fast at first. At frame 5 the sine is 0.5 and the
    // result 0.25, which gives a yaw of -22.5 degrees in mode 0 and 81 in mode 1.
    const float r = 1.0f - std::sin(f * spin::kHalfPiF / static_cast<float>(kDuration));
    return r * r;
  };
  switch (mode_) {
    case 0: return -spin::kHalfPiF * rest();
    case 1: return static_cast<float>((1.0f - rest()) * spin::kDegrees108);
    case 3: return static_cast<float>(spin::kDegrees108);
    default: return 0.0f;
  }
}

void CGame_Rotator_FlipPlate::SetOrientationFromYaw() {
  orientation_ = spin::QuaternionYawPitchRoll(Yaw(), 0.0f, 0.0f);
}

void CGame_Rotator_FlipPlate::Update() {
  // Set before the base update, so the first update shows the frame 0 pose from the constructor
  // once more.
  SetOrientationFromYaw();
  IGame_Rotator::Update();
}
