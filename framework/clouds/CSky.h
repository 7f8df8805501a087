#pragma once
// The sky dome of the cloud background: the model "sky_sphere" scaled by 20, drawn with the
// three-colour gradient of the effect "Sky". It sets no render states of its own.
#include "engine/task/ITask.h"
#include "framework/clouds/CloudParams.h"

class CSkyCreateInfo : public Vantor::Task::ITaskCreateInfo {};

class CSky : public Vantor::Task::ITask {
public:
  explicit CSky(const CSkyCreateInfo& createInfo) : ITask(createInfo) {}
  void Update(void*) override {}
  void Draw(void* ctx) override;  // ctx: CDrawContext of a cloud scene's pass
  int GetKind() override { return 0; }
  int GetTypeId() override { return CloudTask::kSky; }
};
