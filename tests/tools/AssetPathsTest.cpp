// Every model, image, sound and music file that the program's code or its scene scripts name by
// path exists in the built data folder, spelled exactly (the file system is case-sensitive).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Quoted paths below the asset folders, written with escaped backslashes ("models\\sphere.x"),
// single backslashes or forward slashes, turned into forward-slash paths.
std::set<std::string> AssetPathsIn(const std::string& text) {
  std::set<std::string> out;
  for (size_t q = text.find('"'); q != std::string::npos; q = text.find('"', q + 1)) {
    const size_t end = text.find_first_of("\"\n", q + 1);
    if (end == std::string::npos) break;
    if (text[end] == '\n') continue;
    std::string p = text.substr(q + 1, end - q - 1);
    bool asset = false;
    for (const char* folder : {"models", "images", "sounds", "music"}) {
      const size_t n = std::strlen(folder);
      if (p.compare(0, n, folder) == 0 && p.size() > n && (p[n] == '\\' || p[n] == '/')) asset = true;
    }
    q = end;
    if (!asset) continue;
    std::string clean;
    for (size_t i = 0; i < p.size(); ++i) {
      if (p[i] == '\\') {
        if (i + 1 < p.size() && p[i + 1] == '\\') ++i;
        clean += '/';
      } else {
        clean += p[i];
      }
    }
    // Folder prefixes and format patterns name no single file.
    if (clean.empty() || clean.back() == '/' || clean.find('%') != std::string::npos) continue;
    if (fs::path(clean).extension().empty()) continue;
    out.insert(clean);
  }
  return out;
}

bool Skipped(const fs::path& rel) {
  const std::string first = rel.begin()->string();
  // Tests name missing files on purpose; build trees hold copies.
  return first == "tests" || first.rfind("build", 0) == 0 || first == ".git";
}

TEST(AssetPaths, ScannerFindsEveryWayOfWritingAPath) {
  auto found = AssetPathsIn(R"(Load("models\\sphere.x"); x = "sounds\decide2.wav", "music/title.ogg";)"
                            R"( "models\\font\\%s" "images\\" "modelsX\\a.png" "images/cloud_parts_01.png")");
  EXPECT_EQ(found, (std::set<std::string>{"models/sphere.x", "sounds/decide2.wav", "music/title.ogg",
                                          "images/cloud_parts_01.png"}));
}

TEST(AssetPaths, EveryNamedAssetExistsInTheDataFolder) {
  const fs::path source(PELLORY_SOURCE_DIR), data(PELLORY_DATA_DIR);
  std::set<std::string> missing;
  size_t named = 0;
  auto check = [&](const fs::path& file) {
    for (const auto& p : AssetPathsIn(ReadAll(file))) {
      ++named;
      // exists() on this file system is case-sensitive, as the game's lookups are.
      if (!fs::exists(data / p)) missing.insert(p + "  (named in " + fs::relative(file, source).string() + ")");
    }
  };
  for (auto it = fs::recursive_directory_iterator(source); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path rel = fs::relative(it->path(), source);
    if (it->is_directory() && Skipped(rel)) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file()) continue;
    const auto ext = it->path().extension();
    const bool code = ext == ".cpp" || ext == ".h";
    const bool script = ext == ".lua" && rel.string().rfind("data/scripts/", 0) == 0;
    if (code || script) check(it->path());
  }
  EXPECT_TRUE(missing.empty()) << [&] {
    std::string s;
    for (const auto& m : missing) s += m + "\n";
    return s;
  }();
  EXPECT_GT(named, 0u);
}

}  // namespace
