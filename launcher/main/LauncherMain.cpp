// PelloryLauncher: the settings-and-start program. It runs in the folder that holds
// "Launcher.ini" (by default the build folder, beside the game and its data folder).
#include <unistd.h>

#include <climits>
#include <string>

#include "launcher/MainDialog.h"
#include "platform/ui/Dialogs.h"

namespace {

// The data folder beside the program, which holds the launcher's banner and icon.
std::string ImagesDir() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "data/images";
  std::string exe(buffer, static_cast<size_t>(n));
  return exe.substr(0, exe.rfind('/')) + "/data/images";
}

}  // namespace

int main() {
  if (!ui::Init()) return 1;
  return launcher::RunLauncher(ImagesDir());
}
