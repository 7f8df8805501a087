#pragma once
// The menu camera (task type 110): a matrix that moves from its current pose to a target pose
// over a number of ticks along an easing curve (scale and position interpolated, rotation
// slerped). The scene builds its view by transforming the fixed camera points with it.
#include "engine/task/ITask.h"
#include "platform/gfx/Math.h"

class CMenu_Camera2CreateInfo : public Vantor::Task::ITaskCreateInfo {
public:
  ~CMenu_Camera2CreateInfo() override = default;
};

class CMenu_Camera2 : public Vantor::Task::ITask {
public:
  static constexpr int kTypeId = 110;

  explicit CMenu_Camera2(const CMenu_Camera2CreateInfo& info);

  void Finalize(void*) override {}
  // One tick of the move; after its end the target is recomposed every tick.
  void Update(void* ctx) override;
  void Draw(void*) override {}
  int GetKind() override { return 0; }
  int GetTypeId() override { return kTypeId; }

  // A new move from wherever the camera is now, beginning with the next update. A length of 0
  // or less, or a target that cannot be decomposed, puts the camera on the target at once.
  void SetTarget(const gfx::Matrix& target, int length, int easeType);
  gfx::Matrix GetMatrix() const { return current_; }

  int GetFrame() const { return frame_; }
  int GetLength() const { return length_; }

  // Where the camera starts: a quarter turn down and aside, below the menu.
  static gfx::Matrix StartPose();

private:
  int frame_ = 30;
  int length_ = 30;
  int easeType_ = 0;
  gfx::Matrix current_;
  gfx::Matrix scaling_;
  gfx::Matrix translation_;
  gfx::Matrix rotation_;
  gfx::Matrix start_;
  gfx::Matrix target_;
};
