#pragma once
// What the whole-picture benchmarks share: the measurement of one frame per iteration, and a main
// that runs the benchmarks once per software-renderer thread count, each in a child process
// (llvmpipe reads LP_NUM_THREADS once, when the first context is made).
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace benchsupport {

inline double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// The counters of a run of frames: median and 95th percentile of `ms`, the processor time
// `cpuMs` of all threads spread over the frames, and the renderer's thread count as the label.
inline void ReportFrames(benchmark::State& state, std::vector<double> ms, double cpuMs) {
  std::sort(ms.begin(), ms.end());
  if (ms.empty()) return;
  state.counters["cpu_ms_all"] = cpuMs / static_cast<double>(ms.size());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  const char* threads = std::getenv("LP_NUM_THREADS");
  state.SetLabel(std::string("threads ") + (threads != nullptr ? threads : "default"));
}

// One frame per iteration, finished on the renderer (manual time). Reports the median and the
// 95th percentile of the frame time, and the processor time of all threads per frame (the
// caller's and the rasteriser's): the frame time an idle machine with enough cores approaches.
template <class Frame>
void MeasureFrames(benchmark::State& state, Frame&& frame) {
  std::vector<double> ms;
  const double cpu0 = ProcessCpuMs();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    glFinish();
    const double dt = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ms.push_back(dt);
    state.SetIterationTime(dt / 1000.0);
  }
  ReportFrames(state, ms, ProcessCpuMs() - cpu0);
}

// The benchmarks, once per renderer thread count of PELLORY_BENCH_THREADS ("1 8" unless set),
// each in a child process. Returns the exit status for main.
inline int RunPerRendererThreadCount(int argc, char** argv) {
  if (std::getenv("PELLORY_BENCH_CHILD") == nullptr) {
    const char* list = std::getenv("PELLORY_BENCH_THREADS");
    std::istringstream counts(list != nullptr ? list : "1 8");
    std::string count;
    int status = 0;
    while (counts >> count) {
      std::fflush(stdout);
      const pid_t child = fork();
      if (child == 0) {
        setenv("LP_NUM_THREADS", count.c_str(), 1);
        setenv("PELLORY_BENCH_CHILD", "1", 1);
        execv("/proc/self/exe", argv);
        _exit(127);
      }
      int childStatus = 0;
      if (child < 0 || waitpid(child, &childStatus, 0) < 0 || !WIFEXITED(childStatus) ||
          WEXITSTATUS(childStatus) != 0)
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

}  // namespace benchsupport
