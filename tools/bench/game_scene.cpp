// The game scene in the real program at 1280 x 720 during play (headless, default background):
// the frame time of whole main-loop steps (update, drawing and present, finished on the
// renderer), median and 95th percentile, and the processor time per frame, with 1 and 8
// renderer threads (PELLORY_BENCH_THREADS chooses others).
//   BM_GameSceneFrame:        you against the computer at level 1, the board waiting for your move.
//   BM_GameSceneFrameSearch/0 two people: no search ever runs.
//   BM_GameSceneFrameSearch/1 two computers at level 5: only the steps during which a search is
//                             busy on its own thread count, to compare with /0.
// The window is never larger than the display: SDL's offscreen display is 1024 x 768, which
// clips the back buffer to 1024 x 720. For the full size run under a larger display, e.g. Xvfb
// with SDL_VIDEODRIVER=x11; the counters back_buffer_w and back_buffer_h say what was drawn.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ai/CGame_AIThinker.h"
#include "framework/base/CGameContext.h"
#include "scenes/game/CScene_Game.h"
#include "support/AppHarness.h"
#include "support/SceneFixtures.h"
#include "tools/bench/FrameBench.h"

namespace {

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
        std::string script = "scripts\\ai\\level";
        script += std::to_string(players.level);
        script += ".lua";
        env.aiScriptRed = env.aiScriptYellow = script;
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

// The size the frames were drawn at, as counters (and a warning when the display clipped it).
void ReportBackBuffer(benchmark::State& state, testsupport::AppHarness& h) {
  const gfx::ImageData screen = h.Screen();
  state.counters["back_buffer_w"] = screen.width;
  state.counters["back_buffer_h"] = screen.height;
  if (screen.width != 1280 || screen.height != 720)
    std::fprintf(stderr, "bench_game_scene: drawn at %d x %d, not 1280 x 720 (the display is too small)\n",
                 screen.width, screen.height);
}

// Steps like benchsupport::MeasureFrames, but only the steps that `counts` accepts (asked before
// each step) enter the figures; the others run untimed.
template <class Counts>
void MeasureSomeFrames(benchmark::State& state, Counts&& counts, testsupport::AppHarness& h) {
  std::vector<double> ms;
  double cpu = 0.0;
  for (auto _ : state) {
    const bool counted = counts();
    const double cpu0 = benchsupport::ProcessCpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    h.Tick(1);
    glFinish();
    const double dt = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(dt / 1000.0);
    if (!counted) continue;
    ms.push_back(dt);
    cpu += benchsupport::ProcessCpuMs() - cpu0;
  }
  state.counters["steps"] = static_cast<double>(ms.size());
  benchsupport::ReportFrames(state, ms, cpu);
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
  benchsupport::MeasureFrames(state, [&h] { h.Tick(1); });
  ReportBackBuffer(state, h);
  h.Quit();
}
BENCHMARK(BM_GameSceneFrame)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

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
  MeasureSomeFrames(
      state,
      [&] {
        if (!computers) return true;
        CGame_AIThinker* red = game->GetThinker(kChipRed);
        CGame_AIThinker* yellow = game->GetThinker(kChipYellow);
        return (red != nullptr && red->IsBusy()) || (yellow != nullptr && yellow->IsBusy());
      },
      h);
  ReportBackBuffer(state, h);
  h.Quit();
}
// With two computers only the steps of a running search count, a few in ten on a quiet machine:
// the run is longer, so that enough of them enter the figures.
BENCHMARK(BM_GameSceneFrameSearch)->Arg(0)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameSceneFrameSearch)->Arg(1)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Headless, as the tests run: no window on screen, no sound device.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return benchsupport::RunPerRendererThreadCount(argc, argv);
}
