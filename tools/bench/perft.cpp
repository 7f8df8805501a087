// Move-path enumeration speed of the rules model: every legal move played on a copy of the game
// object and the turn handed on, from the start position. Reports leaves per second.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "rules/CGame_Rules.h"

namespace {

uint64_t Perft(const CGame_Rules& rules, int depth) {
  if (depth == 0) return 1;
  uint64_t n = 0;
  const int count = rules.GetPutablesCount();
  for (int i = 0; i < count; ++i) {
    CGame_Rules next(rules);
    const CGame_Pos m = rules.GetPutable(i);
    next.PutAndFlip(m.x, m.y);
    n += next.NextTurn() ? Perft(next, depth - 1) : 1;
  }
  return n;
}

void BM_PerftRules(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  CGame_Rules start;
  start.Reset(kChipRed);
  uint64_t leaves = 0;
  for (auto _ : state) {
    leaves = Perft(start, depth);
    benchmark::DoNotOptimize(leaves);
  }
  static const uint64_t kExpected[] = {1, 4, 12, 56, 244, 1396, 8200, 55092, 390216};
  if (leaves != kExpected[depth]) state.SkipWithError("wrong perft count");
  state.counters["leaves"] = static_cast<double>(leaves);
  state.SetItemsProcessed(static_cast<int64_t>(leaves) * state.iterations());
}

}  // namespace

BENCHMARK(BM_PerftRules)->Arg(6)->Arg(7)->Arg(8)->Unit(benchmark::kMillisecond);
