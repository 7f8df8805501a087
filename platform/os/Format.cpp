/*
 * Measures the formatted text, then prints it into a string of that size.
 */
#include "platform/os/Format.h"

#include <cstdio>

namespace os {

std::string FormatV(const char* format, va_list args) {
  va_list copy;
  // Measuring uses up its list, so args is kept for printing.
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return std::string();
  std::string out(static_cast<size_t>(n), '\0');
  // Without the + 1, the terminator would replace the last character.
  std::vsnprintf(out.data(), out.size() + 1, format, args);
  return out;
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = FormatV(format, args);
  va_end(args);
  return out;
}

}  // namespace os
