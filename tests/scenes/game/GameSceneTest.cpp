// The game scene in the program: the turn cycle, the picks, the computer's searches, the end
// of a game with its records, the result bars and the demonstration.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/CGame_AIThinker.h"
#include "framework/effect/CEffectElement.h"
#include "scenes/game/CGame_Agents.h"
#include "scenes/game/bar/CGame_Bar.h"
#include "scenes/game/board/CGame_Board.h"
#include "scenes/game/GameSceneFixture.h"

namespace {

using testsupport::GamePlayers;
using testsupport::GameSceneTest;

GamePlayers HumanRedAgainstLevel1() { return GamePlayers{}; }

GamePlayers TwoPlayers() {
  GamePlayers p;
  p.codeRed = 2;
  p.codeYellow = 3;
  p.modeRed = p.modeYellow = 0;
  return p;
}

GamePlayers TwoComputers(int red, int yellow) {
  GamePlayers p;
  p.codeRed = p.codeYellow = 1;
  p.modeRed = p.modeYellow = 1;
  p.levelRed = red;
  p.levelYellow = yellow;
  return p;
}

// The start agent gives game input back at its 110th update; a click before that is no move.
TEST_F(GameSceneTest, TheFirstMoveIsTakenOnlyAfterTheStartSequence) {
  StartGame(HumanRedAgainstLevel1());
  ASSERT_NE(Game(), nullptr);
  EXPECT_EQ(CurrentSceneName(), "Scene Game");
  h.Tick(5);
  EXPECT_FALSE(Game()->IsGameInputEnabled());
  int x, y;
  CellPixel(4, 3, &x, &y);  // a legal first move of red (d3)
  h.Click(x, y);
  EXPECT_EQ(Game()->GetRules()->GetTurnCount(), 0) << Log();

  ASSERT_TRUE(WaitForTurn(kChipRed));
  h.Click(x, y);
  EXPECT_EQ(Count(Log(), "PutChip00(02):4,3"), 1) << Log();
  EXPECT_EQ(Game()->GetBoard()->GetCellState(3, 2), 1);
}

// A click that hits no legal move's sphere makes no move: an occupied cell and a cell where red
// encloses nothing.
TEST_F(GameSceneTest, AClickOnNoLegalSphereMakesNoMove) {
  StartGame(HumanRedAgainstLevel1());
  ASSERT_TRUE(WaitForTurn(kChipRed));
  for (auto cell : {CGame_Pos{4, 4}, CGame_Pos{1, 1}, CGame_Pos{5, 3}}) {
    int x, y;
    CellPixel(cell.x, cell.y, &x, &y);
    h.Click(x, y);
  }
  EXPECT_EQ(Count(Log(), "PutChip"), 0) << Log();
  EXPECT_EQ(Game()->GetRules()->GetTurnChip(), kChipRed);
}

// A whole game against the computer at level 1, played by clicks on the first legal cell; the
// records reach "Pellory.ini" when the program ends.
TEST_F(GameSceneTest, AWholeGameByClicksAgainstTheComputerCountsItsRecord) {
  StartGame(HumanRedAgainstLevel1(), 160, 120, "[Record]\nNormalGame_PlayCount=4\nNormalGame_WinCount=1\n[Setting]\n");
  PauseDrawing();
  int moves = 0;
  while (WaitForTurn(kChipRed, 2000)) {
    const CGame_Pos move = FirstLegal();
    int x, y;
    CellPixel(move.x, move.y, &x, &y);
    h.Click(x, y);
    ++moves;
    ASSERT_LT(moves, 64);
  }
  ASSERT_TRUE(Game()->IsGameOver()) << Log();
  const CGame_Chip winner = Game()->GetRules()->GetWinner();
  EXPECT_EQ(h.Game()->playCount, 5);
  EXPECT_EQ(h.Game()->winCount, winner == kChipRed ? 2 : 1);

  // The result: after 86 updates of the end agent the one-more bar stands beside Quit.
  ResumeDrawing();
  h.Tick(100);
  int bars = 0;
  CTaskManager* tasks = Game()->GetTasks();
  for (int i = 0; i < tasks->GetTaskCount(); ++i) bars += tasks->GetTask(i)->GetTypeId() == CGame_Bar::kTypeId;
  EXPECT_GE(bars, 2);
  EXPECT_EQ(Count(Log(), "failed:ExecScript"), 0) << Log();

  h.Quit();
  EXPECT_EQ(h.Setting("NormalGame_PlayCount"), "5");
  EXPECT_EQ(h.Setting("NormalGame_WinCount"), winner == kChipRed ? "2" : "1");
}

// Two computers play a whole game by themselves; outside the demonstration it counts one play.
TEST_F(GameSceneTest, TwoComputersPlayAWholeGame) {
  StartGame(TwoComputers(1, 2));
  PauseDrawing();
  ASSERT_TRUE(WaitForEnd(6000)) << Log();
  EXPECT_EQ(Game()->GetRules()->CountChips(kChipRed) + Game()->GetRules()->CountChips(kChipYellow) > 4, true);
  EXPECT_EQ(h.Game()->playCount, 1);
  EXPECT_EQ(h.Game()->winCount, 0);
  // A computer's win over a computer is shown as its own win, not as "you lose".
  h.Tick(60);
  std::vector<std::string> messages;
  CTaskManager* tasks = Game()->GetTasks();
  for (int i = 0; i < tasks->GetTaskCount(); ++i) {
    if (auto* model = dynamic_cast<Effect::CEffectElement_Model*>(tasks->GetTask(i))) messages.push_back(model->modelName);
  }
  const bool draw = Game()->GetRules()->GetWinner() == 0;
  EXPECT_EQ(std::count(messages.begin(), messages.end(), draw ? "draw" : "com_win") > 0, true);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "you_lose"), 0);
}

// Player 1 against player 2 on one machine counts nothing.
TEST_F(GameSceneTest, TwoPlayersCountNoRecord) {
  StartGame(TwoPlayers());
  PauseDrawing();
  int moves = 0;
  while (Game() != nullptr && !Game()->IsGameOver() && moves < 64) {
    if (!WaitForTurn(Game()->GetRules()->GetTurnChip(), 400)) break;
    const CGame_Pos move = FirstLegal();
    int x, y;
    CellPixel(move.x, move.y, &x, &y);
    h.Click(x, y);
    ++moves;
  }
  ASSERT_TRUE(Game()->IsGameOver());
  EXPECT_EQ(h.Game()->playCount, 0);
  EXPECT_EQ(h.Game()->winCount, 0);
}

// With the computer on red its first poll comes in the 11th tick counted from its start.
TEST_F(GameSceneTest, TheComputersFirstPollWaitsTenTicks) {
  GamePlayers p;
  p.codeRed = 1;
  p.codeYellow = 0;
  p.modeRed = 1;
  p.modeYellow = 0;
  StartGame(p);
  // The start agent gives game input back in its 110th update and the search starts in that
  // same tick, which counts as the first of the wait.
  ASSERT_TRUE(WaitForTurn(kChipRed));
  EXPECT_TRUE(Game()->IsThinking(kChipRed));
  h.Tick(9);
  EXPECT_EQ(Count(Log(), "PutChip"), 0);
  // The level-1 search is long done; the 11th tick polls and plays.
  h.Tick(1);
  EXPECT_EQ(Count(Log(), "PutChip00(02)"), 1) << Log();
}

// In hint mode a pick while the search runs cancels it, and the overlay goes.
TEST_F(GameSceneTest, AHintModePickCancelsTheSearchAndTheOverlayGoes) {
  GamePlayers p;
  p.modeRed = 2;
  p.levelRed = 5;
  StartGame(p, 640, 480);
  ASSERT_TRUE(WaitForTurn(kChipRed));
  h.Tick(2);
  ASSERT_TRUE(Game()->IsThinking(kChipRed));
  // The overlay: 8 x 8 squares at the left edge, light where there is no legal move.
  const auto image = h.Screen();
  const int top = 480 / 2 - 80;
  const auto empty = testsupport::PixelAt(image, 10 + 5, top + 5);  // cell (1, 1): no legal move
  const auto board = testsupport::PixelAt(image, 200, 5);
  EXPECT_NE(empty.r, board.r);

  int x, y;
  CellPixel(4, 3, &x, &y);
  h.Click(x, y);
  EXPECT_FALSE(Game()->IsThinking(kChipRed));
  EXPECT_EQ(Count(Log(), "PutChip00(02):4,3"), 1) << Log();
}

// In the demonstration the bars do not react and a push goes back to the title.
TEST_F(GameSceneTest, APushInTheDemonstrationGoesBackToTheTitle) {
  GamePlayers p = TwoComputers(1, 1);
  p.demo = true;
  StartGame(p);
  h.Tick(20);
  h.PressKey(kButton01Key);
  h.Tick(3);
  EXPECT_EQ(Count(Log(), "failed:ExecScript"), 0) << Log();
  h.Tick(70);
  EXPECT_EQ(CurrentSceneName(), "S1");
  EXPECT_EQ(h.Game()->playCount, 0);
}

// A colour switched to the computer after set-up gets its thinker on first use.
TEST_F(GameSceneTest, AColourSwitchedToTheComputerLaterGetsAThinker) {
  StartGame(TwoPlayers());
  ASSERT_TRUE(WaitForTurn(kChipRed));
  EXPECT_EQ(Game()->GetThinker(kChipRed), nullptr);
  h.Game()->aiModeRed = 1;
  h.Game()->aiScriptRed = "scripts\\ai\\level1.lua";
  h.Tick(15);
  EXPECT_NE(Game()->GetThinker(kChipRed), nullptr);
  EXPECT_EQ(Count(Log(), "PutChip00(02)"), 1) << Log();
}

}  // namespace
