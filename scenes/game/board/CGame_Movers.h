#pragma once
// The two movers of a board sphere: the fly-out-and-back of a sphere coming onto the board,
// and a push away from the viewer and back.
#include "scenes/game/board/IGame_Mover.h"

// The sphere leaves its cell along a circle in a tilted plane of its own, turns back at split
// and is home again at end (r = rand() % 20: split r + 35, end r + 60).
class CGame_Mover_Appear : public IGame_Mover {
public:
  // Draws radius, angle, yaw, pitch, roll and r, in this order.
  CGame_Mover_Appear();
  void Update() override;

  int GetFrame() const { return frame_; }
  int GetSplit() const { return split_; }
  int GetEnd() const { return end_; }
  double GetRadius() const { return radius_; }
  // The weight 0..1 of the radius at the current frame.
  float GetWeight() const { return weight_; }

private:
  int frame_ = 0;
  int split_ = 0;
  int end_ = 0;
  double radius_ = 0.0;  // 20.00 .. 22.99
  double angle_ = 0.0;   // whole degrees, one further per tick
  float yaw_ = 0, pitch_ = 0, roll_ = 0;  // whole numbers -50 .. 49, used as radians
  float weight_ = 0;
};

// A push of (0, 0, 20) away from the camera: eased out to the full displacement at frame 50,
// eased back to nothing at frame 90.
class CGame_Mover_Approach : public IGame_Mover {
public:
  static constexpr int kSplit = 50;
  static constexpr int kEnd = 90;

  CGame_Mover_Approach() = default;
  void Update() override;
  int GetFrame() const { return frame_; }

private:
  int frame_ = 0;
  gfx::Vec3 vector_{0, 0, 20};
};
