#include "platform/os/MissingFile.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "platform/os/Path.h"

namespace os {

void ReportMissingFile(std::string_view path) {
  static std::mutex mutex;
  static std::set<std::string> reported;
  const std::string native = ToNativePath(path);
  std::lock_guard<std::mutex> lock(mutex);
  if (!reported.insert(native).second) return;
  std::fprintf(stderr, "Pellory: cannot open data file %s\n", native.c_str());
  std::fflush(stderr);
}

}  // namespace os
