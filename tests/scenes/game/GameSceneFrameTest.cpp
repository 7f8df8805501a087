// The computer's search runs beside the main loop: while a level-5 search is busy the loop goes
// on updating and drawing, and the scene says that the colour is thinking.
#include <gtest/gtest.h>

#include <string>

#include "ai/CGame_AIThinker.h"
#include "scenes/game/GameSceneFixture.h"

namespace {

using testsupport::GamePlayers;
using testsupport::GameSceneTest;

TEST_F(GameSceneTest, ALevelFiveSearchDoesNotHoldTheFrame) {
  GamePlayers players;
  players.codeRed = 1;
  players.modeRed = 1;
  players.levelRed = 5;
  players.codeYellow = 0;
  players.modeYellow = 0;
  StartGame(players);
  ASSERT_NE(Game(), nullptr);
  for (int t = 0; t < 400 && !Game()->IsThinking(kChipRed); ++t) h.Tick(1);
  ASSERT_TRUE(Game()->IsThinking(kChipRed)) << Log();
  CGame_AIThinker* thinker = Game()->GetThinker(kChipRed);
  ASSERT_NE(thinker, nullptr);

  // Each step while the search is busy is a whole step: one update and one frame drawn.
  int stepsWhileBusy = 0;
  while (thinker->IsBusy() && stepsWhileBusy < 200) {
    const int ticks = h.Ticks(), renders = h.Renders();
    ASSERT_EQ(h.Tick(1), 1);
    EXPECT_EQ(h.Ticks(), ticks + 1);
    EXPECT_EQ(h.Renders(), renders + 1);
    ++stepsWhileBusy;
    if (thinker->IsBusy()) {
      EXPECT_TRUE(Game()->IsThinking(kChipRed));
    }
  }
  EXPECT_GE(stepsWhileBusy, 1) << "the search was never seen busy";

  // The move comes once the search is done.
  ASSERT_TRUE(WaitForTurn(kChipYellow, 2000)) << Log();
  EXPECT_EQ(Game()->GetRules()->GetTurnCount(), 1);
  EXPECT_FALSE(Game()->IsThinking(kChipRed));
}

}  // namespace

namespace {

// A script that turns game input off stops the turn logic: a click on a legal cell makes no
// move until a later command turns it on again.
TEST_F(GameSceneTest, GameInputOffFromAScriptStopsTheTurnLogic) {
  const std::string first = h.ReadFile("scripts/game/s_first.lua");
  ASSERT_FALSE(first.empty());
  h.WriteFile("scripts/game/s_first.lua", first +
                                              "\nScene.SetEnvParameterInt(150, 'EnableGameInput', 0)\n"
                                              "Scene.SetEnvParameterInt(300, 'EnableGameInput', 1)\n");
  StartGame(GamePlayers{});
  PauseDrawing();
  ASSERT_TRUE(WaitForTurn(kChipRed));
  while (h.Ticks() < 200) h.Tick(1);
  EXPECT_FALSE(Game()->IsGameInputEnabled());
  int x, y;
  CellPixel(4, 3, &x, &y);
  h.Click(x, y);
  h.Tick(5);
  EXPECT_EQ(Game()->GetRules()->GetTurnCount(), 0) << Log();

  while (h.Ticks() < 320) h.Tick(1);
  ASSERT_TRUE(Game()->IsGameInputEnabled());
  h.Click(x, y);
  h.Tick(2);
  EXPECT_EQ(Game()->GetRules()->GetTurnCount(), 1) << Log();
}

}  // namespace
