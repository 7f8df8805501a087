/*
 * Loads a small two-material .x model through CModel on a headless device and checks what comes
 * out: mesh, materials, texture images, log lines, ray hits and drawn pixels. The fixture lays out
 * a temporary working directory first, because model and texture paths are relative to it. The
 * last test goes through CModelManager instead, and takes model images through loss, clean-up,
 * device reset and restore in the order the device needs, checking that CImage pointers held by
 * callers stay the same.
 */
#include "engine/graphics/CModel.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "GraphicsTestBase.h"
#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CFontManager.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModelManager.h"
#include "platform/os/DebugOutput.h"
#include "support/TempDir.h"

namespace {

using enginetest::GraphicsTest;
using enginetest::MakePicture;
using testsupport::Rgba;
using namespace Vantor;

// The fixture model (two quads, the right one textured) copied to models\two.x in a fresh
// working directory, with its texture models\tex.png.
class CModelTest : public GraphicsTest {
protected:
  // The base SetUp comes first because it creates the device and sets it on the classes that the
  // tests construct. The directory change comes last, once the model and the solid green (0, 200,
  // 0) texture are in place.
  void SetUp() override {
    GraphicsTest::SetUp();
    std::filesystem::create_directories(dir_.Path() / "models");
    std::filesystem::copy_file(std::string(PELLORY_SOURCE_DIR) + "/tests/engine/fixtures/two_materials.x",
                               dir_.Path() / "models" / "two.x");
    auto rgba = MakePicture(2, 2, [](int, int) { return Rgba{0, 200, 0, 255}; });
    ASSERT_TRUE(gfx::WritePng((dir_.Path() / "models" / "tex.png").string(), 2, 2, rgba.data()));
    chdir_ = std::make_unique<testsupport::ScopedChdir>(dir_.Path());
  }
  // chdir_ is released while dir_ still exists, so the temporary folder is not the working
  // directory when it is destroyed. The base TearDown then takes the device away from the engine
  // classes.
  void TearDown() override {
    chdir_.reset();
    GraphicsTest::TearDown();
  }
  testsupport::TempDir dir_;
  std::unique_ptr<testsupport::ScopedChdir> chdir_;
};

TEST_F(CModelTest, LoadsSubsetsMaterialsAndNamedTextureImages) {
  os::DebugCapture capture;
  CModel model("models\\two.x", "two");
  EXPECT_TRUE(capture.Contains("models\\two.x\n"));
  EXPECT_TRUE(capture.Contains("texture(1) : tex.png\n"));
  ASSERT_NE(model.GetMesh(), nullptr);
  ASSERT_EQ(model.GetMaterialCount(), 2u);
  EXPECT_EQ(model.GetMesh()->SubsetCount(), 2);
  // Each quad is two triangles, so each of the two subsets has two faces.
  EXPECT_EQ(model.GetMesh()->SubsetFaceCount(0), 2);
  EXPECT_EQ(model.GetMesh()->SubsetFaceCount(1), 2);
  EXPECT_NEAR(model.GetMaterials()[0].diffuse.x, 0.8f, 1e-6f);
  EXPECT_NEAR(model.GetMaterials()[0].power, 8.0f, 1e-6f);
  EXPECT_NEAR(model.GetMaterials()[1].specular.x, 0.5f, 1e-6f);
  ASSERT_EQ(model.GetTextures().size(), 2u);
  EXPECT_EQ(model.GetTextures()[0], nullptr);
  ASSERT_NE(model.GetTextures()[1], nullptr);
  EXPECT_EQ(model.GetTextures()[1]->GetName(), "two_TEX_01");
  EXPECT_EQ(model.GetTextures()[1]->GetPath(), "models\\tex.png");
  EXPECT_NE(model.GetTextures()[1]->GetTexture(), nullptr);
  // Positions as the file gives them (left-handed, z not mirrored).
  bool found = false;
  // Looks for the corner (2, 1, 1). Had the loader mirrored z, it would be at (2, 1, -1) and the
  // search would fail.
  for (const gfx::Vec3& p : model.GetMesh()->Positions()) found |= p.x == 2.0f && p.y == 1.0f && p.z == 1.0f;
  EXPECT_TRUE(found);
}

TEST_F(CModelTest, RayHitsAndMissesTheMesh) {
  CModel model("models\\two.x", "two");
  const gfx::Mesh& mesh = *model.GetMesh();
  // From z = -5 with a direction of length 1, a distance of 5 puts the left quad at z = 0.
  gfx::RayHit front = mesh.Intersect({-1, 0, -5}, {0, 0, 1});
  EXPECT_TRUE(front.hit);
  EXPECT_FLOAT_EQ(front.distance, 5.0f);
  // The direction is not normalised: the distance counts its lengths.
  gfx::RayHit scaled = mesh.Intersect({1, 0.5f, -5}, {0, 0, 2});
  // The direction has length 2, so distance 3 means z = -5 + 3 * 2 = 1, the plane of the right
  // quad.
  EXPECT_TRUE(scaled.hit);
  EXPECT_FLOAT_EQ(scaled.distance, 3.0f);
  // Two-sided: from behind as well.
  EXPECT_TRUE(mesh.Intersect({-1, 0, 5}, {0, 0, -1}).hit);
  // Beside the quads, and with the mesh behind the ray.
  EXPECT_FALSE(mesh.Intersect({3, 0, -5}, {0, 0, 1}).hit);
  // The quad lies at distance -5 here; hits behind the origin do not count.
  EXPECT_FALSE(mesh.Intersect({-1, 0, 5}, {0, 0, 1}).hit);
  // Nearest hit: a ray along x through both quads' planes meets the left quad first.
  gfx::RayHit slanted = mesh.Intersect({-1.5f, 0, -1}, {0.5f, 0, 1});
  // At distance 1 the ray is at (-1, 0, 0), on the left quad. It reaches the right quad's plane z
  // = 1 at distance 2.
  EXPECT_TRUE(slanted.hit);
  EXPECT_FLOAT_EQ(slanted.distance, 1.0f);
}

TEST_F(CModelTest, DrawsItsSubsets) {
  CModel model("models\\two.x", "two");
  CImage target(64, 32, "t", false);
  device_->SetRenderTarget(target.GetSurface());
  // With no depth-stencil bound, the clear below names the colour target alone.
  device_->SetDepthStencilSurface(nullptr);
  device_->Clear(gfx::ClearTarget, 0, 1.0f, 0);
  // x is scaled by 0.25, so the model's edge at x = 2 lands at 0.5 in clip space, which is pixel
  // 48 of 64. The projection scales z by 0.1, which brings the right quad from z = 1 to 0.1, well
  // in front of the far plane.
  device_->SetTransform(gfx::TransformKind::World, gfx::Scaling(0.25f, 0.5f, 1));
  device_->SetTransform(gfx::TransformKind::View, gfx::Matrix::Identity());
  device_->SetTransform(gfx::TransformKind::Projection, gfx::Scaling(1, 1, 0.1f));
  device_->SetTexture(0, nullptr);
  // SelectArg1 passes the first argument through unmixed, so the pixel read back for the textured
  // quad is exactly the texel.
  device_->SetStageState(0, gfx::StageState::ColourOp, gfx::OpSelectArg1);
  device_->SetStageState(0, gfx::StageState::AlphaOp, gfx::OpSelectArg1);
  model.DrawSubset(0);  // no texture: opaque white
  device_->SetTexture(0, model.GetTextures()[1]->GetTexture());
  model.DrawSubset(1);
  model.DrawSubset(7);  // no such subset: nothing
  auto px = Pixels(target);
  // Pixel 24 has its centre at -0.23 in clip space, model x about -0.94, on the left quad. Pixel
  // 40 is at model x about 1.06 on the right quad, and pixel 2 is at about -3.7, outside both, so
  // it keeps the clear colour.
  EXPECT_EQ(px.At(24, 16), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(px.At(40, 16), (Rgba{0, 200, 0, 255}));
  EXPECT_EQ(px.At(2, 16), (Rgba{0, 0, 0, 0}));
}

TEST_F(CModelTest, MissingModelAndMissingTextureLogAndDrawNothing) {
  os::DebugCapture capture;
  CModel missing("models\\absent.x", "absent");
  EXPECT_TRUE(capture.Contains("failed:LoadFromXFile(models\\absent.x)\n"));
  // A model that fails to load is still a usable object: null mesh, no materials, no textures, and
  // DrawSubset must cope with the null mesh.
  EXPECT_EQ(missing.GetMesh(), nullptr);
  EXPECT_EQ(missing.GetMaterialCount(), 0u);
  EXPECT_TRUE(missing.GetTextures().empty());
  missing.DrawSubset(0);

  std::filesystem::remove(dir_.Path() / "models" / "tex.png");
  // Empties the log so that the next check sees the second model's lines alone.
  capture.Clear();
  CModel noTexture("models\\two.x", "two");
  EXPECT_TRUE(capture.Contains("fail:CreateTexture(models\\tex.png)\n"));
  ASSERT_NE(noTexture.GetMesh(), nullptr);
  // The slot still gets a CImage when its file is missing. Callers must therefore test both: a
  // null entry means no texture was named, a null GetTexture() means the file could not be loaded.
  ASSERT_NE(noTexture.GetTextures()[1], nullptr);
  EXPECT_EQ(noTexture.GetTextures()[1]->GetTexture(), nullptr);
}

// The folder is found by the backslash. "models/two.x" has none, so the folder part is empty and
// tex.png is sought in the working directory, where there is none, although the model itself
// loads.
TEST_F(CModelTest, PathWithoutBackslashLooksForTexturesInTheWorkingDirectory) {
  os::DebugCapture capture;
  CModel model("models/two.x", "fwd");
  ASSERT_NE(model.GetTextures()[1], nullptr);
  EXPECT_EQ(model.GetTextures()[1]->GetPath(), "tex.png");
  EXPECT_TRUE(capture.Contains("fail:CreateTexture(tex.png)\n"));
}

TEST_F(CModelTest, ManagerKeepsTextureNamesAndPointersAcrossAForcedReset) {
  Vantor::CImageManager images;
  Vantor::CFontManager fonts;
  Vantor::CEffectManager effects;
  Vantor::CModelManager models;
  // images holds the back buffer; the model textures live in the separate image manager inside
  // models, which is why their indices start at 0 there.
  EXPECT_EQ(images.CreateBackBuffer(""), 0);
  EXPECT_EQ(models.CreateModel("models\\two.x", "a"), 0);
  EXPECT_EQ(models.CreateModel("models\\two.x", "b"), 1);
  CImage* texA = models.GetModel("a")->GetTextures()[1];
  CImage* texB = models.GetModel("b")->GetTextures()[1];
  EXPECT_EQ(models.GetImageManager().GetImage("a_TEX_01"), texA);
  EXPECT_EQ(models.GetImageManager().GetImage("b_TEX_01"), texB);

  // The device reports Lost for two polls and NotReset on the third; Reset is called after that.
  device_->SimulateLoss(2);
  EXPECT_EQ(device_->TestState(), gfx::DeviceState::Lost);
  EXPECT_EQ(device_->TestState(), gfx::DeviceState::Lost);
  EXPECT_EQ(device_->TestState(), gfx::DeviceState::NotReset);
  // Every manager lets go of its device resources before Reset and makes them again after it. The
  // CImage objects stay alive meanwhile with a null texture.
  images.CleanUpAll();
  fonts.CleanUpAll();
  models.CleanUpAll();
  effects.LostAll();
  EXPECT_EQ(texA->GetTexture(), nullptr);
  ASSERT_TRUE(device_->Reset({320, 240, 0}));
  EXPECT_EQ(device_->TestState(), gfx::DeviceState::Ok);
  images.RestoreAll();
  fonts.RestoreAll();
  models.RestoreAll();
  effects.ResetAll();

  // Restoring must refill the existing CImage objects, not replace them, or pointers taken before
  // the loss would dangle.
  EXPECT_EQ(models.GetModel("a")->GetTextures()[1], texA);
  EXPECT_EQ(models.GetModel("b")->GetTextures()[1], texB);
  EXPECT_EQ(texA->GetName(), "a_TEX_01");
  EXPECT_NE(texA->GetTexture(), nullptr);
  // The back buffer image takes its size anew from the reset device, 320 in place of 640.
  EXPECT_EQ(images.GetImageByIndex(0)->GetWidth(), 320);

  // Removing a model removes its images; the later model's image moves down.
  models.RemoveModel("a");
  EXPECT_EQ(models.GetImageManager().GetImageCount(), 1);
  EXPECT_EQ(models.GetImageManager().GetImageByIndex(0), texB);
  EXPECT_EQ(models.GetModelByIndex(0)->GetName(), "b");
  models.RemoveModel("a");  // a second time: nothing
  // One more clean-up and restore shows that the removed model leaves nothing behind in the cycle
  // and that the remaining one keeps its image.
  models.CleanUpAll();
  models.RestoreAll();
  EXPECT_EQ(models.GetModel("b")->GetTextures()[1], texB);
}

}  // namespace
