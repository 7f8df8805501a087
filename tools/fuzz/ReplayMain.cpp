// Runs a fuzz target's LLVMFuzzerTestOneInput on files, without libFuzzer: each argument is a
// file, a folder (every file in it; a missing folder is skipped) or "<folder>/*<suffix>" (the
// files of the folder whose names end so). Exits non-zero when a named file cannot be read; a
// failing input ends the program through the sanitizers.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool Replay(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Paths are taken as given, before a target changes the working directory.
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::string text = argv[i];
    const size_t star = text.find("/*");
    std::filesystem::path folder = std::filesystem::absolute(star == std::string::npos ? text : text.substr(0, star));
    const std::string suffix = star == std::string::npos ? "" : text.substr(star + 2);
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) {
      std::vector<std::filesystem::path> found;
      for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        const bool matches = name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
        if (e.is_regular_file() && matches) found.push_back(e.path());
      }
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    } else if (star == std::string::npos && std::filesystem::exists(folder, ec)) {
      files.push_back(folder);
    }
  }
  // A folder of regression inputs that has none yet is no error.
  for (const auto& f : files) {
    if (!Replay(f)) {
      std::fprintf(stderr, "cannot read %s\n", f.c_str());
      return 1;
    }
  }
  std::printf("%zu inputs replayed\n", files.size());
  return 0;
}
