/*
 * Opens a file, refuses a folder or an oversized regular file from its fstat data, then reads in
 * 16 KB pieces, checking the limit again as the text grows. Each failure after the open leaves out
 * empty and closes the file through the unique_ptr.
 */
#include "platform/os/ReadFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "platform/os/Path.h"

namespace os {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

ReadFileResult ReadFile(std::string_view path, std::string& out, std::size_t maxBytes) {
  out.clear();
  std::unique_ptr<std::FILE, FileCloser> f(OpenPath(path, "rb"));
  if (!f) return ReadFileResult::CannotOpen;
  struct stat st {};
  // On POSIX systems fopen can succeed on a folder in read mode, so the folder is caught here.
  if (::fstat(::fileno(f.get()), &st) != 0 || S_ISDIR(st.st_mode)) return ReadFileResult::CannotRead;
  if (S_ISREG(st.st_mode)) {
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return ReadFileResult::TooLarge;
    out.reserve(static_cast<std::size_t>(st.st_size));
  }
  char buf[16384];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) {
    // The size may have changed since fstat, or the file is not a regular one.
    if (n > maxBytes - out.size()) {
      out.clear();
      return ReadFileResult::TooLarge;
    }
    out.append(buf, n);
  }
  // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
  if (std::ferror(f.get()) != 0) {
    out.clear();
    return ReadFileResult::CannotRead;
  }
  return ReadFileResult::Ok;
}

const char* ReadFileErrorText(ReadFileResult result) {
  switch (result) {
    case ReadFileResult::Ok:
      return "read";
    case ReadFileResult::CannotOpen:
      return "cannot open the file";
    case ReadFileResult::CannotRead:
      return "cannot read the file";
    case ReadFileResult::TooLarge:
      return "the file is too large";
  }
  return "cannot read the file";
}

}  // namespace os
