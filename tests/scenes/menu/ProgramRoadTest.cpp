// The whole road of the program with its own four scenes, by scripted clicks and pushes: logo,
// title, menu, one player at level 1 on red, a whole game, one more game, quit to the menu, the
// records, return, and Esc; the records reach "Pellory.ini".
#include <gtest/gtest.h>

#include <string>

#include "framework/base/CGameContext.h"
#include "rules/CGame_Rules.h"
#include "scenes/copyright/CScene_Copyright.h"
#include "scenes/game/CScene_Game.h"
#include "scenes/menu/MenuFixture.h"
#include "scenes/title/CScene_Title.h"

namespace {

constexpr double kH = 8.86778673550381;  // half the visible height of the plane z = 0
constexpr int kEscapeKey = 1;

class ProgramRoadTest : public testsupport::MenuTest {
protected:
  void StartProgram() {
    WriteSettings(320, 240,
                  "[Advanced]\nAD_CloudScene_StartSkipFrame_Title=0\nAD_CloudScene_StartSkipFrame_Menu=0\n"
                  "AD_CloudScene_StartSkipFrame_Game=0\nAD_CloudScene_SceneFile_Game=.\\others\\game_0.dat\n");
    h.Start([](CSceneManager& manager) {
      manager.AddSceneFactory(new CSceneFactory_Copyright);
      manager.AddSceneFactory(new CSceneFactory_Title);
      manager.AddSceneFactory(new testsupport::InspectableMenuFactory);
      manager.AddSceneFactory(new CSceneFactory_Game);
    });
  }
  CScene_Game* Game() const { return dynamic_cast<CScene_Game*>(h.CurrentScene()); }
  // Pushes Z, then gives the change up to 90 ticks, again and again until the named scene is
  // current (a push during a fade would start it anew); false after `limit` ticks.
  bool PushUntil(const std::string& scene, int limit) {
    for (int t = 0; t < limit; t += 92) {
      if (CurrentSceneName() == scene) return true;
      h.PressKey(kButton01Key);
      for (int w = 0; w < 90 && CurrentSceneName() != scene; ++w) h.Tick(1);
    }
    return CurrentSceneName() == scene;
  }
  bool TickUntil(const std::string& scene, int limit) {
    for (int t = 0; t < limit && CurrentSceneName() != scene; ++t) h.Tick(1);
    return CurrentSceneName() == scene;
  }
  // The client pixel of a world point on the plane z = 0.
  void Pixel(double wx, double wy, int* x, int* y) const {
    const double aspect = h.Game()->aspectRatio;
    *x = static_cast<int>(h.Game()->resolutionWidth * 0.5 * (1 + wx / (kH * aspect)));
    *y = static_cast<int>(h.Game()->resolutionHeight * 0.5 * (1 - wy / kH));
  }
  // Red (the player) clicks the first legal cell at every turn until the game is over, with
  // drawing paused (a device that reports itself lost draws nothing; the updates go on).
  void PlayToTheEnd() {
    h.Device()->SimulateLoss(1 << 30);
    for (int ticks = 0; ticks < 20000 && Game() != nullptr && !Game()->IsGameOver(); ++ticks) {
      CScene_Game* game = Game();
      if (!game->IsGameInputEnabled() || game->GetRules()->GetTurnChip() != kChipRed) {
        h.Tick(1);
        continue;
      }
      const CGame_Pos move = game->GetRules()->GetPutable(0);
      int x, y;
      Pixel((move.x - 1 - 3.5) * 0.15996 * kH, -0.033333335 * kH + (3.5 - (move.y - 1)) * 0.16 * kH, &x, &y);
      h.Click(x, y);
    }
    h.Device()->SimulateLoss(0);
  }
};

TEST_F(ProgramRoadTest, LogoTitleMenuGameOneMoreQuitRecordsAndEsc) {
  StartProgram();
  h.Tick(2);
  ASSERT_EQ(CurrentSceneName(), "Scene Copyright");
  ASSERT_TRUE(PushUntil("Scene Title", 400)) << CurrentSceneName() << " running " << h.Running() << "\n" << Log();
  ASSERT_TRUE(PushUntil("Scene Menu", 800)) << Log();
  ASSERT_TRUE(WaitForInput(400));
  ClickBar("1 Player");
  ASSERT_TRUE(WaitForInput());
  ClickBar("Level 1");
  ASSERT_TRUE(WaitForInput());
  ClickBar("Hibiscus (red)");
  ASSERT_TRUE(TickUntil("Scene Game", 300)) << Log();
  EXPECT_EQ(h.Game()->playerCodeRed, 0);
  EXPECT_EQ(h.Game()->aiModeYellow, 1);

  PlayToTheEnd();
  ASSERT_NE(Game(), nullptr);
  ASSERT_TRUE(Game()->IsGameOver()) << Log();
  EXPECT_EQ(h.Game()->playCount, 1);
  const int wins = h.Game()->winCount;

  // The result bars stand 86 updates after the end: one more game, in the middle.
  // The new game is told by its state, not its address: the ended scene is deleted before the
  // new one is made, and an allocator may well hand the new one the same memory.
  h.Tick(110);
  int x, y;
  Pixel(0, -0.8683333 * kH, &x, &y);
  h.Click(x, y);
  for (int t = 0; t < 300 && Game() != nullptr && Game()->IsGameOver(); ++t) h.Tick(1);
  ASSERT_NE(Game(), nullptr) << Log();
  ASSERT_FALSE(Game()->IsGameOver()) << Log();

  // Quit, on the left, back to the menu.
  h.Tick(130);
  Pixel(-0.94 * kH, -0.8683333 * kH, &x, &y);
  h.Click(x, y);
  ASSERT_TRUE(TickUntil("Scene Menu", 300)) << Log();
  ASSERT_TRUE(WaitForInput(400));
  ClickBar("Records");
  ASSERT_TRUE(WaitForInput());
  ClickBar("Return");
  ASSERT_TRUE(WaitForInput());
  EXPECT_EQ(Count(Log(), "failed:ExecScript"), 0) << Log();

  h.PressKey(kEscapeKey);
  h.Quit();
  EXPECT_EQ(h.Setting("NormalGame_PlayCount"), "1");
  EXPECT_EQ(h.Setting("NormalGame_WinCount"), std::to_string(wins));
}

}  // namespace
