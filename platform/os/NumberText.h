#pragma once
// Numbers as text, always in the C locale whatever the process locale is: settings files and
// scripts must read "1.333300" the same on every machine.
#include <string>
#include <string_view>

namespace os {

// Fixed notation with the given number of decimals, as printf "%.*f" does in the C locale:
// FormatFixed(1.3333f, 6) == "1.333300".
std::string FormatFixed(double value, int decimals = 6);

// Decimal integer text ("%d").
std::string FormatInt(long long value);

// The longest leading number of text, as strtod reads it in the C locale (leading blanks, sign,
// decimal or hexadecimal digits, exponent, "inf", "nan"); 0 when text does not start with one.
double ParseDouble(std::string_view text);

// The leading integer of text the way settings files read one: leading blanks, an optional
// sign, then decimal digits up to the first non-digit. 0 when there are no digits. Values beyond
// the int range saturate.
int ParseLeadingInt(std::string_view text);

}  // namespace os
