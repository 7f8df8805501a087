/*
 * Runs the launcher from its settings file to the start of the game. RunLauncher reads the
 * settings, checks the game ini name, writes the settings back and opens the dialog; the dialog's
 * handler then saves the screen mode and starts the game, or opens the configuration sheet. The
 * screen mode is kept in the game ini and not in this class, so it is read again whenever it may
 * have changed.
 */
#include "launcher/MainDialog.h"

#include <cstdio>

#include "framework/base/CSetting.h"
#include "launcher/ConfigDialog.h"
#include "launcher/DialogTemplates.h"
#include "launcher/GameStart.h"
#include "platform/os/DebugOutput.h"

namespace launcher {

MainDialog::MainDialog(const LaunchSettings& settings, ConfigDialog& config, const std::string& imagesDir)
    : settings_(settings), config_(config), dialog_(MainDialogTemplate()) {
  ui::Panel& panel = dialog_.GetPanel();
  panel.SetCommandHandler([this](int id) { Command(id); });
  dialog_.SetIcon(imagesDir + "/icon.bmp");
  const std::string banner = imagesDir + "/banner.png";
  // A missing banner is reported and the dialog still opens.
  if (!panel.SetPicture(id::kMainBanner, banner)) {
    std::fprintf(stderr, "The launcher's banner %s is missing; run the build to make it.\n", banner.c_str());
  }
  panel.Focus(id::kOk);
  ShowScreenMode();
}

int MainDialog::Run() { return dialog_.Run(); }

void MainDialog::Command(int id) {
  switch (id) {
    case id::kOk: {
      // The mode must be in the game ini before the new process can read it. The dialog ends with
      // 1 before the start is tried, so Run gives 1 even when the start fails.
      SaveScreenMode();
      dialog_.End(1);
      lastStart_ = StartGame(settings_);
      if (!lastStart_.ok) {
        const std::string program = GameProgramPath(settings_);
        std::fprintf(stderr, "The game could not be started: %s (%s)\n", program.c_str(), lastStart_.error.c_str());
        ui::ShowMessage(nullptr, "Pellory", StartFailedMessage(program, lastStart_.error));
      }
      break;
    }
    case id::kCancel:
      dialog_.End(2);
      break;
    case id::kMainConfig:
      config_.Open(settings_, dialog_.Native());
      // The sheet edits the same game ini, so the radio buttons are loaded again after it.
      ShowScreenMode();
      break;
    default:
      break;
  }
}

void MainDialog::ShowScreenMode() {
  const std::string ini = GameIniName(settings_);
  if (ini.empty()) return;
  const CSetting record(ini);
  dialog_.GetPanel().CheckRadio(id::kMainFullscreen, id::kMainWindow,
                                record.IsFullscreenMode == 1 ? id::kMainFullscreen : id::kMainWindow);
}

void MainDialog::SaveScreenMode() {
  const std::string ini = GameIniName(settings_);
  if (ini.empty()) return;
  // Loads the current record first, so that changing one field leaves the others at their stored
  // values.
  CSetting record(ini);
  record.IsFullscreenMode = dialog_.GetPanel().IsChecked(id::kMainFullscreen) ? 1 : 0;
  // A failed write is reported, and the game is started all the same.
  if (!record.Save(ini, CSetting::RecordKeys::Keep)) {
    std::fprintf(stderr, "The screen mode could not be written to %s.\n", ini.c_str());
  }
}

int RunLauncher(const std::string& imagesDir) {
  const std::string path = LauncherIniPath();
  const LaunchSettings settings = ReadLauncherIni(path);
  // The check comes before the write-back, so a refused Launcher.ini stays as the user left it.
  if (GameIniName(settings).empty()) {
    const std::string text = RefusedLaunchIniMessage(settings);
    std::fprintf(stderr, "%s\n", text.c_str());
    ui::ShowMessage(nullptr, "Pellory", text);
    return 1;
  }
  // Failure here is not fatal: the settings are already in memory.
  if (!WriteLauncherIni(path, settings)) {
    std::fprintf(stderr, "%s could not be written.\n", path.c_str());
  }
  // Writes its note when the program exits; a refused start returns above and never gets this far.
  static struct ExitNote {
    ~ExitNote() { os::DebugOutput("delete Launcher\n"); }
  } exitNote;
  ConfigDialog& config = ConfigDialog::GetInstance();
  MainDialog dialog(settings, config, imagesDir);
  dialog.Run();
  return 0;
}

}  // namespace launcher
