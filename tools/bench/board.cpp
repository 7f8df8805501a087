// Cost of drawing the whole board in all its passes at 1280 x 720: every bead's drawing pass
// and flash into the back buffer, then its flash and glare into the glare layer, with the two
// panels and plates. Two boards: the start position at rest (60 glass beads, 4 chips), and a
// busy one where every cell draws its most (32 chips appearing with glare, 32 just flipped with
// a flash). The software rasteriser takes its thread count once per process, so the program
// runs the benchmarks in one child process per count (1 and 8 threads, or the counts given in
// PELLORY_BENCH_THREADS, e.g. "1 4 8"). Each result reports the median and the 95th percentile
// of the frame time in milliseconds.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModel.h"
#include "engine/graphics/CModelManager.h"
#include "engine/task/CTaskManager.h"
#include "framework/app/ViewConstants.h"
#include "framework/base/CDrawContext.h"
#include "framework/base/CUpdateContext.h"
#include "framework/util/CMeshFont.h"
#include "platform/gfx/Device.h"
#include "scenes/game/board/CGame_Board.h"
#include "scenes/game/board/CGame_EmptySphere.h"
#include "scenes/game/board/CGame_PatternedSphere.h"
#include "scenes/game/board/CGame_SphereController.h"
#include "scenes/game/panel/CGame_PlayerInfo.h"
#include "tests/support/GlContext.h"
#include "tools/bench/FrameBench.h"

namespace {

// Builds a small stand-alone game view, puts a board into one fixed state and times how long
// drawing that state takes. Each benchmark opens its own Scene, adds tasks to its task list, runs
// a few updates to bring the beads to the wanted step, and then hands over to Measure. From there
// on only Frame runs, and it finds what to draw by walking the task list and testing each task's
// class. No update happens while timing, so the animation stays at the step the setup left it.
constexpr int kWidth = 1280, kHeight = 720;
constexpr double H = kViewHalfHeight;

// Owns the GL context, the device and the managers the tasks draw with. The member order matters:
// members are destroyed in reverse, so the device goes before the context it was created on. The
// two contexts hold raw pointers into this object, including the addresses of view and projection,
// so they are valid only while the Scene lives.
struct Scene {
  testsupport::GlContext gl;
  std::unique_ptr<gfx::Device> device;
  std::unique_ptr<Vantor::CImageManager> images;
  std::unique_ptr<Vantor::CModelManager> models;
  std::unique_ptr<Vantor::CEffectManager> effects;
  std::unique_ptr<CMeshFont> font;
  std::unique_ptr<CTaskManager> tasks;
  gfx::Matrix view, projection;
  CUpdateContext update;
  CDrawContext draw;

  // Returns false before any manager exists when there is no GL context or device, so a caller
  // must not go on to AddPanels or Frame, which use the task list and images unchecked.
  bool Open() {
    if (!gl.Ok()) return false;
    device = gfx::Device::Create({kWidth, kHeight, 0});
    if (!device) return false;
    // The image, model and effect classes take their device through a static setter, so it is set
    // before the managers start creating things.
    Vantor::CImage::SetDevice(device.get());
    Vantor::CModel::SetDevice(device.get());
    Vantor::CEffect::SetDevice(device.get());
    images = std::make_unique<Vantor::CImageManager>();
    models = std::make_unique<Vantor::CModelManager>();
    effects = std::make_unique<Vantor::CEffectManager>();
    tasks = std::make_unique<CTaskManager>();
    images->CreateBackBuffer("BackBuffer");
    images->CreatePlane(kWidth, kHeight, "Main", false);
    images->CreatePlane(256, 256, "glare_0", false);
    images->CreatePlane(CGame_PatternedSphere::kBackWidth, CGame_PatternedSphere::kBackHeight, "cube_back", false);
    images->CreateFromFile("images\\hibiscus_illust_border2.png", "hibiscus_illust_border2");
    images->CreateFromFile("images\\sunflower_illust_border2.png", "sunflower_illust_border2");
    effects->CreateEffect("materials\\GameMain_EmptySphere.obj", "GameMain_EmptySphere", 1);
    effects->CreateEffect("materials\\GameMain_EmptySphere_Glare.obj", "GameMain_EmptySphere_Glare", 1);
    effects->CreateEffect("materials\\GameMain_PatternedSphere.obj", "GameMain_PatternedSphere", 1);
    effects->CreateEffect("materials\\Game_PlayerInfo_Plate.obj", "PlayerInfo_Plate", 1);
    effects->CreateEffect("materials\\MeshFont.obj", "MeshFont", 1);
    models->CreateModel("models\\sphere.x", "sphere");
    models->CreateModel("models\\sphere_uzu.x", "patterned_sphere");
    models->CreateModel("models\\game_info_plate.x", "info_plate");
    // The font keeps company with the model manager it is built from, which is why it is made
    // after the models and released before them.
    font = std::make_unique<CMeshFont>(models.get());
    view = gfx::LookAtLH({0, 0, kViewCameraZ}, {0, 0, 0}, {0, 1, 0});
    projection = gfx::PerspectiveFovLH(kViewFovY, float(kWidth) / kHeight, 0.0f, kViewFarZ);
    update.device = draw.device = device.get();
    update.imageManager = draw.imageManager = images.get();
    update.modelManager = draw.modelManager = models.get();
    update.effectManager = draw.effectManager = effects.get();
    update.taskManager = draw.taskManager = tasks.get();
    update.view = draw.view = &view;
    update.projection = draw.projection = &projection;
    draw.meshFont = font.get();
    // Frame does not clear or fill Main itself, so it gets one flat opaque colour here.
    images->GetImage("Main")->Clear(0xFF6090D0);
    return true;
  }

  // Releases users before what they use: the tasks first, then the font, then the managers. The
  // static device pointers are cleared last but still before the device member is destroyed, so
  // none is left dangling for the next benchmark's Scene. After a failed Open the resets act on
  // null pointers and do nothing.
  ~Scene() {
    tasks.reset();
    font.reset();
    effects.reset();
    models.reset();
    images.reset();
    Vantor::CImage::SetDevice(nullptr);
    Vantor::CModel::SetDevice(nullptr);
    Vantor::CEffect::SetDevice(nullptr);
  }

  // Places a panel and its plate on each side, in multiples of the view's half height: side 0 gets
  // x = -1.1248387 * H, side 1 the same distance to the right. The new tasks are handed to the
  // task manager; nothing here deletes them.
  void AddPanels() {
    for (int side = 0; side < 2; ++side) {
      const float x = static_cast<float>((side == 0 ? -1 : 1) * 1.1248387 * H);
      CGame_PlayerInfoCreateInfo panel;
      panel.position = {x, static_cast<float>(0.5473433 * H), 0};
      panel.name = side == 0 ? "You" : "Com";
      panel.side = side;
      panel.count = 2;
      tasks->AddTask(new CGame_PlayerInfo(panel));
      CGame_PlayerInfo_PlateCreateInfo plate;
      plate.mode = side == 0 ? 0 : 1;
      plate.position = {x, static_cast<float>(0.70611 * H), 0};
      const float s = static_cast<float>(0.0033325 * H);
      plate.scale = {s, s, s};
      tasks->AddTask(new CGame_PlayerInfo_Plate(plate));
    }
  }

  // The board pass and the glare pass of one frame, as the game scene draws them.
  void Frame() {
    gfx::Device& d = *device;
    std::vector<CGame_PatternedSphere*> beads;
    for (int i = 0; i < tasks->GetTaskCount(); ++i)
      if (auto* p = dynamic_cast<CGame_PatternedSphere*>(tasks->GetTask(i))) beads.push_back(p);
    // Comes before the back buffer is bound and cleared, so whatever target this step leaves set
    // has no effect on the board pass.
    CGame_PatternedSphere::DrawBackHalves(&draw, beads);
    d.SetRenderTarget(d.GetBackBuffer());
    d.Clear(gfx::ClearTarget | gfx::ClearDepth | gfx::ClearStencil, 0xFF000000, 1.0f, 0);
    d.SetTransform(gfx::TransformKind::View, view);
    d.SetTransform(gfx::TransformKind::Projection, projection);
    // Set again in each frame, so that a frame does not start from the depth state left by the
    // previous one's draws.
    d.SetRenderState(gfx::RenderState::ZEnable, 1);
    d.SetRenderState(gfx::RenderState::ZWriteEnable, 1);
    for (int i = 0; i < tasks->GetTaskCount(); ++i) {
      Vantor::Task::ITask* t = tasks->GetTask(i);
      if (auto* e = dynamic_cast<CGame_EmptySphere*>(t)) e->Draw(&draw);
      if (auto* p = dynamic_cast<CGame_PatternedSphere*>(t)) {
        p->Draw(&draw);
        p->DrawFlash(&draw);
      }
      if (auto* plate = dynamic_cast<CGame_PlayerInfo_Plate*>(t)) plate->Draw(&draw);
    }
    // The panels need a second walk over the list: they are drawn after all beads and plates, and
    // with the stencil test on, which is switched off again before the glare pass.
    d.SetRenderState(gfx::RenderState::StencilEnable, 1);
    for (int i = 0; i < tasks->GetTaskCount(); ++i)
      if (auto* panel = dynamic_cast<CGame_PlayerInfo*>(tasks->GetTask(i))) panel->Draw(&draw);
    d.SetRenderState(gfx::RenderState::StencilEnable, 0);
    Vantor::CImage* glare = images->GetImage("glare_0");
    // The layer persists between frames, so without this clear the last frame's light would still
    // be in it.
    glare->Clear(0);
    d.SetRenderTarget(glare->GetSurface());
    for (int i = 0; i < tasks->GetTaskCount(); ++i) {
      Vantor::Task::ITask* t = tasks->GetTask(i);
      if (auto* e = dynamic_cast<CGame_EmptySphere*>(t)) e->DrawGlare(&draw);
      if (auto* p = dynamic_cast<CGame_PatternedSphere*>(t)) {
        p->DrawFlash(&draw);
        p->DrawGlare(&draw);
      }
      if (auto* plate = dynamic_cast<CGame_PlayerInfo_Plate*>(t)) plate->DrawGlare(&draw);
    }
    // Ends with the back buffer bound, so the glare surface is not still the device's target when
    // the next frame begins or the images are released.
    d.SetRenderTarget(d.GetBackBuffer());
  }
};

void Measure(benchmark::State& state, Scene& scene) {
  benchsupport::MeasureFrames(state, [&scene] {
    // Resetting at the start of each frame means the counters read after the run describe the last
    // frame alone, not a sum over all of them.
    scene.device->ResetStatistics();
    scene.Frame();
  });
  state.counters["draws/frame"] = static_cast<double>(scene.device->Statistics().drawCalls);
  state.counters["target_switches/frame"] = static_cast<double>(scene.device->Statistics().targetSwitches);
}

void BM_BoardAtRest(benchmark::State& state) {
  Scene scene;
  if (!scene.Open()) {
    state.SkipWithError("no device");
    return;
  }
  scene.AddPanels();
  CGame_BoardCreateInfo info;
  auto* board = new CGame_Board(info);
  scene.tasks->AddTask(board);
  board->SetCellState(3, 3, 2);
  board->SetCellState(4, 4, 2);
  board->SetCellState(3, 4, 1);
  board->SetCellState(4, 3, 1);
  // The board gets its updates before the controllers are given actions. The loops below then give
  // action 7 to the 60 empty cells and 8 to the four chips set above, and three more updates let
  // these take effect.
  for (int i = 0; i < 100; ++i) scene.tasks->Update(&scene.update);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) board->GetController(x, y)->SetAction(board->GetCellState(x, y) == 0 ? 7 : 8);
  for (int i = 0; i < 3; ++i) scene.tasks->Update(&scene.update);
  Measure(state, scene);
}
// With manual time the library counts the time reported for each iteration, not its own clock, and
// repeats until about two seconds of it have built up.
BENCHMARK(BM_BoardAtRest)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BoardBusy(benchmark::State& state) {
  Scene scene;
  if (!scene.Open()) {
    state.SkipWithError("no device");
    return;
  }
  scene.AddPanels();
  CGame_BoardCreateInfo info;
  auto* board = new CGame_Board(info);
  scene.tasks->AddTask(board);
  for (int i = 0; i < 3; ++i) scene.tasks->Update(&scene.update);
  // Appearing chips (two passes and the glare's two) and flipped chips (two passes and two
  // flashes), the appear movers over so that every bead is on screen.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) board->GetController(x, y)->SetAction((x + y) % 2 == 0 ? 2 : 13);
  // The actions alternate like a chessboard: cell (0, 0) gets 2 and (1, 0) gets 13, 32 of each.
  // Only two updates follow, enough to start them; more would carry the animations further on.
  for (int i = 0; i < 2; ++i) scene.tasks->Update(&scene.update);
  // Puts each bead at its cell's own position by searching the 64 controllers for the one that
  // holds it. This must come after the last update, as a later one could move the beads again. A
  // bead that no controller holds stays where it is. The search is slow but lies outside the
  // timing.
  for (int i = 0; i < scene.tasks->GetTaskCount(); ++i) {
    auto* p = dynamic_cast<CGame_PatternedSphere*>(scene.tasks->GetTask(i));
    // The list mixes beads with other tasks, and killed beads can still be in it.
    if (p == nullptr || p->IsKilled()) continue;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (board->GetController(x, y)->GetSphere() == p) {
          const gfx::Vec3 home = board->GetController(x, y)->GetPosition();
          p->SetPosition(home.x, home.y, home.z);
        }
  }
  Measure(state, scene);
}
BENCHMARK(BM_BoardBusy)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  // The image, model and material names in Open are relative, so the working directory is set
  // before any benchmark runs; child processes inherit it. If the directory is missing this throws
  // and the program ends.
  std::filesystem::current_path(PELLORY_DATA_DIR);
  return benchsupport::RunPerRendererThreadCount(argc, argv);
}
