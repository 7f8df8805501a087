#include "rules/CGame_Putables.h"

#include <algorithm>
#include <cstddef>

uint16_t CGame_Putables::CalcFlips(const CGame_ChipBoard& board, int x, int y, CGame_Chip chip,
                                   std::vector<CGame_Pos>* cells) {
  if (board.Get(x, y) != kChipEmpty) return 0;
  // On a board with its wall ring every walk ends at the ring at the latest; the index check
  // keeps a board whose ring was overwritten from being read outside.
  const auto& b = board.Cells();
  const int at = x + 10 * y;
  int runs[8];
  uint16_t mask = 0;
  for (int d = 0; d < 8; ++d) {
    const int step = CGame_Directions[d].dx + 10 * CGame_Directions[d].dy;
    int p = at + step;
    int run = 0;
    CGame_Chip c = b[p];
    while (c != chip && c != kChipWall && c != kChipEmpty) {
      ++run;
      p += step;
      if (p < 0 || p >= 100) {
        c = kChipWall;
        break;
      }
      c = b[p];
    }
    runs[d] = run;
    if (run > 0 && c == chip) mask = static_cast<uint16_t>(mask | (1u << d));
  }
  if (cells != nullptr) {
    cells->clear();
    cells->push_back({x, y});
    for (int d = 0; d < 8; ++d) {
      if ((mask & (1u << d)) == 0) continue;
      for (int k = 1; k <= runs[d]; ++k) cells->push_back({x + CGame_Directions[d].dx * k, y + CGame_Directions[d].dy * k});
    }
  }
  return mask;
}

namespace {

// For each direction d of CGame_Directions, the empty cells from which a walk in direction d
// crosses a run of `op` and ends on `me`, on 64-bit sets (bit 8*(y-1) + (x-1)).
void EnclosingCells(uint64_t me, uint64_t op, uint64_t out[8]) {
  const uint64_t inner = op & 0x7E7E7E7E7E7E7E7Eull;  // no wrap between columns 8 and 1
  const uint64_t empty = ~(me | op);
  // Bit steps of the directions and whether they move sideways.
  static constexpr int kStep[8] = {-8, -7, 1, 9, 8, 7, -1, -9};
  for (int d = 0; d < 8; ++d) {
    const int step = kStep[d];
    const uint64_t m = (step == 8 || step == -8) ? op : inner;
    uint64_t t = 0;
    if (step < 0) {
      const int s = -step;  // the walk goes to lower bits: the run lies below the cell
      t = m & (me << s);
      for (int i = 0; i < 5; ++i) t |= m & (t << s);
      out[d] = (t << s) & empty;
    } else {
      const int s = step;
      t = m & (me >> s);
      for (int i = 0; i < 5; ++i) t |= m & (t >> s);
      out[d] = (t >> s) & empty;
    }
  }
}

}  // namespace

int CGame_Putables::Build(const CGame_ChipBoard& board, CGame_Chip chip) {
  chip_ = chip;
  count_ = 0;
  moves_.clear();
  mask_.fill(0);
  const auto& cells = board.Cells();
  uint64_t me = 0;
  uint64_t op = 0;
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const CGame_Chip c = cells[x + 10 * y];
      const uint64_t bit = uint64_t{1} << (8 * (y - 1) + (x - 1));
      if (c == chip) {
        me |= bit;
      } else if (c != kChipEmpty && c != kChipWall) {
        op |= bit;
      }
    }
  }
  mine_ = me;
  theirs_ = op;
  uint64_t dirs[8];
  EnclosingCells(me, op, dirs);
  uint64_t legal = 0;
  for (uint64_t d : dirs) legal |= d;
  // Reading order: row 1 first, left to right.
  for (; legal != 0; legal &= legal - 1) {
    const int b = __builtin_ctzll(legal);
    const uint64_t bit = uint64_t{1} << b;
    uint16_t m = 0;
    for (int d = 0; d < 8; ++d) m = static_cast<uint16_t>(m | ((dirs[d] & bit) ? (1u << d) : 0u));
    const int x = b % 8 + 1;
    const int y = b / 8 + 1;
    mask_[x + 10 * y] = m;
    moves_.push_back({x, y});
    ++count_;
  }
  if (ready_.size() < static_cast<std::size_t>(count_)) {
    ready_.resize(count_);
    changed_.resize(count_);
  }
  std::fill(ready_.begin(), ready_.begin() + count_, 0);
  return count_;
}

const std::vector<CGame_Pos>& CGame_Putables::GetChanged(int i) const {
  if (!ready_[i]) {
    std::vector<CGame_Pos>& cells = changed_[i];
    const CGame_Pos at = moves_[i];
    const uint16_t mask = mask_[at.x + 10 * at.y];
    cells.clear();
    cells.push_back(at);
    for (int d = 0; d < 8; ++d) {
      if ((mask & (1u << d)) == 0) continue;
      int x = at.x + CGame_Directions[d].dx;
      int y = at.y + CGame_Directions[d].dy;
      while (x >= 1 && x <= 8 && y >= 1 && y <= 8 && (theirs_ >> (8 * (y - 1) + (x - 1)) & 1)) {
        cells.push_back({x, y});
        x += CGame_Directions[d].dx;
        y += CGame_Directions[d].dy;
      }
    }
    ready_[i] = 1;
  }
  return changed_[i];
}

int CGame_Putables::Find(int x, int y) const {
  for (int i = 0; i < count_; ++i) {
    if (moves_[i].x == x && moves_[i].y == y) return i;
  }
  return -1;
}

int CGame_Putables::GetFlipCount(int x, int y) const {
  const int i = Find(x, y);
  return i < 0 ? 0 : static_cast<int>(GetChanged(i).size());
}

CGame_Pos CGame_Putables::GetFlip(int x, int y, int i) const {
  const int m = Find(x, y);
  if (m < 0) return {0, 0};
  const std::vector<CGame_Pos>& cells = GetChanged(m);
  if (i < 0 || i >= static_cast<int>(cells.size())) return {0, 0};
  return cells[i];
}
