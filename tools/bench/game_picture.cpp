// The whole game picture during play: the cloud background of the game's state file and every
// drawing pass over the start position (board, panels, plates, Quit bar), one task-list update
// and one frame per iteration, at 1280 x 720 with the default settings (no multisampling, cloud
// texture 256 x 256). Reports the median and 95th percentile frame time, each pass's share, and
// draw calls and render-target switches per frame ("composition" is the present: resolve and copy
// to the window; the clears count with the clouds). Run once with LP_NUM_THREADS=1 for the
// single-thread figure (Mesa reads it when the display starts).
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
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

  // The frame as DrawGamePicture composes it, timed pass by pass (each pass finished before the
  // clock reads, so the shares add up to the frame).
  enum { kClouds, kBoard, kBlur, kGlare, kShadow, kComposition, kCount };
  std::vector<double> frames;
  double share[kCount] = {};
  std::uint64_t draws = 0, switches = 0;
  for (auto _ : state) {
    p.tasks_.Update(&p.update_);
    device->ResetStatistics();
    const auto t0 = Clock::now();
    for (const char* name : {"cube_back", "blur_0", "shadow_0", "shadow_1", "glare_0", "glare_1"})
      images.GetImage(name)->Clear(0);
    device->SetRenderTarget(back->GetSurface());
    device->Clear(gfx::ClearTarget | gfx::ClearDepth | gfx::ClearStencil, GameScene::kBackBufferClear, 1.0f, 0);
    device->SetRenderTarget(mainImage->GetSurface());
    device->Clear(gfx::ClearTarget | gfx::ClearDepth, GameScene::kMainClear, 1.0f, 0);
    GameScene::DrawCloudScene(dc, cloud.get(), mainImage, back);
    glFinish();
    const auto t1 = Clock::now();
    GameScene::BlurMain(dc, blur0, blur1, mainImage);
    glFinish();
    const auto t2 = Clock::now();
    GameScene::DrawBoardPass(dc, back, shadow0, glare0);
    GameScene::DrawBarPass(dc, back, shadow0, glare0);
    GameScene::DrawEffectPass(dc, back, shadow0);
    glFinish();
    const auto t3 = Clock::now();
    GameScene::ComposeGlare(dc, back, glare0, glare1);
    glFinish();
    const auto t4 = Clock::now();
    GameScene::ComposeShadow(dc, back, shadow0, shadow1);
    glFinish();
    const auto t5 = Clock::now();
    device->Present();
    glFinish();
    const auto t6 = Clock::now();
    share[kClouds] += Ms(t1 - t0);
    share[kBlur] += Ms(t2 - t1);
    share[kBoard] += Ms(t3 - t2);
    share[kGlare] += Ms(t4 - t3);
    share[kShadow] += Ms(t5 - t4);
    share[kComposition] += Ms(t6 - t5);
    frames.push_back(Ms(t6 - t0));
    draws = device->Statistics().drawCalls;
    switches = device->Statistics().targetSwitches;
  }
  double total = 0;
  for (double s : share) total += s;
  if (total <= 0) total = 1;
  state.counters["median_ms"] = Percentile(frames, 0.5);
  state.counters["p95_ms"] = Percentile(frames, 0.95);
  state.counters["clouds_%"] = 100 * share[kClouds] / total;
  state.counters["board_%"] = 100 * share[kBoard] / total;
  state.counters["blur_%"] = 100 * share[kBlur] / total;
  state.counters["glare_%"] = 100 * share[kGlare] / total;
  state.counters["shadow_%"] = 100 * share[kShadow] / total;
  state.counters["composition_%"] = 100 * share[kComposition] / total;
  state.counters["draws/frame"] = static_cast<double>(draws);
  state.counters["target_switches/frame"] = static_cast<double>(switches);
  GameScene::ReleaseResources(&p.update_, &cloud);
}
BENCHMARK(BM_GamePicture)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
