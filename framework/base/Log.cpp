/*
 * Filters messages by a switch and a minimum level and writes those that pass to a text file,
 * opened and closed for each message. LogF formats first and then goes through Log. The switches
 * and the first-write flag live in one LogState, read and changed under its mutex.
 */
#include "framework/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/os/Format.h"
#include "platform/os/Path.h"

namespace {

struct LogState {
  std::mutex mutex;
  bool outputToFile = false;
  int levelMin = 1;
  bool firstWrite = true;
};

LogState& State() {
  static LogState s;
  return s;
}

constexpr const char* kLogFileName = "log.txt";

}  // namespace

void Log(const char* text, int level) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // A minimum of 0 turns the log off altogether; with 2, levels 2 and up pass and 1 is dropped.
  if (s.levelMin == 0 || level < s.levelMin || !s.outputToFile) return;
  const char* mode = s.firstWrite ? "wb" : "ab";
  // Only a message that passes the filter uses up the truncating open.
  s.firstWrite = false;
  std::FILE* f = os::OpenPath(kLogFileName, mode);
  if (f == nullptr) return;
  if (text != nullptr) {
    // The log is a text file with CR LF line ends: every line feed becomes carriage return + line feed.
    std::string out;
    for (const char* p = text; *p != '\0'; ++p) {
      if (*p == '\n') out.push_back('\r');
      out.push_back(*p);
    }
    std::fwrite(out.data(), 1, out.size(), f);
  }
  std::fclose(f);
}

void LogF(int level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = os::FormatV(format, args);
  va_end(args);
  Log(text.c_str(), level);
}

void SetLogOutput(bool outputToFile) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().outputToFile = outputToFile;
}

void SetLogLevelMin(int levelMin) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().levelMin = levelMin;
}

void ResetLogState() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().outputToFile = false;
  State().levelMin = 1;
  State().firstWrite = true;
}
