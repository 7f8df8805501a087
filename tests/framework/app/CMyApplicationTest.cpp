/*
 * Runs the application object without a device, one Update at a time, and watches it through a
 * journal that its scenes write to. Settings go in through SetSetting before the first Update,
 * which creates the scene manager and the game record and requests scene 0. Other tests check how
 * unusable settings are replaced where they are used, while the stored copy stays as given.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "framework/base/CGameContext.h"
#include "framework/app/CMyApplication.h"
#include "framework/base/CSetting.h"
#include "framework/base/Log.h"
#include "framework/scene/CSceneManager.h"
#include "support/SceneFixtures.h"
#include "support/TempDir.h"

namespace {

class ApplicationTest : public ::testing::Test {
protected:
  void SetUp() override { ResetLogState(); }
  void TearDown() override { ResetLogState(); }
  CMyApplication::SceneFactoryRegistrar Scenes() {
    return [this](CSceneManager& manager) {
      for (int id = 0; id < 4; ++id) manager.AddSceneFactory(new testsupport::JournalSceneFactory(id, &journal, nullptr));
    };
  }

  testsupport::TempDir dir;
  testsupport::ScopedChdir chdir{dir.Path()};
  // Must outlive the application, whose destruction still writes the scene's end and destructor
  // entries; tests therefore keep the application in a local variable.
  testsupport::SceneJournal journal;
};

TEST_F(ApplicationTest, FirstTickShowsSceneZeroUnderEmptyInAndFillsTheRecord) {
  CSetting setting("Pellory.ini");
  setting.ResolutionWidth = 1280;
  setting.ResolutionHeight = 720;
  setting.NormalGame_PlayCount = 7;
  // Held by pointer so the test can destroy it midway and then read what the exit wrote to the
  // journal.
  auto app = std::make_unique<CMyApplication>(Scenes());
  app->SetSetting(setting);
  EXPECT_EQ(app->GetSceneManager(), nullptr);
  app->Update();
  EXPECT_EQ(journal.Joined(), "Init:S0 Update:S0 ");
  ASSERT_NE(app->GetSceneManager()->GetInTransition(), nullptr);
  EXPECT_STREQ(app->GetSceneManager()->GetInTransition()->GetName(), "Empty In");
  ASSERT_NE(app->GetGameContext(), nullptr);
  EXPECT_EQ(app->GetGameContext()->playCount, 7);
  // The ratio comes from the resolution here, not from the AspectRatio setting: 1280 / 720 is
  // about 1.778.
  EXPECT_EQ(app->GetGameContext()->aspectRatio, 1280.0f / 720.0f);
  EXPECT_EQ(app->InfoSceneText(), "S0");
  EXPECT_EQ(app->InfoFpsText(), "FPS:0.000000");
  app->Render();  // no device: nothing is drawn, nothing breaks
  journal.Clear();
  app.reset();
  EXPECT_EQ(journal.Joined(), "End:S0 ~S0 ");  // the current scene is ended at exit
}

TEST_F(ApplicationTest, OverlayNameIsEmptyWithoutAScene) {
  CSetting setting("Pellory.ini");
  CMyApplication app;  // no scenes registered: the first request is refused
  app.SetSetting(setting);
  app.Update();
  EXPECT_EQ(app.GetSceneManager()->GetCurrentScene(), nullptr);
  EXPECT_EQ(app.InfoSceneText(), "");
}

// A rate is accepted from 1 to 240, otherwise 30 is used. Width and height are replaced as a pair:
// 800 x -1 becomes 1024 x 768, not 800 x 768. The aspect ratio must be finite and above zero,
// otherwise it becomes 1.3333.
TEST_F(ApplicationTest, UnusableSettingsFallBackToDefaultsAtTheirPointOfUse) {
  struct Case { int fps, width, height; float aspect; int wantFps, wantWidth, wantHeight; float wantAspect; };
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {60, 800, 600, 1.5f, 60, 800, 600, 1.5f},   {0, 800, 600, 1.5f, 30, 800, 600, 1.5f},
      {241, 800, 600, 1.5f, 30, 800, 600, 1.5f},  {240, 800, 600, 1.5f, 240, 800, 600, 1.5f},
      {1, 0, 600, 1.5f, 1, 1024, 768, 1.5f},      {-5, 800, -1, 1.5f, 30, 1024, 768, 1.5f},
      {30, 800, 600, 0.0f, 30, 800, 600, 1.3333f}, {30, 800, 600, -2.0f, 30, 800, 600, 1.3333f},
      {30, 800, 600, inf, 30, 800, 600, 1.3333f},  {30, 800, 600, nan, 30, 800, 600, 1.3333f},
  };
  for (const Case& c : cases) {
    CSetting setting("Pellory.ini");
    setting.Fps = c.fps;
    setting.ResolutionWidth = c.width;
    setting.ResolutionHeight = c.height;
    setting.AspectRatio = c.aspect;
    const CSetting usable = CMyApplication::UsableSetting(setting);
    EXPECT_EQ(usable.Fps, c.wantFps) << c.fps;
    EXPECT_EQ(usable.ResolutionWidth, c.wantWidth) << c.width;
    EXPECT_EQ(usable.ResolutionHeight, c.wantHeight) << c.height;
    EXPECT_EQ(usable.AspectRatio, c.wantAspect) << c.aspect;
  }
}

TEST_F(ApplicationTest, RecordGetsAUsableAspectRatioWhileTheCopyKeepsTheFileValue) {
  CSetting setting("Pellory.ini");
  // Zero makes the record take AspectRatio instead of width / height; without it the bad value
  // below would not be reached.
  setting.IsResolutionAspectRatio = 0;
  setting.AspectRatio = -1.0f;
  CMyApplication app;
  app.SetSetting(setting);
  app.Update();
  EXPECT_EQ(app.GetGameContext()->aspectRatio, 1.3333f);
  // The raw value has to survive in the copy, because the settings file is written back at exit
  // with the values it held.
  EXPECT_EQ(app.GetSetting()->AspectRatio, -1.0f);
}

}  // namespace
