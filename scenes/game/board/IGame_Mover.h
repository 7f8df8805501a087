#pragma once
// Small per-tick animators of a board sphere or a player plate. Their owner calls Update once
// per tick and then reads the result: a mover's position offset, a rotator's orientation.
// They are plain objects (not tasks) and draw their random values at construction.
#include "platform/gfx/Math.h"

class IGame_Mover {
public:
  virtual ~IGame_Mover() = default;
  // Advances one tick and recomputes the offset.
  virtual void Update() = 0;
  // The offset of the last update; zero before the first.
  const gfx::Vec3& GetOffset() const { return offset_; }

protected:
  gfx::Vec3 offset_;
};

class IGame_Rotator {
public:
  virtual ~IGame_Rotator() = default;
  // Advances one tick and recomputes the orientation. The base step counts the frame up to
  // the duration, where it stays.
  virtual void Update();
  // The rotation matrix of the current orientation (also returned).
  gfx::Matrix& GetMatrix(gfx::Matrix* out) const;
  gfx::Matrix GetMatrix() const;

  const gfx::Quaternion& GetOrientation() const { return orientation_; }
  int GetFrame() const { return frame_; }
  int GetDuration() const { return duration_; }

protected:
  gfx::Quaternion orientation_;
  int frame_ = 0;
  int duration_ = 0;
};
