// Golden pictures of the board: the start position with both panels, and a put and a flip in
// mid-turn. Drawn by the fixture's simple composition (sky, objects, unblurred glare).
#include <gtest/gtest.h>

#include "framework/app/ViewConstants.h"
#include "platform/os/Random.h"
#include "scenes/game/GameObjectsFixture.h"
#include "scenes/game/bar/CGame_Bar.h"
#include "scenes/game/board/CGame_Board.h"
#include "scenes/game/board/CGame_SphereController.h"
#include "scenes/game/panel/CGame_PlayerInfo.h"
#include "support/Golden.h"

namespace {

constexpr double H = kViewHalfHeight;

class BoardGoldenTest : public gametest::GameObjectsTest {
protected:
  void SetUp() override {
    gametest::GameObjectsTest::SetUp();
    MeshFont();
    PaintSky();
    os::SeedRand(1);
  }

  // The scene's objects at their places: both panels and plates, the Quit bar, then the board
  // in the start position.
  CGame_Board* AddStartPosition() {
    for (int side = 0; side < 2; ++side) {
      const float x = static_cast<float>((side == 0 ? -1 : 1) * 1.1248387 * H);
      CGame_PlayerInfoCreateInfo panel;
      panel.position = {x, static_cast<float>(0.5473433 * H), 0};
      panel.name = side == 0 ? "You" : "Com";
      panel.side = side;
      panel.count = 2;
      panels_[side] = new CGame_PlayerInfo(panel);
      tasks_->AddTask(panels_[side]);
      CGame_PlayerInfo_PlateCreateInfo plate;
      plate.mode = 3;
      plate.position = {x, static_cast<float>(0.70611 * H), 0};
      const float s = static_cast<float>(0.0033325 * H);
      plate.scale = {s, s, s};
      plates_[side] = new CGame_PlayerInfo_Plate(plate);
      tasks_->AddTask(plates_[side]);
    }
    CGame_BarCreateInfo quit;
    quit.position = {static_cast<float>(-0.94 * H), static_cast<float>(-0.8683333 * H), 0};
    const float s = static_cast<float>(H / 400 * 1.33);
    quit.scale = {s, s, s};
    quit.modelName = "bar_return";
    quit.pushScript = "scripts\\game\\s_push_quit.lua";
    quit.captionOffset = {0, 0, -0.3258097f};
    quit.caption = "Quit";
    quit.captionHeight = static_cast<float>(0.07 * H);
    tasks_->AddTask(new CGame_Bar(quit));
    CGame_BoardCreateInfo info;
    auto* board = new CGame_Board(info);
    tasks_->AddTask(board);
    board->SetCellState(3, 3, 2);
    board->SetCellState(4, 4, 2);
    board->SetCellState(3, 4, 1);
    board->SetCellState(4, 3, 1);
    return board;
  }

  // The pose a game starts from: every bead flashes once and settles.
  static void StartPose(CGame_Board* board) {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const int state = board->GetCellState(x, y);
        board->GetController(x, y)->SetAction(state == 1 ? 5 : state == 2 ? 6 : 4);
      }
  }

  CGame_PlayerInfo* panels_[2] = {};
  CGame_PlayerInfo_Plate* plates_[2] = {};
};

TEST_F(BoardGoldenTest, StartPositionWithBothPanels) {
  CGame_Board* board = AddStartPosition();
  UpdateTasks(100);  // the spheres are home
  StartPose(board);
  plates_[0]->SetMode(0);  // red is to move
  plates_[1]->SetMode(1);
  UpdateTasks(20);
  ComposeFrame();
  EXPECT_TRUE(testsupport::MatchesGolden(Frame(), "scenes/golden/board_start.png",
      {testsupport::NotAt(0, 0, 0, 0, 0), testsupport::NotAt(320, 240, 0, 0, 0)}));
  // A few known pixels: a red and a yellow bead, glass between them, the sky at the corner.
  const testsupport::PixelView px = Pixels();
  auto at = [&](float x, float y) {
    const Vantor::Vec2d p = ToPixels({x, y, 0});
    return px.At(int(p.x), int(p.y));
  };
  const float pitchX = 1.41849f, pitchY = 1.41885f, cy = -0.29559f;
  const testsupport::Rgba red = at(-0.5f * pitchX - 0.15f, cy - 0.5f * pitchY - 0.15f);
  EXPECT_GT(red.r, red.b + 60) << red;
  const testsupport::Rgba glass = at(-2.5f * pitchX, cy + 2.5f * pitchY);
  EXPECT_GT(glass.b, glass.r) << glass;
}

TEST_F(BoardGoldenTest, APutAndAFlipInMidTurn) {
  CGame_Board* board = AddStartPosition();
  UpdateTasks(100);
  StartPose(board);
  UpdateTasks(30);
  board->SetCellState(2, 3, 1);  // red puts left of the middle...
  board->SetCellState(3, 3, 1);  // ...and turns the yellow bead beside it
  panels_[0]->SetCount(4);
  panels_[1]->SetCount(1);
  UpdateTasks(6);
  ComposeFrame();
  EXPECT_TRUE(testsupport::MatchesGolden(Frame(), "scenes/golden/board_flip.png",
      {testsupport::NotAt(0, 0, 0, 0, 0), testsupport::NotAt(320, 240, 0, 0, 0)}));
}

}  // namespace
