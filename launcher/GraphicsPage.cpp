/*
 * Moves the graphics settings between the holder's record and the controls of the page. Init
 * stores the panel, fills the resolution list and then shows the record, in that order, because
 * the selected line is found by searching the filled list. Apply goes the other way: controls into
 * the record, then SaveKeys with CopyKeys to name the fields that belong to this page. A combo box
 * line number is an index into resolutions_, so the two must be rebuilt together.
 */
#include "launcher/GraphicsPage.h"

#include <cmath>
#include <string>

#include "launcher/ConfigDialog.h"
#include "launcher/DialogTemplates.h"

namespace launcher {
namespace {

constexpr float kRatio43 = 1.3333f;
constexpr float kRatio169 = 1.7778f;
constexpr float kRatio1610 = 1.6f;

}  // namespace

// Compares each mode with the last one kept, so 640x480, 640x480, 800x600 gives two entries, while
// a size that comes back later in the list is added again.
std::vector<Resolution> GraphicsPage::ResolutionsOf(const std::vector<Vantor::DisplayModeList>& lists) {
  std::vector<Resolution> out;
  if (lists.empty()) return out;
  Resolution last{0, 0};
  for (const os::DisplayMode& m : lists.front()) {
    const Resolution r{m.width, m.height};
    if (r == last) continue;
    out.push_back(r);
    last = r;
  }
  return out;
}

void GraphicsPage::Init(ui::Panel& panel) {
  panel_ = &panel;
  FillResolutionList();
  panel.Focus(id::kWindow);
  if (holder_.GetRecord()) SettingToControls(*holder_.GetRecord());
}

// Any control counts as a change, whatever its id; the values are not read until Apply.
void GraphicsPage::Command(int) { holder_.MarkChanged(); }

void GraphicsPage::Apply() {
  if (!holder_.GetRecord()) return;
  ControlsToSetting(*holder_.GetRecord());
  holder_.SaveKeys(&GraphicsPage::CopyKeys);
}

void GraphicsPage::FillResolutionList() {
  const Vantor::CDirectX9Manager* manager = holder_.GetManager();
  SetResolutionList(manager ? ResolutionsOf(manager->GetDisplayModeLists()) : std::vector<Resolution>());
}

void GraphicsPage::SetResolutionList(std::vector<Resolution> list) {
  resolutions_ = std::move(list);
  // Before Init there is no combo box to fill, and just the vector is stored.
  if (!panel_) return;
  panel_->ListClear(id::kResolution);
  for (size_t i = 0; i < resolutions_.size(); ++i) {
    const std::string text = std::to_string(resolutions_[i].width) + "x" + std::to_string(resolutions_[i].height);
    panel_->ListInsert(id::kResolution, static_cast<int>(i), text);
  }
  panel_->ListSelect(id::kResolution, -1);
}

void GraphicsPage::SettingToControls(const CSetting& record) {
  ui::Panel& p = *panel_;
  // Any value other than 1 shows as window mode.
  p.CheckRadio(id::kFullscreen, id::kWindow, record.IsFullscreenMode == 1 ? id::kFullscreen : id::kWindow);
  p.SetChecked(id::kVsync, record.Vsync != 0);

  // Stays -1, no line selected, when the recorded size is not in the list; with repeated sizes the
  // last match wins.
  int selected = -1;
  for (size_t i = 0; i < resolutions_.size(); ++i) {
    if (resolutions_[i] == Resolution{record.ResolutionWidth, record.ResolutionHeight}) selected = static_cast<int>(i);
  }
  p.ListSelect(id::kResolution, selected);

  int aspect = id::kAspectResolution;
  if (record.IsResolutionAspectRatio == 0) {
    // Picks the radio button nearest to the stored ratio. For 1.5 the distances are 0.1667 to 4:3,
    // 0.2778 to 16:9 and 0.1 to 16:10, so 16:10 is checked. On a tie the 4:3 or 16:9 candidate
    // stays.
    const double ratio = record.AspectRatio;
    const float d43 = static_cast<float>(std::fabs(1.3333 - ratio));
    const float d169 = static_cast<float>(std::fabs(1.7778 - ratio));
    const float d1610 = static_cast<float>(std::fabs(1.6 - ratio));
    int candidate = d43 <= d169 ? id::kAspect43 : id::kAspect169;
    const float distance = d43 <= d169 ? d43 : d169;
    aspect = distance > d1610 ? id::kAspect1610 : candidate;
  }
  p.CheckRadio(id::kAspect43, id::kAspectResolution, aspect);

  // Counts between the offered steps round up, so 3 shows as x4 and the next Apply stores 4.
  // Values below 2 or above 16 show as no anti-aliasing.
  int antiAlias = id::kAntiAliasNone;
  const int samples = record.MultiSample;
  if (samples == 2) {
    antiAlias = id::kAntiAlias2;
  } else if (samples >= 3 && samples <= 4) {
    antiAlias = id::kAntiAlias4;
  } else if (samples >= 5 && samples <= 8) {
    antiAlias = id::kAntiAlias8;
  } else if (samples >= 9 && samples <= 16) {
    antiAlias = id::kAntiAlias16;
  }
  p.CheckRadio(id::kAntiAliasNone, id::kAntiAlias16, antiAlias);
}

void GraphicsPage::ControlsToSetting(CSetting& record) const {
  const ui::Panel& p = *panel_;
  record.IsFullscreenMode = p.IsChecked(id::kFullscreen) ? 1 : 0;
  record.Vsync = p.IsChecked(id::kVsync) ? 1 : 0;

  // Without a selected line the record keeps its size, so a resolution missing from the list
  // survives an Apply.
  const int line = p.ListSelection(id::kResolution);
  if (line >= 0 && line < static_cast<int>(resolutions_.size())) {
    record.ResolutionWidth = resolutions_[line].width;
    record.ResolutionHeight = resolutions_[line].height;
  }

  if (p.IsChecked(id::kAspect43)) {
    record.IsResolutionAspectRatio = 0;
    record.AspectRatio = kRatio43;
  } else if (p.IsChecked(id::kAspect169)) {
    record.IsResolutionAspectRatio = 0;
    record.AspectRatio = kRatio169;
  } else if (p.IsChecked(id::kAspect1610)) {
    record.IsResolutionAspectRatio = 0;
    record.AspectRatio = kRatio1610;
  } else {
    // The ratio still gets a value here, but SettingToControls ignores it while the flag is
    // nonzero.
    record.IsResolutionAspectRatio = 1;
    record.AspectRatio = kRatio43;
  }

  const struct {
    int radio;
    int samples;
  } kSamples[] = {{id::kAntiAliasNone, 1}, {id::kAntiAlias2, 2}, {id::kAntiAlias4, 4}, {id::kAntiAlias8, 8},
                  {id::kAntiAlias16, 16}};
  record.MultiSample = 1;
  for (const auto& s : kSamples) {
    if (p.IsChecked(s.radio)) {
      record.MultiSample = s.samples;
      break;
    }
  }
}

// Covers the same seven fields that ControlsToSetting writes. A setting added to the page has to
// be added in both, or Apply will not carry it over.
void GraphicsPage::CopyKeys(const CSetting& from, CSetting& to) {
  to.IsFullscreenMode = from.IsFullscreenMode;
  to.ResolutionWidth = from.ResolutionWidth;
  to.ResolutionHeight = from.ResolutionHeight;
  to.IsResolutionAspectRatio = from.IsResolutionAspectRatio;
  to.AspectRatio = from.AspectRatio;
  to.Vsync = from.Vsync;
  to.MultiSample = from.MultiSample;
}

}  // namespace launcher
