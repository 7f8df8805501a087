#include "platform/os/DebugOutput.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace os {
namespace {

std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}

DebugSink& CurrentSink() {
  static DebugSink sink;
  return sink;
}

void DefaultSink(std::string_view text) {
  static const bool enabled = std::getenv("PELLORY_DEBUG") != nullptr;
  if (enabled) {
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
}

}  // namespace

void DebugOutput(std::string_view text) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  if (CurrentSink()) {
    CurrentSink()(text);
  } else {
    DefaultSink(text);
  }
}

void DebugOutputF(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n > 0) {
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    DebugOutput(std::string_view(buf.data(), static_cast<size_t>(n)));
  }
  va_end(args);
}

DebugSink SetDebugSink(DebugSink sink) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  DebugSink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

DebugCapture::DebugCapture() {
  previous_ = SetDebugSink([this](std::string_view t) { text_.append(t); });
}

DebugCapture::~DebugCapture() { SetDebugSink(std::move(previous_)); }

}  // namespace os
