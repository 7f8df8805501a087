#pragma once
// One game between two computer-player scripts through their thinkers, headless: the opening
// moves given, then each side's search on its own worker thread. Shared by the match tool, the
// level-5 timing benchmark and the tests of the levels.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "ai/CGame_AIThinker.h"
#include "rules/CGame_Rules.h"

namespace match {

struct MoveTime {
  int side = 0;  // 0: the script of red, 1: the script of yellow
  double ms = 0;
  int empties = 0;
};

struct GameResult {
  int red = 0;
  int yellow = 0;
  bool illegal = false;  // a search answered a move the rules rejected
  std::vector<MoveTime> times;
};

// Plays a game from the start position (red first) after the opening moves; scripts[0] plays
// red, scripts[1] yellow.
inline GameResult PlayGame(const std::string scripts[2], const std::vector<CGame_Pos>& opening) {
  GameResult g;
  CGame_Rules rules;
  rules.Reset(kChipRed);
  bool goesOn = true;
  for (const CGame_Pos& m : opening) {
    if (!goesOn || rules.PutAndFlip(m.x, m.y) == 0) break;
    goesOn = rules.NextTurn();
  }
  CGame_AIThinker thinkers[2];
  while (goesOn) {
    const int side = rules.GetTurnChip() == kChipRed ? 0 : 1;
    CGame_AIThinker& t = thinkers[side];
    const auto start = std::chrono::steady_clock::now();
    if (!t.Start(scripts[side], rules.GetTurnChip(), rules.GetTurnCount(), rules.GetBoard(), rules.GetHistory())) {
      g.illegal = true;
      break;
    }
    t.Join();
    CGame_Pos m;
    t.TryGetResult(m);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    g.times.push_back({side, ms, rules.CountChips(kChipEmpty) - 0});
    if (rules.PutAndFlip(m.x, m.y) == 0) {
      g.illegal = true;
      break;
    }
    goesOn = rules.NextTurn();
  }
  g.red = rules.CountChips(kChipRed);
  g.yellow = rules.CountChips(kChipYellow);
  return g;
}

// Varied openings: every distinct line of plies moves from the start, spread evenly, count of them.
inline std::vector<std::vector<CGame_Pos>> Openings(int plies, int count) {
  std::vector<std::vector<CGame_Pos>> all;
  std::vector<CGame_Pos> line;
  auto walk = [&](auto& self, const CGame_Rules& r, int depth) -> void {
    if (depth == 0) {
      all.push_back(line);
      return;
    }
    for (int i = 0; i < r.GetPutablesCount(); ++i) {
      CGame_Rules next(r);
      const CGame_Pos m = r.GetPutable(i);
      next.PutAndFlip(m.x, m.y);
      line.push_back(m);
      if (next.NextTurn()) self(self, next, depth - 1);
      line.pop_back();
    }
  };
  CGame_Rules start;
  start.Reset(kChipRed);
  walk(walk, start, plies);
  std::vector<std::vector<CGame_Pos>> out;
  for (int i = 0; i < count && !all.empty(); ++i) {
    // An odd stride spreads the picks over all first moves.
    out.push_back(all[(static_cast<size_t>(i) * 7919u) % all.size()]);
  }
  return out;
}

}  // namespace match
