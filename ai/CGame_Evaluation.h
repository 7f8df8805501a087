#pragma once
// Evaluation building blocks offered to the computer-player scripts: stable edge chips anchored
// in the corners, the open level of cells with a table that each move updates, and a score table.
#include <array>

#include "rules/CGame_ChipBoard.h"
#include "rules/CGame_History.h"

// Stable edge chips of chip (1 or 2) counted from the corners; 0 for other chips.
int CGame_CheckFixed(CGame_Chip chip, const CGame_ChipBoard& board);

// Empty cells among the 8 neighbours of (x, y); 0 when x or y is outside 1..8.
int CGame_CalcOpenLevel(int x, int y, const CGame_ChipBoard& board);

class CGame_OpenLevelTable {
public:
  // Every element the open level of its cell (ring cells 0).
  void Build(const CGame_ChipBoard& board);
  // Subtract / add 1 at the 8 neighbours of (x, y); x, y must be 1..8.
  void DecAround(int x, int y) { AddAround(x, y, -1); }
  void IncAround(int x, int y) { AddAround(x, y, 1); }
  // Sum of the elements of every cell that holds chip.
  int Evaluate(CGame_Chip chip, const CGame_ChipBoard& board) const;
  int Get(int x, int y) const { return level_[x + 10 * y]; }

  friend bool operator==(const CGame_OpenLevelTable& a, const CGame_OpenLevelTable& b) { return a.level_ == b.level_; }

private:
  void AddAround(int x, int y, int delta);
  std::array<int, 100> level_{};
};

// IncAround at the put cell of the history's last turn; nothing without a turn or cell.
void CGame_UndoOpenLevel(CGame_OpenLevelTable& table, const CGame_History& history);

class CGame_ScoreTable {
public:
  explicit CGame_ScoreTable(const std::array<int, 100>& values) : values_(values) {}
  // Element of (x, y); 0 when x or y, taken as unsigned, is greater than 9.
  int Get(int x, int y) const;

private:
  std::array<int, 100> values_;
};
