#pragma once
// Move-path enumeration through the game object, the check of the move generation used by the
// tests and the benchmark: each legal move is played on a copy and the turn handed on; a side
// without a move passes (a pass is not a move), and a finished game is one leaf.
#include <cstdint>

#include "rules/CGame_Rules.h"

inline uint64_t RulesPerft(const CGame_Rules& rules, int depth) {
  if (depth == 0) return 1;
  uint64_t n = 0;
  const int count = rules.GetPutablesCount();
  for (int i = 0; i < count; ++i) {
    CGame_Rules next(rules);
    const CGame_Pos m = rules.GetPutable(i);
    next.PutAndFlip(m.x, m.y);
    n += next.NextTurn() ? RulesPerft(next, depth - 1) : 1;
  }
  return n;
}
