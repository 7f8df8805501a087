// One picture through the whole path: an X model with a textured and a plain material, lit
// and drawn through a two-pass effect into a render target that shares the back buffer's
// depth-stencil, compared with a stored image (tolerance 1 per channel).
//
// To make the stored image again: PELLORY_WRITE_GOLDEN=1 (writes into the source tree).
#include <gtest/gtest.h>

#include "support/Golden.h"

#include <cstdlib>
#include <filesystem>

#include "GraphicsTestBase.h"
#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CModelManager.h"
#include "support/TempDir.h"

namespace {

using enginetest::GraphicsTest;
using enginetest::MakePicture;
using testsupport::Rgba;
using namespace Vantor;

using GoldenTest = GraphicsTest;

// The order matters: files are laid out, the working directory changes, then the managers load by
// relative path. Each material is drawn twice, once per pass, with its parameters set between
// BeginPass and the draw.
TEST_F(GoldenTest, LitTexturedModelThroughATwoPassEffect) {
  const std::string source = PELLORY_SOURCE_DIR;
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "models");
  std::filesystem::create_directories(dir.Path() / "materials");
  std::filesystem::copy_file(source + "/tests/engine/fixtures/two_materials.x", dir.Path() / "models" / "two.x");
  std::filesystem::copy_file(source + "/tests/engine/fixtures/lit_two_pass.obj",
                             dir.Path() / "materials" / "Lit.obj");
  // A checkerboard of two colours with no channel in common, so a wrong texel shows as a
  // difference in the picture.
  auto tex = MakePicture(4, 4, [](int x, int y) {
    return ((x + y) & 1) ? Rgba{240, 200, 40, 255} : Rgba{40, 120, 230, 255};
  });
  ASSERT_TRUE(gfx::WritePng((dir.Path() / "models" / "tex.png").string(), 4, 4, tex.data()));
  testsupport::ScopedChdir chdir(dir.Path());

  Vantor::CModelManager models;
  Vantor::CEffectManager effects;
  models.CreateModel("models\\two.x", "two");
  effects.CreateEffect("materials\\Lit.obj", "Lit", 1);
  CModel* model = models.GetModel("two");
  CEffect* effect = effects.GetEffect("Lit");
  ASSERT_NE(model, nullptr);
  ASSERT_NE(effect, nullptr);
  ASSERT_TRUE(effect->IsLoaded());

  CImage target(96, 64, "golden", false);
  device_->SetRenderTarget(target.GetSurface());
  // MakeColour takes alpha first, so the background is red 20, green 24, blue 40. Depth is cleared
  // to 1, the far end, for the overlapping parts to be sorted.
  device_->Clear(gfx::ClearTarget | gfx::ClearDepth, gfx::MakeColour(255, 20, 24, 40), 1.0f, 0);
  const gfx::Matrix world = gfx::RotationY(0.5f) * gfx::RotationX(0.3f);
  const gfx::Matrix view = gfx::LookAtLH({0, 0, -6}, {0, 0, 0}, {0, 1, 0});
  // The aspect ratio 1.5 is the target's 96 / 64; a change to the target's size has to change it
  // too.
  const gfx::Matrix proj = gfx::PerspectiveFovLH(0.8f, 1.5f, 1.0f, 100.0f);
  gfx::Effect* fx = effect->GetEffect();
  ASSERT_TRUE(fx->SetTechnique("TShader"));
  for (std::uint32_t i = 0; i < model->GetMaterialCount(); ++i) {
    CImage* texture = model->GetTextures()[i];
    const gfx::Material& m = model->GetMaterials()[i];
    unsigned passes = 0;
    fx->Begin(&passes, 0);
    ASSERT_EQ(passes, 2u);
    fx->BeginPass(0);
    // Vectors are rows here, so the product is written in the order of application: world, view,
    // projection.
    fx->SetMatrix("g_mWVP", world * view * proj);
    fx->SetMatrix("g_mWorld", world);
    fx->SetVector("g_vLightDir", {0.4f, -0.5f, 1.0f, 0.0f});
    fx->SetVector("g_vColor", m.diffuse);
    // Set for each material, because a parameter keeps its value: the untextured one must not
    // sample what an earlier material bound.
    fx->SetBool("g_useTexture", texture != nullptr);
    if (texture != nullptr) fx->SetTexture("g_tex", texture->GetTexture());
    // Parameters changed after BeginPass reach the draw through CommitChanges, so it must come
    // before DrawSubset in both passes.
    fx->CommitChanges();
    model->DrawSubset(static_cast<int>(i));
    fx->EndPass();
    fx->BeginPass(1);
    // The second pass sets the glow alone and relies on the matrices still held from the first.
    fx->SetVector("g_vGlow", {0.25f, 0.1f, 0.0f, 0.0f});
    fx->CommitChanges();
    model->DrawSubset(static_cast<int>(i));
    fx->EndPass();
    fx->End();
  }
  // Once End has run, alpha blending must read as off, so that the passes leave no blending behind
  // for later drawing.
  EXPECT_EQ(device_->GetRenderState(gfx::RenderState::AlphaBlendEnable), 0u);

  auto actual = Pixels(target);
  // Three points are checked besides the stored image: two opposite corners must show the
  // background and (40, 32) must not. An empty picture therefore fails even against an equally
  // empty stored one.
  EXPECT_TRUE(testsupport::MatchesGolden({96, 64, actual.Data()}, "engine/golden/lit_two_pass.png",
      {testsupport::At(0, 0, 20, 24, 40), testsupport::At(95, 63, 20, 24, 40), testsupport::NotAt(40, 32, 20, 24, 40)}));
}

}  // namespace
