// Particles run their attributes in order; the move and kill-distance attributes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/task/CTaskManager.h"
#include "framework/particle/Attributes.h"
#include "framework/particle/IParticle.h"

namespace {

IParticleCreateInfo At(float x, float y, float z) {
  IParticleCreateInfo info;
  info.position[0] = x;
  info.position[1] = y;
  info.position[2] = z;
  info.velocity[0] = 7;
  info.velocity[1] = 8;
  info.velocity[2] = 9;
  return info;
}

class Journal : public IParticleAttribute {
public:
  Journal(std::string* log, char name, int* deaths = nullptr) : log_(log), name_(name), deaths_(deaths) {}
  ~Journal() override {
    if (deaths_ != nullptr) ++*deaths_;
  }
  void Init(CAttributeContext* c) override {
    *log_ += std::string("I") + name_;
    EXPECT_EQ(c->position, c->particle->GetParticlePosition());
  }
  void Update(CAttributeContext*) override { *log_ += std::string("U") + name_; }

private:
  std::string* log_;
  char name_;
  int* deaths_;
};

TEST(Particle, CopiesPositionAndVelocityAndNeverMovesWithoutAttributes) {
  IParticle p(At(1, 2, 3));
  for (int i = 0; i < 1000; ++i) p.Update(nullptr);
  EXPECT_EQ(p.GetParticlePosition()[0], 1);
  EXPECT_EQ(p.GetParticlePosition()[2], 3);
  EXPECT_EQ(p.GetVelocity()[1], 8);  // the velocity is never added by the framework
  EXPECT_FALSE(p.IsKilled());
  EXPECT_EQ(p.GetTypeId(), -1);
}

TEST(Particle, RunsAttributesInTheOrderAddedInitialisingEachOnItsFirstRun) {
  std::string log;
  IParticle p(At(0, 0, 0));
  p.AddAttribute(new Journal(&log, 'a'));
  p.Update(nullptr);
  p.AddAttribute(new Journal(&log, 'b'));
  p.Update(nullptr);
  p.Update(nullptr);
  EXPECT_EQ(log, "IaUa" "UaIbUb" "UaUb");
}

TEST(Particle, DeletingAParticleDeletesEachAttributeOnce) {
  int deaths = 0;
  std::string log;
  {
    auto* p = new IParticle(At(0, 0, 0));
    for (int i = 0; i < 3; ++i) p->AddAttribute(new Journal(&log, 'x', &deaths));
    CTaskManager tasks;
    tasks.AddTask(p);
    p->Kill();
    tasks.Update(nullptr);  // removed
    tasks.Update(nullptr);  // deleted
    EXPECT_EQ(deaths, 3);
  }
  EXPECT_EQ(deaths, 3);
}

// The update in which the particle is killed, or -1 when it lives through `limit` updates.
int KilledAt(IParticle& p, int limit) {
  for (int i = 1; i <= limit; ++i) {
    p.Update(nullptr);
    if (p.IsKilled()) return i;
  }
  return -1;
}

TEST(Particle, MoveThenKillDistanceStartsAfterTheFirstStep) {
  const float step[3] = {0, 0, 0.1f};
  IParticle p(At(0, 0, 0));
  p.AddAttribute(new CAttributeMove(step));
  p.AddAttribute(new CAttributeKillDistance(10));
  // The expected update, replayed in single precision: the start is the first step's position.
  float z = 0.1f, start = z;
  int expected = 1;
  while (!(std::sqrt(static_cast<double>((z - start) * (z - start))) > 10.0)) {
    z += 0.1f;
    ++expected;
  }
  EXPECT_NEAR(expected, 101, 1);
  EXPECT_EQ(KilledAt(p, 1000), expected);
}

TEST(Particle, KillDistanceBeforeMoveMeasuresFromTheSpawnPoint) {
  const float step[3] = {0, 0, 0.5f};
  IParticle p(At(0, 0, 0));
  p.AddAttribute(new CAttributeKillDistance(1.0));
  p.AddAttribute(new CAttributeMove(step));
  // After update n the particle is at 0.5 n; the check of update n sees 0.5 (n - 1).
  // 1.0 is not beyond the distance, 1.5 is: the check in update 4 kills.
  EXPECT_EQ(KilledAt(p, 100), 4);
}

TEST(Particle, ExactlyAtTheDistanceStaysAliveAndAZeroStepLivesForEver) {
  const float zero[3] = {0, 0, 0};
  IParticle still(At(5, 5, 5));
  still.AddAttribute(new CAttributeMove(zero));
  still.AddAttribute(new CAttributeKillDistance(0.5));
  EXPECT_EQ(KilledAt(still, 5000), -1);

  const float step[3] = {0, 2, 0};  // 2 is exact in single precision
  IParticle p(At(0, 0, 0));
  p.AddAttribute(new CAttributeKillDistance(4.0));
  p.AddAttribute(new CAttributeMove(step));
  p.Update(nullptr);  // checked at 0, moves to 2
  p.Update(nullptr);  // checked at 2, moves to 4
  p.Update(nullptr);  // checked at 4: exactly the distance, alive
  EXPECT_FALSE(p.IsKilled());
  p.Update(nullptr);  // checked at 6
  EXPECT_TRUE(p.IsKilled());
}

}  // namespace
