/*
 * Walks UTF-8 text one sequence at a time, counting what each would take in UTF-16; both public
 * functions share the same step, so a cut and a measured length agree.
 */
#include "platform/os/TextUnits.h"

namespace os {

namespace {

// Length in bytes and UTF-16 units of the sequence at text[i].
void NextCodePoint(std::string_view text, size_t i, size_t& bytes, size_t& units) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  size_t len = 1;
  if (c >= 0xF0 && c <= 0xF4) len = 4;
  else if (c >= 0xE0) len = 3;
  else if (c >= 0xC2 && c < 0xE0) len = 2;
  if (len > 1) {
    // A sequence cut off by the end of the text counts as single bytes.
    if (i + len > text.size()) len = 1;
    for (size_t k = 1; k < len; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        len = 1;
        break;
      }
    }
  }
  bytes = len;
  units = (len == 4) ? 2 : 1;
}

}  // namespace

size_t Utf16Length(std::string_view text) {
  size_t units = 0;
  for (size_t i = 0; i < text.size();) {
    size_t b, u;
    NextCodePoint(text, i, b, u);
    i += b;
    units += u;
  }
  return units;
}

std::string TruncateToUtf16Units(std::string_view text, size_t maxUnits) {
  size_t units = 0;
  size_t i = 0;
  while (i < text.size()) {
    size_t b, u;
    NextCodePoint(text, i, b, u);
    // With maxUnits 2, "a" followed by a four-byte character stops here at 1 + 2 = 3 and returns
    // "a".
    if (units + u > maxUnits) break;
    units += u;
    i += b;
  }
  return std::string(text.substr(0, i));
}

}  // namespace os
