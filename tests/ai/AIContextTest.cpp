/*
 * Runs small Lua scripts, and in one test the C++ operations directly, against an AI context set
 * up from a rules position, then compares the chosen move and the context's state with that
 * position. Most tests write a script into a ScriptFolder, play some opening moves on a
 * CGame_Rules, copy it into the context and call Run. Scripts check the AI library from inside
 * with assert, and the C++ side checks what is left afterwards: board, history, evaluations, paths
 * and logged text. A script that fails ends with the first legal move, so several scripts return a
 * different legal cell to show that they ran to the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "ai/CGame_AIContext.h"
#include "ai/AITestSupport.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Random.h"
#include "rules/CGame_Rules.h"

using aitest::ScriptFolder;

namespace {

// Writes the text as ai.lua, sets a context up from r and runs it. Pass `out` when the context has
// to be examined after the run; without it a local one is used and is gone on return.
CGame_Pos RunScript(ScriptFolder& folder, const std::string& text, const CGame_Rules& r,
                    CGame_AIContext* out = nullptr) {
  folder.Write("ai.lua", text);
  CGame_AIContext local;
  CGame_AIContext& c = out != nullptr ? *out : local;
  aitest::SetupFrom(c, r);
  return c.Run("ai.lua");
}

// Red (chip 2) is to move with four legal cells, of which (4,3) comes first and (6,5) is another.
// The tests lean on that: (4,3) is the answer of a failed script, (6,5) that of one that got
// through.
CGame_Rules StartRules() {
  CGame_Rules r;
  r.Reset(kChipRed);
  return r;
}

}  // namespace

// Red's (4,3) turns (4,4) from 1 to 2, which the keys 44 and 45 show. Key 12 is cell (1,1), which
// holds 3 just like the border cell (0,0). The flat list of three moves has six numbers, so move
// i, counted from 0, is at 2*i + 1 and 2*i + 2.
TEST(AIContextTest, MoveOfTheFirstPutableAndTheArgumentsLayout) {
  ScriptFolder f;
  CGame_Rules r = StartRules();
  aitest::Play(r, {{4, 3}});  // yellow to move: (3,3), (5,3), (3,5)
  const CGame_Pos m = RunScript(f, R"(
    function move(board, count, putables)
      -- board: key 10*x + y + 1; putables flat x, y pairs
      assert(board[10*0 + 0 + 1] == 3 and board[10*4 + 3 + 1] == 2 and board[10*5 + 5 + 1] == 1)
      assert(board[12] == 3 and board[10*4 + 4 + 1] == 2)
      assert(count == 3 and #putables == 6)
      assert(putables[1] == 3 and putables[2] == 3 and putables[3] == 5 and putables[4] == 3)
      assert(AI.GetTurnChip() == 1 and AI.GetTurnCount() == 1)
      return AI.GetPutable(0)
    end)",
                                r);
  EXPECT_EQ(m, (CGame_Pos{3, 3}));
}

TEST(AIContextTest, PutAndFlipAndUndoFromAScript) {
  ScriptFolder f;
  CGame_Rules r = StartRules();
  CGame_AIContext c;
  // The put changes (4,3) and (4,4), hence 2, and history position 0 is the put cell with the
  // flipped cell after it. The three refused puts return 0 and record no turn, so a single Undo is
  // enough to get back to the start. Pass swaps the side to move, and the second one swaps it
  // back.
  const CGame_Pos m = RunScript(f, R"(
    function move()
      local n = AI.PutAndFlip(4, 3)
      assert(n == 2, "changed cells include the put cell")
      assert(AI.GetTurnChip() == 1 and AI.GetTurnCount() == 1 and AI.GetPutablesCount() == 3)
      assert(AI.GetHistoryChip(0) == 2 and AI.GetHistoryPosCount(0) == 2)
      local x, y = AI.GetHistoryPos(0, 1)
      assert(x == 4 and y == 4)
      assert(AI.PutAndFlip(4, 3) == 0 and AI.PutAndFlip(1, 1) == 0 and AI.PutAndFlip(99, 3) == 0)
      assert(AI.CheckFixed() == 0 and AI.CheckFixed(2) == 0)
      AI.Undo()
      assert(AI.GetTurnChip() == 2 and AI.GetTurnCount() == 0 and AI.GetPutablesCount() == 4)
      assert(AI.GetChip(4, 3) == 0 and AI.GetChip(4, 4) == 1)
      AI.Pass()
      assert(AI.GetTurnChip() == 1 and AI.GetPutablesCount() == 4)
      AI.Pass()
      return 6, 5
    end)",
                                r, &c);
  // The cell is legal but not the first legal one, so a failed assert in the script would show
  // here as (4,3).
  EXPECT_EQ(m, (CGame_Pos{6, 5}));
  // One put with its Undo and two passes must cancel out completely, in the history as well as on
  // the board.
  EXPECT_EQ(c.GetBoard(), r.GetBoard());
  EXPECT_EQ(c.GetHistory(), r.GetHistory());
}

TEST(AIContextTest, EvaluationsPathsAndScoreTable) {
  ScriptFolder f;
  CGame_Rules r = StartRules();
  aitest::Play(r, {{4, 3}, {3, 3}});
  CGame_AIContext c;
  // The score table runs along x first: cell (x, y) is argument 10*y + x + 1, so (2,1) is 13 and
  // scores 130. The board table given to move() uses 10*x + y + 1, where the same cell is key 22.
  // The last turn scores 340 for its put cell (3,3) alone; the flipped (4,4) adds nothing.
  RunScript(f, R"(
    function move()
      local t = {}
      for k = 1, 100 do t[k] = k * 10 end
      AI.SetScoreTable(unpack(t))
      assert(AI.EvaluateByScoreTable(1, 1) == 120)  -- argument 12 is cell (1, 1)
      assert(AI.EvaluateByScoreTable(2, 1) == 130)  -- argument 13 is cell (2, 1)
      assert(AI.EvaluateByScoreTable(10, 1) == 0 and AI.EvaluateByScoreTable(-1, 1) == 0)
      assert(AI.EvaluateLastTurnByScoreTable() == 340)  -- (3, 3): argument 34
      assert(AI.CalcOpenLevel(1, 1) == 3 and AI.CalcOpenLevel(0, 1) == 0)
      AI.MarkEvaluate(5)          -- the last turn's put cell
      AI.MarkEvaluate(-7, 6, 5)
      AI.MarkEvaluate(9, 2)       -- two arguments: the last turn's cell as well
      AI.MarkPath(1)
      AI.MarkPath()
      AI.MarkPath(-1)
      AI.PrintLog("from the script\n")
      AI.PrintLog()
      return AI.GetPutable(0)
    end)",
            r, &c);
  std::vector<CGame_Evaluate> e;
  c.GetEvaluates(e);
  // Entries stay in the order of the calls, and a second mark on (3,3) is kept beside the first
  // instead of replacing it.
  EXPECT_EQ(e, (std::vector<CGame_Evaluate>{{{3, 3}, 5}, {{6, 5}, -7}, {{3, 3}, 9}}));
  // An assertion that ends the test here, since the lines below index three entries. MarkPath(1)
  // gives just the last put cell, MarkPath() both turns in playing order, and MarkPath(-1) still
  // stores a path, an empty one.
  ASSERT_EQ(c.GetPaths().size(), 3u);
  EXPECT_EQ(c.GetPaths()[0], (std::vector<CGame_Pos>{{3, 3}}));
  EXPECT_EQ(c.GetPaths()[1], (std::vector<CGame_Pos>{{4, 3}, {3, 3}}));
  EXPECT_TRUE(c.GetPaths()[2].empty());
}

TEST(AIContextTest, TheoryFromTheScript) {
  ScriptFolder f;
  // The first argument is the number of cells that follow as x, y pairs, so the first line is
  // (6,5) answered by (6,4). The zero and negative counts are accepted and must not disturb it. At
  // turn 0 no legal move counts as a book move, not even (6,5), which opens the line.
  const char* script = R"(
    function move()
      AI.AddTheory(2, 6, 5, 6, 4)
      AI.AddTheory(0)
      AI.AddTheory(-3, 1, 1)
      local x, y = AI.GetPutable(0)
      if AI.GetTurnCount() == 0 then
        for i = 0, AI.GetPutablesCount() - 1 do assert(not AI.IsTheory(AI.GetPutable(i))) end
        return 4, 3
      end
      assert(AI.IsTheory(5, 3) and not AI.IsTheory(3, 3))
      return 5, 3
    end)";
  CGame_Rules r = StartRules();
  EXPECT_EQ(RunScript(f, script, r), (CGame_Pos{4, 3}));
  aitest::Play(r, {{4, 3}});
  // The book line is found through the board's symmetry. Mirroring (x, y) to (9 - y, 9 - x) takes
  // (6,5) to the played (4,3) and the reply (6,4) to (5,3), so (5,3) is the book move here and
  // (3,3) is not.
  EXPECT_EQ(RunScript(f, script, r), (CGame_Pos{5, 3}));
}

// Every argument out of range is a Lua error, and none of them changes the context.
TEST(AIContextTest, OutOfRangeArgumentsRaiseErrorsAndLeaveTheContextIntact) {
  ScriptFolder f;
  CGame_Rules r = StartRules();
  aitest::Play(r, {{4, 3}, {3, 3}});
  CGame_AIContext c;
  // Two turns of two cells each have been played, so index 2 is the first one past the end for
  // turns and for cells. Adding 2^32 to a valid index checks that the range test comes before
  // narrowing: big + 1 would otherwise pass as 1. In the same way big + 4 would read (4,4), which
  // is occupied, instead of answering 0.
  const CGame_Pos m = RunScript(f, R"(
    function move()
      local big = 4294967296    -- 2^32: narrows to 0 in 32 bits
      local calls = {
        { AI.GetHistoryPosCount, 2 }, { AI.GetHistoryPosCount, -1 }, { AI.GetHistoryPosCount, big },
        { AI.GetHistoryPos, 0, 2 }, { AI.GetHistoryPos, 2, 0 }, { AI.GetHistoryPos, big, 0 },
        { AI.GetHistoryPos, 0, big + 1 }, { AI.GetHistoryChip, 2 }, { AI.GetHistoryChip, big },
        { AI.GetPutable, 5 }, { AI.GetPutable, -1 }, { AI.GetPutable, big }, { AI.GetPutable, 0/0 },
        { AI.MarkEvaluate, big, 5, 5 }, { AI.MarkEvaluate }, { AI.MarkEvaluate, 1, "x", 5 },
        { AI.AddTheory, 2, 6, 5, 6 }, { AI.AddTheory, big }, { AI.AddTheory, 1, 6, {} },
        { AI.GetPutable, "x" }, { AI.GetChip, {} , 1 }, { AI.PrintLog, "t", big },
        { AI.PutAndFlip }, { AI.CheckFixed, "red" },
      }
      local before = AI.GetPutablesCount()
      for i, call in ipairs(calls) do
        local f = table.remove(call, 1)
        local ok, err = pcall(f, unpack(call, 1, table.maxn(call)))
        if ok then error("call " .. i .. " did not fail") end
      end
      -- a table missing one of its 100 values changes nothing
      local t = {}
      for k = 1, 99 do t[k] = 1 end
      assert(not pcall(AI.SetScoreTable, unpack(t)))
      assert(AI.EvaluateByScoreTable(1, 1) == 0)
      t[100] = big
      assert(not pcall(AI.SetScoreTable, unpack(t)))
      assert(AI.EvaluateByScoreTable(1, 1) == 0)
      -- range-checked in 64 bits: cells far outside answer 0, never a narrowed cell
      assert(AI.GetChip(big + 4, 4) == 0 and AI.PutAndFlip(big + 5, 3) == 0)
      assert(AI.CalcOpenLevel(big + 1, 1) == 0 and AI.EvaluateByOpenLevel(big + 2) == 0)
      assert(AI.CheckFixed(big + 2) == 0)
      assert(not AI.IsTheory(big + 5, 3))
      assert(AI.GetPutablesCount() == before)
      return AI.GetPutable(0)
    end)",
                                r, &c);
  EXPECT_EQ(m, r.GetPutable(0));
  EXPECT_EQ(c.GetBoard(), r.GetBoard());
  EXPECT_EQ(c.GetHistory(), r.GetHistory());
  EXPECT_EQ(c.GetTurnChip(), r.GetTurnChip());
  std::vector<CGame_Evaluate> e;
  // Failed MarkEvaluate calls must leave no partial entry, and a table whose 100th value is
  // missing or out of range must not be set, although its first 99 are good.
  c.GetEvaluates(e);
  EXPECT_TRUE(e.empty());
  EXPECT_EQ(c.GetScoreTable(), nullptr);
}

// Evaluations and book moves are stored, not looked up on the board: any cell is taken as
// given. A cell that no stored cell can hold is skipped without an error.
TEST(AIContextTest, EvaluationsAndBookMovesTakeAnyCell) {
  ScriptFolder f;
  CGame_Rules r = StartRules();
  aitest::Play(r, {{6, 5}});
  CGame_AIContext c;
  // The limits follow from the mirror image 9 - v, which must fit an int as well. For -2147483638
  // it is 2147483647, the largest int, so that cell is kept; for -2147483648 it would be
  // 2147483657, so that one is skipped. The value big + 5 would narrow to an ordinary 5, which is
  // why it must be tested in its full width.
  const CGame_Pos m = RunScript(f, R"(
    function move()
      local big = 4294967296
      AI.MarkEvaluate(1, 0, 5)
      AI.MarkEvaluate(2, 5, 9)
      AI.MarkEvaluate(3, -40, 1000)
      AI.MarkEvaluate(4, big + 5, 5)        -- skipped
      AI.MarkEvaluate(5, 5, -big)           -- skipped
      AI.MarkEvaluate(6, -2147483648, 5)    -- skipped: its mirror image has no int
      AI.MarkEvaluate(7, 2147483647, -2147483638)
      AI.AddTheory(2, 6, 5, 0, 12)
      AI.AddTheory(2, 6, 5, big + 6, 5)     -- skipped as a whole
      AI.AddTheory(2, 6, 5, 4, 6)
      assert(AI.IsTheory(0, 12) and AI.IsTheory(4, 6) and not AI.IsTheory(6, 5))
      return AI.GetPutable(0)
    end)",
                                r, &c);
  EXPECT_EQ(m, r.GetPutable(0));
  std::vector<CGame_Evaluate> e;
  c.GetEvaluates(e);
  EXPECT_EQ(e, (std::vector<CGame_Evaluate>{
                   {{0, 5}, 1}, {{5, 9}, 2}, {{-40, 1000}, 3}, {{2147483647, -2147483638}, 7}}));
  std::vector<CGame_Pos> next;
  c.GetTheoryCandidates(next);
  // Both kept lines start with the played (6,5), so the candidates are their second cells, in the
  // order they were added.
  EXPECT_EQ(next, (std::vector<CGame_Pos>{{0, 12}, {4, 6}}));
}

TEST(AIContextTest, ErrorsWithoutATurn) {
  ScriptFolder f;
  const CGame_Rules r = StartRules();
  CGame_AIContext c;
  // With no turn played, the calls that need a last turn fall into two groups: Undo, MarkEvaluate
  // without a cell and CheckFixed without a chip raise an error, while the last turn's score is 0
  // and MarkPath stores an empty path.
  RunScript(f, R"(
    function move()
      assert(not pcall(AI.Undo))
      assert(not pcall(AI.MarkEvaluate, 3))
      assert(not pcall(AI.CheckFixed))
      assert(AI.EvaluateLastTurnByScoreTable() == 0)
      AI.MarkPath(0)
      return AI.GetPutable(0)
    end)",
            r, &c);
  EXPECT_EQ(c.GetHistory().GetTurnCount(), 0);
  EXPECT_EQ(c.GetTurnChip(), kChipRed);
  ASSERT_EQ(c.GetPaths().size(), 1u);
  EXPECT_TRUE(c.GetPaths()[0].empty());
}

// One row of the table below. errRun is compared both ways, so false demands that the marker is
// absent from the log.
struct BrokenScript {
  const char* name;
  const char* text;      // nullptr: no file
  const char* expected;  // a piece of the logged text
  bool errRun;           // "LUA_ERRRUN" expected
};

// A script that cannot help still ends the search with the first legal move, and the reason is
// written out with Lua's own error text.
TEST(AIContextTest, BrokenScriptsAnswerTheFirstLegalMove) {
  // The marker is expected where move() cannot be run to its end. It is absent where move()
  // returned an illegal cell, with a missing result read as (0, 0), and where only the chunk
  // failed.
  const BrokenScript cases[] = {
      {"missing file", nullptr, "cannot open ai.lua", true},
      {"syntax error", "function move( return 1 end", "ai.lua:1:", true},
      {"no move", "x = 1", "attempt to call a nil value", true},
      {"error in move", "function move() error('gave up here') end", "gave up here", true},
      {"error in chunk", "function move() return 6, 5 end error('chunk trouble')", "chunk trouble", false},
      {"illegal cell", "function move() return 1, 1 end", "(1, 1), which is not a legal move", false},
      {"no result", "function move() end", "(0, 0), which is not a legal move", false},
      {"library error", "function move() return AI.GetPutable(7) end", "index out of range", true},
      {"non-string error", "function move() error({}) end", "(error object is a table value)", true},
  };
  for (const BrokenScript& bc : cases) {
    SCOPED_TRACE(bc.name);
    ScriptFolder f;
    if (bc.text != nullptr) f.Write("ai.lua", bc.text);
    CGame_Rules r = StartRules();
    CGame_AIContext c;
    aitest::SetupFrom(c, r);
    // Created after the setup and anew for each row, so the text searched below comes from this
    // Run.
    os::DebugCapture capture;
    const CGame_Pos m = c.Run("ai.lua");
    // This chunk defines move() before it raises its error, and the global function survives, so
    // Run still gets (6,5) from it. The row is picked by its name, so renaming it means changing
    // this line too.
    const bool chunkOnly = std::string(bc.name) == "error in chunk";
    EXPECT_EQ(m, chunkOnly ? (CGame_Pos{6, 5}) : (CGame_Pos{4, 3}));
    EXPECT_TRUE(capture.Contains(bc.expected)) << capture.Text();
    EXPECT_EQ(capture.Contains("LUA_ERRRUN\n"), bc.errRun) << capture.Text();
  }
}

TEST(AIContextTest, AMissingScriptIsNamedOnStderrOnce) {
  ScriptFolder f;
  const CGame_Rules r = StartRules();
  testing::internal::CaptureStderr();
  // Two separate contexts ask for the same file, yet one line is expected, so the note of what was
  // already reported must outlive a context. The file name is used by no other test here, which
  // keeps an earlier report from swallowing this one. The message shows the path with forward
  // slashes.
  for (int i = 0; i < 2; ++i) {
    CGame_AIContext c;
    aitest::SetupFrom(c, r);
    os::DebugCapture capture;
    c.Run("scripts\\ai\\absent_level.lua");
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Pellory: cannot open data file scripts/ai/absent_level.lua\n");
}

TEST(AIContextTest, ScriptPathsOutsideTheDataFolderAreRefused) {
  ScriptFolder f;
  f.Write("sub/ai.lua", "function move() return 6, 5 end");
  CGame_Rules r = StartRules();
  // "sub/../../ai.lua" goes down one folder and up two, which ends above the data folder; the last
  // path does the same with backslashes, so both separators have to be understood. The empty path
  // is refused with the same message.
  for (const char* path : {"../ai.lua", "/etc/passwd", "sub/../../ai.lua", "", "sub\\..\\..\\x.lua"}) {
    SCOPED_TRACE(path);
    CGame_AIContext c;
    aitest::SetupFrom(c, r);
    os::DebugCapture capture;
    EXPECT_EQ(c.Run(path), (CGame_Pos{4, 3}));
    EXPECT_TRUE(capture.Contains("not a relative path inside the data folder")) << capture.Text();
  }
  CGame_AIContext c;
  aitest::SetupFrom(c, r);
  // The counterpart: a backslash path that stays inside is accepted, and (6,5) can only come from
  // the script, since a refusal gives (4,3).
  EXPECT_EQ(c.Run("sub\\ai.lua"), (CGame_Pos{6, 5}));
}

TEST(AIContextTest, SearchRandomLeavesTheProgramsSequencesAlone) {
  ScriptFolder f;
  f.Write("ai.lua", R"(
    function move()
      math.randomseed(42)
      local a = math.random(1000000)
      math.randomseed(42)
      assert(math.random(1000000) == a)
      for i = 1, 1000 do
        local v = math.random()
        assert(v >= 0 and v < 1)
        local k = math.random(3, 5)
        assert(k >= 3 and k <= 5 and k == math.floor(k))
      end
      assert(not pcall(math.random, 0))
      return AI.GetPutable(0)
    end)");
  // The first values of both generators are recorded, then both are seeded again, so the run
  // starts from the same point. If the script's randomseed or its draws of more than a thousand
  // numbers touched either sequence, the values after the run would differ from the recorded ones.
  os::SeedRand(77);
  const int a1 = os::Rand(), a2 = os::Rand();
  std::srand(5);
  const int c1 = std::rand();
  os::SeedRand(77);
  std::srand(5);
  CGame_Rules r = StartRules();
  CGame_AIContext c;
  aitest::SetupFrom(c, r);
  EXPECT_EQ(c.Run("ai.lua"), (CGame_Pos{4, 3}));
  EXPECT_EQ(os::Rand(), a1);
  EXPECT_EQ(os::Rand(), a2);
  EXPECT_EQ(std::rand(), c1);
}

TEST(AIContextTest, UndoRestoresTheWholeContext) {
  // The operations the library's PutAndFlip, Pass and Undo call, checked on every position to
  // depth 5 including the open-level table that scripts cannot read cell by cell.
  CGame_Rules r = StartRules();
  CGame_AIContext c;
  aitest::SetupFrom(c, r);
  // The moves are copied out one by one, so comparing two snapshots also checks their order, on
  // which GetPutable(i) depends.
  struct Snapshot {
    CGame_ChipBoard board;
    CGame_History history;
    CGame_OpenLevelTable open;
    CGame_Chip turn;
    int count;
    std::vector<CGame_Pos> moves;
  };
  auto take = [&c] {
    Snapshot s{c.GetBoard(), c.GetHistory(), c.GetOpenLevelTable(), c.GetTurnChip(), c.GetTurnCount(), {}};
    for (int i = 0; i < c.GetPutables().GetCount(); ++i) s.moves.push_back(c.GetPutables().Get(i));
    return s;
  };
  uint64_t leaves = 0;
  // Counts leaves in a captured variable instead of returning them, because the ASSERT_ macros
  // need a function that returns void. `passed` says that the other side has just had no move: a
  // second time in a row ends the game, which counts as one leaf whatever depth is left.
  std::function<void(int, bool)> walk = [&](int depth, bool passed) {
    if (depth == 0) {
      ++leaves;
      return;
    }
    const int n = c.GetPutables().GetCount();
    if (n == 0) {
      if (passed) {
        ++leaves;
        return;
      }
      // A pass uses up no depth. The second Pass hands the turn back, because the caller's Undo
      // takes back a put and expects the side to move as the put left it.
      c.Pass();
      walk(depth, true);
      c.Pass();
      return;
    }
    for (int i = 0; i < n; ++i) {
      const Snapshot before = take();
      const CGame_Pos m = c.GetPutables().Get(i);
      // A legal put changes its own cell and at least one flipped cell, so the result is 2 or
      // more.
      ASSERT_GT(c.PutAndFlip(m.x, m.y), 1);
      walk(depth - 1, false);
      c.Undo();
      const Snapshot after = take();
      ASSERT_EQ(after.board, before.board);
      ASSERT_EQ(after.history, before.history);
      ASSERT_EQ(after.open, before.open);
      ASSERT_EQ(after.turn, before.turn);
      ASSERT_EQ(after.count, before.count);
      ASSERT_EQ(after.moves, before.moves);
    }
  };
  walk(5, false);
  // The same number as the fifth entry of the counts in the perft script below.
  EXPECT_EQ(leaves, 1396u);
}

// Move-path enumeration through the library from a script: the counts of the rules model, and
// every Undo puts back what the script can see of the context (the open-level table through
// its sums by cell value).
TEST(AIContextTest, PerftThroughTheLibraryMatchesTheRulesModel) {
  ScriptFolder f;
  // Depths 1 to 5 compare a snapshot before each put with one after its Undo; depth 6 only counts,
  // as `check` is false there. A snapshot joins all values into one string, with each move packed
  // as x * 10 + y, so a single comparison covers them. It also checks that asking for the turn
  // just past the last one fails.
  f.Write("perft.lua", R"(
    local function snapshot()
      local s = { AI.GetTurnChip(), AI.GetTurnCount(), AI.GetPutablesCount() }
      for y = 0, 9 do for x = 0, 9 do s[#s + 1] = AI.GetChip(x, y) end end
      for i = 0, AI.GetPutablesCount() - 1 do
        local x, y = AI.GetPutable(i)
        s[#s + 1] = x * 10 + y
      end
      local turns = AI.GetTurnCount()
      for t = 0, turns - 1 do
        s[#s + 1] = AI.GetHistoryChip(t)
        for i = 0, AI.GetHistoryPosCount(t) - 1 do
          local x, y = AI.GetHistoryPos(t, i)
          s[#s + 1] = x * 10 + y
        end
      end
      assert(not pcall(AI.GetHistoryPosCount, turns))
      for chip = 0, 3 do s[#s + 1] = AI.EvaluateByOpenLevel(chip) end
      return table.concat(s, ",")
    end
    local function perft(depth, passed, check)
      if depth == 0 then return 1 end
      local n = AI.GetPutablesCount()
      if n == 0 then
        if passed then return 1 end
        AI.Pass()
        local v = perft(depth, true, check)
        AI.Pass()
        return v
      end
      local total = 0
      for i = 0, n - 1 do
        local before = check and snapshot()
        local x, y = AI.GetPutable(i)
        assert(AI.PutAndFlip(x, y) > 1)
        total = total + perft(depth - 1, false, check)
        AI.Undo()
        if check and snapshot() ~= before then error("undo changed the context") end
      end
      return total
    end
    function move()
      local counts = {}
      for d = 1, 6 do counts[d] = perft(d, false, d <= 5) end
      local expected = { 4, 12, 56, 244, 1396, 8200 }
      for d = 1, 6 do
        if counts[d] ~= expected[d] then error("depth " .. d .. ": " .. counts[d]) end
      end
      return 6, 5
    end)");
  CGame_Rules r = StartRules();
  CGame_AIContext c;
  aitest::SetupFrom(c, r);
  os::DebugCapture capture;
  // A wrong count or a failed Undo check raises an error in the script, so the answer becomes
  // (4,3) and the captured text names the depth or the reason.
  EXPECT_EQ(c.Run("perft.lua"), (CGame_Pos{6, 5})) << capture.Text();
  EXPECT_EQ(c.GetBoard(), r.GetBoard());
}
