/*
 * Rolls a chance on each update and, when it hits, builds one cloud: a random point in the quad,
 * then one CCloudParticle per template row around it, each given a move and a kill-distance
 * attribute and added to the context's task list. The tuning values are read through the shared
 * parameter block at each update, so a change to the block counts from the next update on.
 */
#include "framework/clouds/CCloudEmitter.h"

#include <cmath>

#include "engine/task/CTaskManager.h"
#include "framework/base/CUpdateContext.h"
#include "framework/clouds/CCloudParticle.h"
#include "framework/particle/Attributes.h"
#include "platform/os/Random.h"

const CCloudEmitter::Puff CCloudEmitter::kTemplate[kPuffCount] = {
    {-232.6159, 139.6908, -32.3715, 249.0790, 249.0787, 0},
    {260.6057, 139.6908, 0, 200.0000, 200.0000, 0},
    {-173.7301, 251.6899, -206.9530, 200.0001, 200.0000, 0},
    {-68.3908, 61.9645, 105.5289, 261.8168, 261.8168, 0},
    {-118.0373, 181.4908, 62.3144, 260.5140, 260.5141, 1},
    {63.0767, 143.2617, -59.8276, 260.5140, 260.5141, 1},
    {-82.4644, 304.6537, -100.9381, 200.0001, 200.0000, 0},
    {95.7146, 220.2908, -149.3518, 251.5759, 251.5758, 0},
};

CCloudEmitter::CCloudEmitter(const CCloudEmitterCreateInfo& createInfo)
    : IParticleEmitter(createInfo),
      corners_{createInfo.c0, createInfo.c1, createInfo.c2, createInfo.c3},
      params_(createInfo.params) {}

void CCloudEmitter::Update(void* ctx) {
  auto* context = static_cast<CUpdateContext*>(ctx);
  if (context == nullptr || context->taskManager == nullptr || params_ == nullptr) return;
  const CCloudParams& p = *params_;
  const int r = os::Rand() % 1000;
  // A probability of 0.0255 gives threshold 25, so the remainders 0 to 24 emit; one below 0.001
  // gives 0 and no cloud.
  const double threshold = std::trunc(p.emissionProbability * 1000.0);
  if (!(r < threshold)) return;
  const double u = (os::Rand() % 100) / 100.0;
  const double v = (os::Rand() % 100) / 100.0;
  const Vantor::Vec3d a = corners_[0] + (corners_[1] - corners_[0]) * u;
  // The scene's c2 to c3 runs opposite to c0 to c1, hence 1 - u: with u = 0.25 both a and b get x
  // = -2.5.
  const Vantor::Vec3d b = corners_[2] + (corners_[3] - corners_[2]) * (1.0 - u);
  const Vantor::Vec3d at = a + (b - a) * v;
  const float step[3] = {0.0f, 0.0f, static_cast<float>(p.cloudStepZ)};
  for (const Puff& puff : kTemplate) {
    CCloudParticleCreateInfo info;
    info.position[0] = static_cast<float>(at.x + puff.x / 1000.0);
    info.position[1] = static_cast<float>(at.y + puff.y / 1000.0);
    info.position[2] = static_cast<float>(at.z + puff.z / 1000.0);
    // From 0.5 to 2.49, drawn anew for each puff; one factor serves both sides, so the puff keeps
    // its proportions.
    const double s = (os::Rand() % 200) / 100.0 + 0.5;
    info.velocity[0] = static_cast<float>(puff.width / 1000.0 * s);
    info.velocity[1] = static_cast<float>(puff.height / 1000.0 * s);
    info.velocity[2] = 0.0f;
    info.variant = puff.variant;
    auto* particle = new CCloudParticle(info);
    particle->AddAttribute(new CAttributeMove(step));
    particle->AddAttribute(new CAttributeKillDistance(p.killDistance));
    context->taskManager->AddTask(particle);
  }
}

void CCloudEmitter::Draw(void*) {}
