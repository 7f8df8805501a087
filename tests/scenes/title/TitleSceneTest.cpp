// The title scene in the program: its place after the logo, its pushes, its demonstration, and
// what it does when a file of its own is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/base/CGameContext.h"
#include "framework/clouds/CloudParams.h"
#include "scenes/copyright/CScene_Copyright.h"
#include "scenes/title/CTitle_Logo.h"
#include "scenes/title/CTitle_Plate.h"
#include "scenes/title/TitleFixture.h"

namespace {

using testsupport::TitleTest;

const char* const kMenuRefused = "failed:RequestChange(scene 2, out 2, in 3)";
const char* const kDemoRefused = "failed:RequestChange(scene 3, out 2, in 3)";

// Ticks until the named scene is current; -1 when it does not come within `limit`.
int TicksUntil(testsupport::AppHarness& h, const std::string& name, int limit) {
  for (int t = 0; t < limit; ++t) {
    IScene* scene = h.CurrentScene();
    if (scene != nullptr && name == scene->GetName()) return t;
    h.Tick(1);
  }
  return -1;
}

// The program as it is shipped: the logo, then the title; a push there asks for the menu, which
// the scene manager refuses until the menu exists.
TEST_F(TitleTest, TheProgramShowsTheLogoThenTheTitleWhoseStartAsksForTheMenu) {
  WriteSettings(160, 120);
  h.Start([](CSceneManager& manager) {
    manager.AddSceneFactory(new CSceneFactory_Copyright);
    manager.AddSceneFactory(new testsupport::InspectableTitleFactory);
  });
  h.Tick(1);
  EXPECT_EQ(CurrentSceneName(), "Scene Copyright");
  ASSERT_GE(TicksUntil(h, "Scene Title", 400), 0);
  h.Tick(120);  // the name has dissolved in
  EXPECT_EQ(TasksOfType(Title::CTitle_Logo::kTypeId).size(), 1u);
  EXPECT_EQ(TasksOfType(Title::CTitle_Plate::kTypeId).size(), 48u);
  EXPECT_EQ(Count(Log(), "failed:ExecScript"), 0) << Log();
  EXPECT_EQ(Count(Log(), "missing "), 0) << Log();

  Push();
  h.Tick(10);
  EXPECT_EQ(Count(Log(), kMenuRefused), 1) << Log();
  EXPECT_EQ(CurrentSceneName(), "Scene Title");
  // The refused change leaves the title taking pushes again.
  h.Tick(60);
  EXPECT_TRUE(Title()->IsInputEnabled());
  EXPECT_FALSE(h.Game()->isDemoMode);
}

// Mouse, player 1's Button01 and player 2's (the first pad's first button) each push once; a
// held button does not repeat.
TEST_F(TitleTest, EveryPushButtonCountsOnceWhileHeld) {
  h.AddPad();
  WriteScript("s_first.lua", "");
  WriteScript("s_go_to_next.lua",
              "Scene.SetEnvParameterInt(0, 'TempPlayCount', Scene.GetEnvParameterInt('TempPlayCount') + 1)\n");
  StartAtTitle();
  h.Click(10, 10);
  EXPECT_EQ(h.Game()->tempPlayCount, 1);
  h.PressKey(kButton01Key, 20);
  EXPECT_EQ(h.Game()->tempPlayCount, 2);
  h.PressPadButton(0, 0, 20);
  EXPECT_EQ(h.Game()->tempPlayCount, 3);
  h.PressKey(45);  // Button02 is not a push
  h.Click(10, 10, 1);  // nor the right mouse button
  EXPECT_EQ(h.Game()->tempPlayCount, 3);
}

// Half a minute without a push: the computer plays itself. The title sets the demonstration's
// environment and asks for the game (refused until the game scene exists).
TEST_F(TitleTest, WithoutAPushTheDemonstrationIsAskedForAfterThirtySeconds) {
  StartAtTitle(160, 120);
  const int start = h.Ticks();
  h.Tick(895 - (h.Ticks() - start));
  EXPECT_FALSE(Title()->IsInputEnabled());  // pushes stop two seconds before
  EXPECT_EQ(Count(Log(), kDemoRefused), 0);
  EXPECT_FALSE(h.Game()->isDemoMode);
  h.Tick(10);
  EXPECT_EQ(Count(Log(), kDemoRefused), 1) << Log();
  const CGameContext& game = *h.Game();
  EXPECT_TRUE(game.isDemoMode);
  EXPECT_EQ(game.playerCodeRed, 1);
  EXPECT_EQ(game.playerCodeYellow, 1);
  EXPECT_EQ(game.aiModeRed, 1);
  EXPECT_EQ(game.aiModeYellow, 1);
  EXPECT_EQ(game.aiLevelRed, 3);
  EXPECT_EQ(game.aiLevelYellow, 4);
  for (const std::string& script : {game.aiScriptRed, game.aiScriptYellow}) {
    std::string path = script;
    for (char& c : path) c = c == '\\' ? '/' : c;
    EXPECT_TRUE(h.FileExists(path)) << script;
  }
  EXPECT_EQ(game.aiScriptRed, "scripts\\ai\\level3.lua");
  EXPECT_EQ(game.aiScriptYellow, "scripts\\ai\\level4.lua");
}

// Back from a demonstration the flag is cleared, so the menu never inherits it.
TEST_F(TitleTest, TheTitleClearsTheDemonstrationFlag) {
  WriteSettings(160, 120, "");
  h.Start([this](CSceneManager& manager) {
    manager.AddSceneFactory(new testsupport::JournalSceneFactory(0, &journal, [](testsupport::JournalScene* s) {
      s->onInit = [](testsupport::JournalScene*, const CUpdateContext* ctx) {
        ctx->gameContext->isDemoMode = true;
        ctx->sceneManager->RequestChange(1, 0, 1, 1, 1);
      };
    }));
    manager.AddSceneFactory(new testsupport::InspectableTitleFactory);
  });
  h.Tick(kTicksToTitle + 1);
  EXPECT_FALSE(h.Game()->isDemoMode);
  EXPECT_EQ(Count(Log(), "failed:ExecScript"), 0) << Log();
}

// The background runs ahead by the start-skip count before the title's first tick, so that it
// starts in motion; with 0 it starts from its state file as it is, no cloud emitted yet.
TEST_F(TitleTest, TheBackgroundRunsAheadByTheStartSkipCount) {
  StartAtTitle(160, 120, "[Advanced]\nAD_CloudScene_StartSkipFrame_Title=0\n");
  ASSERT_NE(Title()->GetCloudScene(), nullptr);
  EXPECT_EQ(TasksOfType(CloudTask::kEmitter).size(), 1u);
  EXPECT_LE(TasksOfType(CloudTask::kParticle).size(), 10u);  // what one tick emits
}

TEST_F(TitleTest, TheDefaultRunAheadFillsTheSkyBeforeTheFirstFrame) {
  StartAtTitle(160, 120);
  EXPECT_EQ(h.Game()->startSkipFrameTitle, 300);
  EXPECT_GE(TasksOfType(CloudTask::kParticle).size(), 40u);
}

struct MissingCase {
  const char* file;  // removed from the working directory
  const char* line;  // the one log line about it
};

class TitleMissingFileTest : public TitleTest, public ::testing::WithParamInterface<MissingCase> {};

// A model, effect or image that cannot be loaded is skipped where it is drawn, with one log line
// for its name however many frames and objects ask for it; the title goes on.
TEST_P(TitleMissingFileTest, IsSkippedWithOneLogLine) {
  std::filesystem::remove(h.PathOf(GetParam().file));
  StartAtTitle(160, 120);
  h.Tick(150);
  EXPECT_EQ(Count(Log(), GetParam().line), 1) << Log();
  EXPECT_EQ(Count(Log(), "missing "), 1) << Log();
  EXPECT_EQ(CurrentSceneName(), "Scene Title");
  EXPECT_EQ(h.Renders(), h.Ticks());
}

INSTANTIATE_TEST_SUITE_P(
    Title, TitleMissingFileTest,
    ::testing::Values(MissingCase{"models/logo_pellory_shape2.x", "missing model: logo"},
                      MissingCase{"models/plate_corner_02.x", "missing model: plate"},
                      MissingCase{"materials/Title_Logo.obj", "missing effect: TitleLogo"},
                      MissingCase{"materials/Title_Plate.obj", "missing effect: TitlePlate"},
                      MissingCase{"images/logo_tessel.png", "missing image: logo_tessel"}));

}  // namespace
