#pragma once
// "Launcher.ini" in the launcher's current directory, section Setting: where the game is, the
// folder it runs in, and which game ini file the launcher edits. Paths are written the program's
// way (backslashes allowed) and converted with os::ToNativePath where they are used.
#include <string>

namespace launcher {

struct LaunchSettings {
  std::string launchDir = "data";                 // LaunchDir: the game's working directory
  std::string launchFile = "Pellory";             // LaunchFile: the game program
  std::string launchIni = "data\\Pellory.ini";  // LaunchIni: the game ini that the launcher edits
};

// The path of "Launcher.ini" in the current directory.
std::string LauncherIniPath();
// Reads the three keys of the file with the defaults of LaunchSettings for what is missing.
LaunchSettings ReadLauncherIni(const std::string& path);
// Writes all three keys back, so that the file holds every key after the first run.
bool WriteLauncherIni(const std::string& path, const LaunchSettings& settings);

// The game ini name handed to CSetting: LaunchIni when it is a relative path that stays inside
// the launcher's folder; empty when it is empty, absolute, or leads outside through "..".
std::string GameIniName(const LaunchSettings& settings);

// The message that refuses a LaunchIni value (GameIniName gave an empty name).
std::string RefusedLaunchIniMessage(const LaunchSettings& settings);

}  // namespace launcher
