#pragma once
// An emitter: a task that creates particles in its update and adds them to the task list of
// the update context.
#include "engine/task/ITask.h"

class IParticleEmitterCreateInfo : public Vantor::Task::ITaskCreateInfo {};

class IParticleEmitter : public Vantor::Task::ITask {
public:
  explicit IParticleEmitter(const IParticleEmitterCreateInfo& createInfo) : ITask(createInfo) {}
  int GetKind() override { return -1; }
  int GetTypeId() override { return -1; }
};
