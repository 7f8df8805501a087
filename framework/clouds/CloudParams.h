#pragma once
// The cloud parameter block: the values of a cloud background that its emitter, puffs, sky and
// water read. CCloudScene::SetParameters fills it from a CScene03State; each draw pass
// rewrites the puff members (fog and shade) before it draws puffs.

struct CCloudParams {
  double particleFogFar = 0;
  double particleFogNear = 0;
  double particleFogColour[3] = {0, 0, 0};
  double cloudStepZ = 0;           // per update
  double emissionProbability = 0;  // per update
  double killDistance = 0;
  double particleShade[3] = {0, 0, 0};
  double skyTop[3] = {0, 0, 0};
  double skyBottom[3] = {0, 0, 0};
  double skyHorizon[3] = {0, 0, 0};
  double waterFogNear = 0;
  double waterFogFar = 0;
  double waterBase[3] = {0, 0, 0};
  double dropProbability = 0;      // per water simulation step
};

// Type ids of the cloud background's tasks.
namespace CloudTask {
constexpr int kParticle = 2;
constexpr int kEmitter = 3;
constexpr int kSky = 4;
constexpr int kWater = 5;
}  // namespace CloudTask
