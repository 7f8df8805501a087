// The game scene's moments as the player sees them, drawn by the real program and compared with
// stored pictures: the start message, a move whose chips are turning, and the result of a won
// game with its bars. A computer that plays a fixed line and settled ticks make every run take
// the same ticks. PELLORY_WRITE_GOLDEN=1 stores the pictures anew; PELLORY_WRITE_SCREENSHOTS=1
// also writes the README's pictures of play (docs/game-play.png, docs/game-result.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx/ImageFile.h"
#include "platform/os/Random.h"
#include "scenes/game/GameSceneFixture.h"
#include "scenes/game/bar/CGame_Bar.h"
#include "scenes/game/board/CGame_Board.h"
#include "support/Golden.h"
#include "support/Pixels.h"

namespace {

using testsupport::GamePlayers;
using testsupport::GameSceneTest;
using testsupport::kRedWins;
using testsupport::NotAt;

const bool kSingleRasteriser = [] { return ::setenv("LP_NUM_THREADS", "0", 0) == 0; }();

constexpr int kWidth = 320, kHeight = 240;

class GameScenePictures : public GameSceneTest {
protected:
  // You on red against a yellow computer at level 1 that plays its side of kRedWins.
  void StartWonGame(int width, int height, const char* background = ".\\others\\game_0.dat") {
    os::SeedRand(1);  // the sequence of a fresh program, whatever ran before in this process
    WriteLineScript("scripts/ai/level1.lua", kRedWins);
    StartGame(GamePlayers{}, width, height, "", background);
  }
  // Red's seventh move of kRedWins (the six before played) and `updates` updates into its
  // turning chips.
  void PlayToTheFlip(int updates) {
    int x, y;
    CellPixel(7, 4, &x, &y);
    h.MouseMove(x, y);
    h.MouseButton(0, true);
    TickSettled();  // the move: its put-and-flip agent runs from the next update
    h.MouseButton(0, false);
    TickSettled(updates);
  }
  // The mean colour of a 5 x 5 block at a cell's centre: a chip's swirl puts light and dark
  // patches on it, and one pixel may fall on either.
  testsupport::Rgba CellColour(const gfx::ImageData& frame, int x, int y) const {
    int px, py;
    CellPixel(x, y, &px, &py);
    int sum[4] = {0, 0, 0, 0};
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const testsupport::Rgba p = testsupport::PixelAt(frame, px + dx, py + dy);
        sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, sum[3] += p.a;
      }
    return {sum[0] / 25, sum[1] / 25, sum[2] / 25, sum[3] / 25};
  }
  // By hue: red well over green and over blue; yellow with green near red and little blue.
  static bool Red(const testsupport::Rgba& p) { return p.r > 100 && p.r * 10 > p.g * 16 && p.r > p.b + 20; }
  static bool Yellow(const testsupport::Rgba& p) { return p.r > 120 && p.g * 10 > p.r * 7 && p.b * 2 < p.g; }
  // Red's first six moves undrawn, then drawing again (so that the water has its waves back)
  // up to the flip of its seventh move, (7, 4), in mid-turn.
  void PlayToTheDrawnFlip() {
    PauseDrawing();
    ASSERT_TRUE(PlayLine(std::vector<CGame_Pos>(kRedWins.begin(), kRedWins.begin() + 6)));
    ASSERT_TRUE(WaitForPick(kChipRed));
    ResumeDrawing();
    TickSettled(40);
    PlayToTheFlip(13);
  }
  // The rest of the game undrawn, then the result drawn from 10 updates before its bars stand,
  // with the cursor lighting the one-more bar.
  void PlayToTheDrawnResult() {
    PauseDrawing();
    PlayToTheResult(80);
    ASSERT_FALSE(HasFatalFailure());
    ResumeDrawing();
    TickSettled(10);  // the bars come at the end agent's 86th update
    const auto bars = TasksOf<CGame_Bar>();
    ASSERT_EQ(bars.size(), 3u);
    const gfx::Matrix oneMore = bars[1]->World();
    int bx, by;
    PlanePixel(oneMore.m[3][0], oneMore.m[3][1], &bx, &by);
    h.MouseMove(bx, by);
    TickSettled(30);
    EXPECT_TRUE(bars[1]->IsSelected());
  }
  // The rest of the game, and `updates` updates of the game-end agent.
  void PlayToTheResult(int updates) {
    ASSERT_TRUE(PlayLine(std::vector<CGame_Pos>(kRedWins.begin() + 7, kRedWins.end())));
    ASSERT_TRUE(Game()->IsGameOver());
    // The last click's up tick was the end agent's first update.
    TickSettled(updates - 1);
  }
};

// "GAME START" swells over the board while the spheres wait for their start pose.
TEST_F(GameScenePictures, TheStartMessage) {
  ASSERT_TRUE(kSingleRasteriser);
  StartWonGame(kWidth, kHeight);
  TickSettled(50);
  const gfx::ImageData frame = h.Screen();
  EXPECT_TRUE(testsupport::MatchesGolden(frame, "scenes/golden/game_scene_start.png",
                                         {NotAt(0, 0, 0, 0, 0), NotAt(kWidth / 2, kHeight / 2, 0, 0, 0)}));
}

// A won game in two pictures. First red's (7, 4) turning four yellow chips in a row, the nearest
// first: the nearest already red, the farthest still yellow, the ones between in their turn.
// Then the result: "YOU WIN!" over the board of red chips, the one-more and next-level bars
// beside Quit, the cursor lighting the one-more bar. The stretches between are played without
// drawing; drawing comes back 40 ticks before each picture.
TEST_F(GameScenePictures, AWonGameFromItsFlipsToItsResult) {
  ASSERT_TRUE(kSingleRasteriser);
  StartWonGame(kWidth, kHeight);
  PlayToTheDrawnFlip();
  ASSERT_FALSE(HasFatalFailure());
  CGame_Board* board = Game()->GetBoard();
  EXPECT_EQ(board->GetCellState(5, 3), 1) << "ring 1 turned";
  EXPECT_EQ(board->GetCellState(2, 3), 2) << "ring 4 not yet";
  const gfx::ImageData flip = h.Screen();
  EXPECT_TRUE(testsupport::MatchesGolden(flip, "scenes/golden/game_scene_flip.png",
                                         {NotAt(0, 0, 0, 0, 0), NotAt(kWidth / 2, kHeight / 2, 0, 0, 0)}));
  EXPECT_TRUE(Yellow(CellColour(flip, 3, 4))) << "the farthest chip of the row " << CellColour(flip, 3, 4);
  EXPECT_TRUE(Red(CellColour(flip, 3, 2))) << CellColour(flip, 3, 2);

  PlayToTheDrawnResult();
  ASSERT_FALSE(HasFatalFailure());
  const gfx::ImageData result = h.Screen();
  EXPECT_TRUE(testsupport::MatchesGolden(result, "scenes/golden/game_scene_result.png",
                                         {NotAt(0, 0, 0, 0, 0), NotAt(kWidth / 2, kHeight / 2, 0, 0, 0)}));
  for (CGame_Pos cell : {CGame_Pos{1, 5}, CGame_Pos{4, 4}})
    EXPECT_TRUE(Red(CellColour(result, cell.x, cell.y))) << cell.x << "," << cell.y << " " << CellColour(result, cell.x, cell.y);
}

// The README's pictures of play at 1024 x 576 (16:9 within the test display's 1024 x 768, which
// would clip a wider window and squeeze its picture) on the default background: a move turning chips
// mid-game, and the result of a won game. Drawn only when asked (they take long here).
TEST_F(GameScenePictures, TheReadmePicturesOfPlay) {
  if (std::getenv("PELLORY_WRITE_SCREENSHOTS") == nullptr) GTEST_SKIP() << "PELLORY_WRITE_SCREENSHOTS=1 draws them";
  StartWonGame(1024, 576, ".\\others\\game_3.dat");
  PlayToTheDrawnFlip();
  ASSERT_FALSE(HasFatalFailure());
  const std::filesystem::path docs = std::filesystem::path(PELLORY_SOURCE_DIR) / "docs";
  const gfx::ImageData play = h.Capture((docs / "game-play.png").string());
  EXPECT_FALSE(play.rgba.empty());

  PlayToTheDrawnResult();
  ASSERT_FALSE(HasFatalFailure());
  const gfx::ImageData result = h.Capture((docs / "game-result.png").string());
  EXPECT_FALSE(result.rgba.empty());
}

}  // namespace
