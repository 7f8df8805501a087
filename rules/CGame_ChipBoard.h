#pragma once
// The 10x10 board: the 8x8 playing field inside a ring of wall cells. Cell (x, y) is element
// x + 10*y. Copied by value.
#include <array>

#include "rules/CGame_Types.h"

class CGame_History;

class CGame_ChipBoard {
public:
  CGame_ChipBoard() { Init(); }

  // Ring cells become walls, interior cells empty.
  void Init();

  // x and y must be 0..9 (not checked).
  void Set(int x, int y, CGame_Chip chip) { cells_[x + 10 * y] = chip; }
  CGame_Chip Get(int x, int y) const { return cells_[x + 10 * y]; }

  // Number of the 100 cells equal to chip.
  int CountChips(CGame_Chip chip) const;

  const std::array<CGame_Chip, 100>& Cells() const { return cells_; }

  friend bool operator==(const CGame_ChipBoard& a, const CGame_ChipBoard& b) { return a.cells_ == b.cells_; }

private:
  std::array<CGame_Chip, 100> cells_{};
};

// Restores the cells of the history's last turn: its put cell becomes empty, every other cell
// the opposite of the turn's chip. The history is not changed.
void UndoLastTurn(CGame_ChipBoard& board, const CGame_History& history);
