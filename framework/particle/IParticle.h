#pragma once
// Particles: tasks with a position, a velocity and an ordered list of attributes, small
// behaviour objects run once per update. The framework never adds the velocity to the
// position itself; attributes decide what the two vectors mean.
#include <memory>
#include <vector>

#include "engine/task/ITask.h"

class IParticle;

// What a particle hands to its attributes on each update.
struct CAttributeContext {
  IParticle* particle = nullptr;
  float* position = nullptr;  // the particle's x, y, z
  float* velocity = nullptr;
};

class IParticleAttribute {
public:
  virtual ~IParticleAttribute() = default;
  virtual void Init(CAttributeContext* context) = 0;
  virtual void Update(CAttributeContext* context) = 0;

  // Init on the first call only, then Update; both in the same call the first time.
  void Run(CAttributeContext* context);
  bool IsInitialised() const { return initialised_; }

private:
  bool initialised_ = false;
};

class IParticleCreateInfo : public Vantor::Task::ITaskCreateInfo {
public:
  float position[3] = {0, 0, 0};  // the creator fills both vectors
  float velocity[3] = {0, 0, 0};
};

class IParticle : public Vantor::Task::ITask {
public:
  explicit IParticle(const IParticleCreateInfo& createInfo);
  ~IParticle() override;  // the attributes go in list order

  // Runs every attribute in the order added; the tick's context is not handed on.
  void Update(void* ctx) override;
  void Draw(void* ctx) override;  // draws nothing
  int GetKind() override { return -1; }
  int GetTypeId() override { return -1; }

  // Appends the attribute; the particle owns it from then on.
  void AddAttribute(IParticleAttribute* attribute);

  const float* GetParticlePosition() const { return position_; }
  const float* GetVelocity() const { return velocity_; }
  int GetAttributeCount() const { return static_cast<int>(attributes_.size()); }

protected:
  float position_[3];
  float velocity_[3];

private:
  std::vector<std::unique_ptr<IParticleAttribute>> attributes_;
};
