#pragma once
// Switches the process to a locale that writes a decimal comma, for tests that prove numbers
// stay in the C form. When the machine has no such locale, it is compiled once (without root)
// from the system's locale sources into the test folder and found through LOCPATH.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

// Sets LC_ALL to a German UTF-8 locale. False when none can be had (the caller skips).
inline bool UseDecimalCommaLocale() {
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) return true;
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(PELLORY_TEST_TMP) / "locale";
  std::error_code ec;
  if (!fs::exists(dir / "de_DE.UTF-8" / "LC_NUMERIC")) {
    if (!fs::exists("/usr/share/i18n/locales/de_DE")) return false;
    // Built aside and moved into place in one step, so that test programs running at the same
    // time never see half a locale.
    const fs::path mine = fs::path(PELLORY_TEST_TMP) / ("locale-" + std::to_string(::getpid()));
    fs::create_directories(mine, ec);
    const std::string cmd = "localedef -i de_DE -f UTF-8 '" + (mine / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    (void)rc;  // localedef reports warnings through its exit code; the files decide
    if (fs::exists(mine / "de_DE.UTF-8" / "LC_NUMERIC")) fs::rename(mine, dir, ec);
    fs::remove_all(mine, ec);
  }
  ::setenv("LOCPATH", dir.c_str(), 1);
  return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

// Puts the C locale back at the end of a scope.
class ScopedCLocaleRestore {
public:
  ScopedCLocaleRestore() = default;
  ~ScopedCLocaleRestore() { std::setlocale(LC_ALL, "C"); }
  ScopedCLocaleRestore(const ScopedCLocaleRestore&) = delete;
  ScopedCLocaleRestore& operator=(const ScopedCLocaleRestore&) = delete;
};

}  // namespace testsupport
