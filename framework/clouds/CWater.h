#pragma once
// The water of the cloud background: a height field simulated on the graphics card in the
// floating-point targets "clouds_height" and "clouds_normal" (one step per Simulate: the wave
// step with a random drop into the target that does not hold the height field, then the
// normals of the new field into the other one, so the two trade places at every step), and a
// 30 x 30 surface at height 0 drawn with the normal map and the environment map "clouds_env",
// fogged into its base colour.
#include "engine/task/ITask.h"
#include "framework/clouds/CloudParams.h"

namespace Vantor {
class CImage;
}
struct CCloudFrame;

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

  // The surface alone, with the normals of the last step. ctx as for Draw.
  void DrawSurface(void* ctx);

  bool IsCleared() const { return cleared_; }
  // Which of the frame's two targets holds the height field now, and which the normals.
  Vantor::CImage* HeightField(const CCloudFrame& frame) const;
  Vantor::CImage* NormalMap(const CCloudFrame& frame) const;

  // The drop of one step: with probability p (r = rand() mod 1000, a drop when r < p x 1000),
  // x = rand() mod width and y = rand() mod height give the position (x / width, y / height).
  // False, with no further draws from the generator, when there is no drop.
  static bool NextDrop(double probability, int width, int height, float* x, float* y);

private:
  bool cleared_ = false;
  bool swapped_ = false;  // the height field lives in "clouds_normal", the normals in "clouds_height"
};
