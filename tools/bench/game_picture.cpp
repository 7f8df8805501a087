// The whole game picture during play: the cloud background of the game's state file and every
// drawing pass over the start position (board, panels, plates, Quit bar), one task-list update
// and one frame per iteration, at 1280 x 720 with the default settings (no multisampling, cloud
// texture 256 x 256). Reports the median and 95th percentile frame time, each pass's share and
// render-target switches, and draw calls and render-target switches per frame ("layers" is
// every object drawn into the shadow and glare layers; "glare" and "shadow" are their blurs;
// "board" is the back buffer's clear with the background laid on it, every object drawn into
// it (beads, panels, bars, effect elements) and both layers laid over it; "composition" is the
// present: resolve and copy to the window; the layers' clears and the beads' far halves count
// with the clouds).
// A share is the processor time of all threads spent in the pass, so it holds on a busy
// machine; cpu_ms_all is their sum per frame and no_clouds_ms the frame time less the clouds'
// part. Like the board's benchmark it runs once per renderer thread count of
// PELLORY_BENCH_THREADS ("1 8" unless set), each in a child process.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <memory>
#include <vector>

#include "engine/graphics/CImageManager.h"
#include "framework/clouds/CCloudScene.h"
#include "platform/os/Random.h"
#include "scenes/game/GameObjects.h"
#include "scenes/game/GamePasses.h"
#include "scenes/game/board/CGame_Board.h"
#include "tests/support/GamePicture.h"
#include "tests/support/TempDir.h"
#include "tools/bench/FrameBench.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

void BM_GamePicture(benchmark::State& state) {
  testsupport::ScopedChdir chdir(PELLORY_DATA_DIR);
  os::SeedRand(1);
  gametest::GamePicture p(1280, 720, 0);
  if (!p.Ok()) {
    state.SkipWithError("no device");
    return;
  }
  p.game_.cloudTextureWidth = 256;
  p.game_.cloudTextureHeight = 256;
  p.game_.cloudSceneFileGame = ".\\others\\game_3.dat";
  p.game_.startSkipFrameGame = 700;
  p.game_.playerNameRed = "YOU";
  p.game_.playerNameYellow = "COM";
  std::unique_ptr<CCloudScene> cloud;
  GameScene::GameObjects objects;
  GameScene::CreateObjects(&p.update_, &cloud, &objects);
  objects.board->SetCellState(3, 3, 2);
  objects.board->SetCellState(4, 4, 2);
  objects.board->SetCellState(3, 4, 1);
  objects.board->SetCellState(4, 3, 1);
  for (int i = 0; i < 60; ++i) p.tasks_.Update(&p.update_);

  Vantor::CImageManager& images = p.images_;
  Vantor::CImage* back = images.GetImageByIndex(0);
  auto* mainImage = images.GetImage("Main");
  auto* blur0 = images.GetImage("blur_0");
  auto* blur1 = images.GetImage("blur_1");
  auto* shadow0 = images.GetImage("shadow_0");
  auto* shadow1 = images.GetImage("shadow_1");
  auto* glare0 = images.GetImage("glare_0");
  auto* glare1 = images.GetImage("glare_1");
  const CDrawContext* dc = &p.draw_;
  gfx::Device* device = p.device_.get();

  // The median and the 95th percentile are of whole frames as the scene draws them. Every other
  // frame is drawn again pass by pass, each pass finished before the clocks read, for the shares
  // (finishing the renderer between passes costs a little on its own, so those frames are not
  // the ones timed).
  enum { kClouds, kBlur, kLayers, kGlare, kShadow, kBoard, kComposition, kCount };
  static const char* const kNames[kCount] = {"clouds", "blur", "layers", "glare", "shadow", "board", "composition"};
  std::vector<double> frames, noClouds;
  double cpu[kCount] = {};
  std::uint64_t draws = 0, switches = 0, passSwitches[kCount] = {};
  bool byPass = false;
  for (auto _ : state) {
    p.tasks_.Update(&p.update_);
    device->ResetStatistics();
    byPass = !byPass;
    if (!byPass) {
      const auto t0 = Clock::now();
      GameScene::DrawGamePicture(dc, cloud.get());
      device->Present();
      glFinish();
      frames.push_back(Ms(Clock::now() - t0));
      draws = device->Statistics().drawCalls;
      switches = device->Statistics().targetSwitches;
      continue;
    }
    Clock::time_point wall[kCount + 1];
    double used[kCount + 1];
    std::uint64_t switched[kCount + 1];
    int step = 0;
    const auto mark = [&] {
      glFinish();
      wall[step] = Clock::now();
      used[step] = benchsupport::ProcessCpuMs();
      switched[step] = device->Statistics().targetSwitches;
      ++step;
    };
    mark();
    for (const char* name : {"blur_0", "glare_0"}) images.GetImage(name)->Clear(0);
    GameScene::DrawBeadBackHalves(dc);
    GameScene::DrawCloudScene(dc, cloud.get(), mainImage);
    mark();
    GameScene::BlurMain(dc, blur0, blur1, mainImage);
    mark();
    GameScene::DrawLayers(dc, shadow0, glare0);
    mark();
    const GameScene::LayerBoxes layers = GameScene::FindLayerBoxes(dc, glare0, shadow0);
    GameScene::BlurLayers(dc, layers, glare0, glare1, nullptr, nullptr);
    mark();
    Vantor::CImage* shadow = GameScene::BlurLayers(dc, layers, nullptr, nullptr, shadow0, shadow1);
    mark();
    GameScene::DrawObjects(dc, back, mainImage);
    GameScene::ComposeLayers(dc, layers, back, glare0, glare1, shadow);
    mark();
    device->Present();
    mark();
    for (int i = 0; i < kCount; ++i) {
      cpu[i] += used[i + 1] - used[i];
      passSwitches[i] = switched[i + 1] - switched[i];
    }
    noClouds.push_back(Ms(wall[kCount] - wall[kClouds + 1]));
  }
  double total = 0;
  for (double s : cpu) total += s;
  if (total <= 0) total = 1;
  state.counters["median_ms"] = Percentile(frames, 0.5);
  state.counters["p95_ms"] = Percentile(frames, 0.95);
  state.counters["no_clouds_ms"] = Percentile(noClouds, 0.5);
  state.counters["cpu_ms_all"] = total / static_cast<double>(std::max<size_t>(1, frames.size()));
  for (int i = 0; i < kCount; ++i) {
    state.counters[std::string(kNames[i]) + "_%"] = 100 * cpu[i] / total;
    state.counters[std::string(kNames[i]) + "_switches"] = static_cast<double>(passSwitches[i]);
  }
  state.counters["draws/frame"] = static_cast<double>(draws);
  state.counters["target_switches/frame"] = static_cast<double>(switches);
  const char* threads = std::getenv("LP_NUM_THREADS");
  state.SetLabel(std::string("threads ") + (threads != nullptr ? threads : "default"));
  GameScene::ReleaseResources(&p.update_, &cloud);
}
BENCHMARK(BM_GamePicture)->Unit(benchmark::kMillisecond)->Iterations(240);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunPerRendererThreadCount(argc, argv); }
