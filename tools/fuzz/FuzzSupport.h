#pragma once
// What the fuzz targets share: a private working folder (made once per process, removed at
// exit), and writing an input where a reader by path finds it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

// Makes a fresh folder under the temporary folder and makes it the working directory.
inline void EnterPrivateFolder() {
  static std::string folder;
  if (!folder.empty()) return;
  std::string base = std::filesystem::temp_directory_path().string() + "/pellory-fuzz-XXXXXX";
  if (::mkdtemp(base.data()) == nullptr) std::abort();
  folder = base;
  std::filesystem::current_path(folder);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  });
}

// Writes the input to a file at the relative path (its folders made); aborts when it cannot.
inline void WriteInput(const std::string& path, const uint8_t* data, size_t size) {
  const std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size != 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace fuzz
