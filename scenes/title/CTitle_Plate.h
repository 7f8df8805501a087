#pragma once
// A plate of the title ("plate") that now and then turns half a revolution about its vertical
// axis, drawn through the effect "TitlePlate" with this frame's rendered background (the image
// "Main") as its texture. Whether it starts on its front and when it flips come from the
// program's never-seeded generator, so the plates flip alike on every run.
#include "engine/task/ITask.h"
#include "platform/gfx/Math.h"

class CDrawContext;

namespace Title {

class CTitle_PlateCreateInfo : public Vantor::Task::ITaskCreateInfo {
public:
  ~CTitle_PlateCreateInfo() override = default;

  gfx::Vec3 position{0.0f, 0.0f, 0.0f};
  gfx::Vec3 scale{1.0f, 1.0f, 1.0f};
};

class CTitle_Plate : public Vantor::Task::ITask {
public:
  static constexpr int kTypeId = 7;
  static constexpr int kFlipFrames = 40;

  // Draws one random number: the plate starts on its front unless it is a multiple of 3.
  explicit CTitle_Plate(const CTitle_PlateCreateInfo& createInfo);

  // Counts a running flip down; at rest, one random number decides whether a flip starts (one
  // chance in 200 on the front, one in 80 on the back).
  void Update(void* ctx) override;
  void Draw(void* ctx) override;
  int GetKind() override { return 0; }
  int GetTypeId() override { return kTypeId; }

  // Degrees about y: 0 front, 180 back, less 180 (c / L)^3 while a flip runs.
  double GetAngle() const;
  bool IsFront() const { return front_; }
  int GetCountdown() const { return countdown_; }

private:
  gfx::Vec3 position_;
  gfx::Vec3 scale_;
  bool front_;
  int flipLength_ = 0;
  int countdown_ = 0;
};

}  // namespace Title
