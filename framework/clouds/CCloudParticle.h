#pragma once
// One cloud puff: a lit, fogged, textured billboard facing the camera. Its velocity vector
// holds its size (the billboard spans twice that), its position is the puff's centre. It draws
// only inside its cloud scene's draw (the draw context's cloudScene), from the resources and
// the puff members of the parameter block that the scene's current pass set.
#include "framework/particle/IParticle.h"
#include "framework/particle/ITransparent.h"
#include "framework/clouds/CloudParams.h"

class CCloudParticleCreateInfo : public IParticleCreateInfo {
public:
  int variant = 0;  // 1: the second puff image; any other value the first
};

class CCloudParticle : public IParticle, public ITransparent {
public:
  explicit CCloudParticle(const CCloudParticleCreateInfo& createInfo);
  void Draw(void* ctx) override;  // ctx: CDrawContext
  int GetKind() override { return 0; }
  int GetTypeId() override { return CloudTask::kParticle; }
  Vantor::Vec3d GetPosition() override;
  int GetVariant() const { return variant_; }

private:
  int variant_;
};
