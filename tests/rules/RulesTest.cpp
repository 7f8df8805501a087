#include <gtest/gtest.h>

#include <vector>

#include "rules/CGame_Rules.h"
#include "rules/Perft.h"

namespace {

std::vector<CGame_Pos> Moves(const CGame_Rules& r) {
  std::vector<CGame_Pos> out;
  for (int i = 0; i < r.GetPutablesCount(); ++i) out.push_back(r.GetPutable(i));
  return out;
}

// A board from eight rows of text: '.' empty, 'R' red, 'Y' yellow.
CGame_ChipBoard BoardFrom(const char* const rows[8]) {
  CGame_ChipBoard b;
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const char c = rows[y - 1][x - 1];
      b.Set(x, y, c == 'R' ? kChipRed : c == 'Y' ? kChipYellow : kChipEmpty);
    }
  }
  return b;
}

}  // namespace

TEST(RulesTest, StartPositionHasFourMovesInReadingOrder) {
  CGame_Rules r;
  r.Reset(kChipRed);
  EXPECT_EQ(r.GetTurnChip(), kChipRed);
  const std::vector<CGame_Pos> expected = {{4, 3}, {3, 4}, {6, 5}, {5, 6}};
  EXPECT_EQ(Moves(r), expected);
  for (const CGame_Pos& m : expected) EXPECT_EQ(r.GetPutables().GetFlipCount(m.x, m.y), 2);
  EXPECT_EQ(r.GetPutables().GetFlip(4, 3, 1), (CGame_Pos{4, 4}));
  EXPECT_EQ(r.CountChips(kChipRed), 2);
  EXPECT_EQ(r.CountChips(kChipYellow), 2);
  EXPECT_EQ(r.CountChips(kChipWall), 36);
}

TEST(RulesTest, OppositeChip) {
  EXPECT_EQ(CGame_OppositeChip(2), 1);
  EXPECT_EQ(CGame_OppositeChip(1), 2);
  EXPECT_EQ(CGame_OppositeChip(0), 2);
  EXPECT_EQ(CGame_OppositeChip(3), 2);
}

TEST(RulesTest, MoveInSeveralDirectionsListsRunsInDirectionOrder) {
  // Red at (4, 4) encloses up (d0: 4,3), right (d2: 5,4 6,4), down-left (d5: 3,5).
  const char* rows[8] = {
      "...R....",  // y1
      "...Y....",  // y2
      "...Y....",  // y3
      "....YYR.",  // y4 (cell (4,4) empty)
      "..Y.....",  // y5
      ".R......",  // y6
      "........",  // y7
      "........",  // y8
  };
  const CGame_ChipBoard b = BoardFrom(rows);
  std::vector<CGame_Pos> cells;
  const uint16_t mask = CGame_Putables::CalcFlips(b, 4, 4, kChipRed, &cells);
  EXPECT_EQ(mask, 1 | 4 | 32);
  const std::vector<CGame_Pos> expected = {{4, 4}, {4, 3}, {4, 2}, {5, 4}, {6, 4}, {3, 5}};
  EXPECT_EQ(cells, expected);
  // Yellow cannot move there; an occupied cell encloses nothing and leaves the list alone.
  EXPECT_EQ(CGame_Putables::CalcFlips(b, 4, 4, kChipYellow, nullptr), 0);
  std::vector<CGame_Pos> untouched = {{9, 9}};
  EXPECT_EQ(CGame_Putables::CalcFlips(b, 5, 4, kChipRed, &untouched), 0);
  EXPECT_EQ(untouched.size(), 1u);
}

TEST(RulesTest, RunEndingAtWallOrEmptyOrOwnNeighbourEnclosesNothing) {
  const char* rows[8] = {
      "YYR.....",
      "........", "........", "........", "........", "........", "........", "........",
  };
  CGame_ChipBoard b = BoardFrom(rows);
  // Yellow at (4,1): left neighbour red (3,1), then yellow (2,1): encloses.
  EXPECT_EQ(CGame_Putables::CalcFlips(b, 4, 1, kChipYellow, nullptr), 64);
  // Red at (4,1): left neighbour is its own chip.
  EXPECT_EQ(CGame_Putables::CalcFlips(b, 4, 1, kChipRed, nullptr), 0);
  b.Set(1, 1, kChipEmpty);
  b.Set(2, 1, kChipRed);
  b.Set(3, 1, kChipEmpty);
  b.Set(1, 2, kChipYellow);
  // Red at (1,3): up runs yellow (1,2) then the empty (1,1): nothing.
  EXPECT_EQ(CGame_Putables::CalcFlips(b, 1, 3, kChipRed, nullptr), 0);
  b.Set(1, 1, kChipYellow);
  // Now the run (1,2),(1,1) ends at the wall.
  EXPECT_EQ(CGame_Putables::CalcFlips(b, 1, 3, kChipRed, nullptr), 0);
}

TEST(RulesTest, PutAndFlipTurnsExactlyTheEnclosedCells) {
  CGame_Rules r;
  r.Reset(kChipRed);
  EXPECT_EQ(r.PutAndFlip(4, 3), 1);
  EXPECT_EQ(r.GetChip(4, 4), kChipRed);
  EXPECT_EQ(r.GetFlippedCount(), 2);
  EXPECT_EQ(r.GetFlipped(0), (CGame_Pos{4, 3}));
  EXPECT_EQ(r.GetFlipped(1), (CGame_Pos{4, 4}));
  EXPECT_EQ(r.GetTurnChip(), kChipRed);  // unchanged until NextTurn
  EXPECT_EQ(r.GetTurnCount(), 0);
  ASSERT_EQ(r.GetHistory().GetTurnCount(), 1);
  EXPECT_EQ(r.GetHistory().GetChip(0), kChipRed);
  EXPECT_EQ(r.GetHistory().GetPosCount(0), 2);
  EXPECT_TRUE(r.NextTurn());
  EXPECT_EQ(r.GetTurnChip(), kChipYellow);
  EXPECT_EQ(r.GetTurnCount(), 1);
  EXPECT_EQ(Moves(r), (std::vector<CGame_Pos>{{3, 3}, {5, 3}, {3, 5}}));
}

TEST(RulesTest, IllegalPutChangesNothing) {
  CGame_Rules r;
  r.Reset(kChipRed);
  ASSERT_EQ(r.PutAndFlip(4, 3), 1);
  ASSERT_TRUE(r.NextTurn());
  const CGame_ChipBoard before = r.GetBoard();
  const CGame_History hist = r.GetHistory();
  // Occupied, out of range, wall and non-enclosing cells.
  for (CGame_Pos p : std::vector<CGame_Pos>{{4, 4}, {-1, 3}, {10, 1}, {1, 1}, {0, 0}, {9, 9}}) {
    EXPECT_EQ(r.PutAndFlip(p.x, p.y), 0) << p.x << "," << p.y;
  }
  EXPECT_EQ(r.GetBoard(), before);
  EXPECT_EQ(r.GetHistory(), hist);
  EXPECT_EQ(r.GetFlippedCount(), 2);
  EXPECT_EQ(r.GetFlipped(0), (CGame_Pos{4, 3}));
}

TEST(RulesTest, CellLegalForTheOtherSideOnlyIsRejected) {
  CGame_Rules r;
  r.Reset(kChipRed);
  // (3, 3) is not legal for red at the start, but it is legal for yellow after red's (4, 3).
  EXPECT_EQ(r.PutAndFlip(3, 3), 0);
  CGame_Rules y;
  y.Reset(kChipYellow);
  // Yellow's moves at the start are (5,3),(6,4),(3,5),(4,6); red's (4,3) is not one of them.
  EXPECT_EQ(y.PutAndFlip(4, 3), 0);
  EXPECT_EQ(y.GetHistory().GetTurnCount(), 0);
  EXPECT_EQ(y.GetFlippedCount(), 0);
}

static int MoveCountOf(const CGame_ChipBoard& b, CGame_Chip chip) {
  CGame_Putables p;
  return p.Build(b, chip);
}

// Plays games of pseudo-random moves and checks every hand-over: a pass keeps the mover (turn
// count still grows), the end comes only when neither side can move, and the winner follows the
// counts, equal counts giving 0. Runs until it has seen passes, draws and wins of both colours.
TEST(RulesTest, PassesAndGameEndsInPlayedGames) {
  uint32_t seed = 12345;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
  };
  int passes = 0, draws = 0, redWins = 0, yellowWins = 0;
  for (int game = 0; game < 3000 && (passes < 5 || draws < 3 || redWins < 3 || yellowWins < 3); ++game) {
    CGame_Rules r;
    r.Reset(kChipRed);
    for (;;) {
      const CGame_Chip mover = r.GetTurnChip();
      const int count = r.GetTurnCount();
      const CGame_Pos m = r.GetPutable(next(r.GetPutablesCount()));
      ASSERT_GT(r.PutAndFlip(m.x, m.y), 0);
      const bool goesOn = r.NextTurn();
      const CGame_ChipBoard& b = r.GetBoard();
      const int otherMoves = MoveCountOf(b, CGame_OppositeChip(mover));
      const int moverMoves = MoveCountOf(b, mover);
      if (!goesOn) {
        ASSERT_EQ(otherMoves, 0);
        ASSERT_EQ(moverMoves, 0);
        ASSERT_TRUE(r.IsGameOver());
        ASSERT_EQ(r.GetPutablesCount(), 0);
        const int red = r.CountChips(kChipRed), yellow = r.CountChips(kChipYellow);
        const CGame_Chip w = red > yellow ? kChipRed : yellow > red ? kChipYellow : 0;
        ASSERT_EQ(r.GetWinner(), w);
        draws += w == 0;
        redWins += w == kChipRed;
        yellowWins += w == kChipYellow;
        ASSERT_EQ(r.GetTurnCount(), r.GetHistory().GetTurnCount());
        break;
      }
      ASSERT_EQ(r.GetTurnCount(), count + 1);
      if (otherMoves == 0) {
        ASSERT_EQ(r.GetTurnChip(), mover);
        ++passes;
      } else {
        ASSERT_EQ(r.GetTurnChip(), CGame_OppositeChip(mover));
      }
      ASSERT_EQ(r.GetPutablesCount(), MoveCountOf(b, r.GetTurnChip()));
    }
  }
  EXPECT_GE(passes, 5);
  EXPECT_GE(draws, 3);
  EXPECT_GE(redWins, 3);
  EXPECT_GE(yellowWins, 3);
}

TEST(RulesTest, ResetClearsAFinishedGame) {
  CGame_Rules r;
  r.Reset(kChipRed);
  while (r.GetPutablesCount() > 0) {
    const CGame_Pos m = r.GetPutable(r.GetPutablesCount() - 1);
    ASSERT_GT(r.PutAndFlip(m.x, m.y), 0);
    if (!r.NextTurn()) break;
  }
  ASSERT_TRUE(r.IsGameOver());
  r.Reset(kChipYellow);
  EXPECT_FALSE(r.IsGameOver());
  EXPECT_EQ(r.GetWinner(), 0);
  EXPECT_EQ(r.GetTurnCount(), 0);
  EXPECT_EQ(r.GetHistory().GetTurnCount(), 0);
  EXPECT_EQ(r.GetTurnChip(), kChipYellow);
  EXPECT_EQ(r.GetPutablesCount(), 4);
}

TEST(RulesTest, PerftFromTheStartPosition) {
  CGame_Rules r;
  r.Reset(kChipRed);
  const uint64_t expected[] = {4, 12, 56, 244, 1396, 8200, 55092, 390216};
  for (int d = 1; d <= 8; ++d) EXPECT_EQ(RulesPerft(r, d), expected[d - 1]) << "depth " << d;
}

TEST(RulesTest, UndoLastTurnRestoresTheBoard) {
  CGame_Rules r;
  r.Reset(kChipRed);
  // Walk a fixed game: always the last legal move, and undo each on a copy of the board.
  for (int step = 0; step < 60; ++step) {
    if (r.GetPutablesCount() == 0) break;
    const CGame_ChipBoard before = r.GetBoard();
    const CGame_Pos m = r.GetPutable(r.GetPutablesCount() - 1);
    ASSERT_GT(r.PutAndFlip(m.x, m.y), 0);
    CGame_ChipBoard undone = r.GetBoard();
    UndoLastTurn(undone, r.GetHistory());
    ASSERT_EQ(undone, before) << "step " << step;
    if (!r.NextTurn()) break;
  }
  // An empty history leaves the board alone.
  CGame_ChipBoard b;
  b.Set(4, 4, kChipRed);
  CGame_History h;
  UndoLastTurn(b, h);
  EXPECT_EQ(b.Get(4, 4), kChipRed);
  h.BeginTurn(kChipRed);  // a turn without cells leaves it alone too
  UndoLastTurn(b, h);
  EXPECT_EQ(b.Get(4, 4), kChipRed);
}

TEST(RulesTest, HistoryBasics) {
  CGame_History h;
  h.AddPos({1, 1});  // no turn: nothing
  EXPECT_EQ(h.GetTurnCount(), 0);
  h.BeginTurn(kChipRed);
  h.AddPos({3, 4});
  h.AddPos({4, 4});
  h.BeginTurn(kChipYellow);
  h.AddPos({3, 3});
  EXPECT_EQ(h.GetTurnCount(), 2);
  EXPECT_EQ(h.GetLastChip(), kChipYellow);
  EXPECT_EQ(h.GetLastTurnPosCount(), 1);
  EXPECT_EQ(h.GetPos(0, 1), (CGame_Pos{4, 4}));
  CGame_History copy = h;
  h.PopTurn();
  EXPECT_EQ(h.GetTurnCount(), 1);
  EXPECT_EQ(copy.GetTurnCount(), 2);  // deep copy
  h.Clear();
  EXPECT_EQ(h.GetTurnCount(), 0);
}

TEST(RulesTest, GetChipOutsideTheBoardIsZero) {
  CGame_Rules r;
  r.Reset(kChipRed);
  EXPECT_EQ(r.GetChip(0, 0), kChipWall);
  EXPECT_EQ(r.GetChip(9, 9), kChipWall);
  EXPECT_EQ(r.GetChip(10, 1), 0);
  EXPECT_EQ(r.GetChip(-1, 1), 0);
  EXPECT_EQ(r.GetChip(1, -2147483647 - 1), 0);
}

struct TransformCase {
  CGame_Pos in;
  int rotation;
  int mirror;
  bool inverse;
  CGame_Pos out;
};

TEST(RulesTest, TransformPos) {
  const TransformCase cases[] = {
      {{5, 6}, 1, 1, false, {6, 5}}, {{6, 5}, 1, 1, false, {5, 6}}, {{4, 3}, -1, 1, false, {6, 5}},
      {{3, 4}, 2, 0, false, {6, 5}}, {{2, 7}, 0, 0, false, {2, 7}}, {{2, 7}, 4, 0, false, {2, 7}},
      {{2, 7}, 1, 0, false, {7, 7}}, {{2, 7}, 3, 0, false, {2, 2}}, {{2, 7}, -1, 0, false, {2, 2}},
      {{2, 7}, 0, 2, false, {7, 7}}, {{2, 7}, 0, 3, false, {7, 2}},
      // With a mirror every symmetry is its own inverse; without one the inverse turns back.
      {{2, 6}, 1, 1, false, {6, 2}}, {{2, 6}, 1, 1, true, {6, 2}}, {{2, 7}, 1, 0, true, {2, 2}},
      {{2, 7}, -1, 0, true, {7, 7}},
  };
  for (const TransformCase& c : cases) {
    EXPECT_EQ(CGame_TransformPos(c.in, c.rotation, c.mirror, c.inverse), c.out)
        << c.in.x << "," << c.in.y << " r" << c.rotation << " m" << c.mirror << " i" << c.inverse;
  }
  // inverse undoes the forward transform for every symmetry and cell.
  for (int rot = -4; rot <= 4; ++rot) {
    for (int mirror = 0; mirror < 4; ++mirror) {
      for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 8; ++y) {
          const CGame_Pos f = CGame_TransformPos({x, y}, rot, mirror, false);
          EXPECT_EQ(CGame_TransformPos(f, rot, mirror, true), (CGame_Pos{x, y}));
        }
      }
    }
  }
  // Extreme rotations do not overflow.
  EXPECT_EQ(CGame_TransformPos({2, 7}, -2147483647 - 1, 0, true), (CGame_Pos{2, 7}));
}
