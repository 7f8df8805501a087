// Program start to the first presented frame: the settings, the log switches, the engine frame
// with window, device, input and managers (StartPellory), then the main loop up to its first
// drawn and presented frame, with the logo scene. Each run is a fresh process, as a player's
// start is; the time is measured inside it and sent back through a pipe.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "framework/app/ProgramEntry.h"
#include "framework/scene/CSceneManager.h"
#include "scenes/copyright/CScene_Copyright.h"

namespace {

void RegisterScenes(CSceneManager& manager) { manager.AddSceneFactory(new CSceneFactory_Copyright); }

// In the child: seconds from the start to the first presented frame, or a negative value.
double StartToFirstFrame() {
  if (chdir(PELLORY_DATA_DIR) != 0) return -1.0;
  const auto start = std::chrono::steady_clock::now();
  PelloryProgram program = StartPellory(&RegisterScenes);
  while (program.app->GetRenderCount() == 0) {
    if (!program.app->RunOnce()) return -1.0;
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_StartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("pipe failed");
      return;
    }
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const double seconds = StartToFirstFrame();
      const bool sent = write(fds[1], &seconds, sizeof seconds) == static_cast<ssize_t>(sizeof seconds);
      _exit(sent ? 0 : 1);  // no clean-up: only the start is measured
    }
    close(fds[1]);
    double seconds = -1.0;
    const bool got = pid > 0 && read(fds[0], &seconds, sizeof seconds) == static_cast<ssize_t>(sizeof seconds);
    close(fds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    if (!got || seconds < 0.0) {
      state.SkipWithError("the program did not reach its first frame");
      return;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
