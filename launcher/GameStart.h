#pragma once
// Starting the game: LaunchFile with no arguments in LaunchDir, both taken relative to the
// launcher's current directory, without a shell and without waiting for it.
#include <string>

#include "launcher/LauncherIni.h"
#include "platform/ui/Spawn.h"

namespace launcher {

// The absolute path that LaunchFile names.
std::string GameProgramPath(const LaunchSettings& settings);
ui::SpawnResult StartGame(const LaunchSettings& settings);
// The text of the message that a failed start shows.
std::string StartFailedMessage(const std::string& program, const std::string& why);

}  // namespace launcher
