#pragma once
// A fresh temporary folder for one test, removed with everything in it at the end, and a guard
// that makes a folder the working directory for a scope.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace testsupport {

class TempDir {
public:
  TempDir() {
    std::string base = std::filesystem::temp_directory_path().string() + "/pellory-test-XXXXXX";
    if (::mkdtemp(base.data()) == nullptr) std::abort();
    path_ = base;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
  std::filesystem::path path_;
};

class ScopedChdir {
public:
  explicit ScopedChdir(const std::filesystem::path& dir) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~ScopedChdir() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
  }
  ScopedChdir(const ScopedChdir&) = delete;
  ScopedChdir& operator=(const ScopedChdir&) = delete;

private:
  std::filesystem::path previous_;
};

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// A working directory of the program made from the built data folder: a real folder for each of
// its folders and a link for each of its files, so the program and a test may write anywhere in
// it without touching the build. A run's own files of the top folder (settings and log left by
// a run of the game there) stay out.
inline void MirrorDataFolder(const std::filesystem::path& from, const std::filesystem::path& to, bool top = true) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(from, ec)) {
    const std::filesystem::path target = to / entry.path().filename();
    const std::string name = entry.path().filename().string();
    if (top && (name == "Pellory.ini" || name == "log.txt")) continue;
    if (entry.is_directory()) {
      std::filesystem::create_directory(target);
      MirrorDataFolder(entry.path(), target, false);
    } else {
      std::filesystem::create_symlink(entry.path(), target, ec);
    }
  }
}

}  // namespace testsupport
