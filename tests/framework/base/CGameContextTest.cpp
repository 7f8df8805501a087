/*
 * Checks that the fields of a CGameContext can be read and written by name through the GetEnv and
 * SetEnv functions, and that FillFromSetting carries a CSetting into the record. A value goes in
 * by one way and is looked for by another, by name or directly in the field, so that a name tied
 * to the wrong field shows up. The results Done, Unknown and SceneSwitch are checked together with
 * the output arguments, which start from marker values that a refused name must leave alone.
 */
#include <gtest/gtest.h>

#include <set>

#include "framework/base/CGameContext.h"
#include "framework/base/CSetting.h"
#include "framework/base/EnvParameters.h"
#include "support/TempDir.h"

namespace {

// The order fixes the values in EveryNameReachesItsOwnField: the entry at index i is given i + 2,
// so TempPlayCount at index 5 gets 7 and AILevelYellow at index 13 gets 15. A name inserted here
// shifts the numbers expected there for those after it.
const char* const kIntNames[] = {"ResolutionWidth", "ResolutionHeight", "NormalGame_PlayCount",
                                 "NormalGame_WinCount", "IsDemoMode", "TempPlayCount", "PlayerCodeRed",
                                 "PlayerCodeYellow", "UseAIRed", "UseAIYellow", "AIModeRed", "AIModeYellow",
                                 "AILevelRed", "AILevelYellow"};
const char* const kStringNames[] = {"PlayerNameRed", "PlayerNameYellow", "AIScriptRed", "AIScriptYellow"};

TEST(EnvParameters, FlagsReadBackAsZeroOrOne) {
  CGameContext ctx;
  int v = -1;
  // Whatever is not zero is kept as true, so 5 here and -3 below both read back as 1; the number
  // itself is lost.
  ASSERT_EQ(SetEnvInt(ctx, "IsDemoMode", 5), EnvResult::Done);
  ASSERT_EQ(GetEnvInt(ctx, "IsDemoMode", v), EnvResult::Done);
  EXPECT_EQ(v, 1);
  EXPECT_TRUE(ctx.isDemoMode);
  SetEnvInt(ctx, "UseAIYellow", -3);
  GetEnvInt(ctx, "UseAIYellow", v);
  EXPECT_EQ(v, 1);
  SetEnvInt(ctx, "IsDemoMode", 0);
  GetEnvInt(ctx, "IsDemoMode", v);
  EXPECT_EQ(v, 0);
}

TEST(EnvParameters, EveryNameReachesItsOwnField) {
  CGameContext ctx;
  int value = 2;  // flags read back 1, every other field its own value
  for (const char* name : kIntNames) ASSERT_EQ(SetEnvInt(ctx, name, value++), EnvResult::Done) << name;
  value = 2;
  for (const char* name : kIntNames) {
    int got = 0;
    GetEnvInt(ctx, name, got);
    // A match of rfind from position 0 can only begin at the start, so this is a prefix test that
    // covers UseAIRed and UseAIYellow. The counter moves on for flags too, which keeps it in step
    // with the writing loop.
    const bool flag = std::string(name) == "IsDemoMode" || std::string(name).rfind("UseAI", 0) == 0;
    EXPECT_EQ(got, flag ? 1 : value) << name;
    ++value;
  }
  for (const char* name : kStringNames) ASSERT_EQ(SetEnvString(ctx, name, name), EnvResult::Done);
  for (const char* name : kStringNames) {
    std::string got;
    GetEnvString(ctx, name, got);
    EXPECT_EQ(got, name);
  }
  // Each name lands in its own field of the record (a round trip by name alone would not see
  // two names sharing or swapping fields).
  EXPECT_EQ(ctx.resolutionWidth, 2);
  EXPECT_EQ(ctx.resolutionHeight, 3);
  EXPECT_EQ(ctx.playCount, 4);
  EXPECT_EQ(ctx.winCount, 5);
  EXPECT_TRUE(ctx.isDemoMode);
  EXPECT_EQ(ctx.tempPlayCount, 7);
  EXPECT_EQ(ctx.playerCodeRed, 8);
  EXPECT_EQ(ctx.playerCodeYellow, 9);
  EXPECT_TRUE(ctx.useAIRed);
  EXPECT_TRUE(ctx.useAIYellow);
  EXPECT_EQ(ctx.aiModeRed, 12);
  EXPECT_EQ(ctx.aiModeYellow, 13);
  EXPECT_EQ(ctx.aiLevelRed, 14);
  EXPECT_EQ(ctx.aiLevelYellow, 15);
  EXPECT_EQ(ctx.playerNameRed, "PlayerNameRed");
  EXPECT_EQ(ctx.playerNameYellow, "PlayerNameYellow");
  EXPECT_EQ(ctx.aiScriptRed, "AIScriptRed");
  EXPECT_EQ(ctx.aiScriptYellow, "AIScriptYellow");
}

TEST(EnvParameters, SettingOneNameLeavesTheOtherColourAlone) {
  CGameContext ctx;
  ctx.playerNameYellow = "Yellow";
  SetEnvString(ctx, "PlayerNameRed", "名前 Red");
  std::string red, yellow;
  GetEnvString(ctx, "PlayerNameRed", red);
  GetEnvString(ctx, "PlayerNameYellow", yellow);
  EXPECT_EQ(red, "名前 Red");
  EXPECT_EQ(yellow, "Yellow");
}

TEST(EnvParameters, AspectRatioIsStoredInSinglePrecision) {
  CGameContext ctx;
  double v = 0;
  ASSERT_EQ(SetEnvFloat(ctx, "AspectRatio", 1.1), EnvResult::Done);
  ASSERT_EQ(GetEnvFloat(ctx, "AspectRatio", v), EnvResult::Done);
  // 1.1 has no exact binary form, so the nearest float widened to double differs from the double
  // 1.1; this exact comparison would fail if the field kept double precision.
  EXPECT_EQ(v, static_cast<double>(1.1f));
}

TEST(EnvParameters, NamesAreCaseSensitiveAndBelongToOneKind) {
  CGameContext ctx;
  int i = 7;
  double d = 7;
  std::string s = "untouched";
  EXPECT_EQ(GetEnvInt(ctx, "isdemomode", i), EnvResult::Unknown);
  EXPECT_EQ(GetEnvInt(ctx, "ISDEMOMODE", i), EnvResult::Unknown);
  EXPECT_EQ(GetEnvInt(ctx, "PlayerNameRed", i), EnvResult::Unknown);
  EXPECT_EQ(GetEnvInt(ctx, "AspectRatio", i), EnvResult::Unknown);
  EXPECT_EQ(GetEnvFloat(ctx, "ResolutionWidth", d), EnvResult::Unknown);
  EXPECT_EQ(GetEnvString(ctx, "IsDemoMode", s), EnvResult::Unknown);
  EXPECT_EQ(GetEnvString(ctx, "EnableInput", s), EnvResult::Unknown);
  EXPECT_EQ(SetEnvString(ctx, "ResolutionWidth", "5"), EnvResult::Unknown);
  // The length 12 takes in the zero byte and the x after the ten letters, so a comparison that
  // stopped at the zero byte would wrongly accept this name.
  EXPECT_EQ(SetEnvInt(ctx, std::string_view("IsDemoMode\0x", 12), 1), EnvResult::Unknown);
  EXPECT_EQ(GetEnvInt(ctx, "", i), EnvResult::Unknown);
  EXPECT_EQ(i, 7);
  EXPECT_EQ(d, 7);
  EXPECT_EQ(s, "untouched");
  EXPECT_FALSE(ctx.isDemoMode);
  EXPECT_EQ(ctx.resolutionWidth, 0);
}

TEST(EnvParameters, SceneSwitchesAreHandedToTheCaller) {
  CGameContext ctx;
  const struct { const char* name; EnvSceneSwitch sw; } cases[] = {
      {"EnableGameInput", EnvSceneSwitch::EnableGameInput},
      {"EnableSystemInput", EnvSceneSwitch::EnableSystemInput},
      {"EnableInput", EnvSceneSwitch::EnableInput},
  };
  for (const auto& c : cases) {
    EnvSceneSwitch sw = EnvSceneSwitch::None;
    int v = 42;
    EXPECT_EQ(GetEnvInt(ctx, c.name, v, &sw), EnvResult::SceneSwitch);
    EXPECT_EQ(sw, c.sw);
    EXPECT_EQ(v, 42);
    // Set back to None so that the answer from the get cannot pass for one from the set.
    sw = EnvSceneSwitch::None;
    EXPECT_EQ(SetEnvInt(ctx, c.name, 1, &sw), EnvResult::SceneSwitch);
    EXPECT_EQ(sw, c.sw);
    const EnvParameter* p = FindEnvParameter(c.name, EnvKind::Int);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->sceneSwitch, c.sw);
  }
  EXPECT_EQ(EnvBool(5), 1);
  EXPECT_EQ(EnvBool(0), 0);
  EXPECT_EQ(EnvBool(-1), 1);
}

TEST(CGameContext, StartsEmptyAndFillsFromTheSettings) {
  CGameContext ctx;
  EXPECT_EQ(ctx.aspectRatio, 0.0f);
  EXPECT_TRUE(ctx.cloudSceneFileGame.empty());

  testsupport::TempDir dir;
  testsupport::ScopedChdir cd(dir.Path());
  // The folder is new, so no file is found and the fields not set below keep their defaults; the
  // cloud sizes, file names and skip frames expected further down come from there.
  CSetting s("Pellory.ini");
  s.ResolutionWidth = 1280;
  s.ResolutionHeight = 720;
  s.NormalGame_PlayCount = 4;
  s.NormalGame_WinCount = 2;
  ctx.FillFromSetting(s);
  EXPECT_EQ(ctx.aspectRatio, 1280.0f / 720.0f);
  EXPECT_EQ(ctx.resolutionWidth, 1280);
  EXPECT_EQ(ctx.playCount, 4);
  EXPECT_EQ(ctx.winCount, 2);
  EXPECT_EQ(ctx.cloudTextureWidth, 256);
  EXPECT_EQ(ctx.cloudSceneFileTitle, ".\\others\\title_3.dat");
  EXPECT_EQ(ctx.cloudSceneFileGame, ".\\others\\game_3.dat");
  EXPECT_EQ(ctx.startSkipFrameTitle, 300);
  EXPECT_EQ(ctx.startSkipFrameMenu, 100);
  EXPECT_EQ(ctx.startSkipFrameGame, 700);
  EXPECT_FALSE(ctx.isDemoMode);

  // With the switch at 0 the ratio comes from AspectRatio, 1.5, and no longer from 1280 / 720,
  // about 1.78.
  s.IsResolutionAspectRatio = 0;
  s.AspectRatio = 1.5f;
  ctx.FillFromSetting(s);
  EXPECT_EQ(ctx.aspectRatio, 1.5f);

  s.IsResolutionAspectRatio = 1;
  s.ResolutionHeight = 0;  // no division by zero: the fixed ratio is used
  ctx.FillFromSetting(s);
  EXPECT_EQ(ctx.aspectRatio, 1.5f);
}

}  // namespace
