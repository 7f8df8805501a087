/*
 * Drives the frame-rate meter with a virtual clock, so each interval is an exact number of
 * milliseconds. Tick returns 1000 / interval for the latest interval, while GetFps returns the
 * mean of the last complete round, whose length the constructor sets.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/app/CFpsCounter.h"
#include "platform/os/Clock.h"

namespace {

class FpsCounterTest : public ::testing::Test {
protected:
  void SetUp() override { os::SetClock(&clock); }
  // The clock is a member, so the global pointer must be dropped before the fixture is destroyed.
  void TearDown() override { os::SetClock(nullptr); }
  os::VirtualClock clock{1000};
};

TEST_F(FpsCounterTest, AverageAppearsAfterAFullRoundAndChangesOnlyPerRound) {
  CFpsCounter meter(3);
  EXPECT_EQ(meter.Tick(), 0.0);  // first call: no interval yet
  clock.Advance(20);
  EXPECT_EQ(meter.Tick(), 50.0);
  EXPECT_EQ(meter.GetFps(), 0.0);
  clock.Advance(40);
  EXPECT_EQ(meter.Tick(), 25.0);
  EXPECT_DOUBLE_EQ(meter.GetFps(), (0.0 + 50.0 + 25.0) / 3);
  clock.Advance(10);
  meter.Tick();
  clock.Advance(10);
  meter.Tick();
  EXPECT_DOUBLE_EQ(meter.GetFps(), (0.0 + 50.0 + 25.0) / 3);  // round not complete yet
  clock.Advance(10);
  meter.Tick();
  EXPECT_DOUBLE_EQ(meter.GetFps(), 100.0);
}

TEST_F(FpsCounterTest, ZeroIntervalGivesNoSampleAndClockWrapIsHarmless) {
  CFpsCounter meter(2);
  clock.Set(0xFFFFFFF0u);
  meter.Tick();
  clock.Advance(0x20);  // wraps past zero: an interval of 32 ms
  EXPECT_EQ(meter.Tick(), 1000.0 / 32);
  const double average = meter.GetFps();
  EXPECT_TRUE(std::isfinite(average));
  EXPECT_EQ(meter.Tick(), 1000.0 / 32);  // same millisecond: skipped
  EXPECT_EQ(meter.GetFps(), average);
  clock.Advance(16);
  EXPECT_EQ(meter.Tick(), 62.5);
  clock.Advance(16);
  meter.Tick();
  // Had the skipped tick counted, the round would have closed early at (31.25 + 62.5) / 2 =
  // 46.875.
  EXPECT_EQ(meter.GetFps(), 62.5);
}

}  // namespace
