#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/os/Random.h"
#include "scenes/title/CTitle_Logo.h"
#include "scenes/title/CTitle_Plate.h"

namespace {

using Title::CTitle_Logo;
using Title::CTitle_LogoCreateInfo;
using Title::CTitle_Plate;
using Title::CTitle_PlateCreateInfo;

std::unique_ptr<CTitle_Logo> MakeLogo(int delay, int length) {
  CTitle_LogoCreateInfo info;
  info.delay = delay;
  info.length = length;
  return std::make_unique<CTitle_Logo>(info);
}

// The ratios of the first n updates.
std::vector<double> Ratios(CTitle_Logo& logo, int n) {
  std::vector<double> out;
  for (int i = 0; i < n; ++i) {
    logo.Update(nullptr);
    out.push_back(logo.GetAppearRatio());
  }
  return out;
}

TEST(TitleLogo, RatioRisesOverItsLengthFromTheFrameBeforeEachStep) {
  auto logo = MakeLogo(0, 10);
  const std::vector<double> ratios = Ratios(*logo, 13);
  for (int i = 0; i <= 10; ++i) EXPECT_DOUBLE_EQ(ratios[i], i / 10.0) << "update " << i + 1;
  EXPECT_DOUBLE_EQ(ratios[11], 1.0);
  EXPECT_DOUBLE_EQ(ratios[12], 1.0);
}

TEST(TitleLogo, ADelayHoldsTheRatioAtZeroThenItRises) {
  auto logo = MakeLogo(5, 4);
  const std::vector<double> ratios = Ratios(*logo, 8);
  // Updates 1..6 read 0 (frames 0..5 before their steps), then 1/4, 2/4.
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(ratios[i], 0.0) << "update " << i + 1;
  EXPECT_DOUBLE_EQ(ratios[6], 0.25);
  EXPECT_DOUBLE_EQ(ratios[7], 0.5);
}

// An appear length of 0 or less shows the logo at once, never divides by it.
TEST(TitleLogo, ALengthOfZeroOrLessShowsTheLogoAtOnce) {
  for (int length : {0, -1, -40}) {
    auto logo = MakeLogo(0, length);
    logo->Update(nullptr);
    EXPECT_DOUBLE_EQ(logo->GetAppearRatio(), 1.0) << "length " << length;
  }
  auto delayed = MakeLogo(3, 0);
  EXPECT_EQ(Ratios(*delayed, 4), (std::vector<double>{0.0, 0.0, 0.0, 1.0}));
}

TEST(TitleLogo, TheFrameCounterStopsAtTenThousand) {
  auto logo = MakeLogo(0, 20000);
  for (int i = 0; i < 10005; ++i) logo->Update(nullptr);
  EXPECT_EQ(logo->GetFrame(), CTitle_Logo::kMaxFrame);
  const double held = logo->GetAppearRatio();
  logo->Update(nullptr);
  EXPECT_DOUBLE_EQ(logo->GetAppearRatio(), held);
  EXPECT_DOUBLE_EQ(held, 0.5);  // 10000 / 20000: it never grows further
}

// The plates' randomness is the program's one generator: from seed 1 the 15-bit sequence
// x = x * 214013 + 2531011 gives 41, 18467, 6334, 26500, 19169, 15724, 11478, 29358; the
// seventh and eighth are multiples of 3, so the seventh and eighth plates start on their backs.
TEST(TitlePlate, TheFirstRandomNumberChoosesTheSide) {
  os::SeedRand(1);
  CTitle_PlateCreateInfo info;
  std::vector<bool> fronts;
  for (int i = 0; i < 8; ++i) fronts.push_back(CTitle_Plate(info).IsFront());
  EXPECT_EQ(fronts, (std::vector<bool>{true, true, true, true, true, true, false, false}));
}

// The generator, computed by the test itself.
int Lcg(std::uint32_t& x) {
  x = x * 214013u + 2531011u;
  return static_cast<int>((x >> 16) & 0x7FFF);
}

TEST(TitlePlate, FlipsFollowTheGeneratorAndTurnAHalfRevolutionOverFortyFrames) {
  os::SeedRand(77);
  std::uint32_t x = 77;
  CTitle_PlateCreateInfo info;
  CTitle_Plate plate(info);
  bool front = Lcg(x) % 3 != 0;
  ASSERT_EQ(plate.IsFront(), front);

  int flips = 0, lastFlip = -1000, countdown = 0;
  for (int update = 0; update < 20000; ++update) {
    const bool wasFront = plate.IsFront();
    const double angleBefore = plate.GetAngle();
    plate.Update(nullptr);
    if (countdown > 0) --countdown;
    if (countdown == 0) {
      const int r = Lcg(x);
      if (front ? r % 200 == 0 : r % 80 == 0) {
        front = !front;
        countdown = CTitle_Plate::kFlipFrames;
      }
    }
    ASSERT_EQ(plate.IsFront(), front) << "update " << update;
    ASSERT_EQ(plate.GetCountdown(), countdown);
    if (plate.IsFront() != wasFront) {
      ++flips;
      EXPECT_GE(update - lastFlip, CTitle_Plate::kFlipFrames) << "two flips too close";
      lastFlip = update;
      // The frame the flip starts shows the old orientation (a whole turn apart at most): the
      // new base angle less 180.
      EXPECT_DOUBLE_EQ(std::fmod(plate.GetAngle() - angleBefore + 360.0, 360.0), 0.0);
      EXPECT_DOUBLE_EQ(plate.GetAngle(), (plate.IsFront() ? 0.0 : 180.0) - 180.0);
    }
    if (countdown > 0 && countdown < CTitle_Plate::kFlipFrames) {
      // Always turning the same way, towards its rest angle.
      EXPECT_GT(plate.GetAngle(), angleBefore);
    }
    if (countdown == 0) {
      EXPECT_DOUBLE_EQ(plate.GetAngle(), plate.IsFront() ? 0.0 : 180.0);
    }
  }
  EXPECT_GT(flips, 20);
}

TEST(TitlePlate, AngleDuringAFlipEasesOutWithTheCube) {
  // Find a seed whose plate starts on its front and flips at its first update.
  for (std::uint32_t seed = 1; seed < 200000; ++seed) {
    std::uint32_t x = seed;
    const bool front = Lcg(x) % 3 != 0;
    if (!front || Lcg(x) % 200 != 0) continue;
    os::SeedRand(seed);
    CTitle_PlateCreateInfo info;
    CTitle_Plate plate(info);
    plate.Update(nullptr);
    ASSERT_FALSE(plate.IsFront());
    EXPECT_DOUBLE_EQ(plate.GetAngle(), 0.0);  // 180 - 180 * 1^3
    for (int i = 0; i < 20; ++i) plate.Update(nullptr);
    EXPECT_DOUBLE_EQ(plate.GetAngle(), 180.0 - 180.0 * 0.125);  // countdown 20 of 40
    return;
  }
  FAIL() << "no seed found";
}

}  // namespace
