// The game scene in the real program at 1280 x 720 during play: the wall time of whole main-loop
// steps (update and frame), median and 95th percentile.
//   BM_GameSceneFrame:        you against the computer at level 1, the board waiting for your move.
//   BM_GameSceneFrameSearch/0 two people: no search ever runs.
//   BM_GameSceneFrameSearch/1 two computers at level 5: only the steps during which a search is
//                             busy on its own thread count, to compare with /0.
// Run with LP_NUM_THREADS=8 and LP_NUM_THREADS=1 for the two renderer-thread figures (Mesa reads
// it when the display starts), with SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "ai/CGame_AIThinker.h"
#include "framework/base/CGameContext.h"
#include "scenes/game/CScene_Game.h"
#include "tests/support/AppHarness.h"
#include "tests/support/SceneFixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

struct Players {
  int codeRed, codeYellow, modeRed, modeYellow, level;
};

// The program at the game scene with those players; false when it did not get there.
bool StartGame(testsupport::AppHarness& h, testsupport::SceneJournal& journal, const Players& players) {
  h.WriteFile("Pellory.ini", "[Setting]\nResolutionWidth=1280\nResolutionHeight=720\n");
  h.Start([&journal, players](CSceneManager& manager) {
    manager.AddSceneFactory(new testsupport::JournalSceneFactory(0, &journal, [players](testsupport::JournalScene* s) {
      s->onInit = [players](testsupport::JournalScene*, const CUpdateContext* ctx) {
        CGameContext& env = *ctx->gameContext;
        env.playerCodeRed = players.codeRed;
        env.playerCodeYellow = players.codeYellow;
        env.aiModeRed = players.modeRed;
        env.aiModeYellow = players.modeYellow;
        env.aiLevelRed = env.aiLevelYellow = players.level;
        env.aiScriptRed = env.aiScriptYellow = "scripts\\ai\\level" + std::to_string(players.level) + ".lua";
        env.playerNameRed = "RED";
        env.playerNameYellow = "YELLOW";
        env.isDemoMode = false;
        ctx->sceneManager->RequestChange(3, 0, 1, 1, 1);
      };
    }));
    manager.AddSceneFactory(new testsupport::JournalSceneFactory(1, &journal, nullptr));
    manager.AddSceneFactory(new testsupport::JournalSceneFactory(2, &journal, nullptr));
    manager.AddSceneFactory(new CSceneFactory_Game);
  });
  for (int t = 0; t < 10 && dynamic_cast<CScene_Game*>(h.CurrentScene()) == nullptr; ++t) h.Tick(1);
  return dynamic_cast<CScene_Game*>(h.CurrentScene()) != nullptr;
}

double TimedStep(testsupport::AppHarness& h) {
  const auto t0 = Clock::now();
  h.Tick(1);
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void Report(benchmark::State& state, const std::vector<double>& frames) {
  state.counters["median_ms"] = Percentile(frames, 0.5);
  state.counters["p95_ms"] = Percentile(frames, 0.95);
  state.counters["steps"] = static_cast<double>(frames.size());
}

void BM_GameSceneFrame(benchmark::State& state) {
  testsupport::AppHarness h;
  testsupport::SceneJournal journal;
  if (!StartGame(h, journal, Players{0, 1, 0, 1, 1})) {
    state.SkipWithError("no game scene");
    return;
  }
  auto* game = dynamic_cast<CScene_Game*>(h.CurrentScene());
  // Past the start sequence, to red's first move.
  for (int t = 0; t < 400 && !game->IsGameInputEnabled(); ++t) h.Tick(1);
  h.Tick(30);
  std::vector<double> frames;
  for (auto _ : state) frames.push_back(TimedStep(h));
  Report(state, frames);
  h.Quit();
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_GameSceneFrameSearch(benchmark::State& state) {
  const bool computers = state.range(0) != 0;
  testsupport::AppHarness h;
  testsupport::SceneJournal journal;
  const Players players = computers ? Players{1, 1, 1, 1, 5} : Players{2, 3, 0, 0, 5};
  if (!StartGame(h, journal, players)) {
    state.SkipWithError("no game scene");
    return;
  }
  auto* game = dynamic_cast<CScene_Game*>(h.CurrentScene());
  for (int t = 0; t < 400 && !game->IsGameInputEnabled(); ++t) h.Tick(1);
  std::vector<double> frames;
  for (auto _ : state) {
    if (game->IsGameOver()) break;
    CGame_AIThinker* red = game->GetThinker(kChipRed);
    CGame_AIThinker* yellow = game->GetThinker(kChipYellow);
    const bool busy = (red != nullptr && red->IsBusy()) || (yellow != nullptr && yellow->IsBusy());
    const double ms = TimedStep(h);
    if (!computers || busy) frames.push_back(ms);
  }
  Report(state, frames);
  h.Quit();
}
BENCHMARK(BM_GameSceneFrameSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
