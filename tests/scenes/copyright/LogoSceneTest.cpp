#include <gtest/gtest.h>

#include <string>

#include "framework/scene/ITransition.h"
#include "scenes/copyright/CScene_Copyright.h"
#include "support/AppHarness.h"
#include "support/Golden.h"
#include "support/SceneFixtures.h"

namespace {

constexpr int kButton01Key = 44;  // player 1's Button01: Z

// The logo scene as the program has it, with a stand-in for the title (scene 1) so that the
// change the logo asks for can be seen to happen.
class LogoSceneTest : public ::testing::Test {
protected:
  void Start(const char* size = "ResolutionWidth=320\nResolutionHeight=240\n") {
    h.WriteFile("Pellory.ini", std::string("[Setting]\n") + size);
    h.Start([this](CSceneManager& manager) {
      manager.AddSceneFactory(new CSceneFactory_Copyright);
      manager.AddSceneFactory(new testsupport::JournalSceneFactory(1, &journal, nullptr));
    });
  }
  std::string CurrentSceneName() const {
    IScene* scene = h.CurrentScene();
    return scene != nullptr ? scene->GetName() : "";
  }
  std::string OutTransitionName() const {
    ITransition* t = h.Scenes() != nullptr ? h.Scenes()->GetOutTransition() : nullptr;
    return t != nullptr ? t->GetName() : "";
  }

  testsupport::SceneJournal journal;
  testsupport::AppHarness h;
};

TEST_F(LogoSceneTest, APushAtTheStartGoesOnAtOnce) {
  Start();
  h.Tick(1);
  ASSERT_EQ(CurrentSceneName(), "Scene Copyright");
  // The earliest push the input can report: the second tick.
  h.KeyDown(kButton01Key);
  h.Tick(1);  // the push runs the go-on script, which queues the change
  h.KeyUp(kButton01Key);
  h.Tick(1);  // its agent executes the change
  EXPECT_EQ(OutTransitionName(), "");
  h.Tick(1);  // the scene manager starts the white-out
  EXPECT_EQ(OutTransitionName(), "White Out");
  h.Tick(20);
  EXPECT_EQ(CurrentSceneName(), "S1");
}

TEST_F(LogoSceneTest, AHeldButtonPushesOnce) {
  Start();
  h.Tick(1);
  h.KeyDown(kButton01Key);
  // Held for 30 ticks: a push every tick would restart the 20-frame white-out again and again.
  h.Tick(30);
  EXPECT_EQ(CurrentSceneName(), "S1");
  h.KeyUp(kButton01Key);
}

TEST_F(LogoSceneTest, WithoutAPushTheLogoHoldsThenTheTitleFollows) {
  Start();
  h.Tick(100);
  EXPECT_EQ(CurrentSceneName(), "Scene Copyright");
  EXPECT_EQ(OutTransitionName(), "");
  h.Tick(100);
  EXPECT_EQ(CurrentSceneName(), "S1");
}

// The logo with its glow, after the rings have gone and before the white-out. The same picture
// is the README's screenshot (docs/logo-scene.png).
TEST_F(LogoSceneTest, TheLogoAtItsHoldFrame) {
  Start("ResolutionWidth=640\nResolutionHeight=480\n");
  h.Tick(90);
  EXPECT_TRUE(testsupport::MatchesGolden(h.Screen(), "scenes/golden/logo_hold.png",
      {testsupport::At(0, 0, 255, 255, 255), testsupport::At(639, 479, 255, 255, 255),
       testsupport::NotAt(320, 240, 255, 255, 255)}));
}

}  // namespace
