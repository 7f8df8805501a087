/*
 * Prints a path to stderr unless a shared set already holds it. The mutex covers both the set and
 * the printing, so threads reporting the same file at once produce one line.
 */
#include "platform/os/MissingFile.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "platform/os/Path.h"

namespace os {

namespace {

struct Reported {
  std::mutex mutex;
  std::set<std::string> files;
};

Reported& State() {
  static Reported state;
  return state;
}

}  // namespace

void ReportMissingFile(std::string_view path) {
  const std::string native = ToNativePath(path);
  Reported& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The native form is the key, so "a\b" and "a/b" count as one file.
  if (!s.files.insert(native).second) return;
  std::fprintf(stderr, "Pellory: cannot open data file %s\n", native.c_str());
  std::fflush(stderr);
}

void ResetMissingFileReports() {
  Reported& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.files.clear();
}

}  // namespace os
