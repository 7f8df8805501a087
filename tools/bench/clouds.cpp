// Frame times of the cloud background (CCloudScene::Draw at 1280x720, finished on the GPU) for
// each quality preset of the title's state files, with llvmpipe on 1 and on 8 threads. Every
// case runs in a child process of its own, so that LP_NUM_THREADS takes effect and no GL state
// crosses cases. Counters: median_ms and p95_ms over 60 frames after the warm-up; cpu_ms, the
// CPU time of all the process's threads per frame (median), which a busy machine inflates less;
// puffs, the number alive.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModel.h"
#include "engine/graphics/CModelManager.h"
#include "engine/task/CTaskManager.h"
#include "framework/base/CDrawContext.h"
#include "framework/base/CGameContext.h"
#include "framework/base/CUpdateContext.h"
#include "framework/clouds/CCloudScene.h"
#include "framework/clouds/CloudParams.h"
#include "framework/clouds/SceneStateFile.h"
#include "platform/gfx/Device.h"
#include "tests/support/GlContext.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720, kFrames = 60;

struct Result {
  double median = 0, p95 = 0;
  double cpu = 0;  // CPU time of the whole process (all renderer threads) per frame, median
  int puffs = 0;
  bool ok = false;
};

double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// In the child: one scene, warmed up as the title does, then the timed frames.
Result Measure(int preset) {
  Result r;
  std::filesystem::current_path(PELLORY_DATA_DIR);
  testsupport::GlContext gl;
  if (!gl.Ok()) return r;
  auto device = gfx::Device::Create({kWidth, kHeight, 0});
  if (!device) return r;
  Vantor::CImage::SetDevice(device.get());
  Vantor::CModel::SetDevice(device.get());
  Vantor::CEffect::SetDevice(device.get());
  {
    Vantor::CImageManager images;
    Vantor::CModelManager models;
    Vantor::CEffectManager effects;
    CTaskManager tasks;
    CGameContext game;
    game.aspectRatio = static_cast<float>(kWidth) / kHeight;
    game.cloudTextureWidth = game.cloudTextureHeight = 256;
    CUpdateContext update;
    CDrawContext draw;
    auto fill = [&](auto& c) {
      c.device = device.get();
      c.imageManager = &images;
      c.modelManager = &models;
      c.effectManager = &effects;
      c.taskManager = &tasks;
      c.gameContext = &game;
    };
    fill(update);
    fill(draw);
    images.CreatePlane(kWidth, kHeight, "target", false);
    Vantor::CImage* target = images.GetImage("target");
    CCloudScene cloud;
    cloud.Create(&update);
    // Preset -1: the lowest preset without clouds (the sky and the water alone).
    CScene03State state = LoadSceneState(".\\others\\title_" + std::to_string(std::max(0, preset)) + ".dat");
    if (preset < 0) state.Set(6, 0);
    cloud.SetParameters(state);
    for (int i = 0; i < 900; ++i) tasks.Update(&update);
    for (int i = 0; i < 3; ++i) {
      cloud.Draw(&draw, target);
      glFinish();
    }
    std::vector<double> ms, cpu;
    for (int f = 0; f < kFrames; ++f) {
      tasks.Update(&update);
      const double c0 = ProcessCpuMs();
      const auto t0 = std::chrono::steady_clock::now();
      cloud.Draw(&draw, target);
      glFinish();
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      cpu.push_back(ProcessCpuMs() - c0);
    }
    std::sort(cpu.begin(), cpu.end());
    r.cpu = cpu[cpu.size() / 2];
    for (int i = 0; i < tasks.GetTaskCount(); ++i) r.puffs += tasks.GetTask(i)->GetTypeId() == CloudTask::kParticle;
    std::sort(ms.begin(), ms.end());
    r.median = ms[ms.size() / 2];
    r.p95 = ms[(ms.size() * 95) / 100];
    r.ok = true;
    cloud.ReleaseResources(&update);
  }
  Vantor::CImage::SetDevice(nullptr);
  Vantor::CModel::SetDevice(nullptr);
  Vantor::CEffect::SetDevice(nullptr);
  return r;
}

void BM_CloudFrame(benchmark::State& state) {
  const int preset = static_cast<int>(state.range(0));
  const int threads = static_cast<int>(state.range(1));
  Result r;
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("pipe");
      return;
    }
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
      const Result m = Measure(preset);
      if (write(fds[1], &m, sizeof m) != static_cast<ssize_t>(sizeof m)) _exit(2);
      _exit(0);
    }
    close(fds[1]);
    const bool got = read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!got || !r.ok) {
      state.SkipWithError("the measuring process failed");
      return;
    }
    state.SetIterationTime(r.median / 1000.0);
  }
  state.counters["median_ms"] = r.median;
  state.counters["p95_ms"] = r.p95;
  state.counters["cpu_ms"] = r.cpu;
  state.counters["puffs"] = r.puffs;
}
BENCHMARK(BM_CloudFrame)
    ->ArgNames({"preset", "lp_threads"})
    ->ArgsProduct({{-1, 0, 1, 2, 3, 4}, {1, 8}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
