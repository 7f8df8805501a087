#pragma once
// The cloud emitter: on about the emission probability's share of updates it makes one cloud,
// eight puffs from a fixed template around a random point of its emission quad, each drifting
// along z until it is farther than the kill distance from where it started.
#include <memory>

#include "engine/math/Vec3d.h"
#include "framework/clouds/CloudParams.h"
#include "framework/particle/IParticleEmitter.h"

class CCloudEmitterCreateInfo : public IParticleEmitterCreateInfo {
public:
  Vantor::Vec3d c0, c1, c2, c3;             // the emission quad
  std::shared_ptr<const CCloudParams> params;  // the block the emitter reads
};

class CCloudEmitter : public IParticleEmitter {
public:
  explicit CCloudEmitter(const CCloudEmitterCreateInfo& createInfo);
  void Update(void* ctx) override;  // ctx: CUpdateContext; the puffs go into its task list
  void Draw(void* ctx) override;    // draws nothing
  int GetKind() override { return 0; }
  int GetTypeId() override { return CloudTask::kEmitter; }

  // One puff of the cloud template, in thousandths of a unit.
  struct Puff {
    double x, y, z, width, height;
    int variant;
  };
  static constexpr int kPuffCount = 8;
  static const Puff kTemplate[kPuffCount];

private:
  Vantor::Vec3d corners_[4];
  std::shared_ptr<const CCloudParams> params_;
};
