// The whole road of the program with its own four scenes (support/ProgramRoad.h): logo, title,
// menu, one player at level 1 on red, a whole game, one more game, quit to the menu, the
// records, return, and Esc; the records reach "Pellory.ini". The same road three times: by the
// mouse, by the keyboard alone (the direction keys jump the cursor between the scenes' cursor
// points, Z pushes) and by a pad alone (its stick and its first button). Then the records board
// across games: a won game counts on the board's next visit, a game of two players on one
// machine counts nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <tuple>

#include "engine/input/CInputDevice.h"
#include "framework/base/CGameContext.h"
#include "framework/input/CCursorDestPoints.h"
#include "framework/input/CMyGameInput.h"
#include "rules/CGame_Rules.h"
#include "scenes/copyright/CScene_Copyright.h"
#include "scenes/game/CGame_Agents.h"
#include "scenes/game/CScene_Game.h"
#include "scenes/menu/CMenu_Plate.h"
#include "scenes/menu/MenuFixture.h"
#include "scenes/title/CScene_Title.h"
#include "support/ProgramRoad.h"

namespace {

using road::Step;

constexpr int kEscapeKey = 1;
constexpr int kArrowKeys[4] = {200, 208, 203, 205};  // up, down, left, right
enum Direction { kUp, kDown, kLeft, kRight };

enum class Input { Mouse, Keys, Pad };

// A red move for the position (red to move).
using MovePicker = std::function<CGame_Pos(const CGame_Rules&)>;

// The program's road under one kind of input. The mouse clicks where a target is; keys and
// pad steer the cursor onto it by direction presses (the cursor only ever stands on the cursor
// points the scene's scripts give) and push there.
class RoadDriver : public testsupport::MenuTest {
protected:
  void StartProgram(const std::string& extra = "") {
    if (input_ == Input::Pad) {
      ASSERT_TRUE(h.AddPad().Ok()) << SDL_GetError();
    }
    WriteSettings(320, 240,
                  extra + "[Advanced]\nAD_CloudScene_StartSkipFrame_Title=0\nAD_CloudScene_StartSkipFrame_Menu=0\n"
                          "AD_CloudScene_StartSkipFrame_Game=0\nAD_CloudScene_SceneFile_Game=.\\others\\game_0.dat\n");
    h.Start([](CSceneManager& manager) {
      manager.AddSceneFactory(new CSceneFactory_Copyright);
      manager.AddSceneFactory(new CSceneFactory_Title);
      manager.AddSceneFactory(new testsupport::InspectableMenuFactory);
      manager.AddSceneFactory(new CSceneFactory_Game);
    });
    h.Tick(2);
  }
  CScene_Game* GameScene() const { return dynamic_cast<CScene_Game*>(h.CurrentScene()); }
  int Width() const { return h.Game()->resolutionWidth; }
  int Height() const { return h.Game()->resolutionHeight; }
  double Aspect() const { return h.Game()->aspectRatio; }

  // --- The three kinds of input
  // One push where no bar stands (the mouse clicks the top-left corner).
  void Push() {
    switch (input_) {
      case Input::Mouse: h.Click(1, 1); break;
      case Input::Keys: h.PressKey(kButton01Key); break;
      case Input::Pad: h.PressPadButton(0, 0); break;
    }
  }
  // One direction: an arrow key, or the pad's stick pushed and let go (player 2's directions).
  void Press(int direction) {
    if (input_ == Input::Pad) {
      const int axis = direction == kUp || direction == kDown ? 1 : 0;
      h.Pad(0).SetAxis(axis, direction == kUp || direction == kLeft ? -32767 : 32767);
      h.Tick(1);
      h.Pad(0).SetAxis(axis, 0);
      h.Tick(1);
    } else {
      h.PressKey(kArrowKeys[direction]);
    }
    h.Tick(1);  // the warp's motion reaches the input device
  }
  road::Pixel Cursor() const {
    auto* input = dynamic_cast<CMyGameInput*>(h.App().GetInput());
    const CMouseState& mouse = input->GetInputDevice()->GetMouseState();
    return {mouse.x, mouse.y};
  }
  static bool Near(const road::Pixel& a, const road::Pixel& b) {
    return std::abs(a.x - b.x) <= 2 && std::abs(a.y - b.y) <= 2;
  }
  // Direction presses until the cursor stands on the target: along the farther axis first, then
  // the nearer one, then the other two; a direction already tried from where the cursor stands
  // (it led away, round a wrapping row, or nowhere) is tried last.
  bool SteerTo(const road::Pixel& target, int limit = 60) {
    std::set<std::tuple<int, int, int>> tried;
    for (int n = 0; n < limit; ++n) {
      const road::Pixel at = Cursor();
      if (Near(at, target)) return true;
      const int dx = target.x - at.x, dy = target.y - at.y;
      const int horizontal = dx > 0 ? kRight : kLeft, vertical = dy > 0 ? kDown : kUp;
      const bool across = std::abs(dx) > std::abs(dy);
      const int order[4] = {across ? horizontal : vertical, across ? vertical : horizontal, horizontal ^ 1, vertical ^ 1};
      int direction = order[0];
      for (int d : order) {
        if (tried.count({at.x, at.y, d}) == 0) {
          direction = d;
          break;
        }
      }
      tried.insert({at.x, at.y, direction});
      Press(direction);
    }
    return false;
  }
  // A push on the target: the mouse clicks it; keys and pad steer there first.
  void Choose(const road::Pixel& target, const std::string& what) {
    if (input_ == Input::Mouse) {
      h.Click(target.x, target.y);
      return;
    }
    const road::Pixel from = Cursor();
    ASSERT_TRUE(SteerTo(target)) << "the cursor did not reach " << what << " at " << target.x << "," << target.y
                                 << " (from " << from.x << "," << from.y << ", now " << Cursor().x << ","
                                 << Cursor().y << ")";
    Push();
  }

  // --- Waiting
  bool TickUntil(const std::string& scene, int limit) {
    for (int t = 0; t < limit && CurrentSceneName() != scene; ++t) h.Tick(1);
    return CurrentSceneName() == scene;
  }
  // Pushes, then gives the change up to 90 ticks, again and again until the scene is current
  // (a push during a fade would start it anew); false after `limit` ticks.
  bool PushUntil(const std::string& scene, int limit) {
    for (int t = 0; t < limit; t += 92) {
      if (CurrentSceneName() == scene) return true;
      Push();
      for (int w = 0; w < 90 && CurrentSceneName() != scene; ++w) h.Tick(1);
    }
    return CurrentSceneName() == scene;
  }
  bool TurnAgentRunning() {
    CTaskManager* tasks = GameScene()->GetTasks();
    for (int i = 0; i < tasks->GetTaskCount(); ++i) {
      const int id = tasks->GetTask(i)->GetTypeId();
      if ((id == kTypeId_Agent_NextTurn || id == kTypeId_Agent_PutAndFlip) && !tasks->GetTask(i)->IsKilled())
        return true;
    }
    return false;
  }
  // Ticks until the game takes a move of the side to move (input on, no turn agent left); false
  // when the game is over or gone, or after `limit` ticks.
  bool WaitForMove(int limit) {
    for (int t = 0; t < limit; ++t) {
      CScene_Game* game = GameScene();
      if (game == nullptr || game->IsGameOver()) return false;
      if (game->IsGameInputEnabled() && !TurnAgentRunning()) return true;
      h.Tick(1);
    }
    return false;
  }

  // --- The road's steps
  // The bar of the table, where the table says it is: checked against the bar the menu shows.
  void ChooseBar(const road::RoadStep& s) {
    ASSERT_TRUE(WaitForInput(400)) << "the menu takes no input before " << s.name << "\n" << Log();
    CMenu_Bar* bar = BarCaptioned(s.name);
    ASSERT_NE(bar, nullptr) << s.name;
    int bx = 0, by = 0;
    ASSERT_TRUE(BarPixel(bar, &bx, &by));
    const road::Pixel target = road::ClientPixel(s.x, s.y, Width(), Height(), Aspect());
    ASSERT_TRUE(Near(target, road::Pixel{bx, by})) << s.name << " stands at " << bx << "," << by << ", the road has it at "
                                                    << target.x << "," << target.y;
    Choose(target, s.name);
    h.Tick(2);
  }
  // The game's sides move until it is over: red by the input (the picker's move), a second
  // player's yellow by the same input (the first legal move), the computer by itself. Drawing is
  // paused meanwhile (a device that reports itself lost draws nothing; the updates go on).
  void PlayToTheEnd(const MovePicker& pick) {
    ASSERT_NE(GameScene(), nullptr) << CurrentSceneName();
    h.Device()->SimulateLoss(1 << 30);
    const bool twoPlayers = h.Game()->aiModeYellow == 0;
    for (int moves = 0; moves < 64 && WaitForMove(4000);) {
      CScene_Game* game = GameScene();
      const CGame_Rules& rules = *game->GetRules();
      const bool red = rules.GetTurnChip() == kChipRed;
      if (!red && !twoPlayers) {
        h.Tick(1);  // the computer's turn
        continue;
      }
      const CGame_Pos move = red ? pick(rules) : road::FirstLegal(rules);
      const int before = rules.GetTurnCount();
      Choose(road::CellPixel(move, Width(), Height(), Aspect()), "a cell");
      for (int t = 0; t < 5 && GameScene() == game && game->GetRules()->GetTurnCount() == before; ++t) h.Tick(1);
      ASSERT_NE(game->GetRules()->GetTurnCount(), before)
          << "the push on " << move.x << "," << move.y << " made no move (cursor at " << Cursor().x << ","
          << Cursor().y << ")";
      ++moves;
    }
    h.Device()->SimulateLoss(0);
    ASSERT_NE(GameScene(), nullptr);
    ASSERT_TRUE(GameScene()->IsGameOver()) << Log();
  }
  // A result bar (the result bars stand 86 updates after the end), or the Quit bar of a game.
  void ChooseResultBar(const road::Pixel& target, const char* what) {
    h.Tick(130);
    Choose(target, what);
  }
  // The new game is told by its state, not its address: the ended scene is deleted before the
  // new one is made, and an allocator may well hand the new one the same memory.
  void OneMore() {
    ASSERT_NE(GameScene(), nullptr);
    ChooseResultBar(road::OneMorePixel(Width(), Height(), Aspect()), "one more game");
    for (int t = 0; t < 300 && GameScene() != nullptr && GameScene()->IsGameOver(); ++t) h.Tick(1);
    ASSERT_NE(GameScene(), nullptr) << Log();
    ASSERT_FALSE(GameScene()->IsGameOver()) << Log();
  }

  // The steps in order. A bar is chosen in the submenu the step before it led to: the menu
  // shows the cursor points that step promised (what the road through a real X server goes by).
  void Walk(const road::RoadStep* steps, size_t count, const MovePicker& pick = road::FirstLegal) {
    for (size_t i = 0; i < count && !HasFatalFailure(); ++i) {
      const road::RoadStep& s = steps[i];
      SCOPED_TRACE(std::string("step ") + std::to_string(i) + " " + s.name);
      if (s.step == Step::Bar && i > 0 && steps[i - 1].points != 0) {
        ASSERT_TRUE(WaitForInput(400)) << "the menu takes no input before " << s.name << "\n" << Log();
        EXPECT_EQ(static_cast<int>(Menu()->GetCursorDestPoints()->Count()), steps[i - 1].points) << s.name;
      }
      switch (s.step) {
        case Step::Push:
          ASSERT_TRUE(PushUntil(s.name, 800)) << CurrentSceneName() << "\n" << Log();
          break;
        case Step::Bar: ChooseBar(s); break;
        case Step::AwaitScene:
          ASSERT_TRUE(TickUntil(s.name, 400)) << CurrentSceneName() << "\n" << Log();
          break;
        case Step::PlayToTheEnd: PlayToTheEnd(pick); break;
        case Step::OneMore: OneMore(); break;
        case Step::QuitGame: ChooseResultBar(road::QuitPixel(Width(), Height(), Aspect()), "Quit"); break;
        case Step::Escape:
          h.PressKey(kEscapeKey);
          break;
      }
    }
  }
  template <size_t N>
  void Walk(const road::RoadStep (&steps)[N], const MovePicker& pick = road::FirstLegal) {
    Walk(steps, N, pick);
  }

  Input input_ = Input::Mouse;
};

class ProgramRoad : public RoadDriver, public ::testing::WithParamInterface<Input> {
protected:
  void SetUp() override { input_ = GetParam(); }
};

TEST_P(ProgramRoad, LogoTitleMenuGameOneMoreQuitRecordsAndEsc) {
  StartProgram();
  ASSERT_EQ(CurrentSceneName(), "Scene Copyright");
  int wins = -1;
  // The road up to the end of the first game, the count taken there, then the rest.
  const auto& all = road::kWholeRoad;
  const size_t end = static_cast<size_t>(std::find_if(std::begin(all), std::end(all), [](const road::RoadStep& s) {
                                           return s.step == Step::PlayToTheEnd;
                                         }) - std::begin(all)) + 1;
  Walk(all, end);
  if (HasFatalFailure()) return;
  EXPECT_EQ(h.Game()->playerCodeRed, 0);
  EXPECT_EQ(h.Game()->aiModeYellow, 1);
  EXPECT_EQ(h.Game()->playCount, 1);
  wins = h.Game()->winCount;
  Walk(all + end, std::size(all) - end);
  if (HasFatalFailure()) return;
  EXPECT_EQ(Count(Log(), "failed:ExecScript"), 0) << Log();
  EXPECT_FALSE(h.Running()) << "Esc did not end the program";
  h.Quit();
  EXPECT_EQ(h.Setting("NormalGame_PlayCount"), "1");
  EXPECT_EQ(h.Setting("NormalGame_WinCount"), std::to_string(wins));
}

INSTANTIATE_TEST_SUITE_P(Inputs, ProgramRoad, ::testing::Values(Input::Mouse, Input::Keys, Input::Pad),
                         [](const ::testing::TestParamInfo<Input>& info) {
                           return info.param == Input::Mouse ? "ByMouse" : info.param == Input::Keys ? "ByKeys" : "ByPad";
                         });

// --- The records board across games

// A red player that beats a player of random moves: three plies ahead by the classic cell
// weights, the last eight empty cells to the end by the chip count.
class StrongRed {
public:
  CGame_Pos operator()(const CGame_Rules& rules) const {
    const int empties = rules.CountChips(kChipEmpty);
    const int depth = empties <= 8 ? 64 : 3;
    CGame_Pos best = rules.GetPutable(0);
    int bestValue = -1000000;
    for (int i = 0; i < rules.GetPutablesCount(); ++i) {
      CGame_Rules next(rules);
      const CGame_Pos m = rules.GetPutable(i);
      next.PutAndFlip(m.x, m.y);
      const bool goesOn = next.NextTurn();
      const int v = goesOn ? Value(next, depth - 1, -1000000, 1000000) : Final(next);
      if (v > bestValue) {
        bestValue = v;
        best = m;
      }
    }
    return best;
  }

private:
  static int Final(const CGame_Rules& r) { return 10000 * (r.CountChips(kChipRed) - r.CountChips(kChipYellow)); }
  static int Weights(const CGame_Rules& r) {
    static const int kWeight[8][8] = {
        {100, -20, 10, 5, 5, 10, -20, 100}, {-20, -50, -2, -2, -2, -2, -50, -20}, {10, -2, -1, -1, -1, -1, -2, 10},
        {5, -2, -1, -1, -1, -1, -2, 5},     {5, -2, -1, -1, -1, -1, -2, 5},       {10, -2, -1, -1, -1, -1, -2, 10},
        {-20, -50, -2, -2, -2, -2, -50, -20}, {100, -20, 10, 5, 5, 10, -20, 100}};
    int v = 0;
    for (int y = 1; y <= 8; ++y)
      for (int x = 1; x <= 8; ++x) {
        const CGame_Chip c = r.GetChip(x, y);
        v += c == kChipRed ? kWeight[y - 1][x - 1] : c == kChipYellow ? -kWeight[y - 1][x - 1] : 0;
      }
    return v;
  }
  // Red's value of the position (the side to move chooses; alpha-beta from red's side).
  static int Value(const CGame_Rules& r, int depth, int alpha, int beta) {
    if (depth <= 0) return Weights(r);
    const bool redMoves = r.GetTurnChip() == kChipRed;
    int best = redMoves ? -1000000 : 1000000;
    for (int i = 0; i < r.GetPutablesCount(); ++i) {
      CGame_Rules next(r);
      const CGame_Pos m = r.GetPutable(i);
      next.PutAndFlip(m.x, m.y);
      const int v = next.NextTurn() ? Value(next, depth - 1, alpha, beta) : Final(next);
      if (redMoves) {
        best = std::max(best, v);
        alpha = std::max(alpha, v);
      } else {
        best = std::min(best, v);
        beta = std::min(beta, v);
      }
      if (alpha >= beta) break;
    }
    return best;
  }
};

class RecordsBoard : public RoadDriver {
protected:
  // The records submenu's plate: its counts; the road returns to the mode menu after.
  void VisitRecords(int* play, int* win) {
    const road::RoadStep records{Step::Bar, "Records", 0, -2.0};
    ChooseBar(records);
    ASSERT_TRUE(WaitForInput());
    const auto plates = TasksOfType(CMenu_Plate::kTypeId);
    ASSERT_EQ(plates.size(), 1u);
    auto* plate = static_cast<CMenu_Plate*>(plates[0]);
    ASSERT_TRUE(plate->IsVisible());
    *play = plate->GetPlayCount();
    *win = plate->GetWinCount();
    ChooseBar(road::RoadStep{Step::Bar, "Return", 0, -4.6});
  }
};

// A won game shows on the board's next visit as one more game played and one more won; a
// game of player 1 against player 2 on one machine, played to its end, changes neither.
TEST_F(RecordsBoard, AWonGameCountsOnTheNextVisitTwoPlayersCountNothing) {
  StartProgram("[Record]\nNormalGame_PlayCount=3\nNormalGame_WinCount=1\n");
  Walk({{Step::Push, "Scene Title"}, {Step::Push, "Scene Menu"}});
  int play = 0, win = 0;
  VisitRecords(&play, &win);
  ASSERT_EQ(play, 3);
  ASSERT_EQ(win, 1);

  // Games against level 1 until red has won one (a loss to random moves is rare; a few games
  // make it vanishingly so), every game counted.
  Walk({{Step::Bar, "1 Player", 0, 2.6},
        {Step::Bar, "Level 1", 0, 4.0},
        {Step::Bar, "Hibiscus (red)", -3.2, 0.6},
        {Step::AwaitScene, "Scene Game"}});
  int games = 0;
  bool won = false;
  for (; games < 4 && !won && !HasFatalFailure(); ++games) {
    if (games > 0) OneMore();
    PlayToTheEnd(StrongRed{});
    if (HasFatalFailure()) return;
    won = GameScene()->GetRules()->GetWinner() == kChipRed;
  }
  ASSERT_TRUE(won) << "red won none of " << games << " games against level 1";
  EXPECT_EQ(h.Game()->playCount, 3 + games);
  EXPECT_EQ(h.Game()->winCount, 2);
  Walk({{Step::QuitGame, ""}, {Step::AwaitScene, "Scene Menu"}});
  VisitRecords(&play, &win);
  EXPECT_EQ(play, 3 + games);
  EXPECT_EQ(win, 2);

  Walk({{Step::Bar, "2 Players", 0, 0.3}, {Step::AwaitScene, "Scene Game"}});
  EXPECT_EQ(h.Game()->playerCodeRed, 2);
  EXPECT_EQ(h.Game()->playerCodeYellow, 3);
  PlayToTheEnd(road::FirstLegal);
  Walk({{Step::QuitGame, ""}, {Step::AwaitScene, "Scene Menu"}});
  VisitRecords(&play, &win);
  EXPECT_EQ(play, 3 + games);
  EXPECT_EQ(win, 2);

  Walk({{Step::Escape, ""}});
  h.Quit();
  EXPECT_EQ(h.Setting("NormalGame_PlayCount"), std::to_string(3 + games));
  EXPECT_EQ(h.Setting("NormalGame_WinCount"), "2");
}

}  // namespace
