#pragma once
// The legal moves of one chip on one board, each with the cells it would change (put cell
// first, then the enclosed runs in direction order, nearest cell first), and a direction mask
// per cell.
#include <array>
#include <cstdint>
#include <vector>

#include "rules/CGame_ChipBoard.h"
#include "rules/CGame_Types.h"

class CGame_Putables {
public:
  // Recomputes everything for chip; returns the number of legal moves. Moves come in reading
  // order (row 1 first, left to right).
  int Build(const CGame_ChipBoard& board, CGame_Chip chip);

  // Direction mask of (x, y) for chip (bit d: a run is enclosed in direction d). When cells is
  // given and (x, y) is empty, it receives the put cell followed by the enclosed cells.
  static uint16_t CalcFlips(const CGame_ChipBoard& board, int x, int y, CGame_Chip chip,
                            std::vector<CGame_Pos>* cells);

  CGame_Chip GetChip() const { return chip_; }
  // x, y 0..9.
  uint16_t GetFlags(int x, int y) const { return mask_[x + 10 * y]; }
  int GetCount() const { return count_; }
  // 0 <= i < GetCount().
  CGame_Pos Get(int i) const { return moves_[i]; }
  // Changed cells of the legal move at (x, y), put cell included; 0 when it is not a legal move.
  int GetFlipCount(int x, int y) const;
  // Cell i of that list; (0, 0) when (x, y) is not a legal move.
  CGame_Pos GetFlip(int x, int y, int i) const;
  // The changed cells of move i (0 <= i < GetCount()).
  const std::vector<CGame_Pos>& GetChanged(int i) const;

private:
  int Find(int x, int y) const;

  CGame_Chip chip_ = 0;
  int count_ = 0;
  std::vector<CGame_Pos> moves_;
  // The changed-cell lists are made on first use from the position of the last Build (the
  // chip's and the opponents' cells as 64-bit sets, bit 8*(y-1) + (x-1)). Entries beyond
  // count_ keep their storage for the next Build.
  uint64_t mine_ = 0;
  uint64_t theirs_ = 0;
  mutable std::vector<std::vector<CGame_Pos>> changed_;
  mutable std::vector<uint8_t> ready_;
  std::array<uint16_t, 100> mask_{};
};
