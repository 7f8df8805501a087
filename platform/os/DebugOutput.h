#pragma once
// The process-wide debug-output sink: where the engine reports "succeed:" and "failed:" lines.
// Silent by default; written to stderr when the environment variable PELLORY_DEBUG is set.
// Tests install a capturing sink and read the lines back.
#include <functional>
#include <string>
#include <string_view>

namespace os {

using DebugSink = std::function<void(std::string_view text)>;

// Sends text (UTF-8, usually ending in "\n") to the current sink.
void DebugOutput(std::string_view text);

// printf-style convenience for the engine's formatted lines.
void DebugOutputF(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the sink; an empty function restores the default. Returns the previous sink.
DebugSink SetDebugSink(DebugSink sink);

// Collects every debug line while it lives (tests).
class DebugCapture {
public:
  DebugCapture();
  ~DebugCapture();
  DebugCapture(const DebugCapture&) = delete;
  DebugCapture& operator=(const DebugCapture&) = delete;

  const std::string& Text() const { return text_; }
  bool Contains(std::string_view needle) const { return text_.find(needle) != std::string::npos; }
  void Clear() { text_.clear(); }

private:
  std::string text_;
  DebugSink previous_;
};

}  // namespace os
