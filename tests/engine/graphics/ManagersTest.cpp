/*
 * Checks how the image, effect and model managers number, find, remove and restore their objects,
 * and what happens when a file or font cannot be loaded. Creating returns an index that follows
 * creation order, and removal closes the gap, so a kept index can go stale while a pointer to a
 * remaining object stays good. Objects that fail to load are registered all the same and have to
 * take every call without drawing. The last test carries images through clean-up, device reset and
 * restore.
 */
#include <gtest/gtest.h>

#include "GraphicsTestBase.h"
#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModelManager.h"
#include "platform/os/DebugOutput.h"

namespace {

using enginetest::GraphicsTest;
using namespace Vantor;

using ManagersTest = GraphicsTest;

// The back buffer takes index 0 and planes follow. After "b" at index 2 is removed, "c" moves from
// 3 to 2 and is still the same object.
TEST_F(ManagersTest, ImageIndicesFollowCreationAndMoveDownOnRemoval) {
  Vantor::CImageManager images;
  EXPECT_EQ(images.CreateBackBuffer(""), 0);
  EXPECT_EQ(images.CreatePlane(8, 8, "a", false), 1);
  EXPECT_EQ(images.CreatePlane(8, 8, "b", false), 2);
  EXPECT_EQ(images.CreatePlane(8, 8, "c", true), 3);
  CImage* c = images.GetImage("c");
  images.RemoveImage("b");
  EXPECT_EQ(images.GetImageByIndex(2), c);
  EXPECT_EQ(images.GetImage("c"), c);
  EXPECT_EQ(images.GetImageByIndex(0)->GetKind(), CImage::kBackBuffer);
  // The capture starts here so that the exact comparisons below see the second removal, which logs
  // nothing, and then the failed lookup, which logs one line.
  os::DebugCapture capture;
  images.RemoveImage("b");  // a second time: nothing, silently
  EXPECT_EQ(images.GetImageCount(), 3);
  EXPECT_EQ(capture.Text(), "");
  EXPECT_EQ(images.GetImage("b"), nullptr);
  EXPECT_EQ(capture.Text(), "Failed:GetImage(b)\n");
  // With three images left, 3 is one past the end. Indices out of range on either side give null.
  EXPECT_EQ(images.GetImageByIndex(3), nullptr);
  EXPECT_EQ(images.GetImageByIndex(-1), nullptr);
}

// A repeated name neither replaces nor refuses: "x" is 0 and the two "dup" planes are 1 and 2.
// Lookup by name reaches the first.
TEST_F(ManagersTest, ASecondObjectUnderAUsedNameGetsItsOwnIndexAndIsCleanedUpToo) {
  Vantor::CImageManager images;
  images.CreatePlane(8, 8, "x", false);
  images.CreatePlane(8, 8, "dup", false);
  EXPECT_EQ(images.CreatePlane(16, 16, "dup", false), 2);
  CImage* first = images.GetImageByIndex(1);
  CImage* second = images.GetImageByIndex(2);
  EXPECT_EQ(images.GetImage("dup"), first);
  // Clean-up and restore must go by object and not by name, or the second "dup" would keep its
  // surface through a reset.
  images.CleanUpAll();
  EXPECT_EQ(second->GetSurface(), nullptr);
  images.RestoreAll();
  EXPECT_NE(second->GetSurface(), nullptr);
  // Removing the name removes the first; the name then reaches the second.
  images.RemoveImage("dup");
  EXPECT_EQ(images.GetImage("dup"), second);
  EXPECT_EQ(images.GetImageByIndex(1), second);

  Vantor::CEffectManager effects;
  effects.CreateEffect("materials\\none.obj", "e", 1);
  // Effects and models number repeated names in the same way, and a file that fails to load uses
  // up an index too.
  EXPECT_EQ(effects.CreateEffect("materials\\none.obj", "e", 1), 1);
  Vantor::CModelManager models;
  models.CreateModel("models\\none.x", "m");
  EXPECT_EQ(models.CreateModel("models\\none.x", "m"), 1);
}

TEST_F(ManagersTest, LookupsOfUnknownNamesLogOneLine) {
  Vantor::CEffectManager effects;
  Vantor::CModelManager models;
  os::DebugCapture capture;
  EXPECT_EQ(effects.GetEffect("Gaussian"), nullptr);
  EXPECT_EQ(capture.Text(), "Failed:GetEffect(Gaussian)\n");
  capture.Clear();
  EXPECT_EQ(models.GetModel("sphere"), nullptr);
  EXPECT_EQ(capture.Text(), "Failed:GetMode(sphere)\n");
}

// A failed load still yields an index, a "succeed" log line and a non-null CEffect, so IsLoaded()
// is what tells the two apart. Its GetEffect() can be called through like a loaded one.
TEST_F(ManagersTest, EffectsThatCannotLoadAreRegisteredAndDrawNothing) {
  Vantor::CEffectManager effects;
  os::DebugCapture capture;
  EXPECT_EQ(effects.CreateEffect("materials\\missing.obj", "missing", 1), 0);
  EXPECT_EQ(effects.CreateEffect("materials\\missing.obj", "mode2", 2), 1);
  EXPECT_TRUE(capture.Contains("materials\\missing.obj: cannot open the file\n"));
  EXPECT_TRUE(capture.Contains("succeed:Create CEffect(missing)\n"));
  EXPECT_TRUE(capture.Contains("succeed:Create CEffect(mode2)\n"));
  CEffect* e = effects.GetEffect("missing");
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(e->IsLoaded());
  EXPECT_FALSE(effects.GetEffect("mode2")->IsLoaded());
  // A loss and reset must pass over effects that never loaded.
  effects.LostAll();
  effects.ResetAll();

  CImage target(8, 8, "t", false);
  target.Clear(gfx::MakeColour(255, 9, 9, 9));
  device_->SetRenderTarget(target.GetSurface());
  gfx::Effect* fx = e->GetEffect();
  fx->SetTechnique("TShader");
  fx->Begin(nullptr, 0);
  fx->BeginPass(0);
  fx->SetMatrix("g_mWVP", gfx::Matrix::Identity());
  fx->CommitChanges();
  // The four corners span the whole clip range, so a draw that got through would change pixel (4,
  // 4) from the grey 9 set above.
  target.Draw(-1, 1, 0, 1, 1, 0, 1, -1, 0, -1, -1, 0, &target, 0, 8, 0, 8, 1, 4, 1.0f);
  fx->EndPass();
  fx->End();
  EXPECT_EQ(Pixels(target).At(4, 4), (testsupport::Rgba{9, 9, 9, 255}));
  effects.RemoveEffect("missing");
  // Removing a name a second time does nothing: "mode2" remains and the count is 1.
  effects.RemoveEffect("missing");
  EXPECT_EQ(effects.GetEffectCount(), 1);
}

TEST_F(ManagersTest, MissingFontFaceLogsAndItsTextDrawsNothing) {
  os::DebugCapture capture;
  // An empty face name gives no font. The CFont object exists with a null GetFont(), as does one
  // from a default CFontDesc.
  CFont font(CFontDesc(6, 12, ""), "empty");
  EXPECT_TRUE(capture.Contains("failed:D3DXCreateFont\n"));
  EXPECT_EQ(font.GetFont(), nullptr);
  CFont noFace(CFontDesc(), "null");
  EXPECT_EQ(noFace.GetFont(), nullptr);
  CImage target(32, 16, "t", false);
  target.Clear(0);
  target.DrawText(&font, 2, 2, "text", 0xFFFFFFFF, 0);
  auto px = Pixels(target);
  // The target was cleared to fully transparent, so any alpha above 0 would be text.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(px.At(x, y).a, 0);
  capture.Clear();
  font.CleanUp();
  // CleanUp may be called again, even on a font that was never made; it logs its line each time.
  font.CleanUp();
  EXPECT_EQ(capture.Text(), "CleanUp font\nCleanUp font\n");
}

TEST_F(ManagersTest, ResetToANewSizeAndMultisamplingThroughCleanUpAndRestore) {
  Vantor::CImageManager images;
  images.CreateBackBuffer("");
  images.CreatePlane(64, 64, "plane", false);
  CImage* back = images.GetImageByIndex(0);
  // Surfaces are released before Reset and made again after it, while the CImage objects stay,
  // which is what the pointer check on back relies on.
  images.CleanUpAll();
  ASSERT_TRUE(device_->Reset({800, 600, 4}));
  images.RestoreAll();
  EXPECT_EQ(device_->Params().width, 800);
  // The device may support fewer than 4 samples, so the request is expected to be lowered to its
  // maximum.
  EXPECT_EQ(device_->Params().multiSample, std::min(4, device_->MaxMultiSample()));
  ASSERT_EQ(images.GetImageByIndex(0), back);
  EXPECT_EQ(back->GetWidth(), 800);
  EXPECT_EQ(back->GetHeight(), 600);
  EXPECT_EQ(back->GetInfo().width, 800);
  back->Clear(gfx::MakeColour(255, 0, 0, 0));
  // The arguments are two ranges, 100 to 200 on either axis. Pixel 150 is inside, and pixel 99 is
  // just outside the left edge.
  back->FillRect(100, 200, 100, 200, gfx::MakeColour(255, 50, 100, 150), 4);
  auto px = Pixels(*back);
  EXPECT_EQ(px.At(150, 150), (testsupport::Rgba{50, 100, 150, 255}));
  EXPECT_EQ(px.At(99, 150), (testsupport::Rgba{0, 0, 0, 255}));
  // A multisampled depth-stencil is not attached to the plain plane; drawing there still works.
  CImage* plane = images.GetImage("plane");
  plane->FillRect(0, 64, 0, 64, gfx::MakeColour(255, 1, 2, 3), 4);
  EXPECT_EQ(Pixels(*plane).At(5, 5), (testsupport::Rgba{1, 2, 3, 255}));
  // The default font came back with its image.
  ASSERT_NE(plane->GetDefaultFont()->GetFont(), nullptr);
  plane->Clear(0);
  plane->DrawTextDefault(2, 2, "Mm", 0xFFFFFFFF, 0);
  auto text = Pixels(*plane);
  int ink = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 20; ++x) ink += text.At(x, y).a > 0;
  // Counts pixels with any alpha in the 20 x 16 corner where the text goes. The bound is a low
  // floor, so the test does not depend on the exact glyph shapes.
  EXPECT_GT(ink, 10);
  device_->Present();
}

}  // namespace
