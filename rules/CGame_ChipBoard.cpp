/*
 * Fills the walled board, counts cells of one kind and takes back a turn from the history's
 * record.
 */
#include "rules/CGame_ChipBoard.h"

#include "rules/CGame_History.h"

void CGame_ChipBoard::Init() {
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      const bool ring = x == 0 || y == 0 || x == 9 || y == 9;
      Set(x, y, ring ? kChipWall : kChipEmpty);
    }
  }
}

int CGame_ChipBoard::CountChips(CGame_Chip chip) const {
  int n = 0;
  for (CGame_Chip c : cells_) n += c == chip ? 1 : 0;
  return n;
}

// Call it before the history's PopTurn, which drops the record read here. A turn of four cells
// empties the first and flips three.
void UndoLastTurn(CGame_ChipBoard& board, const CGame_History& history) {
  if (history.GetTurnCount() == 0 || history.GetLastTurnPosCount() == 0) return;
  const CGame_Chip back = CGame_OppositeChip(history.GetLastChip());
  const int n = history.GetLastTurnPosCount();
  for (int i = 0; i < n; ++i) {
    const CGame_Pos p = history.GetLastTurnPos(i);
    board.Set(p.x, p.y, i == 0 ? kChipEmpty : back);
  }
}
