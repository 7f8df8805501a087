#pragma once
// Switches the process to a locale that writes a decimal comma, for tests that prove numbers
// stay in the C form. When the machine has no such locale, it is compiled once (without root)
// from the system's locale sources into the test folder and found through LOCPATH.
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

// Sets LC_ALL to a German UTF-8 locale. False when none can be had (the caller skips).
inline bool UseDecimalCommaLocale() {
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) return true;
  const std::filesystem::path dir = std::filesystem::path(PELLORY_TEST_TMP) / "locale";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path target = dir / "de_DE.UTF-8";
  if (!std::filesystem::exists(target / "LC_NUMERIC")) {
    if (!std::filesystem::exists("/usr/share/i18n/locales/de_DE")) return false;
    const std::string cmd = "localedef -i de_DE -f UTF-8 '" + target.string() + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0 && !std::filesystem::exists(target / "LC_NUMERIC")) return false;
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
