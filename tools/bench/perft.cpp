// Move-path enumeration speed of the rules model: every legal move played on a copy of the game
// object and the turn handed on, from the start position. Reports leaves per second.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "rules/CGame_Rules.h"
#include "rules/Perft.h"

namespace {

void BM_PerftRules(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  CGame_Rules start;
  start.Reset(kChipRed);
  uint64_t leaves = 0;
  for (auto _ : state) {
    leaves = RulesPerft(start, depth);
    benchmark::DoNotOptimize(leaves);
  }
  static const uint64_t kExpected[] = {1, 4, 12, 56, 244, 1396, 8200, 55092, 390216};
  if (leaves != kExpected[depth]) state.SkipWithError("wrong perft count");
  state.counters["leaves"] = static_cast<double>(leaves);
  state.SetItemsProcessed(static_cast<int64_t>(leaves) * state.iterations());
}

}  // namespace

BENCHMARK(BM_PerftRules)->Arg(6)->Arg(7)->Arg(8)->Unit(benchmark::kMillisecond);
