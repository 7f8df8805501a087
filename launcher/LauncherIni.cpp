/*
 * Reads and writes the launcher's three settings and decides whether the named game ini may be
 * used. Values are cut to a fixed length on reading, and missing keys take the defaults of
 * LaunchSettings. GameIniName does the path check separately and reports a refusal as an empty
 * name, which callers must test before they open a record.
 */
#include "launcher/LauncherIni.h"

#include <vector>

#include "platform/os/DebugOutput.h"
#include "platform/os/IniFile.h"
#include "platform/os/Path.h"
#include "platform/os/TextUnits.h"

namespace launcher {
namespace {

constexpr size_t kValueUnits = 1024;  // including the terminator
constexpr size_t kNameBytes = 1024;   // the game ini name, including the terminator
constexpr const char* kSection = "Setting";

std::string Limited(const char* key, const std::string& value) {
  // The limit includes a terminator, so 1023 UTF-16 units pass unchanged and 1024 are cut to 1023.
  if (os::Utf16Length(value) < kValueUnits) return value;
  os::DebugOutputF("failed:Launcher.ini %s is longer than %zu characters and was cut\n", key, kValueUnits - 1);
  return os::TruncateToUtf16Units(value, kValueUnits - 1);
}

// True when the path, read with either separator, is relative and never climbs above its start.
bool StaysInside(const std::string& path) {
  if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
  if (path.size() >= 2 && path[1] == ':') return false;  // a drive letter
  // Counts folders below the start. "data\Pellory.ini" goes 1, 2 and is accepted; "data/../../x"
  // goes 1, 0, -1 and is refused at the second "..", even though a name follows.
  int depth = 0;
  std::string part;
  auto step = [&]() {
    if (part == "..") {
      --depth;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    part.clear();
    return depth >= 0;
  };
  for (char c : path) {
    if (c == '/' || c == '\\') {
      if (!step()) return false;
    } else {
      part += c;
    }
  }
  // The last part has no separator after it and is counted here. A final depth of 0, as in
  // "data/..", names the start folder itself and is refused.
  return step() && depth > 0;
}

}  // namespace

std::string LauncherIniPath() { return os::CurrentDirectory() + "/Launcher.ini"; }

LaunchSettings ReadLauncherIni(const std::string& path) {
  const LaunchSettings defaults;
  os::IniFile ini;
  ini.Load(path);  // a missing file gives the defaults
  LaunchSettings s;
  s.launchDir = Limited("LaunchDir", ini.GetString(kSection, "LaunchDir", defaults.launchDir));
  s.launchFile = Limited("LaunchFile", ini.GetString(kSection, "LaunchFile", defaults.launchFile));
  s.launchIni = Limited("LaunchIni", ini.GetString(kSection, "LaunchIni", defaults.launchIni));
  return s;
}

bool WriteLauncherIni(const std::string& path, const LaunchSettings& settings) {
  os::IniFile ini;
  // Returns before Save, so a file that failed to load is not written over.
  if (ini.Load(path) == os::IniFile::LoadResult::Failed) return false;
  bool ok = ini.Set(kSection, "LaunchDir", settings.launchDir);
  // The call stands before "&& ok" so that a failed key does not keep the later ones from being
  // set.
  ok = ini.Set(kSection, "LaunchFile", settings.launchFile) && ok;
  ok = ini.Set(kSection, "LaunchIni", settings.launchIni) && ok;
  return ini.Save(path) && ok;
}

std::string GameIniName(const LaunchSettings& settings) {
  const std::string& name = settings.launchIni;
  // This limit counts bytes while Limited counts UTF-16 units, so a long name with non-ASCII
  // characters can pass there and be refused here.
  if (name.size() >= kNameBytes || !StaysInside(name)) return std::string();
  return name;
}

std::string RefusedLaunchIniMessage(const LaunchSettings& settings) {
  return "Launcher.ini の LaunchIni \"" + settings.launchIni +
         "\" は使えません。\nランチャーのフォルダの中の相対パスを指定してください。\n"
         "(LaunchIni in Launcher.ini must be a relative path inside the launcher's folder.)";
}

}  // namespace launcher
