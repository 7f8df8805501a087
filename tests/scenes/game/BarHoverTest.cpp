// The game bars' hover through the whole program: a scene of the test's own makes the game's
// objects and runs the hover update every tick, while the harness moves the mouse.
#include <gtest/gtest.h>

#include <memory>

#include "engine/task/CTaskManager.h"
#include "framework/app/ViewConstants.h"
#include "framework/base/CGameContext.h"
#include "framework/base/CUpdateContext.h"
#include "framework/clouds/CCloudScene.h"
#include "framework/scene/IScene.h"
#include "scenes/game/GameObjects.h"
#include "scenes/game/GameResources.h"
#include "scenes/game/bar/CGame_Bar.h"
#include "support/AppHarness.h"

namespace {

class HoverScene : public IScene {
public:
  void OnInit(const CUpdateContext* ctx) override {
    CUpdateContext local = Local(ctx);
    GameScene::LoadResources(&local);
    if (ctx->gameContext != nullptr) ctx->gameContext->startSkipFrameGame = 0;
    GameScene::CreateObjects(&local, &cloud_, &objects_);
  }
  void OnUpdate(const CUpdateContext* ctx) override {
    CUpdateContext local = Local(ctx);
    GetTaskManager()->Update(&local);
    GameScene::UpdateBarHover(&local);
  }
  void OnRender(const CDrawContext*) override {}
  void OnEnd(const CUpdateContext* ctx) override {
    CUpdateContext local = Local(ctx);
    GameScene::ReleaseResources(&local, &cloud_);
  }
  const char* GetName() override { return "Hover"; }
  int GetID() override { return 0; }

  GameScene::GameObjects objects_;

private:
  // The scene camera in the context, as the game scene hands it to its tasks.
  CUpdateContext Local(const CUpdateContext* ctx) {
    CUpdateContext local = *ctx;
    local.taskManager = GetTaskManager();
    view_ = gfx::LookAtLH({0, 0, kViewCameraZ}, {0, 0, 0}, {0, 1, 0});
    projection_ = gfx::PerspectiveFovLH(kViewFovY, ctx->gameContext->aspectRatio, kViewNearZ, kViewFarZ);
    local.view = &view_;
    local.projection = &projection_;
    return local;
  }
  gfx::Matrix view_, projection_;
  std::unique_ptr<CCloudScene> cloud_;
};

class HoverFactory : public ISceneFactory {
public:
  IScene* Create() override { return new HoverScene; }
  int GetID() override { return 0; }
};

TEST(BarHover, TheBarUnderTheCursorIsSelectedAndLeavingDeselectsInTheSameTick) {
  testsupport::AppHarness h;
  h.WriteFile("Pellory.ini", "[Setting]\nResolutionWidth=320\nResolutionHeight=240\n");
  h.Start([](CSceneManager& manager) { manager.AddSceneFactory(new HoverFactory); });
  h.Tick(2);
  auto* scene = dynamic_cast<HoverScene*>(h.CurrentScene());
  ASSERT_NE(scene, nullptr);
  CGame_Bar* quit = scene->objects_.quitBar;
  ASSERT_NE(quit, nullptr);
  EXPECT_FALSE(quit->IsSelected());
  // The Quit bar's centre (-0.94 H, -0.868 H) lies at about (47, 224) of a 320 x 240 screen.
  h.MouseMove(47, 224);
  h.Tick(1);
  EXPECT_TRUE(quit->IsSelected());
  h.Tick(3);
  EXPECT_TRUE(quit->IsSelected());
  h.MouseMove(160, 120);
  h.Tick(1);
  EXPECT_FALSE(quit->IsSelected());
}

}  // namespace
