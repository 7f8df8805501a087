#pragma once
// The sheet's third page: the quality of the cloud background as one of five presets, each
// setting the texture size, the state file of each scene and the frames each scene runs ahead.
#include <string>

#include "framework/base/CSetting.h"
#include "platform/ui/Dialogs.h"

namespace launcher {

class ConfigDialog;

struct BackgroundQualityPreset {
  int radio;
  int textureWidth, textureHeight;
  const char* titleFile;
  const char* menuFile;
  const char* gameFile;
  int skipTitle, skipMenu, skipGame;
};
// In radio order, 1014 to 1018.
extern const BackgroundQualityPreset kBackgroundQualityPresets[5];

class AdvancedPage {
public:
  explicit AdvancedPage(ConfigDialog& holder) : holder_(holder) {}

  void Init(ui::Panel& panel);
  void Command(int id);
  void Apply();

  // Checks the first preset whose eight values all equal the record's; none when no preset does.
  void SettingToControls(const CSetting& record);
  // Writes the checked preset's values; with none checked the record keeps its values.
  void ControlsToSetting(CSetting& record) const;
  static void CopyKeys(const CSetting& from, CSetting& to);
  // The preset that the record's values equal; null when none does.
  static const BackgroundQualityPreset* MatchingPreset(const CSetting& record);

private:
  ConfigDialog& holder_;
  ui::Panel* panel_ = nullptr;
};

}  // namespace launcher
