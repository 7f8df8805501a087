#pragma once
// The rotators: the spins of a new, flashed, put, flipped and winning sphere about the
// vertical axis, and the turn of a player plate. Every rotator holds its frame-0 orientation
// from construction, so an owner that draws before the first update draws a real rotation.
#include "scenes/game/board/IGame_Mover.h"

// A spin about (0, 1, 0): each update adds the step of the current frame to the angle, sets
// the orientation from the angle, then runs the base step.
class CGame_SpinRotator : public IGame_Rotator {
public:
  void Update() override;
  double GetAngle() const { return angle_; }

protected:
  CGame_SpinRotator(double startAngle, int duration);
  // The angle change of the update at the current frame (before the frame advances).
  virtual double Step() const = 0;
  void SetOrientationFromAngle();

  gfx::Vec3 axis_{0, 1, 0};
  double angle_ = 0.0;
};

// Flash spin: starts at 80 degrees a tick and slows linearly to a stop after 60 ticks.
class CGame_Rotator_Flash : public CGame_SpinRotator {
public:
  CGame_Rotator_Flash();

protected:
  double Step() const override;
};

// Flip spin: 80 degrees a tick slowing linearly to a stop after 40 ticks; the other way round
// when reverse.
class CGame_Rotator_Flip : public CGame_SpinRotator {
public:
  explicit CGame_Rotator_Flip(bool reverse);

protected:
  double Step() const override;

private:
  bool reverse_;
};

// Put spin: 80 degrees a tick slowing along ease curve 6 to a stop after 50 ticks.
class CGame_Rotator_PutChip : public CGame_SpinRotator {
public:
  explicit CGame_Rotator_PutChip(bool reverse);

protected:
  double Step() const override;

private:
  bool reverse_;
};

// Start spin of a sphere coming onto the board: 20 degrees a tick until split (r + 35), then
// 80 degrees a tick for as long as it lives; its counter stops at r + 60 (r = rand() % 20).
class CGame_Rotator_Start : public CGame_SpinRotator {
public:
  CGame_Rotator_Start();
  int GetSplit() const { return split_; }
  int GetEnd() const { return end_; }

protected:
  double Step() const override;

private:
  int split_ = 0;
  int end_ = 0;
};

// A fixed random turn about the vertical axis, set once; its update does nothing.
class CGame_Rotator_Still : public CGame_SpinRotator {
public:
  CGame_Rotator_Still();
  void Update() override {}

protected:
  double Step() const override { return 0.0; }
};

// The turn of a player plate by mode, over 15 ticks: 0 turns to face the viewer (yaw -90 to 0
// degrees), 1 turns away (0 to 108 degrees), 3 stays turned away (108), any other mode faces
// the viewer.
class CGame_Rotator_FlipPlate : public IGame_Rotator {
public:
  static constexpr int kDuration = 15;

  explicit CGame_Rotator_FlipPlate(int mode);
  void Update() override;
  int GetMode() const { return mode_; }
  // The yaw of the current frame.
  float Yaw() const;

private:
  void SetOrientationFromYaw();
  int mode_;
};
