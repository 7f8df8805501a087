/*
 * Accepts paths written with either slash and turns backslashes into '/' before checking or
 * opening them. No other character is changed, so case and "." parts stay as given.
 */
#include "platform/os/Path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace os {

std::string ToNativePath(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

std::FILE* OpenPath(std::string_view path, const char* mode) {
  return std::fopen(ToNativePath(path).c_str(), mode);
}

bool FileExists(std::string_view path) {
  struct stat st {};
  // stat follows symbolic links, so a link to a regular file counts, while a directory does not.
  return ::stat(ToNativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string CurrentDirectory() {
  std::vector<char> buf(4096);
  if (::getcwd(buf.data(), buf.size()) == nullptr) return ".";
  return std::string(buf.data());
}

bool IsSafeRelativePath(std::string_view path) {
  const std::string p = ToNativePath(path);
  if (p.empty() || p[0] == '/') return false;
  // c_str() users would stop at an embedded NUL and see a shorter path than the one checked here.
  if (p.find('\0') != std::string::npos) return false;
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find('/', start);
    if (end == std::string::npos) end = p.size();
    // The whole part must match: "a\..\b" is refused for its middle part, but "a..b" passes.
    if (p.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace os
