// The title scene's frame at 1280 x 720 in the real program (headless, default settings): the
// cloud background, plates, logo, effects, glare and glow, once the name has dissolved in.
// Reports the median and the 95th percentile of the frame time (update, drawing and present,
// finished on the renderer). Run without LP_NUM_THREADS, the program runs itself twice, with
// 8 and with 1 renderer thread.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/scene/CSceneManager.h"
#include "scenes/title/CScene_Title.h"
#include "support/AppHarness.h"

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

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

void BM_TitleFrame(benchmark::State& state) {
  testsupport::AppHarness h;
  h.WriteFile("Pellory.ini", "[Setting]\nResolutionWidth=1280\nResolutionHeight=720\n");
  h.Start([](CSceneManager& manager) {
    manager.AddSceneFactory(new StartTitleFactory);
    manager.AddSceneFactory(new CSceneFactory_Title);
  });
  h.Tick(200);  // the name is in, the maker's name settled
  glFinish();
  if (h.CurrentScene() == nullptr || std::string(h.CurrentScene()->GetName()) != "Scene Title") {
    state.SkipWithError("the title did not start");
    return;
  }
  std::vector<double> ms;
  timespec cpuStart{}, cpuEnd{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuStart);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    h.Tick(1);
    glFinish();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    ms.push_back(took.count() * 1000.0);
  }
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuEnd);
  const double cpuMs = (cpuEnd.tv_sec - cpuStart.tv_sec) * 1e3 + (cpuEnd.tv_nsec - cpuStart.tv_nsec) / 1e6;
  state.counters["median_ms"] = Percentile(ms, 0.5);
  // The processor time of all the program's threads per frame: on a busy machine the wall-clock
  // figures grow with the load, this one much less.
  state.counters["cpu_ms"] = cpuMs / static_cast<double>(ms.size());
  state.counters["p95_ms"] = Percentile(ms, 0.95);
  const char* threads = std::getenv("LP_NUM_THREADS");
  state.SetLabel(std::string(threads != nullptr ? threads : "default") + " renderer threads");
}
BENCHMARK(BM_TitleFrame)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Headless, as the tests run: no window on screen, no sound device.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (std::getenv("LP_NUM_THREADS") == nullptr) {
    int status = 0;
    for (const char* threads : {"8", "1"}) {
      const pid_t child = fork();
      if (child == 0) {
        setenv("LP_NUM_THREADS", threads, 1);
        execv("/proc/self/exe", argv);
        _exit(127);
      }
      int childStatus = 0;
      if (child < 0 || waitpid(child, &childStatus, 0) < 0 || !WIFEXITED(childStatus) || WEXITSTATUS(childStatus) != 0)
        status = 1;
    }
    return status;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
