/*
 * Shows the record's cloud background values as one radio choice and writes the chosen preset
 * back. Init keeps the panel and sets the radios; Command marks the sheet as changed but leaves
 * the record alone until Apply. The same table serves reading and writing, so a record filled from
 * a row matches that row again.
 */
#include "launcher/AdvancedPage.h"

#include "launcher/ConfigDialog.h"
#include "launcher/DialogTemplates.h"

namespace launcher {

// Rows 1015 to 1017 share their sizes and skip counts and differ in the file names alone, so the
// names decide which of them matches.
const BackgroundQualityPreset kBackgroundQualityPresets[5] = {
    {1014, 256, 256, ".\\others\\title_0.dat", ".\\others\\menu_0.dat", ".\\others\\game_0.dat", 0, 0, 0},
    {1015, 256, 256, ".\\others\\title_1.dat", ".\\others\\menu_1.dat", ".\\others\\game_1.dat", 300, 100, 700},
    {1016, 256, 256, ".\\others\\title_2.dat", ".\\others\\menu_2.dat", ".\\others\\game_2.dat", 300, 100, 700},
    {1017, 256, 256, ".\\others\\title_3.dat", ".\\others\\menu_3.dat", ".\\others\\game_3.dat", 300, 100, 700},
    {1018, 256, 256, ".\\others\\title_4.dat", ".\\others\\menu_4.dat", ".\\others\\game_4.dat", 400, 200, 500},
};

// One differing value is enough to lose the match: the values of 1015 with a menu skip of 120
// instead of 100 give null.
const BackgroundQualityPreset* AdvancedPage::MatchingPreset(const CSetting& r) {
  for (const BackgroundQualityPreset& p : kBackgroundQualityPresets) {
    // The file names are compared byte by byte, case included.
    if (r.AD_CloudScene_TextureWidth == p.textureWidth && r.AD_CloudScene_TextureHeight == p.textureHeight &&
        r.AD_CloudScene_SceneFile_Title == p.titleFile && r.AD_CloudScene_SceneFile_Menu == p.menuFile &&
        r.AD_CloudScene_SceneFile_Game == p.gameFile && r.AD_CloudScene_StartSkipFrame_Title == p.skipTitle &&
        r.AD_CloudScene_StartSkipFrame_Menu == p.skipMenu && r.AD_CloudScene_StartSkipFrame_Game == p.skipGame) {
      return &p;
    }
  }
  return nullptr;
}

void AdvancedPage::Init(ui::Panel& panel) {
  // Must be set before SettingToControls, which uses the panel without a null test.
  panel_ = &panel;
  panel.Focus(id::kQualitySimple);
  if (holder_.GetRecord()) SettingToControls(*holder_.GetRecord());
}

void AdvancedPage::Command(int) { holder_.MarkChanged(); }

void AdvancedPage::Apply() {
  if (!holder_.GetRecord()) return;
  // The radios go into the record first, because SaveKeys copies from the record and not from the
  // controls.
  ControlsToSetting(*holder_.GetRecord());
  holder_.SaveKeys(&AdvancedPage::CopyKeys);
}

void AdvancedPage::SettingToControls(const CSetting& record) {
  // A custom setting matches no preset: no radio is checked, so applying keeps it.
  const BackgroundQualityPreset* preset = MatchingPreset(record);
  panel_->CheckRadio(id::kQualitySimple, id::kQualityAnother, preset ? preset->radio : 0);
}

void AdvancedPage::ControlsToSetting(CSetting& record) const {
  for (const BackgroundQualityPreset& p : kBackgroundQualityPresets) {
    // The search ends at the first checked radio. When none is checked the loop runs out and
    // nothing is written.
    if (!panel_->IsChecked(p.radio)) continue;
    record.AD_CloudScene_TextureWidth = p.textureWidth;
    record.AD_CloudScene_TextureHeight = p.textureHeight;
    record.AD_CloudScene_SceneFile_Title = p.titleFile;
    record.AD_CloudScene_SceneFile_Menu = p.menuFile;
    record.AD_CloudScene_SceneFile_Game = p.gameFile;
    record.AD_CloudScene_StartSkipFrame_Title = p.skipTitle;
    record.AD_CloudScene_StartSkipFrame_Menu = p.skipMenu;
    record.AD_CloudScene_StartSkipFrame_Game = p.skipGame;
    return;
  }
}

// Copies this page's eight values and no others, so that its Apply does not save pending edits of
// another page. A further preset value has to be added here as well as in MatchingPreset and
// ControlsToSetting.
void AdvancedPage::CopyKeys(const CSetting& from, CSetting& to) {
  to.AD_CloudScene_TextureWidth = from.AD_CloudScene_TextureWidth;
  to.AD_CloudScene_TextureHeight = from.AD_CloudScene_TextureHeight;
  to.AD_CloudScene_SceneFile_Title = from.AD_CloudScene_SceneFile_Title;
  to.AD_CloudScene_SceneFile_Menu = from.AD_CloudScene_SceneFile_Menu;
  to.AD_CloudScene_SceneFile_Game = from.AD_CloudScene_SceneFile_Game;
  to.AD_CloudScene_StartSkipFrame_Title = from.AD_CloudScene_StartSkipFrame_Title;
  to.AD_CloudScene_StartSkipFrame_Menu = from.AD_CloudScene_StartSkipFrame_Menu;
  to.AD_CloudScene_StartSkipFrame_Game = from.AD_CloudScene_StartSkipFrame_Game;
}

}  // namespace launcher
