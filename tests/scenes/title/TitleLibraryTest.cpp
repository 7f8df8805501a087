// The title's script library, through the real program: each test writes its own first or push
// script and reads what the queued commands did to the environment record and the scene.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/base/CGameContext.h"
#include "scenes/title/CTitle_Logo.h"
#include "scenes/title/CTitle_Plate.h"
#include "scenes/title/TitleFixture.h"

namespace {

using testsupport::TitleTest;

const char* const kFailedFirst = "failed:ExecScript(scripts\\title\\s_first.lua)";
const char* const kFailedPush = "failed:ExecScript(scripts\\title\\s_go_to_next.lua)";

struct IntCase {
  const char* name;
  int value;
  int stored;  // what the field holds afterwards
  std::function<int(const CGameContext&)> field;
};

// Every integer name of the title reaches its own field; flags store whether the value is not 0.
TEST_F(TitleTest, IntegerSettersWriteTheirOwnFields) {
  const std::vector<IntCase> cases = {
      {"ResolutionWidth", 801, 801, [](const CGameContext& g) { return g.resolutionWidth; }},
      {"ResolutionHeight", 602, 602, [](const CGameContext& g) { return g.resolutionHeight; }},
      {"NormalGame_PlayCount", 13, 13, [](const CGameContext& g) { return g.playCount; }},
      {"NormalGame_WinCount", 14, 14, [](const CGameContext& g) { return g.winCount; }},
      {"IsDemoMode", 5, 1, [](const CGameContext& g) { return g.isDemoMode ? 1 : 0; }},
      {"TempPlayCount", 16, 16, [](const CGameContext& g) { return g.tempPlayCount; }},
      {"PlayerCodeRed", 2, 2, [](const CGameContext& g) { return g.playerCodeRed; }},
      {"PlayerCodeYellow", 3, 3, [](const CGameContext& g) { return g.playerCodeYellow; }},
      {"UseAIRed", 7, 1, [](const CGameContext& g) { return g.useAIRed ? 1 : 0; }},
      {"UseAIYellow", -1, 1, [](const CGameContext& g) { return g.useAIYellow ? 1 : 0; }},
      {"AIModeRed", 1, 1, [](const CGameContext& g) { return g.aiModeRed; }},
      {"AIModeYellow", 2, 2, [](const CGameContext& g) { return g.aiModeYellow; }},
      {"AILevelRed", 4, 4, [](const CGameContext& g) { return g.aiLevelRed; }},
      {"AILevelYellow", 5, 5, [](const CGameContext& g) { return g.aiLevelYellow; }},
  };
  std::string script;
  for (const IntCase& c : cases)
    script += std::string("Scene.SetEnvParameterInt(0, \"") + c.name + "\", " + std::to_string(c.value) + ")\n";
  // Wrong case, the game's own switches and a name of another kind change nothing.
  script += "Scene.SetEnvParameterInt(0, \"aileveLred\", 99)\n";
  script += "Scene.SetEnvParameterInt(0, \"EnableGameInput\", 0)\n";
  script += "Scene.SetEnvParameterInt(0, \"AspectRatio\", 9)\n";
  script += "Scene.SetEnvParameterInt(0, \"PlayerNameRed\", 9)\n";
  WriteScript("s_first.lua", script);
  StartAtTitle();
  const CGameContext& game = *h.Game();
  for (const IntCase& c : cases) EXPECT_EQ(c.field(game), c.stored) << c.name;
  EXPECT_FLOAT_EQ(game.aspectRatio, 320.0f / 240.0f);
  EXPECT_EQ(game.playerNameRed, "");
  EXPECT_TRUE(Title()->IsInputEnabled());
  EXPECT_EQ(Count(Log(), "failed:ExecScript"), 0) << Log();
}

TEST_F(TitleTest, FloatAndStringSettersWriteOnlyTheirNames) {
  WriteScript("s_first.lua",
              "Scene.SetEnvParameterFloat(0, 'AspectRatio', 1.75)\n"
              "Scene.SetEnvParameterFloat(0, 'aspectratio', 3)\n"
              "Scene.SetEnvParameterFloat(0, 'ResolutionWidth', 3)\n"
              "Scene.SetEnvParameterString(0, 'PlayerNameRed', 'Ruby')\n"
              "Scene.SetEnvParameterString(0, 'PlayerNameYellow', 'Amber')\n"
              "Scene.SetEnvParameterString(0, 'AIScriptRed', 'scripts\\\\ai\\\\level2.lua')\n"
              "Scene.SetEnvParameterString(0, 'AIScriptYellow', 'scripts/ai/level5.lua')\n"
              "Scene.SetEnvParameterString(0, 'playernamered', 'lower')\n"
              "Scene.SetEnvParameterString(0, 'TempPlayCount', '12')\n");
  StartAtTitle();
  const CGameContext& game = *h.Game();
  EXPECT_FLOAT_EQ(game.aspectRatio, 1.75f);
  EXPECT_EQ(game.resolutionWidth, 320);
  EXPECT_EQ(game.playerNameRed, "Ruby");
  EXPECT_EQ(game.playerNameYellow, "Amber");
  EXPECT_EQ(game.aiScriptRed, "scripts\\ai\\level2.lua");
  EXPECT_EQ(game.aiScriptYellow, "scripts/ai/level5.lua");
  EXPECT_EQ(game.tempPlayCount, 0);
}

// Getters read when the script calls them: a value queued in the same run is not seen yet, an
// unknown name comes back as itself, and EnableInput reads 0 during the first script (input is
// enabled after it) and 1 during a push.
TEST_F(TitleTest, GettersReadAtOnceAndAnswerAnUnknownNameWithTheName) {
  WriteScript("s_first.lua",
              "Scene.SetEnvParameterFloat(0, 'AspectRatio', 2.5)\n"
              "local before = Scene.GetEnvParameterFloat('AspectRatio')\n"
              "Scene.SetEnvParameterInt(0, 'AILevelRed', before < 2 and 1 or 2)\n"
              "Scene.SetEnvParameterInt(0, 'TempPlayCount', Scene.GetEnvParameterInt('EnableInput'))\n"
              "Scene.SetEnvParameterInt(0, 'AIModeRed', Scene.GetEnvParameterInt('ResolutionWidth'))\n"
              "Scene.SetEnvParameterString(0, 'AIScriptRed', Scene.GetEnvParameterInt('enableinput'))\n"
              "Scene.SetEnvParameterString(0, 'AIScriptYellow', Scene.GetEnvParameterString('Nobody'))\n"
              "Scene.SetEnvParameterString(0, 'PlayerNameRed', 'Ruby')\n"
              "Scene.SetEnvParameterString(0, 'PlayerNameYellow', 'Amber')\n");
  WriteScript("s_go_to_next.lua",
              "Scene.SetEnvParameterInt(0, 'AILevelYellow', Scene.GetEnvParameterInt('EnableInput'))\n"
              "Scene.SetEnvParameterInt(0, 'AIModeYellow', 10 * Scene.GetEnvParameterFloat('AspectRatio'))\n"
              "Scene.SetEnvParameterString(0, 'AIScriptRed', Scene.GetEnvParameterString('PlayerNameYellow'))\n"
              "Scene.SetEnvParameterString(0, 'AIScriptYellow', Scene.GetEnvParameterString('PlayerNameRed'))\n");
  StartAtTitle();
  const CGameContext& game = *h.Game();
  EXPECT_EQ(game.aiLevelRed, 1);  // the old aspect ratio, 4:3
  EXPECT_EQ(game.tempPlayCount, 0);
  EXPECT_EQ(game.aiModeRed, 320);
  EXPECT_EQ(game.aiScriptRed, "enableinput");
  EXPECT_EQ(game.aiScriptYellow, "Nobody");
  Push();
  EXPECT_EQ(game.aiLevelYellow, 1);
  EXPECT_EQ(game.aiModeYellow, 25);  // the new value, read by a later run
  EXPECT_EQ(game.aiScriptRed, "Amber");
  EXPECT_EQ(game.aiScriptYellow, "Ruby");
}

// A wrong or missing argument fails the run at that call; what was queued before it still runs,
// what comes after it never does.
TEST_F(TitleTest, AWrongArgumentEndsTheRunAfterTheCommandsBeforeIt) {
  const std::vector<std::string> badCalls = {
      "Scene.ExecEffectScript(0)",
      "Scene.ExecEffectScript_CursorPos('now', 'scripts\\\\title\\\\e_push.lua')",
      "Scene.ControlSound(0, 1, 'cursor8')",
      "Scene.ControlStreamSound(0, 1, 'loud', '')",
      "Scene.ChangeScene(0, 2, 2, 30, 3)",
      "Scene.CreatePlate(0, 0, 0, 0, 1, 1)",
      "Scene.CreatePlate(0, 'left', 0, 0, 1, 1, 1)",
      "Scene.CreateLogo(0, 10, 0, 0, 0, 1, 1)",
      "Scene.CreateLogo(4294967296, 10, 0, 0, 0, 1, 1, 1)",
      "Scene.SetEnvParameterInt(0, 'AILevelYellow')",
      "Scene.SetEnvParameterInt(0, 'AILevelYellow', 'four')",
      "Scene.SetEnvParameterFloat(0, 'AspectRatio', {})",
      "Scene.SetEnvParameterString(0, 'PlayerNameRed', {})",
      "Scene.GetEnvParameterInt()",
      "Scene.GetEnvParameterFloat({})",
      "Scene.GetEnvParameterString(nil)",
  };
  WriteScript("s_first.lua", "");
  StartAtTitle();
  const CGameContext& game = *h.Game();
  for (size_t i = 0; i < badCalls.size(); ++i) {
    WriteScript("s_go_to_next.lua", "Scene.SetEnvParameterInt(0, 'TempPlayCount', " + std::to_string(i + 1) +
                                        ")\n" + badCalls[i] + "\nScene.SetEnvParameterInt(0, 'AILevelRed', 99)\n");
    Push();
    EXPECT_EQ(game.tempPlayCount, static_cast<int>(i + 1)) << badCalls[i];
    EXPECT_EQ(Count(Log(), kFailedPush), static_cast<int>(i + 1)) << badCalls[i];
  }
  EXPECT_EQ(game.aiLevelRed, 0);
  EXPECT_EQ(TasksOfType(Title::CTitle_Plate::kTypeId).size(), 0u);
  EXPECT_EQ(TasksOfType(Title::CTitle_Logo::kTypeId).size(), 0u);
  EXPECT_EQ(Count(Log(), kFailedFirst), 0);
  EXPECT_EQ(CurrentSceneName(), "Scene Title");
}

TEST_F(TitleTest, APlateAndALogoComeFromTheirCommandsWithTheirValues) {
  WriteScript("s_first.lua",
              "Scene.CreatePlate(0, 1.5, -2, 6, 0.5, 0.75, 1)\n"
              "Scene.CreateLogo(2, 0, -3, 4.5, 0.25, 2, 3, 4)\n");
  StartAtTitle();  // the first script's frame 0 ran in the title's first tick
  ASSERT_EQ(TasksOfType(Title::CTitle_Plate::kTypeId).size(), 1u);
  EXPECT_EQ(TasksOfType(Title::CTitle_Logo::kTypeId).size(), 0u);
  h.Tick(2);  // frame 2: the logo joins the list, and is updated in the same pass
  const auto logos = TasksOfType(Title::CTitle_Logo::kTypeId);
  ASSERT_EQ(logos.size(), 1u);
  auto* logo = static_cast<Title::CTitle_Logo*>(logos[0]);
  EXPECT_DOUBLE_EQ(logo->GetAppearRatio(), 1.0);  // appear frames 0: fully shown at once
  EXPECT_FLOAT_EQ(logo->GetPosition().x, -3.0f);
  EXPECT_FLOAT_EQ(logo->GetPosition().y, 4.5f);
  EXPECT_FLOAT_EQ(logo->GetPosition().z, 0.25f);
  EXPECT_FLOAT_EQ(logo->GetScale().z, 4.0f);
}

// The first script clears EnableInput at frame 0: its agent runs before the push test of the
// title's first tick, so even a push in that tick is not taken. Without it, that push counts.
class TitleFirstTickTest : public TitleTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TitleFirstTickTest, APushInTheFirstTickRunsThePushScriptUnlessInputWasCleared) {
  const bool cleared = GetParam();
  WriteScript("s_first.lua", cleared ? "Scene.SetEnvParameterInt(0, 'EnableInput', 0)\n" : "");
  WriteScript("s_go_to_next.lua", "Scene.SetEnvParameterInt(0, 'TempPlayCount', 1)\n");
  StartAtTitle(320, 240, "", kTicksToTitle - 1);
  ASSERT_EQ(Title(), nullptr);
  h.KeyDown(kButton01Key);
  h.Tick(1);  // the title's first tick, with the push
  ASSERT_NE(Title(), nullptr);
  h.KeyUp(kButton01Key);
  h.Tick(1);
  EXPECT_EQ(h.Game()->tempPlayCount, cleared ? 0 : 1);
  EXPECT_EQ(Title()->IsInputEnabled(), !cleared);
}

INSTANTIATE_TEST_SUITE_P(Title, TitleFirstTickTest, ::testing::Values(false, true));

}  // namespace
