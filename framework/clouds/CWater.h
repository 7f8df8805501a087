#pragma once
// The water of the cloud background: a height field simulated on the graphics card in the
// floating-point targets "clouds_height" and "clouds_normal" (one step per Simulate: the wave
// step with a random drop, the copy back, the normals), and a 30 x 30 surface at height 0
// drawn with the normal map and the environment map "clouds_env", fogged into its base colour.
#include "engine/task/ITask.h"
#include "framework/clouds/CloudParams.h"

class CWaterCreateInfo : public Vantor::Task::ITaskCreateInfo {};

class CWater : public Vantor::Task::ITask {
public:
  explicit CWater(const CWaterCreateInfo& createInfo) : ITask(createInfo) {}
  void Update(void*) override {}
  // One simulation step, then the surface. ctx: CDrawContext of a cloud scene's pass.
  void Draw(void* ctx) override;
  // One simulation step without the surface (the first frame's warm-up). The render target
  // afterwards is the one before.
  void Simulate(void* ctx);
  int GetKind() override { return 0; }
  int GetTypeId() override { return CloudTask::kWater; }

  bool IsCleared() const { return cleared_; }

  // The drop of one step: with probability p (r = rand() mod 1000, a drop when r < p x 1000),
  // x = rand() mod width and y = rand() mod height give the position (x / width, y / height).
  // False, with no further draws from the generator, when there is no drop.
  static bool NextDrop(double probability, int width, int height, float* x, float* y);

private:
  void DrawSurface(void* ctx);
  bool cleared_ = false;
};
