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
#include "scenes/game/GameObjects.h"
#include "scenes/game/GameSceneFixture.h"
#include "scenes/game/panel/CGame_PlayerInfo.h"

namespace {

using testsupport::GamePlayers;
using testsupport::GameSceneTest;
using testsupport::kRedPasses;
using testsupport::kRedWins;
using testsupport::kYellowWins;

GamePlayers HumanRedAgainstLevel1() { return GamePlayers{}; }

GamePlayers HumanYellowAgainstLevel1() {
  GamePlayers p;
  p.codeRed = 1;
  p.codeYellow = 0;
  p.modeRed = 1;
  p.modeYellow = 0;
  return p;
}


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

// A colour without a move passes: the next-turn agent turns the plates to it at its 30th update,
// shows the pass over its panel with "cursor8" at the 49th, and gives the turn back to the other
// colour at the 50th.
TEST_F(GameSceneTest, APassShowsItsEffectAndTheOtherColourMovesAgain) {
  holdSounds = true;
  StartGame(TwoPlayers());
  PauseDrawing();
  ASSERT_TRUE(PlayLine(kRedPasses));  // the last click's up tick is the agent's first update
  EXPECT_EQ(Game()->GetRules()->GetTurnChip(), kChipYellow);
  EXPECT_FALSE(Game()->IsGameInputEnabled());
  const auto plates = TasksOf<CGame_PlayerInfo_Plate>();
  ASSERT_EQ(plates.size(), 2u);
  CGame_PlayerInfo_Plate* red = plates[0];
  CGame_PlayerInfo_Plate* yellow = plates[1];
  auto passShown = [this] {
    for (auto* model : TasksOf<Effect::CEffectElement_Model>())
      if (model->modelName == "pass") return true;
    return false;
  };

  h.Tick(28);
  EXPECT_EQ(red->GetMode(), 1);
  EXPECT_EQ(yellow->GetMode(), 0);
  h.Tick(1);  // 30th: the plates show the colour that passes
  EXPECT_EQ(red->GetMode(), 0);
  EXPECT_EQ(yellow->GetMode(), 1);
  h.Tick(18);
  EXPECT_FALSE(passShown());
  EXPECT_FALSE(Played("cursor8"));
  h.Tick(1);  // 49th
  EXPECT_TRUE(passShown());
  EXPECT_TRUE(Played("cursor8"));
  EXPECT_FALSE(Game()->IsGameInputEnabled());
  h.Tick(1);  // 50th: back to yellow, whose moves are marked and taken
  EXPECT_EQ(red->GetMode(), 1);
  EXPECT_EQ(yellow->GetMode(), 0);
  EXPECT_TRUE(Game()->IsGameInputEnabled());
  EXPECT_EQ(Game()->GetRules()->GetTurnChip(), kChipYellow);
  ASSERT_TRUE(PlayLine({{6, 6}}));
  EXPECT_EQ(Count(Log(), "PutChip08(01):6,6"), 1) << Log();
  EXPECT_EQ(Game()->GetRules()->GetTurnChip(), kChipRed);
}

// The last move of a game won by the person against the computer, on either colour: the records
// count one play and one win in that tick (once), the next-turn agent gives game input back in
// its first update and goes, and the game-end agent shows the win with applause and puts up the
// one-more and next-level bars; the counts reach "Pellory.ini" at the exit.
struct WonGame {
  const char* name;
  GamePlayers players;
  const std::vector<CGame_Pos>* line;
  CGame_Chip winner;
};

void PrintTo(const WonGame& game, std::ostream* os) { *os << game.name; }

class TheLastMove : public GameSceneTest, public ::testing::WithParamInterface<WonGame> {};

TEST_P(TheLastMove, OfAWinOverTheComputerCountsItAndShowsTheResult) {
  const WonGame& c = GetParam();
  holdSounds = true;
  WriteLineScript("scripts/ai/level1.lua", *c.line);
  StartGame(c.players, 160, 120, "[Record]\nNormalGame_PlayCount=4\nNormalGame_WinCount=1\n[Setting]\n");
  PauseDrawing();
  ASSERT_TRUE(PlayLine(std::vector<CGame_Pos>(c.line->begin(), c.line->end() - 1)));
  ASSERT_TRUE(WaitForPick(c.winner));

  Silence({"decide15", "decide2", "decide4", "decide6", "others_09_hakushu"});
  int x, y;
  CellPixel(c.line->back().x, c.line->back().y, &x, &y);
  h.MouseMove(x, y);
  h.MouseButton(0, true);
  h.Tick(1);  // the last move
  ASSERT_TRUE(Game()->IsGameOver()) << Log();
  EXPECT_EQ(Game()->GetRules()->GetWinner(), c.winner);
  EXPECT_EQ(h.Game()->playCount, 5);
  EXPECT_EQ(h.Game()->winCount, 2);
  EXPECT_EQ(TasksOf<CGame_Agent_GameEnd>().size(), 1u);
  EXPECT_EQ(TasksOf<CGame_Agent_NextTurn>().size(), 1u);
  EXPECT_EQ(TasksOf<CGame_Bar>().size(), 1u) << "only Quit";
  h.MouseButton(0, false);
  h.Tick(1);  // the agents' first update
  EXPECT_TRUE(TasksOf<CGame_Agent_NextTurn>().empty()) << "the end's next-turn agent goes at once";
  EXPECT_TRUE(Game()->IsGameInputEnabled());
  EXPECT_TRUE(Played("decide15")) << "the put's sound";
  h.Tick(9);
  EXPECT_FALSE(Played("decide2"));
  h.Tick(1);  // the 11th: the put cell, and the turning chips' sound
  EXPECT_TRUE(Played("decide2"));

  h.Tick(29);  // the end agent's 40th update
  EXPECT_FALSE(Played("others_09_hakushu"));
  h.Tick(1);  // 41st: the result
  EXPECT_TRUE(Played("decide4"));
  EXPECT_TRUE(Played("others_09_hakushu"));
  EXPECT_FALSE(Played("decide6"));
  bool youWin = false;
  for (auto* model : TasksOf<Effect::CEffectElement_Model>()) youWin = youWin || model->modelName == "you_win";
  EXPECT_TRUE(youWin);

  h.Tick(45);  // 86th: the bars
  std::vector<std::string> bars;
  for (CGame_Bar* bar : TasksOf<CGame_Bar>()) bars.push_back(bar->GetPushScript());
  EXPECT_EQ(bars, (std::vector<std::string>{"scripts\\game\\s_push_quit.lua", "scripts\\game\\s_push_one_more.lua",
                                            "scripts\\game\\s_push_next_level.lua"}));
  h.Tick(20);
  EXPECT_TRUE(TasksOf<CGame_Agent_GameEnd>().empty());
  EXPECT_EQ(h.Game()->playCount, 5) << "counted once";
  EXPECT_EQ(h.Game()->winCount, 2);
  EXPECT_EQ(Count(Log(), "failed:ExecScript"), 0) << Log();
  h.Quit();
  EXPECT_EQ(h.Setting("NormalGame_PlayCount"), "5");
  EXPECT_EQ(h.Setting("NormalGame_WinCount"), "2");
}

INSTANTIATE_TEST_SUITE_P(Wins, TheLastMove,
                         ::testing::Values(WonGame{"YouOnRed", HumanRedAgainstLevel1(), &kRedWins, kChipRed},
                                           WonGame{"YouOnYellow", HumanYellowAgainstLevel1(), &kYellowWins, kChipYellow}),
                         [](const ::testing::TestParamInfo<WonGame>& i) { return std::string(i.param.name); });

// A task that puts up the two level bars, one over the other, when the scene's list first runs it.
class LevelBarsMaker : public Vantor::Task::ITask {
public:
  LevelBarsMaker() : ITask(Vantor::Task::ITaskCreateInfo{}) {}
  void Update(void* ctx) override {
    auto* update = static_cast<CUpdateContext*>(ctx);
    GameScene::CreatePrevLevelBar(update);
    GameScene::CreateNextLevelBar(update);
    Kill();
  }
  void Draw(void*) override {}
};

// Bars that overlap under the cursor all light up, and one push runs the scripts of all of
// them, in the order of the scene's list.
TEST_F(GameSceneTest, OverlappingBarsAllLightAndAPushRunsEachInListOrder) {
  h.WriteFile("scripts/game/s_push_prev_level.lua",
              "Scene.SetEnvParameterString(0, 'PlayerNameRed', 'prev')\n"
              "Scene.SetEnvParameterInt(0, 'TempPlayCount', 11)\n");
  h.WriteFile("scripts/game/s_push_next_level.lua",
              "Scene.SetEnvParameterString(0, 'PlayerNameRed', 'next')\n"
              "Scene.SetEnvParameterString(0, 'PlayerNameYellow', 'next')\n");
  StartGame(TwoPlayers(), 320, 240);
  Game()->GetTasks()->AddTask(new LevelBarsMaker);
  h.Tick(2);
  const auto bars = TasksOf<CGame_Bar>();
  ASSERT_EQ(bars.size(), 3u);
  CGame_Bar* prev = bars[1];
  CGame_Bar* next = bars[2];
  ASSERT_EQ(prev->GetPushScript(), "scripts\\game\\s_push_prev_level.lua");
  ASSERT_EQ(next->GetPushScript(), "scripts\\game\\s_push_next_level.lua");
  // The bars' common centre in pixels.
  const gfx::Matrix world = prev->World();
  ASSERT_EQ(world.m[3][0], next->World().m[3][0]);
  ASSERT_EQ(world.m[3][1], next->World().m[3][1]);
  int px, py;
  PlanePixel(world.m[3][0], world.m[3][1], &px, &py);

  h.MouseMove(px, py);
  h.Tick(1);
  EXPECT_TRUE(prev->IsSelected());
  EXPECT_TRUE(next->IsSelected());
  EXPECT_FALSE(bars[0]->IsSelected()) << "Quit is elsewhere";
  h.Click(px, py);
  h.Tick(2);
  EXPECT_EQ(h.Game()->tempPlayCount, 11) << "the lower bar's script ran";
  EXPECT_EQ(h.Game()->playerNameYellow, "next") << "the upper bar's script ran";
  EXPECT_EQ(h.Game()->playerNameRed, "next") << "the later bar in the list ran last";
  h.MouseMove(5, 5);
  h.Tick(1);
  EXPECT_FALSE(prev->IsSelected());
  EXPECT_FALSE(next->IsSelected());
}

// The game's script library on its environment: "IsDemoMode" set to 5 by a set-up script turns
// the demonstration on (the bars stop reacting; a push runs "s_demo_end.lua"), and a getter then
// reads it back as 1, with the scene's switches as 0 or 1.
TEST_F(GameSceneTest, IsDemoModeSetToFiveReadsBackAsOne) {
  const std::string first = h.ReadFile("scripts/game/s_first.lua");
  // First in the queue: an agent runs its commands in the order queued.
  h.WriteFile("scripts/game/s_first.lua", "Scene.SetEnvParameterInt(0, 'IsDemoMode', 5)\n" + first);
  h.WriteFile("scripts/game/s_demo_end.lua",
              "Scene.SetEnvParameterString(0, 'PlayerNameRed', 'demo' .. Scene.GetEnvParameterInt('IsDemoMode') ..\n"
              "  ' game' .. Scene.GetEnvParameterInt('EnableGameInput') ..\n"
              "  ' system' .. Scene.GetEnvParameterInt('EnableSystemInput'))\n");
  h.WriteFile("scripts/game/s_push_quit.lua", "Scene.SetEnvParameterString(0, 'PlayerNameYellow', 'quit')\n");
  StartGame(TwoPlayers());
  h.Tick(3);
  EXPECT_TRUE(h.Game()->isDemoMode);
  // A push on the Quit bar.
  const double H = 8.86778673550381;
  int px, py;
  PlanePixel(-0.94 * H, -0.8683333 * H, &px, &py);
  h.Click(px, py);
  h.Tick(2);
  EXPECT_EQ(h.Game()->playerNameRed, "demo1 game0 system1") << Log();
  EXPECT_EQ(h.Game()->playerNameYellow, "YELLOW") << "the Quit bar does not react in the demonstration";
}

}  // namespace
