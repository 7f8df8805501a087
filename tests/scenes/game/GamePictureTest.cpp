// The composed game picture from the game's data: the cloud background of the game's state file
// after the start-skip updates, and the board view at the start position, through every pass;
// compared with stored pictures at 640 x 480 and at 1280 x 720 with 4x multisampling.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "support/GamePicture.h"
#include "framework/clouds/CCloudScene.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/Random.h"
#include "scenes/game/GameObjects.h"
#include "framework/app/ViewConstants.h"
#include "scenes/game/bar/CGame_Bar.h"
#include "scenes/game/board/CGame_Board.h"
#include "scenes/game/panel/CGame_PlayerInfo.h"
#include "support/Golden.h"

namespace {

using gametest::GamePicture;

// The 0 as last argument keeps a value already set in the environment, and setenv still returns 0
// then. It runs during static initialisation, before a test can make a GL context, because the
// software rasteriser reads the variable when it starts.
const bool kSingleRasteriser = [] { return ::setenv("LP_NUM_THREADS", "0", 0) == 0; }();

// Keeps what CreateObjects hands back. The pointers in objects_ are tasks in the list of a
// GamePicture, which is a local of the test body, while cloud_ belongs to the fixture and would
// outlive it. Each test therefore calls ReleaseResources while its picture is still there.
class GamePictureStart : public ::testing::Test {
protected:
  // The settings have to be in p.game_ before CreateObjects, which takes the names, the cloud file
  // and the start skip from there.
  void Build(GamePicture& p, int skip) {
    os::SeedRand(1);  // the sequence of a fresh program, whatever ran before in this process
    p.game_.cloudSceneFileGame = ".\\others\\game_3.dat";
    p.game_.startSkipFrameGame = skip;
    p.game_.playerNameRed = "YOU";
    p.game_.playerNameYellow = "COM";
    GameScene::CreateObjects(&p.update_, &cloud_, &objects_);
  }
  std::unique_ptr<CCloudScene> cloud_;
  GameScene::GameObjects objects_;
};
TEST_F(GamePictureStart, TheStartSkipRunsTheCloudTasksBeforeTheBoardJoins) {
  for (int skip : {0, 700}) {
    GamePicture p(320, 240, 0);
    ASSERT_TRUE(p.Ok());
    Build(p, skip);
    ASSERT_NE(cloud_, nullptr);
    ASSERT_NE(objects_.board, nullptr);
    const int count = p.tasks_.GetTaskCount();
    // Last in the list and still waiting for its build: had the board joined before the skip, the
    // 700 updates would have reached it too.
    EXPECT_EQ(p.tasks_.GetTask(count - 1), objects_.board);
    EXPECT_TRUE(objects_.board->IsBuildPending());  // the board has not been updated
    if (skip == 0)
      EXPECT_EQ(count, 9) << "emitter, sky, water, two panels, two plates, the Quit bar, the board";
    else
      EXPECT_GT(count, 25) << "puffs were emitted";
    GameScene::ReleaseResources(&p.update_, &cloud_);
    EXPECT_EQ(cloud_, nullptr);
  }
}

struct Shot {
  int width, height, samples;
  const char* golden;
};

// GamePictureStart is already a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class GamePictureGolden : public GamePictureStart, public ::testing::WithParamInterface<Shot> {};

TEST_P(GamePictureGolden, TheStartPositionComposed) {
  ASSERT_TRUE(kSingleRasteriser);
  const Shot s = GetParam();
  GamePicture p(s.width, s.height, s.samples);
  ASSERT_TRUE(p.Ok());
  // The stored pictures depend on the seed set in Build, on this 700 and on the 120 updates below.
  // A change to one of them moves the clouds and calls for new pictures.
  Build(p, 700);
  // The start position in view cells and states (1 red, 2 yellow).
  objects_.board->SetCellState(3, 3, 2);
  objects_.board->SetCellState(4, 4, 2);
  objects_.board->SetCellState(3, 4, 1);
  objects_.board->SetCellState(4, 3, 1);
  // The counts the game scene sets at its start.
  objects_.redPanel->SetCount(2);
  objects_.yellowPanel->SetCount(2);
  // These are the first updates the board gets, and the clouds move on with it. Nothing is drawn
  // in between.
  for (int i = 0; i < 120; ++i) p.tasks_.Update(&p.update_);
  ASSERT_TRUE(p.Draw(cloud_.get()));
  const auto rgba = p.device_->ReadPixels(*p.device_->GetBackBuffer());
  EXPECT_TRUE(testsupport::MatchesGolden({s.width, s.height, rgba}, s.golden,
      {testsupport::NotAt(0, 0, 0, 0, 0), testsupport::NotAt(s.width / 2, s.height / 2, 0, 0, 0)}));
  // A few known pixels: the screen is opaque, the top is blue sky.
  auto screen = p.Screen();
  EXPECT_EQ(screen.At(0, 0).a, 255);
  EXPECT_EQ(screen.At(s.width - 1, s.height - 1).a, 255);
  const auto sky = screen.At(s.width / 2, 5);
  // White or grey cloud has blue close to red, so the wide margin tells open sky from cloud: with
  // red at 60, blue must be at least 161.
  EXPECT_GT(sky.b, sky.r + 100);
  GameScene::ReleaseResources(&p.update_, &cloud_);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GamePictureGolden,
                         ::testing::Values(Shot{640, 480, 0, "scenes/golden/game_start_640x480.png"},
                                           Shot{1280, 720, 4, "scenes/golden/game_start_1280x720_4x.png"}),
                         [](const ::testing::TestParamInfo<Shot>& i) {
                           // The size alone names a case, so a second Shot of the same size with
                           // other samples would need the samples in its name; GoogleTest refuses
                           // duplicates.
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

TEST_F(GamePictureStart, PanelsPlatesAndBarsInTheirOrderAndPlaces) {
  GamePicture p(320, 240, 0);
  ASSERT_TRUE(p.Ok());
  Build(p, 0);
  // Holds only because Build gets a skip of 0: emitted puffs would add tasks of their own to the
  // list.
  const int first = 3;  // after the cloud's emitter, sky and water
  EXPECT_EQ(p.tasks_.GetTask(first), objects_.redPanel);
  EXPECT_EQ(p.tasks_.GetTask(first + 1), objects_.redPlate);
  EXPECT_EQ(p.tasks_.GetTask(first + 2), objects_.yellowPanel);
  EXPECT_EQ(p.tasks_.GetTask(first + 3), objects_.yellowPlate);
  EXPECT_EQ(p.tasks_.GetTask(first + 4), objects_.quitBar);
  EXPECT_EQ(p.tasks_.GetTask(first + 5), objects_.board);
  EXPECT_NEAR(objects_.redPanel->GetPosition().x, -9.97483f, 1e-4f);
  EXPECT_NEAR(objects_.redPanel->GetPosition().y, 4.85372f, 1e-4f);
  EXPECT_NEAR(objects_.yellowPanel->GetPosition().x, 9.97483f, 1e-4f);
  EXPECT_EQ(objects_.redPanel->GetName(), "YOU");
  EXPECT_EQ(objects_.yellowPanel->GetName(), "COM");
  EXPECT_EQ(objects_.redPanel->GetSide(), 0);
  EXPECT_EQ(objects_.yellowPanel->GetSide(), 1);
  EXPECT_EQ(objects_.redPanel->GetCount(), 0);
  EXPECT_EQ(objects_.redPlate->GetMode(), 3);
  EXPECT_EQ(objects_.yellowPlate->GetMode(), 3);
  EXPECT_EQ(objects_.quitBar->GetCaption(), "Quit");
  EXPECT_EQ(objects_.quitBar->GetPushScript(), "scripts\\game\\s_push_quit.lua");

  GameScene::CreateOneMoreBar(&p.update_);
  GameScene::CreateNextLevelBar(&p.update_);
  // Counted after two bars were added, so they stand at n - 2 and n - 1, and the bar made later
  // lands at n itself.
  const int n = p.tasks_.GetTaskCount();
  auto* oneMore = dynamic_cast<CGame_Bar*>(p.tasks_.GetTask(n - 2));
  auto* next = dynamic_cast<CGame_Bar*>(p.tasks_.GetTask(n - 1));
  ASSERT_NE(oneMore, nullptr);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(oneMore->GetPushScript(), "scripts\\game\\s_push_one_more.lua");
  // The literal is split around the 1 because a hex escape takes every hex digit that follows:
  // \xB31 would be read as one number, too large for a char.
  EXPECT_EQ(oneMore->GetCaption(), "\xD3\xB3" "1" "\xB6\xB1\xBF\xCC");
  EXPECT_EQ(next->GetPushScript(), "scripts\\game\\s_push_next_level.lua");
  EXPECT_EQ(next->GetCaption().size(), 6u);
  GameScene::CreatePrevLevelBar(&p.update_);
  auto* prev = dynamic_cast<CGame_Bar*>(p.tasks_.GetTask(n));
  ASSERT_NE(prev, nullptr);
  EXPECT_EQ(prev->GetPushScript(), "scripts\\game\\s_push_prev_level.lua");
  EXPECT_EQ(prev->GetCaption(), "\xCF\xC9\xDA\xDE\xD9\xCD");
  GameScene::ReleaseResources(&p.update_, &cloud_);
}

}  // namespace
