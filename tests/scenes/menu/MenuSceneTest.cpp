// The menu scene in the program: its submenus reached by clicks, what it hands to the game, the
// records board, and its behaviour when a script names what does not exist.
#include <gtest/gtest.h>

#include <string>

#include "framework/base/CGameContext.h"
#include "scenes/menu/CMenu_Camera2.h"
#include "scenes/menu/CMenu_Plate.h"
#include "scenes/menu/MenuFixture.h"
#include "support/Golden.h"

namespace {

using testsupport::MenuTest;

// The sky in the top corner is blue; the bar's glass at (x, y) (over the clouds' horizon) is
// lighter than the sky straight above the bars.
void ExpectSkyAndBrightBar(const gfx::ImageData& frame, int x, int y) {
  // The sample points are fixed pixels of a 640-wide frame. This ASSERT leaves only the helper;
  // the calling test goes on.
  ASSERT_EQ(frame.width, 640);
  const testsupport::Rgba sky = testsupport::PixelAt(frame, 20, 20);
  // Blue must exceed red by more than 100: with red at 80, blue has to be at least 181.
  EXPECT_GT(sky.b, sky.r + 100);
  const testsupport::Rgba glass = testsupport::PixelAt(frame, x, y);
  const testsupport::Rgba above = testsupport::PixelAt(frame, 600, 20);
  // Blue is left out of the sum because the sky is strong in it too; red and green are what set
  // the pale glass apart.
  EXPECT_GT(glass.r + glass.g, above.r + above.g);
}

TEST_F(MenuTest, TheModeMenuShowsFourBarsAndTakesInputOnceTheCameraHasArrived) {
  StartAtMenu();
  ASSERT_NE(Menu(), nullptr);
  EXPECT_EQ(CurrentSceneName(), "Scene Menu");
  EXPECT_EQ(Count(Log(), "failed:ExecScript"), 0) << Log();
  // The trailing space matches log lines such as "missing model: ..." or "missing script: ...", so
  // any resource the menu's scripts name in vain fails the test.
  EXPECT_EQ(Count(Log(), "missing "), 0) << Log();
  for (const char* caption : {"1 Player", "2 Players", "Records", "Return"}) {
    CMenu_Bar* bar = BarCaptioned(caption);
    ASSERT_NE(bar, nullptr) << caption;
    EXPECT_TRUE(bar->IsVisible()) << caption;
  }
  // An equal frame and length mean the camera's move has run to its end, so input did not come on
  // halfway through it.
  EXPECT_EQ(Menu()->FindCamera()->GetFrame(), Menu()->FindCamera()->GetLength());
}

// One player, level 3, the sunflower: the computer plays red at level 3 and moves first.
TEST_F(MenuTest, OnePlayerLevelAndFlowerGoToTheGameWithTheChosenSides) {
  // Each click replaces the submenu, so the next caption is looked up only once input is back.
  // After the flower there is no such wait, because the menu scene itself is left.
  StartAtMenu();
  ClickBar("1 Player");
  ASSERT_TRUE(WaitForInput());
  ClickBar("Level 3");
  ASSERT_TRUE(WaitForInput());
  ClickBar("Sunflower (yellow)");
  for (int t = 0; t < 200 && CurrentSceneName() == "Scene Menu"; ++t) h.Tick(1);
  // The loop above also ends when its 200 ticks run out, so the change of scene has to be checked
  // separately.
  EXPECT_NE(CurrentSceneName(), "Scene Menu") << Log();
  const CGameContext& g = *h.Game();
  EXPECT_FALSE(g.isDemoMode);
  // The sunflower puts the person on yellow, with player code 0 and AI mode 0, while red gets code
  // 1 and AI mode 1.
  EXPECT_EQ(g.playerCodeRed, 1);
  EXPECT_EQ(g.playerCodeYellow, 0);
  EXPECT_EQ(g.aiModeRed, 1);
  EXPECT_EQ(g.aiModeYellow, 0);
  EXPECT_EQ(g.aiScriptRed, "scripts\\ai\\level3.lua");
  // Both sides carry the chosen level, although only red is played by the computer; the AI modes
  // tell the sides apart, not the levels.
  EXPECT_EQ(g.aiLevelRed, 3);
  EXPECT_EQ(g.aiLevelYellow, 3);
  EXPECT_EQ(g.playerNameRed, "COM Lv.3");
  EXPECT_EQ(g.playerNameYellow, "You");
  EXPECT_EQ(Count(Log(), "failed:ExecScript"), 0) << Log();
}

TEST_F(MenuTest, TwoPlayersGoToTheGameWithoutAComputer) {
  StartAtMenu();
  ClickBar("2 Players");
  // This bar leads straight to the game, with no level or flower to choose in between.
  for (int t = 0; t < 200 && CurrentSceneName() == "Scene Menu"; ++t) h.Tick(1);
  const CGameContext& g = *h.Game();
  // Two people get codes 2 and 3, distinct from the 0 and 1 of a game against the computer, and
  // neither side has an AI mode.
  EXPECT_EQ(g.playerCodeRed, 2);
  EXPECT_EQ(g.playerCodeYellow, 3);
  EXPECT_EQ(g.aiModeRed, 0);
  EXPECT_EQ(g.aiModeYellow, 0);
  EXPECT_EQ(g.playerNameRed, "Player 1");
  EXPECT_EQ(g.playerNameYellow, "Player 2");
}

TEST_F(MenuTest, TheRecordsBoardShowsTheCountsOfTheSettings) {
  // The counts differ from each other, so a board that swapped games played and games won would
  // fail.
  StartAtMenu(320, 240, "[Record]\nNormalGame_PlayCount=3\nNormalGame_WinCount=1\n");
  ClickBar("Records");
  ASSERT_TRUE(WaitForInput());
  const auto plates = TasksOfType(CMenu_Plate::kTypeId);
  ASSERT_EQ(plates.size(), 1u);
  auto* plate = static_cast<CMenu_Plate*>(plates[0]);
  EXPECT_TRUE(plate->IsVisible());
  EXPECT_EQ(plate->GetPlayCount(), 3);
  EXPECT_EQ(plate->GetWinCount(), 1);
  ClickBar("Return");
  ASSERT_TRUE(WaitForInput());
  EXPECT_NE(BarCaptioned("1 Player"), nullptr);
  // An empty list means the plate has left the task manager; a plate that was only hidden would
  // still be found by its type.
  EXPECT_TRUE(TasksOfType(CMenu_Plate::kTypeId).empty());
}

TEST_F(MenuTest, ReturnOnTheModeMenuGoesBackToTheTitle) {
  StartAtMenu();
  ClickBar("Return");
  for (int t = 0; t < 200 && CurrentSceneName() == "Scene Menu"; ++t) h.Tick(1);
  h.Tick(2);
  EXPECT_EQ(Count(journal.Joined(), "Init:S1"), 1) << journal.Joined();
}

// Keys alone: a direction jumps the cursor onto a bar, Button01 (Z) pushes it.
TEST_F(MenuTest, DirectionKeysReachTheBarsAndButton01PushesThem) {
  constexpr int kDownKey = 208;
  StartAtMenu();
  // The pointer is parked in the corner, away from the bars, so that the selection counted below
  // comes from the direction key.
  h.MouseMove(2, 2);
  h.Tick(2);
  h.PressKey(kDownKey);
  h.Tick(2);
  int on = 0;
  for (const char* caption : {"1 Player", "2 Players", "Records", "Return"}) {
    CMenu_Bar* bar = BarCaptioned(caption);
    ASSERT_NE(bar, nullptr);
    on += bar->IsSelected() ? 1 : 0;
  }
  // Which bar the key reaches is left open; what counts is that exactly one is selected. Pushing
  // any of the four leaves the mode menu, which is all the last check needs.
  EXPECT_EQ(on, 1);
  h.PressKey(kButton01Key);
  h.Tick(2);
  EXPECT_EQ(BarCaptioned("1 Player"), nullptr);  // the mode menu has gone
}

TEST_F(MenuTest, TheModeMenuPicture) {
  StartAtMenu(640, 480);
  // The pointer's place affects which bar is selected, so it is fixed before the capture to keep
  // the picture repeatable.
  h.MouseMove(5, 5);
  h.Tick(2);
  const gfx::ImageData frame = h.Capture("menu-mode.png");
  // The two points given here are the ones ExpectSkyAndBrightBar reads below, sky at (20, 20) and
  // glass at (320, 170).
  EXPECT_TRUE(testsupport::MatchesGolden(frame, "scenes/golden/menu_mode.png",
                                         {testsupport::NotAt(20, 20, 128, 0, 0), testsupport::NotAt(320, 170, 128, 0, 0)}));
  ExpectSkyAndBrightBar(frame, 320, 170);
}

TEST_F(MenuTest, TheRecordsPicture) {
  // The counts are part of the captured picture, so changing 7 or 3 calls for a new golden image.
  StartAtMenu(640, 480, "[Record]\nNormalGame_PlayCount=7\nNormalGame_WinCount=3\n");
  ClickBar("Records");
  ASSERT_TRUE(WaitForInput());
  h.MouseMove(5, 5);
  h.Tick(2);
  const gfx::ImageData frame = h.Capture("menu-records.png");
  EXPECT_TRUE(testsupport::MatchesGolden(frame, "scenes/golden/menu_records.png",
                                         {testsupport::NotAt(20, 20, 128, 0, 0), testsupport::NotAt(320, 365, 128, 0, 0)}));
  // The glass is sampled lower than in the mode menu's picture, at y = 365 instead of 170, as this
  // submenu has its bar elsewhere.
  ExpectSkyAndBrightBar(frame, 320, 365);
}

}  // namespace
