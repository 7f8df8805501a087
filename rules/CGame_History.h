#pragma once
// The record of the moves played: per turn the chip that moved and the cells its move changed,
// put cell first. Passes are never recorded. Copied deeply.
#include <vector>

#include "rules/CGame_Types.h"

class CGame_History {
public:
  // Appends a turn with chip and no cells.
  void BeginTurn(CGame_Chip chip);
  // Appends pos to the last turn's cells; nothing without a turn.
  void AddPos(CGame_Pos pos);
  // Removes the last turn; nothing without a turn.
  void PopTurn();
  void Clear();

  int GetTurnCount() const { return static_cast<int>(chips_.size()); }
  // 0 <= t < GetTurnCount(), 0 <= i < GetPosCount(t).
  CGame_Chip GetChip(int t) const { return chips_[t]; }
  int GetPosCount(int t) const { return static_cast<int>(cells_[t].size()); }
  CGame_Pos GetPos(int t, int i) const { return cells_[t][i]; }
  // The last turn; at least one turn must exist.
  CGame_Chip GetLastChip() const { return chips_.back(); }
  int GetLastTurnPosCount() const { return static_cast<int>(cells_.back().size()); }
  CGame_Pos GetLastTurnPos(int i) const { return cells_.back()[i]; }

  friend bool operator==(const CGame_History& a, const CGame_History& b) {
    return a.chips_ == b.chips_ && a.cells_ == b.cells_;
  }

private:
  std::vector<CGame_Chip> chips_;
  std::vector<std::vector<CGame_Pos>> cells_;
};
