// The turn agents on the board's objects: when the put-and-flip agent turns each ring of chips,
// and which result bars and cursor points the game-end agent puts up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/CGameContext.h"
#include "framework/script/ISceneScriptExecuter.h"
#include "scenes/game/CGame_Agents.h"
#include "scenes/game/GameObjectsFixture.h"
#include "scenes/game/bar/CGame_Bar.h"
#include "scenes/game/board/CGame_Board.h"

namespace {

class RecordingExecuter : public ISceneScriptExecuter {
public:
  void Open() override {}
  void Close() override {}
  void ExecScript(const char* path, const CUpdateContext*) override { scripts.emplace_back(path); }
  std::vector<std::string> scripts;
};

class GameAgentsTest : public gametest::GameObjectsTest {
protected:
  CGame_Board* AddBoard() {
    CGame_BoardCreateInfo info;
    auto* board = new CGame_Board(info);
    tasks_->AddTask(board);
    return board;
  }
  int CellsOf(CGame_Board* board, int state) {
    int n = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) n += board->GetCellState(x, y) == state;
    return n;
  }
  std::vector<std::string> BarScripts() {
    std::vector<std::string> out;
    for (int i = 0; i < tasks_->GetTaskCount(); ++i)
      if (auto* bar = dynamic_cast<CGame_Bar*>(tasks_->GetTask(i)); bar != nullptr && !bar->IsKilled())
        out.push_back(bar->GetPushScript());
    return out;
  }
};

// A put at d4 that turns e4, d5 and c3 (ring 1), f4 (ring 2) and g4 (ring 3): the put cell at
// the 11th update, then one ring per update: 3 chips at the 12th, 1 at the 13th, 1 at the 14th.
TEST_F(GameAgentsTest, ThePutAndFlipAgentTurnsOneRingPerUpdate) {
  CGame_Board* board = AddBoard();
  CGame_Agent_PutAndFlipCreateInfo info;
  info.colour = 1;
  info.put = {4, 4};
  info.changed = {{4, 4}, {5, 4}, {4, 5}, {3, 3}, {6, 4}, {7, 4}};
  auto* agent = new CGame_Agent_PutAndFlip(info);
  tasks_->AddTask(agent);
  const int expected[15] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 4, 5, 6};  // after update n
  for (int update = 1; update <= 14; ++update) {
    UpdateTasks();
    EXPECT_EQ(CellsOf(board, 1), expected[update]) << "after update " << update;
  }
  EXPECT_EQ(Find<CGame_Agent_PutAndFlip>(), nullptr) << "the agent ends with its last ring";
  EXPECT_EQ(board->GetCellState(6, 3), 1);
}

// The result bars: One more always; the next level after a win of yours over a computer below
// level 5, the previous level after a loss to a computer above level 1; the second set of cursor
// points only with a level bar.
TEST_F(GameAgentsTest, TheGameEndAgentChoosesTheResultBars) {
  struct Case {
    const char* name;
    int winner, winnerCode, loserCode, levelRed, levelYellow;
    bool nextBar, prevBar;
  };
  const Case cases[] = {
      {"red win over level 5", kChipRed, kPlayer_You, kPlayer_Computer, 1, 5, false, false},
      {"red win over level 4", kChipRed, kPlayer_You, kPlayer_Computer, 1, 4, true, false},
      {"yellow win over red level 4", kChipYellow, kPlayer_You, kPlayer_Computer, 4, 1, true, false},
      {"yellow win over red level 5", kChipYellow, kPlayer_You, kPlayer_Computer, 5, 1, false, false},
      {"loss to level 1", kChipYellow, kPlayer_Computer, kPlayer_You, 1, 1, false, false},
      {"loss to level 3", kChipYellow, kPlayer_Computer, kPlayer_You, 1, 3, false, true},
      {"red computer's win over you", kChipRed, kPlayer_Computer, kPlayer_You, 2, 1, false, true},
      {"player 1 over player 2", kChipRed, kPlayer_One, kPlayer_Two, 1, 1, false, false},
      {"draw", 0, kPlayer_You, kPlayer_Computer, 1, 3, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tasks_ = std::make_unique<CTaskManager>();
    update_.taskManager = tasks_.get();
    CGameContext env;
    env.aiLevelRed = c.levelRed;
    env.aiLevelYellow = c.levelYellow;
    update_.gameContext = &env;
    RecordingExecuter executer;
    CGame_Agent_GameEndCreateInfo info;
    info.winner = c.winner;
    info.winnerCode = c.winnerCode;
    info.loserCode = c.loserCode;
    info.board = AddBoard();
    info.scriptExecuter = &executer;
    tasks_->AddTask(new CGame_Agent_GameEnd(info));

    UpdateTasks(85);
    EXPECT_TRUE(BarScripts().empty()) << "no bar before the 86th update";
    UpdateTasks(1);
    std::vector<std::string> bars{"scripts\\game\\s_push_one_more.lua"};
    if (c.nextBar) bars.push_back("scripts\\game\\s_push_next_level.lua");
    if (c.prevBar) bars.push_back("scripts\\game\\s_push_prev_level.lua");
    EXPECT_EQ(BarScripts(), bars);
    const std::string points = c.nextBar || c.prevBar ? "scripts\\game\\s_init_destpos_game_end_2.lua"
                                                      : "scripts\\game\\s_init_destpos_game_end_1.lua";
    EXPECT_EQ(executer.scripts, std::vector<std::string>{points});
    UpdateTasks(20);
    EXPECT_EQ(Find<CGame_Agent_GameEnd>(), nullptr);
    update_.gameContext = nullptr;
  }
}

}  // namespace
