/*
 * Moves the menu camera's matrix from one pose to another. SetTarget stores both ends and rewinds
 * the frame counter, and Update then splits them into scale, rotation and position, blends the
 * parts and rebuilds the current matrix. That matrix is also the start of the next move, so a move
 * can be interrupted without a jump.
 */
#include "scenes/menu/CMenu_Camera2.h"

#include "framework/util/Ease.h"

gfx::Matrix CMenu_Camera2::StartPose() {
  static const gfx::Matrix pose = [] {
    const float quarter = -1.5707963705062866f;
    return gfx::RotationX(quarter) * gfx::RotationY(quarter) * gfx::Translation(0.0f, -20.0f, -20.0f);
  }();
  return pose;
}

CMenu_Camera2::CMenu_Camera2(const CMenu_Camera2CreateInfo& info)
    : ITask(info), current_(StartPose()), start_(StartPose()), target_(StartPose()) {}

void CMenu_Camera2::SetTarget(const gfx::Matrix& target, int length, int easeType) {
  length_ = length;
  start_ = current_;
  frame_ = 0;
  easeType_ = easeType;
  target_ = target;
}

void CMenu_Camera2::Update(void*) {
  gfx::Vec3 s0, p0, s1, p1;
  gfx::Quaternion q0, q1;
  // The length test also keeps the division below from ever seeing 0.
  if (length_ <= 0 || !gfx::Decompose(start_, &s0, &q0, &p0) || !gfx::Decompose(target_, &s1, &q1, &p1)) {
    frame_ = length_;
    current_ = target_;
    return;
  }
  frame_ = frame_ + 1;
  if (frame_ > length_) frame_ = length_;
  const float t = Ease(easeType_, static_cast<float>(frame_) / static_cast<float>(length_));
  const gfx::Vec3 s = s0 + (s1 - s0) * t;
  const gfx::Vec3 p = p0 + (p1 - p0) * t;
  const gfx::Quaternion q = gfx::Slerp(q0, q1, t);
  scaling_ = gfx::Scaling(s.x, s.y, s.z);
  translation_ = gfx::Translation(p.x, p.y, p.z);
  rotation_ = gfx::RotationQuaternion(q);
  current_ = rotation_ * scaling_ * translation_;
}
