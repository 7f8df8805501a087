// One frame of the whole program with an effect built by an effect script in a scene of the
// test's own: a circle, a ring, a sprite and a model (one textured and one plain material, so
// both passes of "model_element_effect"), compared with a stored picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModelManager.h"
#include "framework/base/CGameContext.h"
#include "framework/app/ViewConstants.h"
#include "framework/effect/CEffectElement.h"
#include "framework/effect/DrawEffectElements.h"
#include "framework/effect/EffectScript.h"
#include "platform/gfx/Math.h"
#include "support/AppHarness.h"
#include "support/Golden.h"

namespace {

// Mesa's rasteriser threads can make LeakSanitizer's exit-time scan crash under ctest; one
// rasterising thread gives the same pictures. Read when the display starts.
const bool kSingleRasteriser = [] { return ::setenv("LP_NUM_THREADS", "0", 0) == 0; }();

// Two quads side by side facing the camera: the left one textured, the right one plain.
const char kPlateModel[] =
    "xof 0302txt 0032\n"
    "Mesh Plate {\n"
    " 8;\n"
    " -3.0; 1.5; 0.0;,\n  0.0; 1.5; 0.0;,\n  0.0;-1.5; 0.0;,\n -3.0;-1.5; 0.0;,\n"
    "  0.2; 1.5; 0.0;,\n  3.2; 1.5; 0.0;,\n  3.2;-1.5; 0.0;,\n  0.2;-1.5; 0.0;;\n"
    " 4;\n 3;0,1,2;,\n 3;0,2,3;,\n 3;4,5,6;,\n 3;4,6,7;;\n"
    " MeshNormals {\n  1;\n  0.0;0.0;-1.0;;\n  4;\n  3;0,0,0;,\n  3;0,0,0;,\n  3;0,0,0;,\n  3;0,0,0;;\n }\n"
    " MeshTextureCoords {\n  8;\n  0.0;0.0;,\n  1.0;0.0;,\n  1.0;1.0;,\n  0.0;1.0;,\n"
    "  0.0;0.0;,\n  1.0;0.0;,\n  1.0;1.0;,\n  0.0;1.0;;\n }\n"
    " MeshMaterialList {\n  2;\n  4;\n  0,\n  0,\n  1,\n  1;;\n"
    "  Material Textured {\n   1.0;1.0;1.0;1.0;;\n   8.0;\n   1.0;1.0;1.0;;\n   0.0;0.0;0.0;;\n"
    "   TextureFilename {\n    \"plate.png\";\n   }\n  }\n"
    "  Material Plain {\n   1.0;1.0;1.0;1.0;;\n   8.0;\n   1.0;1.0;1.0;;\n   0.0;0.0;0.0;;\n  }\n"
    " }\n"
    "}\n";

// Everything reaches its final state after 10 updates and stays.
const char kEffectScript[] =
    "local a = Effect.CreateAnimator_Still(-6, 4, 0, 0, 0, 0)\n"
    "local b = Effect.CreateAnimator_Still(6, 4, 0, 0, 0, 0)\n"
    "local c = Effect.CreateAnimator_Still(-6, -4, 0, 0, 0, 0)\n"
    "local d = Effect.CreateAnimator_Still(5, -4, 0, 0, 0, 0)\n"
    "local turn = Effect.CreateAnimator_Still(0.25, 0.45, 0.1, 0, 0, 0)\n"
    "-- a disc, white at the centre fading to clear orange, growing to radius 3\n"
    "Effect.CreateElement_Circle(255, 255, 255, 255,  255, 255, 255, 255,  0, 255, 64, 0,  0, 255, 64, 0,\n"
    "  1, 3, 0, 0, 0,  0, 10, 0,  a, a)\n"
    "-- a ring around radius 2.5, both bands, strong blue in the middle fading to clear edges\n"
    "Effect.CreateElement_Ring(0, 0, 160, 255,  0, 0, 160, 255,  192, 0, 160, 255,  192, 0, 160, 255,\n"
    "  0, 0, 160, 255,  0, 0, 160, 255,  0,  2.5, 2.5, 0,  1.5, 1.5, 0,  48, 3, 0.5,  0, 0,  0, 10, 0,  b, b)\n"
    "-- a picture of four coloured quarters, additive, at 80 %\n"
    "Effect.CreateElement_Sprite('test_sprite', 2, 5, 0, 2, 4, 0, 0.8, 0.8, 0, 1, 0, 0, 10, 0, 0, c, c)\n"
    "-- the plate model, turned, at 90 %\n"
    "Effect.CreateElement_Model('test_plate', 0.5, 1.0, 0, 0.9, 0.9, 0, 0, 0, 10, 0, 0, d, turn)\n";

// The test's scene: loads its image and model, runs the effect script at set-up, updates its
// task list and draws the effect elements with the camera every scene uses.
class EffectFrameScene : public IScene {
public:
  void OnInit(const CUpdateContext* ctx) override {
    CUpdateContext local = Local(ctx);
    local.imageManager->CreateFromFile("images/test/sprite.png", "test_sprite");
    // Backslashes, as the game writes model paths: the texture is looked up beside the model.
    local.modelManager->CreateModel("models\\test\\plate.x", "test_plate");
    Effect::ExecEffectScript("scripts/test/e_frame.lua", &local);
  }
  void OnUpdate(const CUpdateContext* ctx) override {
    CUpdateContext local = Local(ctx);
    GetTaskManager()->Update(&local);
  }
  void OnRender(const CDrawContext* ctx) override {
    CDrawContext local = *ctx;
    local.taskManager = GetTaskManager();
    const gfx::Vec3 eye{0.0f, 0.0f, kViewCameraZ};
    const gfx::Vec3 lookAt{0.0f, 0.0f, 0.0f};
    const gfx::Vec3 up{0.0f, 1.0f, 0.0f};
    const gfx::Matrix view = gfx::LookAtLH(eye, lookAt, up);
    const gfx::Matrix projection = gfx::PerspectiveFovLH(kViewFovY, ctx->gameContext->aspectRatio, kViewNearZ, kViewFarZ);
    local.view = &view;
    local.projection = &projection;
    local.lookAt = &lookAt;
    local.up = &up;
    gfx::Device* device = ctx->device;
    device->SetRenderState(gfx::RenderState::ZEnable, 0);
    device->SetRenderState(gfx::RenderState::ZWriteEnable, 0);
    device->SetRenderState(gfx::RenderState::AlphaTestEnable, 0);
    Effect::DrawEffectElements(*GetTaskManager(), local, Effect::ElementPass::StencilMarked);
  }
  void OnEnd(const CUpdateContext* ctx) override {
    ctx->modelManager->RemoveModel("test_plate");
    ctx->imageManager->RemoveImage("test_sprite");
  }
  const char* GetName() override { return "Effect Frame"; }
  int GetID() override { return 0; }

  int ElementCount() {
    int n = 0;
    for (int i = 0; i < GetTaskManager()->GetTaskCount(); ++i) n += GetTaskManager()->GetTask(i)->GetKind() == 2;
    return n;
  }

private:
  CUpdateContext Local(const CUpdateContext* ctx) {
    CUpdateContext local = *ctx;
    local.taskManager = GetTaskManager();
    return local;
  }
};

class EffectFrameFactory : public ISceneFactory {
public:
  IScene* Create() override { return new EffectFrameScene; }
  int GetID() override { return 0; }
};

// Rows of RGBA, top first, from 2 x 2 blocks of colours (top left, top right, bottom left, bottom
// right), each block `cell` pixels wide.
std::vector<uint8_t> Quarters(int cell, const uint32_t colours[4]) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 2 * cell; ++y) {
    for (int x = 0; x < 2 * cell; ++x) {
      const uint32_t c = colours[(y / cell) * 2 + x / cell];
      rgba.insert(rgba.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c),
                               static_cast<uint8_t>(c >> 24)});
    }
  }
  return rgba;
}

TEST(EffectFrame, ScriptBuiltElementsOfEveryKindInOneFrame) {
  ASSERT_TRUE(kSingleRasteriser);
  testsupport::AppHarness h;
  h.WriteFile("Pellory.ini", "[Setting]\nResolutionWidth=320\nResolutionHeight=240\n");
  h.WriteFile("scripts/test/e_frame.lua", kEffectScript);
  h.WriteFile("models/test/plate.x", kPlateModel);
  const uint32_t spriteColours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  const uint32_t plateColours[4] = {0xFFFFD000, 0xFF8000FF, 0xFF8000FF, 0xFFFFD000};
  std::filesystem::create_directories(h.PathOf("images/test"));
  ASSERT_TRUE(gfx::WritePng(h.PathOf("images/test/sprite.png").string(), 4, 4, Quarters(2, spriteColours).data()));
  ASSERT_TRUE(gfx::WritePng(h.PathOf("models/test/plate.png").string(), 8, 8, Quarters(4, plateColours).data()));

  h.Start([](CSceneManager& manager) { manager.AddSceneFactory(new EffectFrameFactory); });
  // The program loaded the model elements' effect at start.
  Vantor::CEffect* modelEffect = h.App().GetEffectManager()->GetEffect("model_element_effect");
  ASSERT_NE(modelEffect, nullptr);
  EXPECT_TRUE(modelEffect->IsLoaded());

  h.Tick(20);
  ASSERT_NE(h.CurrentScene(), nullptr);
  EXPECT_EQ(static_cast<EffectFrameScene*>(h.CurrentScene())->ElementCount(), 4);
  const gfx::ImageData frame = h.Capture("effect_frame.png");
  EXPECT_TRUE(testsupport::MatchesGolden(frame, "framework/golden/effect_scene_frame.png",
      {testsupport::At(0, 0, 0, 0x40, 0), testsupport::At(160, 120, 0, 0x40, 0), testsupport::NotAt(79, 66, 0, 0x40, 0),
       testsupport::NotAt(80, 180, 0, 0x40, 0)}));
}

}  // namespace
