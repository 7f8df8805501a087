#pragma once
// The launcher's main dialog: window or full-screen mode, the configuration sheet and the
// start of the game. The screen mode reaches the game ini only when the game is started.
#include <string>

#include "launcher/LauncherIni.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Spawn.h"

namespace launcher {

class ConfigDialog;

class MainDialog {
public:
  // imagesDir: the folder of the banner ("banner.png") and the icon ("icon.bmp").
  MainDialog(const LaunchSettings& settings, ConfigDialog& config, const std::string& imagesDir);

  // Runs the dialog; 1 when the game was started (or its start was tried), 2 when closed.
  int Run();
  void Command(int id);
  void ShowScreenMode();
  void SaveScreenMode();

  ui::ModalDialog& Dialog() { return dialog_; }
  const ui::SpawnResult& LastStart() const { return lastStart_; }

private:
  LaunchSettings settings_;
  ConfigDialog& config_;
  ui::ModalDialog dialog_;
  ui::SpawnResult lastStart_;
};

// The program: reads and writes back "Launcher.ini", refuses a LaunchIni outside the launcher's
// folder with a message, and runs the main dialog. Returns the exit code.
int RunLauncher(const std::string& imagesDir);

}  // namespace launcher
