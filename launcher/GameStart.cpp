/*
 * Makes the program path and the working directory absolute before the spawn, so that neither
 * depends on which folder is current when the program is looked up.
 */
#include "launcher/GameStart.h"

#include "platform/os/Path.h"

namespace launcher {
namespace {

std::string Absolute(const std::string& programPath) {
  const std::string native = os::ToNativePath(programPath);
  if (!native.empty() && native[0] == '/') return native;
  // With /opt/p as current directory, "Pellory" becomes "/opt/p/Pellory".
  return os::CurrentDirectory() + "/" + native;
}

}  // namespace

std::string GameProgramPath(const LaunchSettings& settings) { return Absolute(settings.launchFile); }

ui::SpawnResult StartGame(const LaunchSettings& settings) {
  const std::string program = GameProgramPath(settings);
  // The program path doubles as the first entry of the argument list, by convention the program's
  // own name.
  return ui::Spawn(program, {program}, Absolute(settings.launchDir));
}

std::string StartFailedMessage(const std::string& program, const std::string& why) {
  return "ゲームを起動できませんでした。\n" + program + "\n(" + why + ")";
}

}  // namespace launcher
