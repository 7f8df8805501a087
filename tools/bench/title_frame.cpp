// The title scene's frame at 1280 x 720 in the real program (headless, default settings): the
// cloud background, plates, logo, effects, glare and glow, once the name has dissolved in.
// Reports the median and the 95th percentile of the frame time (update, drawing and present,
// finished on the renderer) and the processor time per frame, with 1 and 8 renderer threads
// (PELLORY_BENCH_THREADS chooses others). BM_TitlePasses draws the same frame pass by pass, each
// finished before the clock reads, and reports each pass's share of the frame, the draws and the
// render-target switches per frame ("tick" is the rest of the loop step: the task-list update and
// the present) and the mean frame time with those waits.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <string>

#include "framework/scene/CSceneManager.h"
#include "platform/gfx/Device.h"
#include "scenes/title/CScene_Title.h"
#include "scenes/title/TitlePasses.h"
#include "support/AppHarness.h"
#include "tools/bench/FrameBench.h"

namespace {

// Scene 0 of the benchmark: asks for the title at once.
class StartTitle : public IScene {
public:
  void OnInit(const CUpdateContext* ctx) override { ctx->sceneManager->RequestChange(1, 0, 1, 1, 1); }
  void OnUpdate(const CUpdateContext*) override {}
  void OnRender(const CDrawContext*) override {}
  void OnEnd(const CUpdateContext*) override {}
  const char* GetName() override { return "Start"; }
  int GetID() override { return 0; }
};

class StartTitleFactory : public ISceneFactory {
public:
  IScene* Create() override { return new StartTitle; }
  int GetID() override { return 0; }
};

// The title with a glFinish and a clock reading after each part of its frame.
constexpr int kPassCount = static_cast<int>(Title::FramePass::Compose) + 1;
constexpr std::array<const char*, kPassCount + 1> kPassNames = {
    "clears_and_lay_%", "clouds_%", "plates_%", "logos_%", "effects_%", "masks_%", "glows_%", "blurs_%", "compose_%", "tick_%"};

class TimedTitle : public CScene_Title {
public:
  using Clock = std::chrono::steady_clock;
  std::array<double, kPassCount + 1> ms{};

  void OnRender(const CDrawContext* ctx) override {
    CDrawContext local = *ctx;
    local.taskManager = GetTaskManager();
    auto t = Clock::now();
    Title::RenderFrame(&local, GetCloudScene(), [&](Title::FramePass pass) {
      glFinish();
      const auto now = Clock::now();
      ms[static_cast<int>(pass)] += std::chrono::duration<double, std::milli>(now - t).count();
      t = now;
    });
  }
};

class TimedTitleFactory : public ISceneFactory {
public:
  IScene* Create() override {
    last = new TimedTitle;
    return last;
  }
  int GetID() override { return CScene_Title::kSceneId; }
  TimedTitle* last = nullptr;
};

void BM_TitlePasses(benchmark::State& state) {
  testsupport::AppHarness h;
  h.WriteFile("Pellory.ini", "[Setting]\nResolutionWidth=1280\nResolutionHeight=720\n");
  TimedTitleFactory* factory = new TimedTitleFactory;
  h.Start([factory](CSceneManager& manager) {
    manager.AddSceneFactory(new StartTitleFactory);
    manager.AddSceneFactory(factory);
  });
  h.Tick(200);
  if (factory->last == nullptr || h.CurrentScene() != factory->last) {
    state.SkipWithError("the title did not start");
    return;
  }
  TimedTitle& scene = *factory->last;
  scene.ms = {};
  double total = 0.0;
  std::uint64_t draws = 0, switches = 0;
  for (auto _ : state) {
    h.Device()->ResetStatistics();
    const auto t0 = TimedTitle::Clock::now();
    h.Tick(1);
    glFinish();
    total += std::chrono::duration<double, std::milli>(TimedTitle::Clock::now() - t0).count();
    draws = h.Device()->Statistics().drawCalls;
    switches = h.Device()->Statistics().targetSwitches;
  }
  double drawn = 0.0;
  for (int i = 0; i < kPassCount; ++i) drawn += scene.ms[i];
  scene.ms[kPassCount] = total - drawn;
  if (total <= 0.0) total = 1.0;
  for (int i = 0; i <= kPassCount; ++i) state.counters[kPassNames[i]] = 100.0 * scene.ms[i] / total;
  state.counters["frame_ms"] = total / static_cast<double>(state.iterations());
  state.counters["draws/frame"] = static_cast<double>(draws);
  state.counters["target_switches/frame"] = static_cast<double>(switches);
  const char* threads = std::getenv("LP_NUM_THREADS");
  state.SetLabel(std::string("threads ") + (threads != nullptr ? threads : "default"));
}
BENCHMARK(BM_TitlePasses)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_TitleFrame(benchmark::State& state) {
  testsupport::AppHarness h;
  h.WriteFile("Pellory.ini", "[Setting]\nResolutionWidth=1280\nResolutionHeight=720\n");
  h.Start([](CSceneManager& manager) {
    manager.AddSceneFactory(new StartTitleFactory);
    manager.AddSceneFactory(new CSceneFactory_Title);
  });
  h.Tick(200);  // the name is in, the maker's name settled
  if (h.CurrentScene() == nullptr || std::string(h.CurrentScene()->GetName()) != "Scene Title") {
    state.SkipWithError("the title did not start");
    return;
  }
  benchsupport::MeasureFrames(state, [&h] { h.Tick(1); });
}
BENCHMARK(BM_TitleFrame)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Headless, as the tests run: no window on screen, no sound device.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return benchsupport::RunPerRendererThreadCount(argc, argv);
}
