/*
 * Runs the configuration sheet and owns what its pages share: the edited record, the display
 * manager, the input device and the button waiting for a code. Open loads the record, then
 * CreatePropertySheet builds the pages, runs the sheet until it closes and drops the pages. The
 * pages edit the shared record and save through SaveKeys, each passing its own copy function.
 */
#include "launcher/ConfigDialog.h"

#include <cstdio>

#include "launcher/AdvancedPage.h"
#include "launcher/ControllerPage.h"
#include "launcher/DialogTemplates.h"
#include "launcher/GraphicsPage.h"
#include "platform/input/Keyboard.h"
#include "platform/os/DebugOutput.h"

namespace launcher {

ConfigDialog& ConfigDialog::GetInstance() {
  static ConfigDialog holder;
  return holder;
}

ConfigDialog::ConfigDialog() = default;

ConfigDialog::~ConfigDialog() {
  os::DebugOutput("delete ConfigDialog\n");
  record_.reset();
  input_.reset();
  if (manager_) {
    manager_->Release();
    manager_.reset();
  }
}

void ConfigDialog::Open(const LaunchSettings& settings, GtkWindow* parent) {
  // An empty name means the launch settings were refused. The call then ends before the old record
  // is replaced, and SaveKeys refuses to write while the name is empty.
  gameIni_ = GameIniName(settings);
  if (gameIni_.empty()) {
    std::fprintf(stderr, "%s\n", RefusedLaunchIniMessage(settings).c_str());
    ui::ShowMessage(parent, "Pellory", RefusedLaunchIniMessage(settings));
    return;
  }
  record_.reset();
  record_ = std::make_unique<CSetting>(gameIni_);
  CreatePropertySheet(parent);
}

void ConfigDialog::CreatePropertySheet(GtkWindow* parent) {
  OnPreCreate();
  ui::PropertySheet sheet("Pellory", parent);
  graphics_ = std::make_unique<GraphicsPage>(*this);
  controller_ = std::make_unique<ControllerPage>(*this);
  advanced_ = std::make_unique<AdvancedPage>(*this);
  // The callbacks below hold these raw pointers, so the page objects must outlive the sheet's run;
  // they are reset only after Run returns.
  GraphicsPage* graphics = graphics_.get();
  ControllerPage* controller = controller_.get();
  AdvancedPage* advanced = advanced_.get();
  sheet.AddPage(GraphicsPageTemplate(), {[graphics](ui::Panel& p) { graphics->Init(p); },
                                         [graphics](int id) { graphics->Command(id); },
                                         [graphics] { graphics->Apply(); }, {}});
  sheet.AddPage(ControllerPageTemplate(), {[controller](ui::Panel& p) { controller->Init(p); },
                                           [controller](int id) { controller->Command(id); },
                                           [controller] { controller->Apply(); },
                                           [controller] { controller->Destroy(); }});
  sheet.AddPage(AdvancedPageTemplate(), {[advanced](ui::Panel& p) { advanced->Init(p); },
                                         [advanced](int id) { advanced->Command(id); },
                                         [advanced] { advanced->Apply(); }, {}});
  // Every key reaches the input device; while a code button waits, the key is the input and
  // takes no part in the dialog's navigation (Tab, Enter, Esc, Space).
  sheet.SetKeyHandler([this](int scanCode, bool down) {
    if (scanCode != 0) input::PostKeyEvent(scanCode, down);
    // True keeps the key from the dialog, so that Tab or Enter can itself be assigned as a code.
    return captureTarget_ != 0;
  });
  sheet_ = &sheet;
  sheet.Run(0, [this] { OnInitialized(); });
  // The sheet is a local object, so the pointer is cleared before it goes out of scope;
  // MarkChanged then does nothing.
  sheet_ = nullptr;
  graphics_.reset();
  controller_.reset();
  advanced_.reset();
  // A wait left open when the sheet closed ends with it.
  captureTarget_ = 0;
}

void ConfigDialog::OnPreCreate() {
  // Drops the manager and device left from the previous opening, which stay alive after the sheet
  // closes. Without this OnInitialized would return early and keep the old ones.
  if (manager_) {
    input_.reset();
    manager_->Release();
    manager_.reset();
  }
}

void ConfigDialog::OnInitialized() {
  if (manager_) return;
  manager_ = std::make_unique<Vantor::CDirectX9Manager>();
  manager_->EnumerateAdapters();
  // The sheet is no SDL window: the device reads the keys that the sheet hands on.
  input_ = std::make_unique<CInputDevice>(nullptr);
}

bool ConfigDialog::SaveKeys(void (*copy)(const CSetting& from, CSetting& to)) {
  if (!record_ || gameIni_.empty()) return false;
  CSetting current(gameIni_);
  // Only the calling page's keys move into the fresh copy. Edits made on other pages stay in
  // record_ until those pages are applied.
  copy(*record_, current);
  if (current.Save(gameIni_, CSetting::RecordKeys::Keep)) return true;
  // A failed write leaves record_ with its edits, so applying again can retry.
  std::fprintf(stderr, "The settings could not be written to %s.\n", gameIni_.c_str());
  return false;
}

void ConfigDialog::MarkChanged() {
  if (sheet_) sheet_->Changed();
}

}  // namespace launcher
