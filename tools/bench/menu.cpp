// The menu scene's frame at 1280 x 720 in the real program (headless, default settings): the
// cloud background and its blur, the mode menu's bars with their captions, glare and blue
// shadow, once the camera has arrived; with the cursor over the first bar (its glare drawn too)
// and away from the bars. Reports the median and the 95th percentile of the frame time
// (update, drawing and present, finished on the renderer) and the processor time per frame,
// with 1 and 8 renderer threads (PELLORY_BENCH_THREADS chooses others), and the draws and
// render-target switches of a frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "framework/scene/CSceneManager.h"
#include "scenes/menu/CScene_Menu.h"
#include "support/AppHarness.h"
#include "tools/bench/FrameBench.h"

namespace {

// Scene 0 of the benchmark: asks for the menu at once.
class StartMenu : public IScene {
public:
  void OnInit(const CUpdateContext* ctx) override { ctx->sceneManager->RequestChange(2, 0, 1, 1, 1); }
  void OnUpdate(const CUpdateContext*) override {}
  void OnRender(const CDrawContext*) override {}
  void OnEnd(const CUpdateContext*) override {}
  const char* GetName() override { return "Start"; }
  int GetID() override { return 0; }
};

class StartMenuFactory : public ISceneFactory {
public:
  IScene* Create() override { return new StartMenu; }
  int GetID() override { return 0; }
};

// The menu with the cursor at (x, y) of the 1280 x 720 back buffer.
void MenuFrame(benchmark::State& state, int x, int y) {
  testsupport::AppHarness h;
  h.WriteFile("Pellory.ini", "[Setting]\nResolutionWidth=1280\nResolutionHeight=720\n");
  h.Start([](CSceneManager& manager) {
    manager.AddSceneFactory(new StartMenuFactory);
    manager.AddSceneFactory(new CSceneFactory_Menu);
  });
  h.Tick(100);  // the camera has risen to the mode menu and input is on
  if (h.CurrentScene() == nullptr || std::string(h.CurrentScene()->GetName()) != "Scene Menu") {
    state.SkipWithError("the menu did not start");
    return;
  }
  h.MouseMove(x, y);
  h.Tick(40);  // a hovered bar's flare has settled
  gfx::Device* device = h.Device();
  benchsupport::MeasureFrames(state, [&h, device] {
    if (device != nullptr) device->ResetStatistics();
    h.Tick(1);
  });
  if (device != nullptr) {
    state.counters["draws/frame"] = static_cast<double>(device->Statistics().drawCalls);
    state.counters["target_switches/frame"] = static_cast<double>(device->Statistics().targetSwitches);
  }
}

// Over the first bar ("1 Player", a little above the middle): its glare is part of the frame.
void BM_MenuFrame(benchmark::State& state) { MenuFrame(state, 640, 255); }
BENCHMARK(BM_MenuFrame)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

// The cursor in a corner, away from every bar: nothing glows.
void BM_MenuFrameNoGlare(benchmark::State& state) { MenuFrame(state, 5, 5); }
BENCHMARK(BM_MenuFrameNoGlare)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Headless, as the tests run: no window on screen, no sound device.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return benchsupport::RunPerRendererThreadCount(argc, argv);
}
