// Whole games without a mouse: the cursor jumps between the game's cursor points under the
// arrow keys or a pad's stick, and Z or the pad's first button pushes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "scenes/game/CGame_Agents.h"
#include "scenes/game/GameSceneFixture.h"

namespace {

using testsupport::GamePlayers;
using testsupport::GameSceneTest;

constexpr int kArrowKeys[4] = {200, 208, 203, 205};  // up, down, left, right

class GameByDirections : public GameSceneTest {
protected:
  bool TurnAgentRunning() {
    CTaskManager* tasks = Game()->GetTasks();
    for (int i = 0; i < tasks->GetTaskCount(); ++i) {
      const int id = tasks->GetTask(i)->GetTypeId();
      if ((id == kTypeId_Agent_NextTurn || id == kTypeId_Agent_PutAndFlip) && !tasks->GetTask(i)->IsKilled())
        return true;
    }
    return false;
  }
  // Steers onto the first legal move, pushes, and checks that the move was taken.
  bool PlayFirstLegal(const std::function<void(int)>& press, const std::function<void()>& push) {
    // The computer's move leaves game input on until the next-turn agent's first update.
    for (int t = 0; t < 60 && TurnAgentRunning(); ++t) h.Tick(1);
    if (!Game()->IsGameInputEnabled()) {
      ADD_FAILURE() << "no game input after the turn agents";
      return false;
    }
    const CGame_Pos target = FirstLegal();
    const int before = Game()->GetRules()->GetTurnCount();
    if (!SteerTo(target, press)) {
      ADD_FAILURE() << "the cursor did not reach " << target.x << "," << target.y;
      return false;
    }
    push();
    for (int t = 0; t < 5 && Game()->GetRules()->GetTurnCount() == before; ++t) h.Tick(1);
    if (Game()->GetRules()->GetTurnCount() == before) {
      int cx, cy;
      CursorPixel(&cx, &cy);
      ADD_FAILURE() << "the push on " << target.x << "," << target.y << " (cursor at " << cx << "," << cy
                    << ") made no move";
      return false;
    }
    return true;
  }

  void PlayWholeGame(const std::function<void(int)>& press, const std::function<void()>& push) {
    PauseDrawing();
    int moves = 0;
    while (WaitForTurn(kChipRed, 2000)) {
      ASSERT_TRUE(PlayFirstLegal(press, push)) << Log();
      ASSERT_LT(++moves, 64);
    }
    ASSERT_NE(Game(), nullptr);
    ASSERT_TRUE(Game()->IsGameOver()) << Log();
    EXPECT_GE(moves, 2);
    const CGame_Chip winner = Game()->GetRules()->GetWinner();
    EXPECT_EQ(h.Game()->playCount, 1);
    EXPECT_EQ(h.Game()->winCount, winner == kChipRed ? 1 : 0);
    h.Quit();
    EXPECT_EQ(h.Setting("NormalGame_PlayCount"), "1");
    EXPECT_EQ(h.Setting("NormalGame_WinCount"), winner == kChipRed ? "1" : "0");
  }
};

// The arrow keys move the cursor from cell to cell (it starts on no point; the first press lands
// it on one) and Z puts a sphere where it stands.
TEST_F(GameByDirections, TheArrowKeysMoveTheCursorFromCellToCell) {
  StartGame(GamePlayers{});
  ASSERT_TRUE(WaitForTurn(kChipRed));
  CGame_Pos at{0, 0};
  h.PressKey(kArrowKeys[3]);
  h.Tick(1);
  ASSERT_TRUE(CursorCell(&at)) << "the cursor stands on no cell after a press";
  // Right from the rightmost column wraps to the leftmost; down from the bottom-left cell goes to
  // the Quit bar, and down from there to the top-left cell.
  ASSERT_TRUE(SteerTo(CGame_Pos{8, 8}, [this](int d) { h.PressKey(kArrowKeys[d]); }));
  h.PressKey(kArrowKeys[3]);
  h.Tick(1);
  ASSERT_TRUE(CursorCell(&at));
  EXPECT_EQ(at.x, 1);
  EXPECT_EQ(at.y, 8);
  h.PressKey(kArrowKeys[1]);
  h.Tick(1);
  EXPECT_FALSE(CursorCell(&at)) << "down from the bottom-left cell should reach the Quit bar";
  h.PressKey(kArrowKeys[1]);
  h.Tick(1);
  ASSERT_TRUE(CursorCell(&at));
  EXPECT_EQ(at.x, 1);
  EXPECT_EQ(at.y, 1);
  EXPECT_EQ(Game()->GetRules()->GetTurnCount(), 0) << "moving the cursor makes no move";
}

// A whole game against the computer at level 1 by the keyboard alone, with its record.
TEST_F(GameByDirections, AWholeGameByTheKeyboardAlone) {
  StartGame(GamePlayers{});
  PlayWholeGame([this](int d) { h.PressKey(kArrowKeys[d]); }, [this] { h.PressKey(kButton01Key); });
}

// A whole game by a pad: its stick moves the cursor (player 2's directions) and its first
// button (player 2's Button01) pushes.
TEST_F(GameByDirections, AWholeGameByAPad) {
  h.AddPad();
  StartGame(GamePlayers{});
  auto stick = [this](int d) {
    const int axis = d < 2 ? 1 : 0;
    h.Pad(0).SetAxis(axis, d == 0 || d == 2 ? -32767 : 32767);
    h.Tick(1);
    h.Pad(0).SetAxis(axis, 0);
    h.Tick(1);
  };
  PlayWholeGame(stick, [this] { h.PressPadButton(0, 0); });
}

}  // namespace
