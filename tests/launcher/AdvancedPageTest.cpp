/*
 * Drives the advanced page of the settings sheet, page index 2, and checks what reaches the game
 * ini. The page offers five presets as radio buttons 1014 to 1018, each standing for a set of
 * eight cloud scene values. A test writes an ini, opens the sheet through OnPage, clicks, presses
 * OK and reads the file back. The page picks its radio by comparing the loaded values with the
 * presets, and must leave values alone that match none.
 */
#include "launcher/AdvancedPage.h"
#include "launcher/ConfigDialog.h"
#include "launcher/DialogTemplates.h"
#include "support/IniText.h"
#include "support/LauncherFixtures.h"

namespace {

using launchertest::Click;

class AdvancedPageTest : public launchertest::LauncherTest {
protected:
  // The page is created when it is first shown, so ShowPage and Pump have to come before Page(2)
  // is used. The steps run while the sheet is open.
  void OnPage(std::function<void(ui::PropertySheet&, ui::Panel&)> steps) {
    launchertest::WithSheet(config, launcher::LaunchSettings{}, [&](ui::PropertySheet& sheet) {
      sheet.ShowPage(2);
      ui::Pump();
      ASSERT_NE(sheet.Page(2), nullptr);
      steps(sheet, *sheet.Page(2));
    });
  }
  // Returns the checked radio's id, 0 for none and -1 if more than one is checked.
  int Checked(ui::Panel& p) {
    int checked = 0;
    for (int radio = 1014; radio <= 1018; ++radio) {
      if (p.IsChecked(radio)) checked = checked == 0 ? radio : -1;
    }
    return checked;
  }
  launcher::ConfigDialog config;
};

TEST_F(AdvancedPageTest, EachPresetWritesItsEightValues) {
  const struct {
    int radio;
    const char* suffix;
    const char* title;
    const char* menu;
    const char* game;
  } presets[] = {{1014, "0", "0", "0", "0"},
                 {1015, "1", "300", "100", "700"},
                 {1016, "2", "300", "100", "700"},
                 {1017, "3", "300", "100", "700"},
                 {1018, "4", "400", "200", "500"}};
  for (const auto& preset : presets) {
    // Starts from sizes no preset uses, 512 by 64, so finding 256 twice proves that the click
    // wrote them.
    WriteGameIni("[Advanced]\nAD_CloudScene_TextureWidth=512\nAD_CloudScene_TextureHeight=64\n");
    OnPage([&](ui::PropertySheet& sheet, ui::Panel& p) {
      Click(p, preset.radio);
      sheet.PressOk();
    });
    const auto v = testsupport::IniValues(GameIniText());
    const std::string n = preset.suffix;
    EXPECT_EQ(v.at("AD_CloudScene_TextureWidth"), "256") << preset.radio;
    EXPECT_EQ(v.at("AD_CloudScene_TextureHeight"), "256") << preset.radio;
    EXPECT_EQ(v.at("AD_CloudScene_SceneFile_Title"), ".\\others\\title_" + n + ".dat");
    EXPECT_EQ(v.at("AD_CloudScene_SceneFile_Menu"), ".\\others\\menu_" + n + ".dat");
    EXPECT_EQ(v.at("AD_CloudScene_SceneFile_Game"), ".\\others\\game_" + n + ".dat");
    EXPECT_EQ(v.at("AD_CloudScene_StartSkipFrame_Title"), preset.title);
    EXPECT_EQ(v.at("AD_CloudScene_StartSkipFrame_Menu"), preset.menu);
    EXPECT_EQ(v.at("AD_CloudScene_StartSkipFrame_Game"), preset.game);
    // Reopened, the page shows the preset it wrote.
    OnPage([&](ui::PropertySheet&, ui::Panel& p) { EXPECT_EQ(Checked(p), preset.radio); });
  }
}

TEST_F(AdvancedPageTest, ANewGameIniShowsHighQuality) {
  OnPage([&](ui::PropertySheet&, ui::Panel& p) {
    // The checked preset is 1017, yet the focus sits on the first radio of the group.
    EXPECT_EQ(Checked(p), 1017);
    EXPECT_EQ(p.FocusedId(), 1014);
  });
}

TEST_F(AdvancedPageTest, ACustomSettingShowsNoPresetAndApplyingKeepsIt) {
  // Each text changes one value and leaves the rest at their defaults, which match preset 1017. A
  // single difference, even 701 for 700, must keep every radio unchecked.
  const char* customs[] = {
      "[Advanced]\nAD_CloudScene_TextureWidth=512\n",
      // Differs from the high-quality preset only in the case of one letter.
      "[Advanced]\nAD_CloudScene_SceneFile_Menu=.\\others\\Menu_3.dat\n",
      "[Advanced]\nAD_CloudScene_StartSkipFrame_Game=701\n",
  };
  for (const char* custom : customs) {
    WriteGameIni(custom);
    OnPage([&](ui::PropertySheet& sheet, ui::Panel& p) {
      EXPECT_EQ(Checked(p), 0) << custom;
      sheet.ShowPage(0);
      Click(*sheet.Page(0), launcher::id::kVsync);  // something to apply
      sheet.PressOk();
    });
    const std::string text = GameIniText();
    // The section header is cut off because other keys may stand between it and this line in the
    // saved file.
    const std::string kept = std::string(custom).substr(std::string("[Advanced]\n").size());
    EXPECT_NE(text.find(kept), std::string::npos) << text;
    // Proves that OK really saved, so the custom line was kept through a write and not merely left
    // untouched.
    EXPECT_EQ(LoadGameIni().Vsync, 0);
  }
}

TEST_F(AdvancedPageTest, APageNeverShownLeavesItsValuesAsLoaded) {
  WriteGameIni("[Advanced]\nAD_CloudScene_TextureWidth=512\n");
  launchertest::WithSheet(config, launcher::LaunchSettings{}, [&](ui::PropertySheet& sheet) {
    Click(*sheet.Page(0), launcher::id::kFullscreen);
    // Page 2 does not exist until shown, so pressing OK has to save without reading any controls
    // from it.
    EXPECT_EQ(sheet.Page(2), nullptr);
    sheet.PressOk();
  });
  EXPECT_EQ(LoadGameIni().AD_CloudScene_TextureWidth, 512);
  EXPECT_EQ(LoadGameIni().IsFullscreenMode, 1);
}

}  // namespace
