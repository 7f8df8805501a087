// The title scene's frame at 1280 x 720 in the real program (headless, default settings): the
// cloud background, plates, logo, effects, glare and glow, once the name has dissolved in.
// Reports the median and the 95th percentile of the frame time (update, drawing and present,
// finished on the renderer) and the processor time per frame, with 1 and 8 renderer threads
// (PELLORY_BENCH_THREADS chooses others).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "framework/scene/CSceneManager.h"
#include "scenes/title/CScene_Title.h"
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
