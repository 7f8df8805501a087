// Time per move of the strongest computer-player level on one core: games of level 5 against
// itself from several openings, one search at a time, each through the thinker as in the game.
// Reports the median and the slowest move (counters in milliseconds).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/MatchGame.h"

namespace {

void BM_Level5MoveTime(benchmark::State& state) {
  if (chdir(PELLORY_DATA_DIR) != 0) {
    state.SkipWithError("no data folder");
    return;
  }
  const std::string scripts[2] = {"scripts/ai/level5.lua", "scripts/ai/level5.lua"};
  const auto openings = match::Openings(4, static_cast<int>(state.range(0)));
  std::vector<double> ms;
  for (auto _ : state) {
    for (const auto& opening : openings) {
      const match::GameResult g = match::PlayGame(scripts, opening);
      if (g.illegal) state.SkipWithError("a search answered a rejected move");
      for (const match::MoveTime& t : g.times) ms.push_back(t.ms);
    }
  }
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double v : ms) sum += v;
  state.counters["moves"] = static_cast<double>(ms.size());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["mean_ms"] = sum / static_cast<double>(ms.size());
  state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
  state.counters["slowest_ms"] = ms.back();
}

}  // namespace

BENCHMARK(BM_Level5MoveTime)->Arg(6)->Iterations(1)->Unit(benchmark::kSecond);
