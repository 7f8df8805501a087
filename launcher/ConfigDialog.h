#pragma once
// The configuration sheet: three pages (graphics, controller, advanced) over one settings record
// loaded from the game ini when the sheet opens. While the sheet is open the holder also owns the
// engine's display manager (only to list the display modes) and an input device (for the
// controller page's capture); both are made afresh at every opening.
#include <memory>
#include <string>

#include "engine/app/CDirectX9Manager.h"
#include "engine/input/CInputDevice.h"
#include "framework/base/CSetting.h"
#include "launcher/LauncherIni.h"
#include "platform/ui/Dialogs.h"

namespace launcher {

class GraphicsPage;
class ControllerPage;
class AdvancedPage;

class ConfigDialog {
public:
  // The program's holder, made on first use; it logs "delete ConfigDialog\n" at exit.
  static ConfigDialog& GetInstance();

  ConfigDialog();
  ~ConfigDialog();
  ConfigDialog(const ConfigDialog&) = delete;
  ConfigDialog& operator=(const ConfigDialog&) = delete;

  // Loads a fresh record from the game ini that settings name and runs the sheet modally over
  // parent, starting on the graphics page. Returns when the sheet has closed.
  void Open(const LaunchSettings& settings, GtkWindow* parent);

  // Saves the keys that copy moves from the edited record: the game ini is read afresh, the
  // edited keys are put into what it holds, and that is written without the section Record, so
  // that counts the game wrote while the sheet was open stay.
  bool SaveKeys(void (*copy)(const CSetting& from, CSetting& to));
  // Enables the sheet's Apply button.
  void MarkChanged();

  CSetting* GetRecord() const { return record_.get(); }
  Vantor::CDirectX9Manager* GetManager() const { return manager_.get(); }
  CInputDevice* GetInputDevice() const { return input_.get(); }
  // The controller page's code button that waits for an input; 0 when none waits.
  int& CaptureTarget() { return captureTarget_; }
  // While the sheet is open: the sheet and its pages (null otherwise).
  ui::PropertySheet* GetSheet() const { return sheet_; }
  GraphicsPage* GetGraphicsPage() const { return graphics_.get(); }
  ControllerPage* GetControllerPage() const { return controller_.get(); }
  AdvancedPage* GetAdvancedPage() const { return advanced_.get(); }

private:
  void CreatePropertySheet(GtkWindow* parent);
  // The sheet's callback: before its window exists, and once it exists.
  void OnPreCreate();
  void OnInitialized();

  std::unique_ptr<CSetting> record_;
  std::unique_ptr<Vantor::CDirectX9Manager> manager_;
  std::unique_ptr<CInputDevice> input_;
  std::string gameIni_;
  int captureTarget_ = 0;
  ui::PropertySheet* sheet_ = nullptr;
  std::unique_ptr<GraphicsPage> graphics_;
  std::unique_ptr<ControllerPage> controller_;
  std::unique_ptr<AdvancedPage> advanced_;
};

}  // namespace launcher
