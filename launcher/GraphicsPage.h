#pragma once
// The sheet's first page: screen mode, vertical sync, resolution, aspect ratio and
// anti-aliasing of the game.
#include <vector>

#include "engine/app/CDirectX9Manager.h"
#include "framework/base/CSetting.h"
#include "platform/ui/Dialogs.h"

namespace launcher {

class ConfigDialog;

struct Resolution {
  int width = 0;
  int height = 0;
  bool operator==(const Resolution&) const = default;
};

class GraphicsPage {
public:
  explicit GraphicsPage(ConfigDialog& holder) : holder_(holder) {}

  void Init(ui::Panel& panel);
  void Command(int id);
  void Apply();

  // The resolutions of the first display-mode list in enumeration order, consecutive repeats
  // (the same size at several refresh rates) dropped; empty without a list.
  static std::vector<Resolution> ResolutionsOf(const std::vector<Vantor::DisplayModeList>& lists);
  // Rebuilds the list from the holder's manager and fills the combo box, no line selected.
  void FillResolutionList();
  void SettingToControls(const CSetting& record);
  void ControlsToSetting(CSetting& record) const;
  // The keys this page edits, from the edited record into another.
  static void CopyKeys(const CSetting& from, CSetting& to);

  const std::vector<Resolution>& GetResolutionList() const { return resolutions_; }
  void SetResolutionList(std::vector<Resolution> list);

private:
  ConfigDialog& holder_;
  ui::Panel* panel_ = nullptr;
  std::vector<Resolution> resolutions_;
};

}  // namespace launcher
