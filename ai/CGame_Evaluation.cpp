/*
 * Computes the numbers that scripts weigh positions with: edge chips held from the corners, empty
 * neighbours and score table values. The open-level table is built once and then adjusted around
 * each put cell, and undoing a move applies the opposite change.
 */
#include "ai/CGame_Evaluation.h"

int CGame_CheckFixed(CGame_Chip chip, const CGame_ChipBoard& board) {
  if (chip != kChipYellow && chip != kChipRed) return 0;
  struct Corner {
    int x, y, dx, dy;
  };
  static constexpr Corner kCorners[4] = {{1, 1, 1, 1}, {8, 1, -1, 1}, {1, 8, 1, -1}, {8, 8, -1, -1}};
  int total = 0;
  int fullEdges = 0;
  for (const Corner& c : kCorners) {
    if (board.Get(c.x, c.y) != chip) continue;
    total += 1;
    int n = 0;
    // Walks the seven cells after the corner and stops at the first that differs.
    for (int x = c.x + c.dx; n < 7 && board.Get(x, c.y) == chip; x += c.dx) ++n;
    total += n;
    fullEdges += n == 7 ? 1 : 0;
    n = 0;
    for (int y = c.y + c.dy; n < 7 && board.Get(c.x, y) == chip; y += c.dy) ++n;
    total += n;
    fullEdges += n == 7 ? 1 : 0;
  }
  // A full edge is walked from both ends: 2 corners + 7 + 7 = 16, with fullEdges 2, so 8 come off.
  return total - 8 * (fullEdges / 2);
}

int CGame_CalcOpenLevel(int x, int y, const CGame_ChipBoard& board) {
  if (x < 1 || x > 8 || y < 1 || y > 8) return 0;
  int n = 0;
  for (const CGame_Direction& d : CGame_Directions) n += board.Get(x + d.dx, y + d.dy) == kChipEmpty ? 1 : 0;
  return n;
}

void CGame_OpenLevelTable::Build(const CGame_ChipBoard& board) {
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) level_[x + 10 * y] = CGame_CalcOpenLevel(x, y, board);
  }
}

void CGame_OpenLevelTable::AddAround(int x, int y, int delta) {
  // With x and y in 1..8 the indices stay within 0..9.
  for (const CGame_Direction& d : CGame_Directions) level_[(x + d.dx) + 10 * (y + d.dy)] += delta;
}

int CGame_OpenLevelTable::Evaluate(CGame_Chip chip, const CGame_ChipBoard& board) const {
  int sum = 0;
  const auto& cells = board.Cells();
  for (int i = 0; i < 100; ++i) sum += cells[i] == chip ? level_[i] : 0;
  return sum;
}

void CGame_UndoOpenLevel(CGame_OpenLevelTable& table, const CGame_History& history) {
  if (history.GetTurnCount() == 0 || history.GetLastTurnPosCount() == 0) return;
  const CGame_Pos p = history.GetLastTurnPos(0);
  table.IncAround(p.x, p.y);
}

int CGame_ScoreTable::Get(int x, int y) const {
  // A negative value turns into a huge unsigned one, so one comparison covers both ends.
  if (static_cast<unsigned>(x) > 9 || static_cast<unsigned>(y) > 9) return 0;
  return values_[x + 10 * y];
}
