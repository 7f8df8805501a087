#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "platform/os/Random.h"
#include "scenes/game/board/CGame_Movers.h"
#include "scenes/game/board/CGame_Rotators.h"

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kDeg = kPi / 180.0;

// A seed whose draw number `index` (0-based) gives `value` modulo `modulus`.
uint32_t SeedGiving(int index, int modulus, int value) {
  for (uint32_t seed = 1;; ++seed) {
    os::SeedRand(seed);
    for (int i = 0; i < index; ++i) os::Rand();
    if (os::Rand() % modulus == value) return seed;
  }
}

void Advance(IGame_Mover& m, int updates) {
  for (int i = 0; i < updates; ++i) m.Update();
}
void Advance(IGame_Rotator& r, int updates) {
  for (int i = 0; i < updates; ++i) r.Update();
}

// Where the rotation takes the x axis: (cos a, 0, -sin a) for a turn by a about y.
double YawOf(const IGame_Rotator& r) {
  const gfx::Vec3 x = gfx::TransformNormal({1, 0, 0}, r.GetMatrix());
  return std::atan2(-x.z, x.x);
}

double WrapAngle(double a) { return std::remainder(a, 2 * kPi); }

TEST(MoverAppear, WayOutAndBackFollowR) {
  struct Case { int r; int frame; float weight; };
  const Case cases[] = {
      {0, 35, 1.0f},  {0, 60, 0.0f},  {0, 61, 0.0f},  {0, 200, 0.0f},  // back home at 60, stays there
      {19, 50, 1.0f}, {19, 53, 1.0f}, {19, 54, 1.0f}, {19, 79, 0.0f}, {19, 90, 0.0f},
  };
  for (const Case& c : cases) {
    os::SeedRand(SeedGiving(5, 20, c.r));
    CGame_Mover_Appear m;
    EXPECT_EQ(m.GetSplit(), c.r + 35);
    EXPECT_EQ(m.GetEnd(), c.r + 60);
    Advance(m, c.frame);
    EXPECT_EQ(m.GetFrame(), std::min(c.frame, m.GetEnd()));
    EXPECT_NEAR(m.GetWeight(), c.weight, 1e-6) << "r " << c.r << " frame " << c.frame;
    EXPECT_NEAR(gfx::Length(m.GetOffset()), c.weight * m.GetRadius(), 1e-4) << "r " << c.r << " frame " << c.frame;
  }
}

TEST(MoverAppear, RisesOnTheWayOutAndFallsOnTheWayBack) {
  os::SeedRand(SeedGiving(5, 20, 10));
  CGame_Mover_Appear m;
  float last = 0;
  for (int f = 1; f <= m.GetSplit(); ++f) {
    m.Update();
    EXPECT_GT(m.GetWeight(), last) << f;
    last = m.GetWeight();
  }
  for (int f = m.GetSplit() + 1; f <= m.GetEnd(); ++f) {
    m.Update();
    EXPECT_LE(m.GetWeight(), last) << f;
    last = m.GetWeight();
  }
  EXPECT_GE(m.GetRadius(), 20.0);
  EXPECT_LT(m.GetRadius(), 23.0);
}

TEST(MoverAppear, OrbitTurnsOneDegreePerTick) {
  // The tilt is one fixed rotation after the orbit's, so neighbouring offsets stay one degree
  // apart whatever it is.
  os::SeedRand(3);
  CGame_Mover_Appear m;
  m.Update();
  const gfx::Vec3 a = m.GetOffset();
  m.Update();
  const gfx::Vec3 b = m.GetOffset();
  const double turn = std::acos(gfx::Dot(gfx::Normalize(a), gfx::Normalize(b)));
  EXPECT_NEAR(turn, 1.0 * kDeg, 2e-3);
}

TEST(MoverApproach, ReachesTheFullPushAtFiftyAndIsHomeAtNinety) {
  struct Case { int frame; float z; };
  const Case cases[] = {{50, 20.0f}, {90, 0.0f}, {91, 0.0f}, {300, 0.0f}};
  for (const Case& c : cases) {
    CGame_Mover_Approach m;
    Advance(m, c.frame);
    EXPECT_EQ(m.GetOffset().x, 0.0f);
    EXPECT_EQ(m.GetOffset().y, 0.0f);
    EXPECT_EQ(m.GetOffset().z, c.z) << c.frame;  // exact, not near
  }
  CGame_Mover_Approach m;
  Advance(m, 25);
  EXPECT_GT(m.GetOffset().z, 10.0f);
  EXPECT_LT(m.GetOffset().z, 20.0f);
  Advance(m, 45);
  EXPECT_GT(m.GetOffset().z, 0.0f);
  EXPECT_LT(m.GetOffset().z, 20.0f);
}

TEST(RotatorFlip, ReverseTurnsTheOtherWayByTheSameAmounts) {
  for (int updates : {1, 5, 39, 40, 60}) {
    os::SeedRand(77);
    CGame_Rotator_Flip forward(false);
    os::SeedRand(77);
    CGame_Rotator_Flip backward(true);
    const double start = forward.GetAngle();
    ASSERT_EQ(backward.GetAngle(), start);
    Advance(forward, updates);
    Advance(backward, updates);
    EXPECT_GT(forward.GetAngle() - start, 0.0);
    EXPECT_NEAR(forward.GetAngle() - start, start - backward.GetAngle(), 1e-9) << updates;
  }
}

// Each spin's total turn after n updates and how it keeps (or not) turning after its end.
TEST(SpinRotators, StepsSlowDownAndStopAsTheirCurvesSay) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CGame_SpinRotator>()> make;
    double firstStep;       // radians
    int stopsAfter;         // updates after which the angle no longer changes (0: never stops)
  };
  const Case cases[] = {
      {"flash", [] { return std::make_unique<CGame_Rotator_Flash>(); }, 80 * kDeg, 60},
      {"flip", [] { return std::make_unique<CGame_Rotator_Flip>(false); }, 80 * kDeg, 40},
      {"put", [] { return std::make_unique<CGame_Rotator_PutChip>(false); }, 80 * kDeg, 50},
      {"put reverse", [] { return std::make_unique<CGame_Rotator_PutChip>(true); }, -80 * kDeg, 50},
  };
  for (const Case& c : cases) {
    os::SeedRand(5);
    auto r = c.make();
    const double start = r->GetAngle();
    r->Update();
    EXPECT_NEAR(r->GetAngle() - start, c.firstStep, 1e-6) << c.name;
    Advance(*r, c.stopsAfter - 2);
    const double beforeLast = r->GetAngle();
    r->Update();
    EXPECT_NE(r->GetAngle(), beforeLast) << c.name << ": the last update still turns a little";
    const double stopped = r->GetAngle();
    Advance(*r, 20);
    EXPECT_EQ(r->GetAngle(), stopped) << c.name;
    EXPECT_EQ(r->GetFrame(), r->GetDuration()) << c.name;
  }
}

TEST(SpinRotators, StartSpinTurnsSlowlyUntilSplitThenFastForever) {
  os::SeedRand(SeedGiving(1, 20, 7));
  CGame_Rotator_Start r;
  ASSERT_EQ(r.GetSplit(), 42);
  ASSERT_EQ(r.GetEnd(), 67);
  double last = r.GetAngle();
  for (int update = 0; update < 120; ++update) {
    r.Update();
    const double step = r.GetAngle() - last;
    last = r.GetAngle();
    // The step of an update is chosen from the frame before it advances.
    EXPECT_NEAR(step, update > 42 ? 80 * kDeg : 20 * kDeg, 1e-6) << update;
  }
  EXPECT_EQ(r.GetFrame(), 67);
}

// A rotator drawn before its first update shows its frame-0 turn, never a leftover value.
TEST(Rotators, HoldTheirFrameZeroTurnFromConstruction) {
  os::SeedRand(SeedGiving(0, 360, 90));  // start angle 90: degrees for some, radians for others
  CGame_Rotator_Flip flip(false);
  EXPECT_NEAR(WrapAngle(YawOf(flip)), WrapAngle(90 * kDeg), 1e-5);
  os::SeedRand(SeedGiving(0, 360, 90));
  CGame_Rotator_Still still;
  EXPECT_NEAR(WrapAngle(YawOf(still)), WrapAngle(90 * kDeg), 1e-5);
  still.Update();
  EXPECT_NEAR(WrapAngle(YawOf(still)), WrapAngle(90 * kDeg), 1e-5);
  os::SeedRand(SeedGiving(0, 360, 90));
  CGame_Rotator_Flash flash;
  EXPECT_NEAR(WrapAngle(YawOf(flash)), WrapAngle(90.0), 1e-4);
  CGame_Rotator_FlipPlate plate(0);
  EXPECT_NEAR(YawOf(plate), -90 * kDeg, 1e-5);
}

TEST(RotatorFlipPlate, TurnsByModeOverFifteenTicks) {
  struct Case { int mode; int updates; double yawDegrees; };
  // The yaw set by an update is that of the frame before it advances: the first update shows
  // frame 0, the sixteenth frame 15.
  const Case cases[] = {
      {0, 1, -90}, {0, 16, 0}, {0, 40, 0},
      {1, 1, 0},   {1, 16, 108}, {1, 40, 108},
      {3, 1, 108}, {3, 16, 108},
      {2, 8, 0},   {7, 16, 0},   {-1, 3, 0},
  };
  for (const Case& c : cases) {
    CGame_Rotator_FlipPlate r(c.mode);
    Advance(r, c.updates);
    EXPECT_NEAR(YawOf(r), c.yawDegrees * kDeg, 1e-5) << "mode " << c.mode << " updates " << c.updates;
  }
  CGame_Rotator_FlipPlate halfway(0);
  Advance(halfway, 8);
  EXPECT_GT(YawOf(halfway), -90 * kDeg);
  EXPECT_LT(YawOf(halfway), 0.0);
}

}  // namespace
