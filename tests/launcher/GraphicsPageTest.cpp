/*
 * Covers the graphics page of the settings sheet along two paths. Some tests open a whole sheet
 * over a game ini and press its buttons, so that what counts is the text left in the file. The
 * others put the page on a loose panel and pass a CSetting record through SettingToControls and
 * ControlsToSetting, with no file written. Both paths work over a fixed list of display modes that
 * stands in for the machine's own, so the expected lines do not depend on the screen.
 */
#include <SDL2/SDL_pixels.h>

#include "launcher/ConfigDialog.h"
#include "launcher/DialogTemplates.h"
#include "launcher/GraphicsPage.h"
#include "platform/os/Window.h"
#include "support/IniText.h"
#include "support/Locale.h"
#include "support/LauncherFixtures.h"

namespace {

using launcher::GraphicsPage;
using launcher::Resolution;
using launchertest::Click;
namespace id = launcher::id;

// Most rows share the default pixel format; a mode of another colour depth has to name its own.
os::DisplayMode Mode(int w, int h, int hz, uint32_t format = SDL_PIXELFORMAT_RGB888) { return {w, h, hz, format}; }

// Fixture that swaps in the display modes once the base fixture is up, and takes them out again
// before the base is torn down. A test may replace the list itself, as long as it does so before
// it opens a sheet.
class GraphicsPageTest : public launchertest::LauncherTest {
protected:
  void SetUp() override {
    LauncherTest::SetUp();
    // 640x480 at two rates, 800x600, 640x480 again; a 16-bit mode of another list.
    os::SetDisplayModesForTesting(std::vector<os::DisplayMode>{
        Mode(640, 480, 60), Mode(640, 480, 75), Mode(800, 600, 60), Mode(640, 480, 60),
        Mode(1024, 768, 60, SDL_PIXELFORMAT_RGB565)});
  }
  void TearDown() override {
    // nullopt ends the substitution. An empty vector is something else: a machine that reports no
    // modes at all.
    os::SetDisplayModesForTesting(std::nullopt);
    LauncherTest::TearDown();
  }
  // The page over a panel of its own, outside a sheet, with the resolution list given.
  struct LoosePage {
    // The order of these members matters: page is built from holder and attached to panel, so both
    // must exist before it, and it is destroyed before either of them.
    launcher::ConfigDialog holder;
    ui::Panel panel{launcher::GraphicsPageTemplate()};
    GraphicsPage page{holder};
    explicit LoosePage(std::vector<Resolution> list = {}) {
      page.Init(panel);
      page.SetResolutionList(std::move(list));
    }
  };
  launcher::ConfigDialog config;
};

TEST_F(GraphicsPageTest, TheListKeepsTheOrderOfTheModesAndDropsOnlyConsecutiveRepeats) {
  // Five modes give three lines. 640x480 at 75 Hz folds into the line before it because only the
  // size is compared, 1024x768 is left out for its 16-bit format, and the last 640x480 stays
  // because 800x600 stands between it and the first.
  WriteGameIni("[Setting]\nResolutionWidth=640\nResolutionHeight=480\n");
  launchertest::WithSheet(config, launcher::LaunchSettings{}, [&](ui::PropertySheet& sheet) {
    ui::Panel& p = *sheet.Page(0);
    ASSERT_EQ(p.ListCount(id::kResolution), 3);
    EXPECT_EQ(p.ListText(id::kResolution, 0), "640x480");
    EXPECT_EQ(p.ListText(id::kResolution, 1), "800x600");
    EXPECT_EQ(p.ListText(id::kResolution, 2), "640x480");
    EXPECT_EQ(p.ListSelection(id::kResolution), 2);  // the last match
    EXPECT_EQ(p.FocusedId(), id::kWindow);
    // Filling the controls from the ini must not count as a change made by the user.
    EXPECT_FALSE(sheet.IsApplyEnabled());
  });
}

TEST_F(GraphicsPageTest, TheAspectRadioIsTheNearestRatioWithTiesToTheEarlierOne) {
  // The distance to each ratio decides: 1.5 is 0.1667 away from 4:3 (1.3333) but only 0.1 from
  // 16:10 (1.6), so 16:10 is chosen. In the last row the flag wins over the ratio; 1.9 alone would
  // give 16:9, as the third row shows.
  const struct {
    int fromResolution;
    float ratio;
    int radio;
  } cases[] = {
      {0, 1.55f, id::kAspect1610}, {0, 1.3f, id::kAspect43},   {0, 1.9f, id::kAspect169},
      {0, 1.5f, id::kAspect1610},  {0, 1.3333f, id::kAspect43}, {0, 1.7778f, id::kAspect169},
      {1, 1.9f, id::kAspectResolution},
  };
  LoosePage loose;
  for (const auto& c : cases) {
    CSetting record("none.ini");
    record.IsResolutionAspectRatio = c.fromResolution;
    record.AspectRatio = c.ratio;
    loose.page.SettingToControls(record);
    // Walks the whole group, which relies on the ids being consecutive, and so also proves that
    // the radio of the previous row was cleared.
    for (int radio = id::kAspect43; radio <= id::kAspectResolution; ++radio) {
      EXPECT_EQ(loose.panel.IsChecked(radio), radio == c.radio) << c.ratio << " radio " << radio;
    }
  }
}

TEST_F(GraphicsPageTest, ChoicesBecomeSettings) {
  // A count between two choices goes up to the next one, so 3 is shown as 4 and 5 as 8. Counts
  // below 1 or above 16 fall back to no anti-aliasing. The record then takes the value of the
  // radio, not the number it came with: 3 is written as 4, and 32 as 1.
  const struct {
    int multiSampleIn;
    int shown;
    int written;
  } samples[] = {{1, id::kAntiAliasNone, 1}, {2, id::kAntiAlias2, 2},   {3, id::kAntiAlias4, 4},
                 {4, id::kAntiAlias4, 4},    {5, id::kAntiAlias8, 8},   {16, id::kAntiAlias16, 16},
                 {32, id::kAntiAliasNone, 1}, {0, id::kAntiAliasNone, 1}, {-3, id::kAntiAliasNone, 1}};
  LoosePage loose({{640, 480}, {800, 600}});
  for (const auto& s : samples) {
    CSetting record("none.ini");
    record.MultiSample = s.multiSampleIn;
    loose.page.SettingToControls(record);
    EXPECT_TRUE(loose.panel.IsChecked(s.shown)) << s.multiSampleIn;
    loose.page.ControlsToSetting(record);
    EXPECT_EQ(record.MultiSample, s.written) << s.multiSampleIn;
  }

  // This record holds values that the controls cannot represent exactly, to show which of them
  // survive a load and a store without any click.
  CSetting record("none.ini");
  record.IsResolutionAspectRatio = 1;
  record.AspectRatio = 1.9f;
  record.Vsync = 7;
  record.ResolutionWidth = 1280;  // not listed: no line, and the size is kept
  record.ResolutionHeight = 720;
  loose.page.SettingToControls(record);
  EXPECT_EQ(loose.panel.ListSelection(id::kResolution), -1);
  EXPECT_TRUE(loose.panel.IsChecked(id::kVsync));
  loose.page.ControlsToSetting(record);
  // While the ratio follows the resolution, the 1.9 that was read is not carried through; the
  // field gets the 4:3 value.
  EXPECT_EQ(record.AspectRatio, 1.3333f);
  EXPECT_EQ(record.IsResolutionAspectRatio, 1);
  // Any nonzero value ticks the box, but the box gives back only 0 or 1, so 7 becomes 1.
  EXPECT_EQ(record.Vsync, 1);
  EXPECT_EQ(record.ResolutionWidth, 1280);
  EXPECT_EQ(record.ResolutionHeight, 720);

  // Lines count from 0, so this picks 800x600. CheckRadio below takes the first and last id of a
  // group and then the one to check.
  loose.panel.ListSelect(id::kResolution, 1);
  loose.panel.CheckRadio(id::kAspect43, id::kAspectResolution, id::kAspect169);
  loose.panel.SetChecked(id::kVsync, false);
  loose.panel.CheckRadio(id::kFullscreen, id::kWindow, id::kFullscreen);
  loose.page.ControlsToSetting(record);
  EXPECT_EQ(record.ResolutionWidth, 800);
  EXPECT_EQ(record.ResolutionHeight, 600);
  EXPECT_EQ(record.IsResolutionAspectRatio, 0);
  EXPECT_EQ(record.AspectRatio, 1.7778f);
  EXPECT_EQ(record.Vsync, 0);
  EXPECT_EQ(record.IsFullscreenMode, 1);
}

TEST_F(GraphicsPageTest, WithoutModesTheListIsEmptyAndTheSizeIsKept) {
  os::SetDisplayModesForTesting(std::vector<os::DisplayMode>{});
  WriteGameIni("[Setting]\nResolutionWidth=1111\nResolutionHeight=555\n");
  launchertest::WithSheet(config, launcher::LaunchSettings{}, [&](ui::PropertySheet& sheet) {
    EXPECT_EQ(sheet.Page(0)->ListCount(id::kResolution), 0);
    // OK saves with no line selected, so the size must come from the record and not from the list.
    sheet.PressOk();
  });
  EXPECT_EQ(LoadGameIni().ResolutionWidth, 1111);
  EXPECT_EQ(LoadGameIni().ResolutionHeight, 555);
}

TEST_F(GraphicsPageTest, ApplyKeepsTheRecordsTheGameWroteMeanwhileAndWritesNumbersInTheCForm) {
  // Declared before the locale is changed, so that the old one returns on every way out, the skip
  // included.
  testsupport::ScopedCLocaleRestore restore;
  if (!testsupport::UseDecimalCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma";
  WriteGameIni("[Setting]\nIsFullscreenMode=2\n[Record]\nNormalGame_PlayCount=3\nNormalGame_WinCount=1\n");
  launchertest::WithSheet(config, launcher::LaunchSettings{}, [&](ui::PropertySheet& sheet) {
    // The game, running meanwhile, counts a game and writes its whole record.
    CSetting game("data\\Pellory.ini");
    // The sheet is already open here, so whatever it read from the ini is now out of date. Saving
    // must start from the file as it stands at that moment, or the counts would fall back to 3 and
    // 1.
    game.NormalGame_PlayCount = 4;
    game.NormalGame_WinCount = 2;
    game.Fps = 45;
    ASSERT_TRUE(game.Save("data\\Pellory.ini"));
    Click(*sheet.Page(0), id::kAspect169);
    Click(*sheet.Page(0), id::kAntiAlias4);
    EXPECT_TRUE(sheet.IsApplyEnabled());
    sheet.PressOk();
  });
  const auto values = testsupport::IniValues(GameIniText());
  EXPECT_EQ(values.at("NormalGame_PlayCount"), "4");
  EXPECT_EQ(values.at("NormalGame_WinCount"), "2");
  EXPECT_EQ(values.at("Fps"), "45");
  // The file said 2, which neither radio stands for; the page shows it as windowed and stores 0.
  EXPECT_EQ(values.at("IsFullscreenMode"), "0");
  // With the locale's decimal comma this would come out as 1,777800.
  EXPECT_EQ(values.at("AspectRatio"), "1.777800");
  EXPECT_EQ(values.at("IsResolutionAspectRatio"), "0");
  EXPECT_EQ(values.at("MultiSample"), "4");
}

TEST_F(GraphicsPageTest, CancelWritesNothing) {
  WriteGameIni("[Setting]\nVsync=0\n");
  launchertest::WithSheet(config, launcher::LaunchSettings{}, [&](ui::PropertySheet& sheet) {
    Click(*sheet.Page(0), id::kVsync);
    sheet.PressCancel();
  });
  // Compares the whole text, since a save would also have added the keys that this short file
  // lacks.
  EXPECT_EQ(GameIniText(), "[Setting]\nVsync=0\n");
}

}  // namespace
