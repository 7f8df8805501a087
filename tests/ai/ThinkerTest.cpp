#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "ai/AITestSupport.h"
#include "ai/CGame_AIThinker.h"
#include "rules/CGame_Rules.h"

using aitest::ScriptFolder;
using namespace std::chrono_literals;

namespace {

// Polls IsBroken until cancelled (for at most about 20 s), records an evaluation first.
constexpr const char* kWaitScript = R"(
  function move()
    local t0 = os.time()
    while not AI.IsBroken() do
      if os.time() - t0 > 20 then return 1, 1 end
    end
    AI.MarkEvaluate(-3, 6, 5)
    return 6, 5
  end)";

constexpr const char* kQuickScript = R"(
  function move()
    if AI.IsBroken() then return 1, 1 end
    AI.MarkEvaluate(AI.GetTurnCount(), AI.GetPutable(0))
    return AI.GetPutable(0)
  end)";

struct Game {
  CGame_Rules rules;
  Game() { rules.Reset(kChipRed); }
  bool Start(CGame_AIThinker& t, const char* script) {
    return t.Start(script, rules.GetTurnChip(), rules.GetTurnCount(), rules.GetBoard(), rules.GetHistory());
  }
};

CGame_Pos WaitResult(CGame_AIThinker& t) {
  CGame_Pos m{-1, -1};
  for (int i = 0; i < 20000 && !t.TryGetResult(m); ++i) std::this_thread::sleep_for(1ms);
  return m;
}

}  // namespace

TEST(ThinkerTest, IdleThinker) {
  CGame_AIThinker t;
  CGame_Pos m{7, 7};
  EXPECT_TRUE(t.TryGetResult(m));
  EXPECT_EQ(m, (CGame_Pos{0, 0}));
  t.Cancel();
  t.RequestStop();
  std::vector<CGame_Evaluate> e{{{1, 1}, 1}};
  t.GetEvaluates(e);
  EXPECT_TRUE(e.empty());
}

TEST(ThinkerTest, BusyUntilTheScriptReturnsThenKeepsTheResult) {
  ScriptFolder f;
  f.Write("wait.lua", kWaitScript);
  f.Write("quick.lua", kQuickScript);
  Game g;
  CGame_AIThinker t;
  ASSERT_TRUE(g.Start(t, "wait.lua"));
  CGame_Pos m;
  EXPECT_FALSE(t.TryGetResult(m));
  EXPECT_FALSE(g.Start(t, "quick.lua"));  // a start while busy changes nothing
  EXPECT_TRUE(t.IsBusy());
  t.Cancel();
  t.Join();
  EXPECT_TRUE(t.TryGetResult(m));
  EXPECT_EQ(m, (CGame_Pos{6, 5}));  // the wait script's own answer, not the quick one's
  EXPECT_TRUE(t.TryGetResult(m));
  EXPECT_EQ(m, (CGame_Pos{6, 5}));
  std::vector<CGame_Evaluate> e;
  t.GetEvaluates(e);
  EXPECT_EQ(e, (std::vector<CGame_Evaluate>{{{6, 5}, -3}}));

  // A cancel while idle does not reach the next search.
  t.Cancel();
  ASSERT_TRUE(g.Start(t, "quick.lua"));
  EXPECT_EQ(WaitResult(t), (CGame_Pos{4, 3}));
  t.GetEvaluates(e);
  EXPECT_EQ(e, (std::vector<CGame_Evaluate>{{{4, 3}, 0}}));
}

TEST(ThinkerTest, EvaluationsOfANewSearchStartEmpty) {
  ScriptFolder f;
  f.Write("quick.lua", kQuickScript);
  f.Write("wait.lua", kWaitScript);
  Game g;
  CGame_AIThinker t;
  ASSERT_TRUE(g.Start(t, "quick.lua"));
  WaitResult(t);
  ASSERT_TRUE(g.Start(t, "wait.lua"));
  std::vector<CGame_Evaluate> e;
  t.GetEvaluates(e);
  EXPECT_TRUE(e.empty());
  t.Cancel();
  EXPECT_EQ(WaitResult(t), (CGame_Pos{6, 5}));
}

TEST(ThinkerTest, DestroyingASearchingThinkerStopsAndJoinsIt) {
  ScriptFolder f;
  f.Write("wait.lua", kWaitScript);
  Game g;
  auto t = std::make_unique<CGame_AIThinker>();
  ASSERT_TRUE(g.Start(*t, "wait.lua"));
  std::this_thread::sleep_for(20ms);
  const auto start = std::chrono::steady_clock::now();
  t.reset();
  // The script gives up by itself only after 20 s.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST(ThinkerTest, TwoThinkersStopTogetherAndKeepTheirOwnContexts) {
  ScriptFolder f;
  f.Write("wait.lua", kWaitScript);
  f.Write("quick.lua", kQuickScript);
  Game red;
  Game yellow;
  aitest::Play(yellow.rules, {{4, 3}});
  {
    CGame_AIThinker a, b;
    ASSERT_TRUE(red.Start(a, "quick.lua"));
    ASSERT_TRUE(yellow.Start(b, "quick.lua"));
    EXPECT_EQ(WaitResult(a), (CGame_Pos{4, 3}));
    EXPECT_EQ(WaitResult(b), (CGame_Pos{3, 3}));
    std::vector<CGame_Evaluate> ea, eb;
    a.GetEvaluates(ea);
    b.GetEvaluates(eb);
    EXPECT_EQ(ea, (std::vector<CGame_Evaluate>{{{4, 3}, 0}}));
    EXPECT_EQ(eb, (std::vector<CGame_Evaluate>{{{3, 3}, 1}}));
  }
  const auto start = std::chrono::steady_clock::now();
  {
    auto a = std::make_unique<CGame_AIThinker>();
    auto b = std::make_unique<CGame_AIThinker>();
    ASSERT_TRUE(red.Start(*a, "wait.lua"));
    ASSERT_TRUE(yellow.Start(*b, "wait.lua"));
    a->RequestStop();
    b->RequestStop();
    a.reset();
    b.reset();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST(ThinkerTest, AThreadThatCannotStartLeavesTheThinkerIdle) {
  ScriptFolder f;
  f.Write("quick.lua", kQuickScript);
  Game g;
  CGame_AIThinker t;
  t.SetThreadLauncher([](std::function<void()>) -> std::thread {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  });
  EXPECT_FALSE(g.Start(t, "quick.lua"));
  EXPECT_FALSE(t.IsBusy());
  CGame_Pos m{9, 9};
  EXPECT_TRUE(t.TryGetResult(m));
  EXPECT_EQ(m, (CGame_Pos{0, 0}));
  t.SetThreadLauncher([](std::function<void()> body) { return std::thread(std::move(body)); });
  ASSERT_TRUE(g.Start(t, "quick.lua"));
  EXPECT_EQ(WaitResult(t), (CGame_Pos{4, 3}));
}

// The strongest level, cancelled in the middle of a search, stops at once and still answers a
// legal move. (Runs in the built data folder, where the level scripts are.)
TEST(ThinkerTest, CancelledLevelSearchEndsPromptly) {
  for (int level : {4, 5}) {
    SCOPED_TRACE(level);
    Game g;
    for (int i = 0; i < 8; ++i) {  // a line the opening book does not hold
      const CGame_Pos m = g.rules.GetPutable(g.rules.GetPutablesCount() - 1);
      g.rules.PutAndFlip(m.x, m.y);
      g.rules.NextTurn();
    }
    CGame_AIThinker t;
    const std::string script = "scripts/ai/level" + std::to_string(level) + ".lua";
    ASSERT_TRUE(t.Start(script, g.rules.GetTurnChip(), g.rules.GetTurnCount(), g.rules.GetBoard(),
                        g.rules.GetHistory()));
    std::this_thread::sleep_for(5ms);
    const auto start = std::chrono::steady_clock::now();
    t.Cancel();
    t.Join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    CGame_Pos m;
    ASSERT_TRUE(t.TryGetResult(m));
    EXPECT_GT(g.rules.GetPutables().GetFlipCount(m.x, m.y), 0) << m.x << "," << m.y;
  }
}

// A search whose script never polls IsBroken is still stopped by a cancel or by the thinker's
// end: the loop below never ends by itself, so every Join that returns proves the stop. (How
// long the stop takes is measured by tools/bench/ai_stop.)
TEST(ThinkerTest, ASearchThatNeverPollsStopsOnCancelAndOnDestruction) {
  ScriptFolder f;
  f.Write("loop.lua", "function move() local n = 0 while true do n = n + 1 end end");
  f.Write("pcall.lua", "function move() while true do pcall(function() while true do end end) end end");
  Game g;
  for (const char* script : {"loop.lua", "pcall.lua"}) {
    SCOPED_TRACE(script);
    CGame_AIThinker t;
    ASSERT_TRUE(g.Start(t, script));
    t.Cancel();
    t.Join();
    CGame_Pos m;
    ASSERT_TRUE(t.TryGetResult(m));
    EXPECT_GT(g.rules.GetPutables().GetFlipCount(m.x, m.y), 0) << "the failure rule's move";
  }
  // Destroyed while busy, whether or not its script has begun: the destructor stops and joins it
  // (the test would hang otherwise).
  auto t = std::make_unique<CGame_AIThinker>();
  ASSERT_TRUE(g.Start(*t, "loop.lua"));
  EXPECT_TRUE(t->IsBusy());
  t.reset();
}

// A script cannot end the program or run a command: the calls fail as script errors and the
// search answers by the failure rule.
TEST(ThinkerTest, AScriptCannotEndTheProgramOrRunACommand) {
  ScriptFolder f;
  f.Write("exit.lua", "function move() os.exit(3) end");
  f.Write("execute.lua", "function move() os.execute('touch pwned') return 6, 5 end");
  f.Write("popen.lua", "function move() io.popen('touch pwned') return 6, 5 end");
  f.Write("write.lua", "function move() io.open('pwned', 'w'):write('x') return 6, 5 end");
  Game g;
  for (const char* script : {"exit.lua", "execute.lua", "popen.lua", "write.lua"}) {
    CGame_AIThinker t;
    ASSERT_TRUE(g.Start(t, script));
    EXPECT_EQ(WaitResult(t), (CGame_Pos{4, 3})) << script;  // the first legal move
  }
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

// A script that grows without end gets a memory error, not the machine's memory.
TEST(ThinkerTest, EndlessGrowthEndsTheSearchWithAMemoryError) {
  ScriptFolder f;
  f.Write("grow.lua", "function move() local s = 'x' while true do s = s .. s end end");
  Game g;
  CGame_AIThinker t;
  ASSERT_TRUE(g.Start(t, "grow.lua"));
  EXPECT_EQ(WaitResult(t), (CGame_Pos{4, 3}));
}
