/*
 * Checks how effect animators move a position: construction from a record that pairs base values
 * with random ranges, stepwise updates, and creation by type number. The random tests reseed the
 * thread's generator, so they can predict single draws and count how many a construction takes; a
 * helper that reseeds has to run before the seed meant for the object under test. The motion tests
 * use zero ranges, which makes the positions predictable, and step with Update(1.0). A position is
 * already valid for frame 0 right after construction, before the first update.
 */
#include <gtest/gtest.h>

#include "framework/effect/CEffectAnimator.h"
#include "platform/os/Random.h"

using namespace Effect;

namespace {

const Vector3 kZero;

// The k of the spread formula for the n-th value (0-based) of the sequence from seed 1.
double NthSpreadFactor(int n) {
  // The factor runs from -1 to 0.9998. The first value from seed 1 is 41, which gives (41 - 5000)
  // / 5000 = -0.9918.
  os::SeedRand(1);
  int v = 0;
  for (int i = 0; i <= n; ++i) v = os::Rand();
  return ((v % 10000) - 5000) / 5000.0;
}

// How many values the construction took from this thread's generator.
template <typename Make>
int DrawsOf(Make make) {
  // The value drawn after the construction marks where it stopped, and its place in a fresh run of
  // the sequence is the count. After three draws next is the fourth value, found at n = 3. This
  // relies on the value not turning up earlier.
  os::SeedRand(1);
  make();
  const int next = os::Rand();
  os::SeedRand(1);
  for (int n = 0; n < 100; ++n) {
    if (os::Rand() == next) return n;
  }
  return -1;
}

void ExpectNear(const Vector3& v, float x, float y, float z, float tol = 1e-5f) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}

// The spreads are zero, so the arm starts at exactly r0 along +X and eases to r1, keeping its
// direction unless an angular velocity is given.
CEffectAnimator_SpiralCreateInfo Spiral(double r0, double r1, int ease, int duration,
                                        const Vector3& angularVelocity = Vector3()) {
  return CEffectAnimator_SpiralCreateInfo(kZero, kZero, r0, r1, 0, 0, ease, duration, kZero, kZero, angularVelocity,
                                          kZero, kZero, kZero);
}

TEST(EffectAnimator, ZeroRangesGiveTheBaseValuesAndStillDrawOncePerComponent) {
  const Vector3 p(1, 2, 3);
  const CEffectAnimator_DynamicsCreateInfo dyn(p, kZero, p, kZero, p, kZero);
  EXPECT_EQ(DrawsOf([&] {
              CEffectAnimator_Dynamics a(dyn);
              ExpectNear(a.position, 1, 2, 3, 0);
              ExpectNear(a.velocity, 1, 2, 3, 0);
            }),
            9);
  EXPECT_EQ(DrawsOf([&] { CEffectAnimator_Still a(CEffectAnimator_StillCreateInfo(p, kZero)); }), 3);
  // Three draws go to the offset, two to the radii and nine to the three remaining vectors.
  EXPECT_EQ(DrawsOf([&] { CEffectAnimator_Spiral a(Spiral(2, 4, 0, 10)); }), 14);
  EXPECT_EQ(DrawsOf([&] {
              CEffectAnimator_PointToPoint a(CEffectAnimator_PointToPointCreateInfo(kZero, p, 0, 10, 0));
            }),
            0);
}

TEST(EffectAnimator, SpreadFollowsTheFormulaInComponentOrder) {
  const double kx = NthSpreadFactor(0), ky = NthSpreadFactor(1), kz = NthSpreadFactor(2);
  EXPECT_DOUBLE_EQ(kx, (41 - 5000) / 5000.0);
  // The helper above has moved the generator on, so the sequence must be restarted before the
  // construction.
  os::SeedRand(1);
  const CEffectAnimator_Still a(CEffectAnimator_StillCreateInfo(Vector3(10, 20, 30), Vector3(1, 2, 4)));
  EXPECT_EQ(a.position.x, static_cast<float>(10 + kx * 1));
  EXPECT_EQ(a.position.y, static_cast<float>(20 + ky * 2));
  EXPECT_EQ(a.position.z, static_cast<float>(30 + kz * 4));

  // Spiral: offset x, y, z, then radiusStart, then radiusEnd (the fifth draw).
  const double k4 = NthSpreadFactor(4);
  os::SeedRand(1);
  const CEffectAnimator_Spiral s(
      CEffectAnimator_SpiralCreateInfo(kZero, kZero, 2, 4, 0, 1, 0, 10, kZero, kZero, kZero, kZero, kZero, kZero));
  EXPECT_EQ(s.radiusStart, 2.0);
  EXPECT_DOUBLE_EQ(s.radiusEnd, 4 + k4);
}

TEST(EffectAnimator, DynamicsAddsTheNewVelocityEachUpdate) {
  CEffectAnimator_Dynamics a(
      CEffectAnimator_DynamicsCreateInfo(kZero, kZero, Vector3(1, 0, 0), kZero, Vector3(0, 0.5f, 0), kZero));
  // The velocity takes in the acceleration first: (1, 0.5) moves the point to (1, 0.5), then (1,
  // 1) moves it to (2, 1.5).
  a.Update(1.0);
  ExpectNear(a.position, 1, 0.5f, 0, 0);
  a.Update(1.0);
  ExpectNear(a.position, 2, 1.5f, 0, 0);
}

TEST(EffectAnimator, StillStays) {
  CEffectAnimator_Still a(CEffectAnimator_StillCreateInfo(Vector3(1, 2, 3), kZero));
  for (int i = 0; i < 5; ++i) a.Update(1.0);
  ExpectNear(a.position, 1, 2, 3, 0);
}

TEST(EffectAnimator, SpiralArmEasesToItsEndLengthAndKeepsIt) {
  CEffectAnimator_Spiral a(Spiral(2, 4, 0, 10));
  ExpectNear(a.position, 2, 0, 0);  // frame 0, before any update
  // Half of the 10 frames gives 2 + (4 - 2) * 0.5 = 3.
  for (int i = 0; i < 5; ++i) a.Update(1.0);
  ExpectNear(a.position, 3, 0, 0);
  for (int i = 5; i < 10; ++i) a.Update(1.0);
  ExpectNear(a.position, 4, 0, 0);
  for (int i = 0; i < 25; ++i) a.Update(1.0);
  ExpectNear(a.position, 4, 0, 0);

  // A curve that bends back beyond its end still leaves the arm at its end length.
  CEffectAnimator_Spiral bending(Spiral(2, 4, 1, 10));
  for (int i = 0; i < 20; ++i) bending.Update(1.0);
  ExpectNear(bending.position, 4, 0, 0);
}

TEST(EffectAnimator, SpiralTurnsTheArm) {
  CEffectAnimator_Spiral a(Spiral(1, 1, 0, 10, Vector3(0, 0, 1.5707964f)));
  a.Update(1.0);
  ExpectNear(a.position, 0, 1, 0);
  // About Y, the row-vector rotation takes +X toward -Z.
  CEffectAnimator_Spiral y(Spiral(1, 1, 0, 10, Vector3(0, 1.5707964f, 0)));
  y.Update(1.0);
  ExpectNear(y.position, 0, 0, -1);
}

TEST(EffectAnimator, SpiralCarriesItsOffsetOutAlongX) {
  CEffectAnimator_Spiral a(CEffectAnimator_SpiralCreateInfo(Vector3(0, 1, 0), kZero, 2, 2, 0, 0, 0, 10, kZero, kZero,
                                                            kZero, kZero, kZero, kZero));
  a.Update(1.0);
  // The arm of length 2 along X is added to the offset (0, 1, 0).
  ExpectNear(a.position, 2, 1, 0);
}

TEST(EffectAnimator, PointToPointLoopsShowingBothEnds) {
  CEffectAnimator_PointToPoint a(CEffectAnimator_PointToPointCreateInfo(kZero, Vector3(10, 0, 0), 0, 10, 1));
  ExpectNear(a.position, 0, 0, 0, 0);  // frame 0 before any update
  // Update n shows frame n - 1, so 10 frames of travel need 11 updates to show both ends; the
  // twelfth wraps to the start.
  for (int update = 1; update <= 11; ++update) {
    a.Update(1.0);
    EXPECT_FLOAT_EQ(a.position.x, static_cast<float>(update - 1)) << update;
  }
  a.Update(1.0);
  EXPECT_FLOAT_EQ(a.position.x, 0.0f);
}

TEST(EffectAnimator, PointToPointStopsAtTheEnd) {
  // Loop modes other than 1 must hold the end point, whichever ease curve led there. Frame 10 is
  // first shown by update 11.
  for (int loopMode : {0, 2, -1}) {
    for (int ease : {0, 1, 6}) {
      CEffectAnimator_PointToPoint a(CEffectAnimator_PointToPointCreateInfo(kZero, Vector3(10, 0, 0), ease, 10, loopMode));
      for (int update = 1; update <= 40; ++update) {
        a.Update(1.0);
        if (update >= 11) {
          EXPECT_FLOAT_EQ(a.position.x, 10.0f) << "loop " << loopMode << " ease " << ease << " update " << update;
        }
      }
    }
  }
}

TEST(EffectAnimator, ZeroDurationGoesStraightToTheEnd) {
  // With a duration of 0 no share of the way can be computed, so a single update must land on the
  // end, even in loop mode 1.
  CEffectAnimator_PointToPoint a(CEffectAnimator_PointToPointCreateInfo(kZero, Vector3(10, 0, 0), 0, 0, 1));
  a.Update(1.0);
  EXPECT_FLOAT_EQ(a.position.x, 10.0f);
  CEffectAnimator_Spiral s(Spiral(2, 4, 0, 0));
  s.Update(1.0);
  ExpectNear(s.position, 4, 0, 0);
}

TEST(EffectAnimator, FactoryBuildsByTypeNumberOnly) {
  const CEffectAnimator_StillCreateInfo still(Vector3(1, 0, 0), kZero);
  EXPECT_NE(dynamic_cast<CEffectAnimator_Still*>(CreateEffectAnimator(1, &still).get()), nullptr);
  EXPECT_EQ(CreateEffectAnimator(4, &still), nullptr);
  EXPECT_EQ(CreateEffectAnimator(-1, &still), nullptr);
  EXPECT_EQ(CreateEffectAnimator(0, &still), nullptr) << "a record of another kind is never misread";
  EXPECT_EQ(CreateEffectAnimator(1, nullptr), nullptr);
}

}  // namespace
