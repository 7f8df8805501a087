#include "rules/CGame_Putables.h"

#include <cstddef>

uint16_t CGame_Putables::CalcFlips(const CGame_ChipBoard& board, int x, int y, CGame_Chip chip,
                                   std::vector<CGame_Pos>* cells) {
  if (board.Get(x, y) != kChipEmpty) return 0;
  if (cells != nullptr) {
    cells->clear();
    cells->push_back({x, y});
  }
  uint16_t mask = 0;
  for (int d = 0; d < 8; ++d) {
    const int dx = CGame_Directions[d].dx;
    const int dy = CGame_Directions[d].dy;
    int cx = x + dx;
    int cy = y + dy;
    if (cx < 0 || cx > 9 || cy < 0 || cy > 9) continue;
    CGame_Chip c = board.Get(cx, cy);
    if (c == chip || c == kChipWall || c == kChipEmpty) continue;
    int run = 0;
    for (;;) {
      ++run;
      cx += dx;
      cy += dy;
      if (cx < 0 || cx > 9 || cy < 0 || cy > 9) break;
      c = board.Get(cx, cy);
      if (c == kChipWall || c == kChipEmpty) break;
      if (c == chip) {
        mask = static_cast<uint16_t>(mask | (1u << d));
        if (cells != nullptr) {
          for (int k = 1; k <= run; ++k) cells->push_back({x + dx * k, y + dy * k});
        }
        break;
      }
    }
  }
  return mask;
}

int CGame_Putables::Build(const CGame_ChipBoard& board, CGame_Chip chip) {
  chip_ = chip;
  count_ = 0;
  moves_.clear();
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      uint16_t m = 0;
      if (x != 0 && y != 0 && x != 9 && y != 9) {
        if (changed_.size() <= static_cast<std::size_t>(count_)) changed_.emplace_back();
        m = CalcFlips(board, x, y, chip, &changed_[count_]);
        if (m != 0) {
          moves_.push_back({x, y});
          ++count_;
        }
      }
      mask_[x + 10 * y] = m;
    }
  }
  return count_;
}

int CGame_Putables::Find(int x, int y) const {
  for (int i = 0; i < count_; ++i) {
    if (moves_[i].x == x && moves_[i].y == y) return i;
  }
  return -1;
}

int CGame_Putables::GetFlipCount(int x, int y) const {
  const int i = Find(x, y);
  return i < 0 ? 0 : static_cast<int>(changed_[i].size());
}

CGame_Pos CGame_Putables::GetFlip(int x, int y, int i) const {
  const int m = Find(x, y);
  if (m < 0 || i < 0 || i >= static_cast<int>(changed_[m].size())) return {0, 0};
  return changed_[m][i];
}
