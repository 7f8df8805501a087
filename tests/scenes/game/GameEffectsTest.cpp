/*
 * Checks which effect script a game event selects and where the effect plays. The first test
 * covers the choice of win script as a plain lookup. The others run small Lua scripts from a
 * temporary folder that is also the working directory, so the game's relative script paths resolve
 * there; every script adds one circle to the task manager, and its placement is read back as the
 * position of the effect.
 */
#include "scenes/game/GameEffects.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/task/CTaskManager.h"
#include "framework/app/ViewConstants.h"
#include "framework/base/CUpdateContext.h"
#include "framework/effect/CEffectElement.h"
#include "support/TempDir.h"

namespace {

constexpr float kH = static_cast<float>(kViewHalfHeight);

TEST(GameEffects, WinScriptsByPlayerCodeAndChip) {
  struct Case {
    int code, chip;
    const char* script;
  };
  const Case cases[] = {
      {0, 2, "scripts\\game\\e_win_you_red.lua"},       {0, 1, "scripts\\game\\e_win_you_yellow.lua"},
      {1, 2, "scripts\\game\\e_win_com_red.lua"},       {1, 1, "scripts\\game\\e_win_com_yellow.lua"},
      {2, 2, "scripts\\game\\e_win_player1_red.lua"},   {2, 1, "scripts\\game\\e_win_player1_yellow.lua"},
      {3, 2, "scripts\\game\\e_win_player2_red.lua"},   {3, 1, "scripts\\game\\e_win_player2_yellow.lua"},
      {4, 2, nullptr}, {-1, 1, nullptr}, {0, 0, nullptr}, {1, 3, nullptr},
  };
  for (const Case& c : cases) {
    const char* s = GameScene::WinEffectScript(c.code, c.chip);
    // Null becomes "-" on both sides, so missing scripts compare as text too; building a
    // std::string from a null pointer would be undefined, and comparing the bare pointers would
    // compare addresses.
    EXPECT_EQ(s == nullptr ? std::string("-") : std::string(s), c.script == nullptr ? "-" : c.script)
        << c.code << " " << c.chip;
  }
}

// The scripts run for real from a folder of the test's own: a single circle at the origin of
// the effect, so that the element's placement is the position the game gave.
class GameEffectsRun : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.Path() / "scripts" / "game");
    // e_win_com_yellow is the one win script written here, so a win effect that should appear has
    // to use code 1 and chip 1.
    for (const char* name : {"e_pass", "e_start", "e_win_com_yellow", "e_lose_you", "e_draw"})
      testsupport::WriteFile(dir_.Path() / "scripts" / "game" / (std::string(name) + ".lua"), kCircle);
    ctx_.taskManager = &tasks_;
  }
  Effect::Vector3 OnlyPlacement() {
    EXPECT_EQ(tasks_.GetTaskCount(), 1);
    auto* e = dynamic_cast<Effect::IEffectElement*>(tasks_.GetTask(0));
    // Far from the expected positions, so a task that is not an effect element fails the
    // comparison instead of dereferencing null.
    return e != nullptr ? e->Placement() : Effect::Vector3{99, 99, 99};
  }
  static constexpr const char* kCircle =
      "local a = Effect.CreateAnimator_Still(0, 0, 0, 0, 0, 0)\n"
      "Effect.CreateElement_Circle(255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,"
      " 0, 1, 0, 1, 0, 0, 30, 1, a, a)\n";

  testsupport::TempDir dir_;
  // Has to follow dir_: members are initialised in the order of declaration, and this one needs
  // the folder's path.
  testsupport::ScopedChdir chdir_{dir_.Path()};
  CTaskManager tasks_;
  CUpdateContext ctx_;
};

TEST_F(GameEffectsRun, APassPlaysUnderThePanelOfItsColour) {
  GameScene::PlayPassEffect(&ctx_, 2);  // red: left
  Effect::Vector3 p = OnlyPlacement();
  EXPECT_NEAR(p.x, -1.1248387f * kH, 1e-4f);
  EXPECT_NEAR(p.y, 0.31267664f * kH, 1e-4f);
  EXPECT_EQ(p.z, 0.0f);
  // The first circle must be gone before the second pass effect, since OnlyPlacement demands
  // exactly one task.
  tasks_.DeleteTask(Effect::kTypeIdCircle);
  tasks_.Update(&ctx_);
  GameScene::PlayPassEffect(&ctx_, 1);  // yellow: right
  p = OnlyPlacement();
  EXPECT_NEAR(p.x, 1.1248387f * kH, 1e-4f);
  EXPECT_NEAR(p.y, 0.31267664f * kH, 1e-4f);
}

TEST_F(GameEffectsRun, TheOtherEventsPlayAtTheCentreAndAnUnknownWinnerPlaysNothing) {
  // Code 4 and chip 0 have no script, so neither call may add a task.
  GameScene::PlayWinEffect(&ctx_, 4, 2);
  GameScene::PlayWinEffect(&ctx_, 1, 0);
  EXPECT_EQ(tasks_.GetTaskCount(), 0);
  GameScene::PlayWinEffect(&ctx_, 1, 1);
  GameScene::PlayStartEffect(&ctx_);
  GameScene::PlayLoseEffect(&ctx_);
  GameScene::PlayDrawEffect(&ctx_);
  ASSERT_EQ(tasks_.GetTaskCount(), 4);
  for (int i = 0; i < 4; ++i) {
    auto* e = dynamic_cast<Effect::IEffectElement*>(tasks_.GetTask(i));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Placement().x, 0.0f);
    EXPECT_EQ(e->Placement().y, 0.0f);
  }
}

}  // namespace
