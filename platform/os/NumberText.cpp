/*
 * Converts numbers to and from text without consulting the process locale: to_chars for output,
 * strtod_l with a "C" locale for doubles, and a plain digit loop for integers. The locale object
 * is created at the first ParseDouble and kept for the life of the process.
 */
#include "platform/os/NumberText.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <climits>

namespace os {

namespace {

locale_t CLocale() {
  static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  // Enough for any double in fixed notation (up to 309 integer digits) plus the decimals.
  std::string buf(static_cast<size_t>(330 + decimals), '\0');
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                 std::chars_format::fixed, decimals);
  if (res.ec != std::errc()) return "0";
  buf.resize(static_cast<size_t>(res.ptr - buf.data()));
  return buf;
}

std::string FormatInt(long long value) {
  char buf[24];
  // The longest value has 19 digits and a sign, 20 characters in all. to_chars writes no
  // terminator, so the string is built from the end pointer.
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

double ParseDouble(std::string_view text) {
  const std::string copy(text);  // strtod needs a terminated string
  return ::strtod_l(copy.c_str(), nullptr, CLocale());
}

int ParseLeadingInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Clamping in each round keeps long digit runs from overflowing. The limit is one above
    // INT_MAX so that "-2147483648" still gives INT_MIN, while "99999999999" stays at 2147483648
    // and is returned as 2147483647.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace os
