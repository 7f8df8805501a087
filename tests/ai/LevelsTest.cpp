// The five computer-player levels (the scripts of the built data folder, the tests' working
// directory): legal answers, hint values in range, determinism of the strongest level, its exact
// endgame play against an exhaustive solver of this file, and a small sample of the ladder.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "ai/AITestSupport.h"
#include "ai/CGame_AIContext.h"
#include "platform/os/DebugOutput.h"
#include "rules/CGame_Rules.h"
#include "ai/MatchGame.h"
#include "support/TempDir.h"

namespace {

std::string Level(int n) { return "scripts/ai/level" + std::to_string(n) + ".lua"; }

struct Lcg {
  uint32_t s;
  int Next(int n) {
    s = s * 1103515245u + 12345u;
    return static_cast<int>((s >> 16) % static_cast<uint32_t>(n));
  }
};

// A position reached by pseudo-random play, with `empties` empty cells and a move to play.
bool RandomPosition(uint32_t seed, int empties, CGame_Rules& r) {
  Lcg rng{seed};
  r.Reset(kChipRed);
  while (r.CountChips(kChipEmpty) > empties) {
    const CGame_Pos m = r.GetPutable(rng.Next(r.GetPutablesCount()));
    r.PutAndFlip(m.x, m.y);
    if (!r.NextTurn()) return false;
  }
  return r.CountChips(kChipEmpty) == empties;
}

CGame_Pos RunLevel(int level, const CGame_Rules& r, std::vector<CGame_Evaluate>* evals = nullptr) {
  CGame_AIContext c;
  aitest::SetupFrom(c, r);
  os::DebugCapture capture;
  const CGame_Pos m = c.Run(Level(level));
  EXPECT_FALSE(capture.Contains("failed:")) << capture.Text();
  if (evals != nullptr) c.GetEvaluates(*evals);
  return m;
}

// --- An exhaustive solver on bitboards, independent of the rules model and the scripts. ---
// Bit 8*(y-1) + (x-1) is cell (x, y).
int Bit(int x, int y) { return 8 * (y - 1) + (x - 1); }

uint64_t Flips(uint64_t me, uint64_t op, int sq) {
  static const int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
  static const int kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  uint64_t all = 0;
  const int x0 = sq % 8, y0 = sq / 8;
  for (int d = 0; d < 8; ++d) {
    uint64_t run = 0;
    int x = x0 + kDx[d], y = y0 + kDy[d];
    while (x >= 0 && x < 8 && y >= 0 && y < 8 && (op >> (8 * y + x) & 1)) {
      run |= uint64_t{1} << (8 * y + x);
      x += kDx[d];
      y += kDy[d];
    }
    if (run != 0 && x >= 0 && x < 8 && y >= 0 && y < 8 && (me >> (8 * y + x) & 1)) all |= run;
  }
  return all;
}

// Final disc difference for the side to move (me) with perfect play from both sides.
int Solve(uint64_t me, uint64_t op, int alpha, int beta, bool passed) {
  const uint64_t empty = ~(me | op);
  int best = -65;
  bool any = false;
  for (uint64_t e = empty; e != 0; e &= e - 1) {
    const int sq = std::countr_zero(e);
    const uint64_t f = Flips(me, op, sq);
    if (f == 0) continue;
    any = true;
    const uint64_t m2 = me | f | (uint64_t{1} << sq);
    const int v = -Solve(op & ~f, m2, -beta, -alpha, false);
    if (v > best) best = v;
    if (v > alpha) alpha = v;
    if (alpha >= beta) break;
  }
  if (any) return best;
  if (passed) return std::popcount(me) - std::popcount(op);
  return -Solve(op, me, -beta, -alpha, true);
}

void ToBits(const CGame_Rules& r, uint64_t& me, uint64_t& op) {
  me = op = 0;
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const CGame_Chip c = r.GetChip(x, y);
      if (c == r.GetTurnChip()) me |= uint64_t{1} << Bit(x, y);
      else if (c != kChipEmpty) op |= uint64_t{1} << Bit(x, y);
    }
  }
}

// A position from rows y = 1..8, each x = 1..8 (R red, Y yellow, - empty), with an empty history.
CGame_AIContext* SetupFromText(CGame_AIContext& c, const char* cells, CGame_Chip turn, CGame_ChipBoard& board) {
  board.Init();
  int chips = 0;
  for (int i = 0; i < 64; ++i) {
    const char ch = cells[i];
    const CGame_Chip chip = ch == 'R' ? kChipRed : ch == 'Y' ? kChipYellow : kChipEmpty;
    board.Set(1 + i % 8, 1 + i / 8, chip);
    chips += chip != kChipEmpty;
  }
  c.Setup(turn, chips - 4, board, CGame_History());
  return &c;
}

void ToBits(const CGame_ChipBoard& b, CGame_Chip turn, uint64_t& me, uint64_t& op) {
  me = op = 0;
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const CGame_Chip c = b.Get(x, y);
      if (c == turn) me |= uint64_t{1} << Bit(x, y);
      else if (c != kChipEmpty) op |= uint64_t{1} << Bit(x, y);
    }
  }
}

// The exact final disc difference of the mover's move at sq.
int ExactValueOf(uint64_t me, uint64_t op, int sq) {
  const uint64_t f = Flips(me, op, sq);
  return -Solve(op & ~f, me | f | (uint64_t{1} << sq), -65, 65, false);
}

// Every hint value of the exact endgame is the move's own final disc difference.
void ExpectExactHints(const std::vector<CGame_Evaluate>& e, uint64_t me, uint64_t op, int legal) {
  EXPECT_EQ(static_cast<int>(e.size()), legal);
  for (const CGame_Evaluate& v : e) {
    EXPECT_EQ(v.value, ExactValueOf(me, op, Bit(v.pos.x, v.pos.y))) << "move " << v.pos.x << "," << v.pos.y;
  }
}

}  // namespace

TEST(LevelsTest, EveryLevelAnswersLegalMovesWithHintsInRange) {
  for (int level = 1; level <= 5; ++level) {
    for (uint32_t seed : {1u, 2u}) {
      for (int empties : {58, 44, 30, 16, 8}) {
        // The strongest level is slow under the sanitizers: a few positions suffice.
        if (level == 5 && (seed == 2 || empties == 58 || empties == 44)) continue;
        CGame_Rules r;
        if (!RandomPosition(seed * 31 + empties, empties, r)) continue;
        SCOPED_TRACE(testing::Message() << "level " << level << " seed " << seed << " empties " << empties);
        std::vector<CGame_Evaluate> e;
        const CGame_Pos m = RunLevel(level, r, &e);
        EXPECT_GT(r.GetPutables().GetFlipCount(m.x, m.y), 0) << m.x << "," << m.y;
        EXPECT_FALSE(e.empty());
        for (const CGame_Evaluate& v : e) {
          EXPECT_GE(v.value, -99);
          EXPECT_LE(v.value, 99);
          EXPECT_GT(r.GetPutables().GetFlipCount(v.pos.x, v.pos.y), 0);
        }
      }
    }
  }
}

TEST(LevelsTest, StrongestLevelIsDeterministicOutsideTheBook) {
  for (uint32_t seed : {5u, 6u}) {
    CGame_Rules r;
    ASSERT_TRUE(RandomPosition(seed, 24, r));
    EXPECT_EQ(RunLevel(5, r), RunLevel(5, r)) << "seed " << seed;
  }
}

TEST(LevelsTest, StrongestLevelKeepsTheBestExactResultInTheEndgame) {
  int checked = 0;
  for (uint32_t seed = 100; checked < 6 && seed < 200; ++seed) {
    const int empties = 14 - checked % 5;  // 14, 13, 12, 11, 10, 14
    CGame_Rules r;
    if (!RandomPosition(seed, empties, r) || r.GetPutablesCount() < 2) continue;
    uint64_t me, op;
    ToBits(r, me, op);
    const int best = Solve(me, op, -65, 65, false);
    const CGame_Pos m = RunLevel(5, r);
    ASSERT_GT(r.GetPutables().GetFlipCount(m.x, m.y), 0);
    const int sq = Bit(m.x, m.y);
    const uint64_t f = Flips(me, op, sq);
    const int value = -Solve(op & ~f, me | f | (uint64_t{1} << sq), -65, 65, false);
    EXPECT_EQ(value, best) << "seed " << seed << " empties " << empties << " move " << m.x << "," << m.y;
    ++checked;
  }
  EXPECT_EQ(checked, 6);
}

// The hint overlay marks the moves of the greatest value: in the solved endgame every move's
// value must be its own, not the bound that proved it no better than the best.
TEST(LevelsTest, StrongestLevelHintsAreEachMovesOwnExactValue) {
  CGame_AIContext c;
  CGame_ChipBoard board;
  SetupFromText(c, "Y---Y---RY-YY-RYRRYRRRRYRRYYRRR-RYYRYYRRRRYYYYRR-RYYYRRR--YRRRRR", kChipRed, board);
  os::DebugCapture capture;
  const CGame_Pos m = c.Run(Level(5));
  EXPECT_EQ(m, (CGame_Pos{2, 8}));
  std::vector<CGame_Evaluate> e;
  c.GetEvaluates(e);
  std::vector<std::pair<CGame_Pos, int>> got;
  for (const CGame_Evaluate& v : e) got.push_back({v.pos, v.value});
  std::sort(got.begin(), got.end(), [](const auto& a, const auto& b) {
    return a.first.y != b.first.y ? a.first.y < b.first.y : a.first.x < b.first.x;
  });
  const std::vector<std::pair<CGame_Pos, int>> expected = {
      {{2, 1}, -12}, {{3, 1}, -18}, {{4, 1}, -14}, {{6, 1}, -14}, {{3, 2}, -14}, {{2, 8}, -8}};
  EXPECT_EQ(got, expected);

  // The same for positions of play, at each size of the exact solve.
  int checked = 0;
  for (uint32_t seed = 300; checked < 4 && seed < 400; ++seed) {
    const int empties = 14 - checked;
    CGame_Rules r;
    if (!RandomPosition(seed, empties, r) || r.GetPutablesCount() < 3) continue;
    SCOPED_TRACE(testing::Message() << "seed " << seed << " empties " << empties);
    uint64_t me, op;
    ToBits(r.GetBoard(), r.GetTurnChip(), me, op);
    std::vector<CGame_Evaluate> hints;
    RunLevel(5, r, &hints);
    ExpectExactHints(hints, me, op, r.GetPutablesCount());
    ++checked;
  }
  EXPECT_EQ(checked, 4);
}

// Before the endgame a move's value is its value at the depth searched: the negated best value
// of the opponent's replies one ply less deep, which the same search finds from the position
// after the move (hint values are eighths, rounded, so they may differ by one).
TEST(LevelsTest, SearchHintsAreEachMovesOwnValueAtTheDepthSearched) {
  const std::string search = testsupport::ReadFile("scripts/ai/search.lua");
  const std::string book = testsupport::ReadFile("scripts/ai/book.lua");
  ASSERT_FALSE(search.empty());
  aitest::ScriptFolder f;
  f.Write("scripts/ai/search.lua", search);
  f.Write("scripts/ai/book.lua", book);
  auto probe = [&](int depth) {
    const std::string name = "depth" + std::to_string(depth) + ".lua";
    f.Write(name, "local search = dofile('scripts/ai/search.lua')\n"
                  "function move() return search.Play({ depth = " + std::to_string(depth) +
                      ", nodes = 1e12, exact = 0, full = true, mobility = 10, fixed = 18, open = 2, scale = 8 }) end\n");
    return name;
  };
  int checked = 0;
  for (uint32_t seed = 20; checked < 3 && seed < 80; ++seed) {
    CGame_Rules r;
    if (!RandomPosition(seed, 40, r) || r.GetPutablesCount() < 4) continue;
    const int depth = 3 + checked % 2;
    SCOPED_TRACE(testing::Message() << "seed " << seed << " depth " << depth);
    CGame_AIContext root;
    aitest::SetupFrom(root, r);
    root.Run(probe(depth));
    std::vector<CGame_Evaluate> hints;
    root.GetEvaluates(hints);
    ASSERT_EQ(static_cast<int>(hints.size()), r.GetPutablesCount());
    bool every = true;
    for (const CGame_Evaluate& h : hints) {
      CGame_Rules after = r;
      after.PutAndFlip(h.pos.x, h.pos.y);
      if (!after.NextTurn() || after.GetTurnChip() == r.GetTurnChip() || after.GetPutablesCount() < 2) {
        every = false;  // a pass or a single reply is not searched the same way
        continue;
      }
      CGame_AIContext reply;
      aitest::SetupFrom(reply, after);
      reply.Run(probe(depth - 1));
      std::vector<CGame_Evaluate> replies;
      reply.GetEvaluates(replies);
      ASSERT_FALSE(replies.empty());
      int best = replies[0].value;
      for (const CGame_Evaluate& v : replies) best = std::max(best, v.value);
      EXPECT_NEAR(h.value, -best, 1) << "move " << h.pos.x << "," << h.pos.y;
    }
    if (every) ++checked;
  }
  EXPECT_EQ(checked, 3);
}

// Every line of the opening book is a legal sequence of moves from the start.
TEST(LevelsTest, OpeningBookLinesAreLegal) {
  lua_State* L = luaL_newstate();
  ASSERT_NE(L, nullptr);
  luaL_openlibs(L);
  ASSERT_EQ(luaL_dofile(L, "scripts/ai/book.lua"), 0) << lua_tostring(L, -1);
  ASSERT_TRUE(lua_istable(L, -1));
  const int n = static_cast<int>(lua_objlen(L, -1));
  EXPECT_GT(n, 5);
  for (int i = 1; i <= n; ++i) {
    lua_rawgeti(L, -1, i);
    const std::string line = lua_tostring(L, -1);
    lua_pop(L, 1);
    CGame_Rules r;
    r.Reset(kChipRed);
    ASSERT_EQ(line.size() % 2, 0u) << line;
    ASSERT_EQ(line.substr(0, 2), "f5") << line;
    for (size_t k = 0; k < line.size(); k += 2) {
      const int x = line[k] - 'a' + 1, y = line[k + 1] - '0';
      ASSERT_GT(r.PutAndFlip(x, y), 0) << line << " at " << k / 2;
      ASSERT_TRUE(r.NextTurn());
    }
  }
  lua_close(L);
}

// A small, robust sample of the ladder (the full measurement is the match tool's).
TEST(LevelsTest, LevelFourBeatsLevelOne) {
  const auto openings = match::Openings(4, 2);
  int score2 = 0;  // half points
  for (size_t i = 0; i < openings.size(); ++i) {
    for (int aIsRed = 0; aIsRed < 2; ++aIsRed) {
      const std::string scripts[2] = {Level(aIsRed ? 4 : 1), Level(aIsRed ? 1 : 4)};
      const match::GameResult g = match::PlayGame(scripts, openings[i]);
      ASSERT_FALSE(g.illegal);
      const int a = aIsRed ? g.red : g.yellow, b = aIsRed ? g.yellow : g.red;
      score2 += a > b ? 2 : a == b ? 1 : 0;
    }
  }
  EXPECT_GE(score2, 6);  // at least 3 of 4 games
}
