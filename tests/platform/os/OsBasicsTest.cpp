/*
 * Checks the small platform helpers: path conversion and the relative path rule, the random
 * sequence, captured debug output and the replaceable clock. The captures and the clock replace
 * process state for a while, so these tests also rely on it being put back.
 */
#include <gtest/gtest.h>

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Path.h"
#include "platform/os/Random.h"

#include <thread>

TEST(Path, BackslashesBecomeSlashes) {
  EXPECT_EQ(os::ToNativePath("models\\sphere.x"), "models/sphere.x");
  EXPECT_EQ(os::ToNativePath(".\\others\\title_3.dat"), "./others/title_3.dat");
  EXPECT_EQ(os::ToNativePath("scripts/menu/x.lua"), "scripts/menu/x.lua");
}

TEST(Path, SafeRelativePaths) {
  struct Case { const char* path; bool safe; };
  // A whole component of two dots is refused even where the path would stay inside, as in
  // scripts/..; dots within a name, as in a..b, are fine.
  const Case cases[] = {
      {"scripts\\ai\\level1.lua", true}, {"scripts/ai/level1.lua", true}, {"a..b/c", true},
      {"", false}, {"/etc/passwd", false}, {"..\\x.lua", false}, {"scripts/../../x", false},
      {"scripts/..", false}, {"\\abs", false},
  };
  for (const Case& c : cases) EXPECT_EQ(os::IsSafeRelativePath(c.path), c.safe) << c.path;
}

TEST(Random, MatchesTheClassicSequenceFromSeedOne) {
  os::SeedRand(1);
  // The first values of the unseeded 15-bit runtime generator.
  EXPECT_EQ(os::Rand(), 41);
  EXPECT_EQ(os::Rand(), 18467);
  EXPECT_EQ(os::Rand(), 6334);
  EXPECT_EQ(os::Rand(), 26500);
}

TEST(Random, EachThreadHasItsOwnSequence) {
  os::SeedRand(1);
  int other = -1;
  std::thread t([&] { other = os::Rand(); });
  t.join();
  // The worker never called SeedRand, so a new thread starts as if seeded with 1.
  EXPECT_EQ(other, 41);
  EXPECT_EQ(os::Rand(), 41);  // the worker did not advance this thread's state
}

TEST(DebugOutput, CaptureCollectsLinesAndRestores) {
  {
    os::DebugCapture capture;
    os::DebugOutputF("Failed:GetImage(%s)\n", "sphere");
    EXPECT_EQ(capture.Text(), "Failed:GetImage(sphere)\n");
  }
  os::DebugCapture outer;
  {
    os::DebugCapture inner;
    os::DebugOutput("x");
    EXPECT_EQ(inner.Text(), "x");
  }
  os::DebugOutput("y");
  // Just "y": the inner capture took "x" for itself, and its end made the outer one active again.
  EXPECT_EQ(outer.Text(), "y");
}

TEST(Clock, VirtualClockDrivesNowAndSleep) {
  os::VirtualClock clock(100);
  os::SetClock(&clock);
  EXPECT_EQ(os::NowMs(), 100u);
  os::SleepMs(7);
  EXPECT_EQ(os::NowMs(), 107u);
  // 107 + 4294967295 wraps modulo 2^32 to 106.
  clock.Advance(0xFFFFFFFFu);  // wraps like the 32-bit millisecond clock
  EXPECT_EQ(os::NowMs(), 106u);
  // The clock is a local object, so it must be uninstalled before it goes out of scope.
  os::SetClock(nullptr);
}
