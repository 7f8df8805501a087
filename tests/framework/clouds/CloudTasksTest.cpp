// The cloud emitter, the depth sort and the water's drops, without drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/task/CTaskManager.h"
#include "framework/base/CDrawContext.h"
#include "framework/base/CUpdateContext.h"
#include "framework/clouds/CCloudEmitter.h"
#include "framework/clouds/CCloudParticle.h"
#include "framework/clouds/CCloudScene.h"
#include "framework/clouds/CWater.h"
#include "platform/os/Random.h"

namespace {

class Emitter : public ::testing::Test {
protected:
  // The quad stands at z = 20, with x from -5 to 5 and y from 3 down to 1, so spawn points can be
  // checked by hand. The fixed seed makes the random draws, and with them the counts, repeat from
  // run to run.
  void Make(double probability, double step = -0.1, double kill = 25) {
    auto params = std::make_shared<CCloudParams>();
    params->emissionProbability = probability;
    params->cloudStepZ = step;
    params->killDistance = kill;
    CCloudEmitterCreateInfo info;
    info.c0 = {-5, 3, 20};
    info.c1 = {5, 3, 20};
    info.c2 = {5, 1, 20};
    info.c3 = {-5, 1, 20};
    info.params = params;
    tasks.AddTask(new CCloudEmitter(info));
    ctx.taskManager = &tasks;
    os::SeedRand(1);
  }
  int Puffs() {
    int n = 0;
    for (int i = 0; i < tasks.GetTaskCount(); ++i) n += tasks.GetTask(i)->GetTypeId() == CloudTask::kParticle;
    return n;
  }
  CTaskManager tasks;
  CUpdateContext ctx;
};

TEST_F(Emitter, ProbabilityZeroMakesNothingAndOneMakesEightPuffsEveryTick) {
  Make(0);
  for (int i = 0; i < 2000; ++i) tasks.Update(&ctx);
  EXPECT_EQ(Puffs(), 0);

  // A second manager gives an empty list, and ctx must point to it because the context names the
  // list that new puffs join. The kill distance of 1000 keeps early puffs alive, so the count is
  // the emitter plus 8 a tick: 9 after the first, 41 after the fifth.
  CTaskManager more;
  ctx.taskManager = &more;
  auto params = std::make_shared<CCloudParams>();
  params->emissionProbability = 1;
  params->killDistance = 1000;
  CCloudEmitterCreateInfo info;
  info.params = params;
  more.AddTask(new CCloudEmitter(info));
  for (int tick = 1; tick <= 5; ++tick) {
    more.Update(&ctx);
    EXPECT_EQ(more.GetTaskCount(), 1 + 8 * tick);
  }
}

TEST_F(Emitter, CloudsSpawnInsideTheQuadAsTheTemplateAtAboutTheEmissionRate) {
  Make(0.4, 0, 1000);  // still puffs, kept for the count
  const int ticks = 3000;
  for (int i = 0; i < ticks; ++i) tasks.Update(&ctx);
  const int clouds = Puffs() / 8;
  EXPECT_NEAR(clouds, 0.4 * ticks, 0.4 * ticks * 0.06);
  // Task 0 is the emitter, so the clouds start at index 1 and follow in blocks of 8, in template
  // order.
  for (int i = 1; i + 8 <= tasks.GetTaskCount(); i += 8) {
    auto* first = static_cast<CCloudParticle*>(tasks.GetTask(i));
    // The cloud's spawn point from its first puff, then every puff against the template.
    const double px = first->GetParticlePosition()[0] - CCloudEmitter::kTemplate[0].x / 1000;
    const double py = first->GetParticlePosition()[1] - CCloudEmitter::kTemplate[0].y / 1000;
    // The quad is 10 wide and 2 high: u = 0.99 gives -5 + 9.9 = 4.9, which is 5 * 0.98, and v =
    // 0.99 gives 3 - 1.98 = 1.02.
    ASSERT_GE(px, -5 - 1e-4);
    ASSERT_LE(px, 5 * 0.98 + 1e-4);  // u is at most 0.99
    ASSERT_GE(py, 1 + 0.02 - 1e-4);  // v is at most 0.99
    ASSERT_LE(py, 3 + 1e-4);
    for (int k = 0; k < 8; ++k) {
      auto* puff = static_cast<CCloudParticle*>(tasks.GetTask(i + k));
      const auto& t = CCloudEmitter::kTemplate[k];
      ASSERT_NEAR(puff->GetParticlePosition()[0], px + t.x / 1000, 1e-4);
      ASSERT_NEAR(puff->GetParticlePosition()[2], 20 + t.z / 1000, 1e-4);
      // Dividing by the template width recovers the random speed factor; the y velocity must then
      // show the same factor times the template height.
      const double s = puff->GetVelocity()[0] / (t.width / 1000);
      ASSERT_GE(s, 0.5 - 1e-5);
      ASSERT_LE(s, 2.49 + 1e-5);
      ASSERT_NEAR(puff->GetVelocity()[1], t.height / 1000 * s, 1e-4);
      ASSERT_EQ(puff->GetVelocity()[2], 0.0f);
      ASSERT_EQ(puff->GetVariant(), t.variant);
    }
  }
}

TEST_F(Emitter, APuffDriftsAlongZAndLeavesAboutTwoHundredFiftyTicksLater) {
  Make(1);
  tasks.Update(&ctx);  // one cloud made (its puffs have not moved yet)
  // Stop emitting: kill the emitter, keep the puffs.
  tasks.DeleteTask(CloudTask::kEmitter);
  // Index 1 is a puff whether or not the emitter has already left the list. The pointer is used up
  // to tick 10, long before the puff is gone.
  auto* puff = static_cast<CCloudParticle*>(tasks.GetTask(1));
  const float z0 = puff->GetParticlePosition()[2];
  int ticks = 0;
  // The cap of 1000 ends the loop if the puffs never leave. At 0.1 a tick, a distance of 25 takes
  // 250 ticks, and passing it one more.
  while (Puffs() > 0 && ticks < 1000) {
    tasks.Update(&ctx);
    ++ticks;
    if (ticks == 10) {
      EXPECT_NEAR(puff->GetParticlePosition()[2], z0 - 1.0f, 1e-4);
    }
  }
  EXPECT_NEAR(ticks, 251, 2);
}

TEST(CloudSort, DrawsTheFarthestPuffFirstAndEveryPuffOfEqualDepth) {
  CTaskManager tasks;
  // The camera at z = -10 looks along +Z, so depth is z + 10 and the expected order is 40, 30, 12,
  // 12, 5, 0.5, -2. The pair at 12 catches a sort that keeps one puff per depth.
  const float zs[] = {5, 30, -2, 12, 12, 40, 0.5f};
  for (float z : zs) {
    CCloudParticleCreateInfo info;
    info.position[0] = z * 0.1f;  // sideways offsets do not change the view depth here
    info.position[2] = z;
    tasks.AddTask(new CCloudParticle(info));
  }
  CCloudScene scene;
  CDrawContext ctx;  // no device: the puffs draw nothing, the order is still kept
  const gfx::Matrix view = gfx::LookAtLH({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
  ctx.view = &view;
  ctx.projection = &view;
  scene.DrawParticlesSorted(&tasks, view, &ctx);
  const auto& order = scene.LastDrawOrder();
  ASSERT_EQ(order.size(), std::size(zs));
  for (size_t i = 1; i < order.size(); ++i) {
    const double a = dynamic_cast<ITransparent*>(order[i - 1])->GetPosition().z;
    const double b = dynamic_cast<ITransparent*>(order[i])->GetPosition().z;
    EXPECT_GE(a, b);
  }
  EXPECT_NE(order[2], order[3]);  // both puffs at 12
}

TEST(WaterDrops, ProbabilityZeroNeverDropsAndOneAlwaysDrops) {
  os::SeedRand(7);
  float x = -1, y = -1;
  for (int i = 0; i < 3000; ++i) ASSERT_FALSE(CWater::NextDrop(0.0, 256, 256, &x, &y));
  EXPECT_EQ(x, -1);  // untouched: "AddWavePos" keeps its last value
  for (int i = 0; i < 3000; ++i) ASSERT_TRUE(CWater::NextDrop(1.0, 256, 256, &x, &y));
}

TEST(WaterDrops, ATenthDropsOnAHundredAndOneInAThousandWithCoordinatesInsideTheMap) {
  // r = rand() mod 1000 drops for 0..100; replay the generator to check the rule exactly.
  const struct {
    // Sizes of zero and below must still give coordinates in [0, 1) and take the same number of
    // draws as ordinary ones.
    int w, h;
  } sizes[] = {{256, 256}, {3, 7}, {1, 1}, {0, -4}};
  for (const auto& size : sizes) {
    os::SeedRand(11);
    int drops = 0, expected = 0;
    for (int i = 0; i < 20000; ++i) {
      float x = -1, y = -1;
      // The probability is the float 0.1 widened, a hair above 0.1. The replay counts r from 0 to
      // 100, which is 101 values in 1000, hence the 0.101 below.
      const bool dropped = CWater::NextDrop(0.10000000149011612, size.w, size.h, &x, &y);
      drops += dropped;
      if (dropped) {
        ASSERT_GE(x, 0.0f);
        ASSERT_LT(x, 1.0f);
        ASSERT_GE(y, 0.0f);
        ASSERT_LT(y, 1.0f);
      }
    }
    os::SeedRand(11);
    for (int i = 0; i < 20000; ++i) {
      if (os::Rand() % 1000 <= 100) {
        ++expected;
        // A drop takes two more draws, for its coordinates; without them the replay would fall out
        // of step after the first drop.
        os::Rand();
        os::Rand();
      }
    }
    EXPECT_EQ(drops, expected) << size.w << "x" << size.h;
    EXPECT_NEAR(drops / 20000.0, 0.101, 0.01);
  }
}

}  // namespace
