#pragma once
// Lengths of UTF-8 text in UTF-16 units: the unit in which paths and settings strings have their
// fixed limits (260 for a path, 1024 for a settings string, each including the terminator).
#include <cstddef>
#include <string>
#include <string_view>

namespace os {

// Units that text would take in UTF-16 (a code point above U+FFFF takes two; a stray byte one).
size_t Utf16Length(std::string_view text);

// The longest prefix of text, cut at a code point boundary, that fits in maxUnits UTF-16 units.
std::string TruncateToUtf16Units(std::string_view text, size_t maxUnits);

}  // namespace os
