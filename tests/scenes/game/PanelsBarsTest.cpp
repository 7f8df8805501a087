/*
 * Checks the player panel, its turning plate and the bar in two ways. Plain tests build an object
 * from a create info, step it with Update(nullptr) and compare counts, states and strengths with
 * expected numbers. Fixture tests hand heap objects to the task manager, draw them and read pixels
 * back, judging a picture against the bare sky, another picture or a known clear colour. Order
 * matters there: the sky has to be captured before an object is added.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/app/ViewConstants.h"
#include "framework/script/ISceneScriptExecuter.h"
#include "scenes/common/BarSelectTable.h"
#include "scenes/game/GameObjectsFixture.h"
#include "scenes/game/bar/CGame_Bar.h"
#include "scenes/game/board/CGame_Rotators.h"
#include "scenes/game/panel/CGame_PlayerInfo.h"
#include "support/Pixels.h"

namespace {

constexpr double H = kViewHalfHeight;

// The count is padded to a minimum width, not cut to a fixed one: 5 becomes "05", while 100 keeps
// its three digits.
TEST(PlayerPanel, CountsShowAtLeastTwoDigits) {
  struct Case { int count; const char* text; };
  const Case cases[] = {{0, "00"}, {5, "05"}, {64, "64"}, {100, "100"}};
  CGame_PlayerInfoCreateInfo info;
  CGame_PlayerInfo panel(info);
  for (const Case& c : cases) {
    panel.SetCount(c.count);
    EXPECT_EQ(panel.CountText(), c.text);
  }
}

TEST(PlayerPlate, GlareFadesOverTenUpdatesAfterEachTurn) {
  CGame_PlayerInfo_PlateCreateInfo info;
  info.mode = 3;
  CGame_PlayerInfo_Plate plate(info);
  EXPECT_EQ(plate.GetRotator(), nullptr);
  plate.Update(nullptr);
  ASSERT_NE(plate.GetRotator(), nullptr);
  EXPECT_EQ(plate.GetRotator()->GetMode(), 3);  // the first update starts the create info's mode
  plate.SetMode(0);
  // SetMode puts the frame back to 0. The expected levels lie on 1 - 0.09 * frame: 1.0 at frame 0,
  // 0.91 at frame 1, 0.1 at frame 10.
  EXPECT_FLOAT_EQ(plate.GlareLevel(), 1.0f);
  plate.Update(nullptr);
  EXPECT_FLOAT_EQ(plate.GlareLevel(), 0.91f);
  // With the update above this makes 31, so the frame must hold at 10 and the glare rest at 0.1
  // instead of reaching 0.
  for (int i = 0; i < 30; ++i) plate.Update(nullptr);
  EXPECT_EQ(plate.GetFrame(), 10);
  EXPECT_FLOAT_EQ(plate.GlareLevel(), 0.1f);
  plate.SetMode(4);
  // SetMode itself drops the old rotator, before an update runs.
  EXPECT_EQ(plate.GetRotator(), nullptr);
  plate.Update(nullptr);
  EXPECT_EQ(plate.GetRotator(), nullptr);  // an unknown mode stays without a turn
  EXPECT_EQ(plate.World(), gfx::Matrix::Identity());
}

class PanelDrawTest : public gametest::GameObjectsTest {
protected:
  void SetUp() override {
    gametest::GameObjectsTest::SetUp();
    MeshFont();
    PaintSky();
  }
  CGame_PlayerInfo_Plate* AddPlate(int mode) {
    CGame_PlayerInfo_PlateCreateInfo info;
    info.mode = mode;
    info.position = {0, 0, 0};
    const float s = static_cast<float>(0.0033325 * H);
    info.scale = {s, s, s};
    auto* plate = new CGame_PlayerInfo_Plate(info);
    tasks_->AddTask(plate);
    return plate;
  }
  // How many pixels of a row through the middle differ from the sky alone.
  int CoveredInRow(const std::vector<std::uint8_t>& sky, int y) {
    const testsupport::PixelView px = Pixels();
    int n = 0;
    for (int x = 0; x < width_; ++x) {
      const size_t i = (size_t(y) * width_ + x) * 4;
      // Only red (i) and blue (i + 2) are compared, with some tolerance: red off by 7 and blue by
      // 6 sums to 13 and counts, 6 and 6 sums to 12 and does not.
      if (std::abs(int(px.Data()[i]) - int(sky[i])) + std::abs(int(px.Data()[i + 2]) - int(sky[i + 2])) > 12) ++n;
    }
    return n;
  }
};

// The plate of the colour to move turns to face the viewer; the other turns away.
TEST_F(PanelDrawTest, ThePlateOfTheSideToMoveTurnsTowardTheViewer) {
  ComposeFrame();
  const std::vector<std::uint8_t> sky = Pixels().Data();
  CGame_PlayerInfo_Plate* plate = AddPlate(3);
  // Twenty updates outlast the fifteen-tick turn, so the plate is measured at rest. Mode 3 rests
  // at 108 degrees, where the width shrinks to about |cos 108| = 0.31 of the full one, well below
  // the 0.6 allowed further down.
  UpdateTasks(20);
  ComposeFrame();
  const int away = CoveredInRow(sky, height_ / 2);
  plate->SetMode(0);
  UpdateTasks(20);
  ComposeFrame();
  const int facing = CoveredInRow(sky, height_ / 2);
  // Face on, the plate is its full 100 model units wide (about 2.95 world units).
  const double fullWidth = 100 * 0.0033325 * H / (2 * H * width_ / height_) * width_;
  // H cancels out of fullWidth and leaves 0.166625 * height_; a picture 600 pixels high would give
  // about 100 pixels.
  EXPECT_NEAR(facing, fullWidth, 4.0);
  EXPECT_LT(away, facing * 0.6) << "turned away it shows its edge";
  // Mode 1 ends at the same 108 degrees at which mode 3 rests, so the row must match the first
  // measurement.
  plate->SetMode(1);
  UpdateTasks(20);
  ComposeFrame();
  EXPECT_NEAR(CoveredInRow(sky, height_ / 2), away, 3);
}

TEST_F(PanelDrawTest, APanelOfAnUnknownSideShowsNoBadge) {
  ComposeFrame();
  const std::vector<std::uint8_t> sky = Pixels().Data();
  for (int side : {0, 1, 2, -1}) {
    // A new manager per side keeps the previous panel out of the picture. Both contexts must
    // follow, or they would still point at the manager that was just replaced.
    tasks_ = std::make_unique<CTaskManager>();
    update_.taskManager = draw_.taskManager = tasks_.get();
    CGame_PlayerInfoCreateInfo info;
    info.position = {0, 0, 0};
    info.side = side;
    tasks_->AddTask(new CGame_PlayerInfo(info));
    ComposeFrame();
    // The badge's middle lies between 0.157 H and 0.361 H above the anchor.
    const Vantor::Vec2d badge = ToPixels({0, static_cast<float>(0.26 * H), 0});
    const testsupport::Rgba at = Pixels().At(int(badge.x), int(badge.y));
    const size_t i = (size_t(badge.y) * width_ + size_t(badge.x)) * 4;
    const testsupport::Rgba plain{sky[i], sky[i + 1], sky[i + 2], sky[i + 3]};
    EXPECT_EQ(at == plain, side != 0 && side != 1) << "side " << side << ": " << at << " over " << plain;
  }
}

TEST_F(PanelDrawTest, CountsAreDrawnAsGiven) {
  // The digits' own glyphs in white either side of the anchor: the "0" of "08" looks like the
  // "0" of "80", the "8"s alike, and an 8 covers more than a 0.
  auto digitPixels = [&](int count) {
    tasks_ = std::make_unique<CTaskManager>();
    update_.taskManager = draw_.taskManager = tasks_.get();
    CGame_PlayerInfoCreateInfo info;
    info.position = {0, 0, 0};
    // Side 5 is neither 0 nor 1, so no badge is drawn that could be counted along with the digits.
    info.side = 5;
    info.count = count;
    tasks_->AddTask(new CGame_PlayerInfo(info));
    ComposeFrame();
    const testsupport::PixelView px = Pixels();
    const Vantor::Vec2d anchor = ToPixels({0, 0, 0});
    int left = 0, right = 0;
    for (int y = int(anchor.y) - 30; y < int(anchor.y); ++y)
      for (int x = int(anchor.x) - 40; x < int(anchor.x) + 40; ++x)
        if (px.At(x, y).r > 235 && px.At(x, y).g > 235 && px.At(x, y).b > 235) (x < anchor.x ? left : right)++;
    return std::pair{left, right};
  };
  const auto [l08, r08] = digitPixels(8);
  const auto [l80, r80] = digitPixels(80);
  const auto [l88, r88] = digitPixels(88);
  EXPECT_NEAR(l08, r80, 8);
  EXPECT_NEAR(r08, l80, 8);
  EXPECT_NEAR(l88, l80, 8);
  EXPECT_NEAR(r88, r08, 8);
  EXPECT_GT(r08, l08 + 40);
}

// A scene script runner that only records what it was asked to run.
class RecordingExecuter : public ISceneScriptExecuter {
public:
  void Open() override {}
  void Close() override {}
  // The path is copied into a string, so the record does not depend on the caller's buffer.
  void ExecScript(const char* path, const CUpdateContext*) override { runs.push_back(path); }
  std::vector<std::string> runs;
};

// BarDrawTest repeats the position factors -0.94 and -0.8683333 to aim its cursor, so they must
// change together.
CGame_BarCreateInfo QuitBarInfo(std::string script = "scripts\\game\\s_push_quit.lua") {
  CGame_BarCreateInfo info;
  info.position = {static_cast<float>(-0.94 * H), static_cast<float>(-0.8683333 * H), 0};
  const float s = static_cast<float>(H / 400 * 1.33);
  info.scale = {s, s, s};
  info.modelName = "bar_return";
  info.pushScript = std::move(script);
  info.captionOffset = {0, 0, -0.3258097f};
  info.caption = "Quit";
  info.captionHeight = static_cast<float>(0.07 * H);
  return info;
}

TEST(GameBar, HoveringDrivesTheStateAndTheGlare) {
  CGame_Bar bar(QuitBarInfo());
  EXPECT_EQ(bar.GetState(), 1);
  EXPECT_FALSE(bar.IsSelected());
  // At rest the power is nullopt, not 0; a bar that has faded out in state 2 does report 0.
  EXPECT_EQ(bar.GlarePower(), std::nullopt);
  struct Step {
    int select;  // -1: no change, 0 / 1: SetSelected
    int updates;
    int state;
    float power;
  };
  // The steps act on one bar in order, and each change of state restarts the frame at 0. State 3
  // follows 0.5 + 0.4 * (1 - frame / 30)^5, so 15 updates give 0.5125. State 2 follows 0.5 * (1 -
  // frame / 10)^5, so 3 updates give about 0.084. The fade starts from 0.5 even when the bar is
  // left at the 0.9 of its flash, as the seventh step shows.
  const Step steps[] = {
      {1, 0, 3, 0.9f},                          // the cursor enters: a flash...
      {-1, 30, 3, 0.5f},                        // ...that settles at 0.5
      {0, 0, 2, 0.5f},                          // it leaves: fading...
      {-1, 10, 2, 0.0f},                        // ...to nothing in 10 updates
      {-1, 5, 2, 0.0f},
      {1, 0, 3, 0.9f},                          // back in while fading: the flash restarts
      {0, 3, 2, 0.5f * std::pow(0.7f, 5.0f)},
      {1, 15, 3, 0.5f + 0.4f * std::pow(0.5f, 5.0f)},
  };
  for (const Step& s : steps) {
    if (s.select >= 0) bar.SetSelected(s.select == 1);
    for (int i = 0; i < s.updates; ++i) bar.Update(nullptr);
    EXPECT_EQ(bar.GetState(), s.state);
    ASSERT_TRUE(bar.GlarePower().has_value());
    EXPECT_NEAR(*bar.GlarePower(), s.power, 1e-6) << "state " << s.state << " frame " << bar.GetFrame();
  }
  // The last step left the frame at 15; without a limit it would now reach 1215.
  for (int i = 0; i < 1200; ++i) bar.Update(nullptr);
  EXPECT_EQ(bar.GetFrame(), 1000);
}

TEST(GameBar, SelectTableNeverLeadsToSelected) {
  // The row is the present state, the column the new flag. Only row 0 yields 0, and only while the
  // flag is 1, so SetSelected cannot bring a bar into state 0 from another state.
  for (int state = 0; state < 4; ++state) {
    EXPECT_NE(kBarSelectTable[state][0], 0);
    EXPECT_EQ(kBarSelectTable[state][1] == 0, state == 0);
  }
  EXPECT_EQ(kBarSelectTable[1][0], 1);
  EXPECT_EQ(kBarSelectTable[1][1], 3);
  EXPECT_EQ(kBarSelectTable[2][1], 3);
  EXPECT_EQ(kBarSelectTable[3][0], 2);
}

TEST(GameBar, APushRunsItsScriptOnceAndAnEmptyScriptNothing) {
  RecordingExecuter runner;
  CUpdateContext ctx;
  CGame_Bar quit(QuitBarInfo());
  quit.RunPushScript(&runner, &ctx);
  EXPECT_EQ(runner.runs, std::vector<std::string>{"scripts\\game\\s_push_quit.lua"});
  CGame_Bar silent(QuitBarInfo(""));
  silent.RunPushScript(&runner, &ctx);
  EXPECT_EQ(runner.runs.size(), 1u);
  EXPECT_EQ(quit.GetState(), 1);  // a push does not change the bar
}

class BarDrawTest : public gametest::GameObjectsTest {
protected:
  void SetUp() override {
    gametest::GameObjectsTest::SetUp();
    MeshFont();
    PaintSky();
  }
};

TEST_F(BarDrawTest, TheCursorOverTheBarHitsItAndMakesItGlare) {
  auto* bar = new CGame_Bar(QuitBarInfo());
  tasks_->AddTask(bar);
  const Vantor::Vec2d centre = ToPixels({static_cast<float>(-0.94 * H), static_cast<float>(-0.8683333 * H), 0});
  // These offsets are pixels, with y growing downward: 60 to the right is still on the wide bar,
  // 25 up is clear of it.
  const Vantor::Vec2d beside = {centre.x + 60, centre.y};  // the bar is about 5.9 x 1.18 world units
  const Vantor::Vec2d above = {centre.x, centre.y - 25};
  EXPECT_TRUE(bar->HitTest(BackBuffer(), &centre, &update_));
  EXPECT_TRUE(bar->HitTest(BackBuffer(), &beside, &update_));
  EXPECT_FALSE(bar->HitTest(BackBuffer(), &above, &update_));

  Vantor::CImage* glare = images_->GetImage("glare_0");
  // Draws the glare alone into a cleared image and sums its bytes as a measure of brightness. The
  // back buffer becomes the target again before the image is read, so later drawing does not land
  // in it.
  auto glareSum = [&] {
    glare->Clear(0);
    device_->SetRenderTarget(glare->GetSurface());
    bar->DrawGlare(&draw_);
    device_->SetRenderTarget(device_->GetBackBuffer());
    long sum = 0;
    const testsupport::PixelView px(*device_, *glare->GetSurface());
    for (std::uint8_t v : px.Data()) sum += v;
    return sum;
  };
  EXPECT_EQ(glareSum(), 0);
  bar->SetSelected(true);
  // No update has run since the selection, so this is the 0.9 flash; 30 updates later the power
  // has settled at 0.5.
  const long flash = glareSum();
  EXPECT_GT(flash, 0);
  for (int i = 0; i < 30; ++i) bar->Update(nullptr);
  const long steady = glareSum();
  EXPECT_GT(steady, 0);
  EXPECT_LT(steady, flash);
}

TEST_F(BarDrawTest, AMissingModelIsNeitherDrawnNorHit) {
  CGame_BarCreateInfo info = QuitBarInfo();
  info.modelName = "no_such_model";
  auto* bar = new CGame_Bar(info);
  tasks_->AddTask(bar);
  // Selecting gives the bar a glare power, so only the missing model can keep DrawGlare from
  // painting.
  bar->SetSelected(true);
  const Vantor::Vec2d centre = ToPixels({info.position.x, info.position.y, 0});
  EXPECT_FALSE(bar->HitTest(BackBuffer(), &centre, &update_));
  device_->Clear(gfx::ClearTarget | gfx::ClearDepth, 0xFF102030, 1, 0);
  bar->Draw(&draw_);
  bar->DrawGlare(&draw_);
  const testsupport::PixelView px = Pixels();
  for (int y = 0; y < height_; y += 3)
    for (int x = 0; x < width_; x += 3) ASSERT_EQ(px.At(x, y), (testsupport::Rgba{0x10, 0x20, 0x30, 255}));
}

}  // namespace
