/*
 * Passes each text to one process-wide sink, or to the stderr default when none is installed. The
 * sink and its mutex are function-local statics, built on first use, so code that runs during
 * static initialisation can already log. The mutex stays held while the sink runs, so a sink must
 * not call DebugOutput or SetDebugSink itself.
 */
#include "platform/os/DebugOutput.h"

#include "platform/os/Format.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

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
  // Looked up once, at the first text that gets here; later changes to the variable have no
  // effect.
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
  const std::string text = FormatV(format, args);
  va_end(args);
  if (!text.empty()) DebugOutput(text);
}

DebugSink SetDebugSink(DebugSink sink) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  DebugSink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

DebugCapture::DebugCapture() {
  // Nested captures must end in reverse order, since each puts back the sink it found.
  previous_ = SetDebugSink([this](std::string_view t) { text_.append(t); });
}

DebugCapture::~DebugCapture() { SetDebugSink(std::move(previous_)); }

}  // namespace os
