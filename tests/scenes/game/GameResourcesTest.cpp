/*
 * Loads the game scene's resources into real managers and compares them with the tables GameScene
 * gives out, so the expected names, sizes and order are not repeated here. One test has the game's
 * files and follows registration and release; the other runs in a temporary folder without them
 * and checks the reports. Both pass the same context, which points at the fixture's managers, to
 * LoadResources and then to ReleaseResources.
 */
#include "scenes/game/GameResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModelManager.h"
#include "engine/graphics/GraphicsTestBase.h"
#include "engine/sound/CSoundManager.h"
#include "framework/base/CUpdateContext.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/MissingFile.h"
#include "platform/os/Path.h"
#include "support/TempDir.h"

namespace {

class GameResourcesTest : public enginetest::GraphicsTest {
protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    // Plain pointers into this fixture, which GoogleTest makes anew for each test, so no names
    // carry over between tests.
    ctx_.effectManager = &effects_;
    ctx_.imageManager = &images_;
    ctx_.modelManager = &models_;
    ctx_.soundManager = &sounds_;
  }
  Vantor::CEffectManager effects_;
  Vantor::CImageManager images_;
  Vantor::CModelManager models_;
  Vantor::CSoundManager sounds_;
  CUpdateContext ctx_;
};

TEST_F(GameResourcesTest, EveryNameIsRegisteredInTableOrderAndRemovedAgain) {
  // Made first so that it takes index 0, ahead of what LoadResources adds.
  images_.CreateBackBuffer("back buffer");
  GameScene::LoadResources(&ctx_);
  const auto effects = GameScene::Effects();
  ASSERT_EQ(effects_.GetEffectCount(), static_cast<int>(effects.size()));
  for (size_t i = 0; i < effects.size(); ++i) EXPECT_EQ(effects_.GetEffectByIndex(static_cast<int>(i))->GetName(), effects[i].name);
  EXPECT_EQ(effects_.GetEffect("Gaussian")->GetMode(), 1);
  EXPECT_TRUE(effects_.GetEffect("Gaussian")->IsLoaded());
  EXPECT_TRUE(effects_.GetEffect("Menu_Shadow")->IsLoaded());

  // Image 0 stays the back buffer; the planes follow in table order, then the textures.
  int index = 1;
  for (const GameScene::NamedPlane& p : GameScene::RenderTargets()) {
    Vantor::CImage* image = images_.GetImageByIndex(index++);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetName(), p.name);
    EXPECT_EQ(image->GetWidth(), p.width);
    EXPECT_EQ(image->GetHeight(), p.height);
    EXPECT_EQ(image->GetFormat(), gfx::Format::Rgba8);
  }
  for (const GameScene::NamedFile& t : GameScene::Textures()) {
    EXPECT_EQ(images_.GetImageByIndex(index++)->GetName(), t.name);
    // A name is registered even when its file is missing; only the texture shows that the file was
    // read.
    EXPECT_NE(images_.GetImage(t.name)->GetTexture(), nullptr) << t.name;
  }
  const auto models = GameScene::Models();
  ASSERT_EQ(models_.GetModelCount(), static_cast<int>(models.size()));
  EXPECT_NE(models_.GetModel("patterned_sphere"), nullptr);
  EXPECT_NE(sounds_.GetSound("cursor8_edited"), nullptr);

  GameScene::ReleaseResources(&ctx_);
  EXPECT_EQ(effects_.GetEffectCount(), 0);
  // The one left is the back buffer, which the test made itself.
  EXPECT_EQ(images_.GetImageCount(), 1);
  EXPECT_EQ(models_.GetModelCount(), 0);
  os::DebugCapture capture;
  for (const GameScene::NamedFile& s : GameScene::Sounds()) EXPECT_EQ(sounds_.GetSound(s.name), nullptr);
}

// In a folder without the game's files every name is still registered, each missing file is
// reported once on stderr, and nothing fails.
TEST_F(GameResourcesTest, MissingFilesAreReportedOnceEachAndTheNamesStayRegistered) {
  testsupport::TempDir dir;
  // Declared after dir and so destroyed before it: the old working folder is back before the
  // temporary one goes.
  testsupport::ScopedChdir chdir(dir.Path());
  os::ResetMissingFileReports();
  ::testing::internal::CaptureStderr();
  GameScene::LoadResources(&ctx_);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Pellory: cannot open data file materials/Gaussian.obj\n"), std::string::npos) << err;
  EXPECT_NE(err.find("Pellory: cannot open data file sounds/cancel4.wav\n"), std::string::npos);
  std::set<std::string> files;
  for (const auto list : {GameScene::Effects(), GameScene::Textures(), GameScene::Models(), GameScene::Sounds()}) {
    // A set, because a path listed under two names is reported once. The paths are converted since
    // the reports show them in native form, with forward slashes.
    for (const GameScene::NamedFile& f : list) files.insert(os::ToNativePath(f.path));
  }
  size_t lines = 0;
  for (char c : err) lines += c == '\n';
  // Any other line on stderr during the load would fail this too.
  EXPECT_EQ(lines, files.size());
  ASSERT_NE(effects_.GetEffect("Gaussian"), nullptr);
  EXPECT_FALSE(effects_.GetEffect("Gaussian")->IsLoaded());
  ASSERT_NE(images_.GetImage("hibiscus_illust_border2"), nullptr);
  EXPECT_EQ(images_.GetImage("hibiscus_illust_border2")->GetTexture(), nullptr);
  // A render target has no file behind it, so it is made here as usual.
  EXPECT_NE(images_.GetImage("shadow_1"), nullptr);
  GameScene::ReleaseResources(&ctx_);
  // None left, as this test made no back buffer.
  EXPECT_EQ(images_.GetImageCount(), 0);
}

}  // namespace
