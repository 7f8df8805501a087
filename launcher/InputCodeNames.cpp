/*
 * Turns an input code into the text shown for it. Codes below 256 are looked up in a table of
 * keys; the rest are split into a controller number and a sub-code, which is a direction or a
 * button. Codes without a name give "----", so callers get printable text in either case.
 */
#include "launcher/InputCodeNames.h"

#include <cstdio>

namespace launcher {
namespace {

struct KeyName {
  int code;
  const char* name;
};

// Searched in this order; the numeric keypad's keys carry the names of the top row's.
constexpr KeyName kKeyNameTable[] = {
    {11, "0"}, {2, "1"}, {3, "2"}, {4, "3"}, {5, "4"}, {6, "5"}, {7, "6"}, {8, "7"}, {9, "8"}, {10, "9"},
    {30, "A"}, {48, "B"}, {46, "C"}, {32, "D"}, {18, "E"}, {33, "F"}, {34, "G"}, {35, "H"}, {23, "I"},
    {36, "J"}, {37, "K"}, {38, "L"}, {50, "M"}, {49, "N"}, {24, "O"}, {25, "P"}, {16, "Q"}, {19, "R"},
    {31, "S"}, {20, "T"}, {22, "U"}, {47, "V"}, {17, "W"}, {45, "X"}, {21, "Y"}, {44, "Z"},
    {59, "F1"}, {60, "F2"}, {61, "F3"}, {62, "F4"}, {63, "F5"}, {64, "F6"}, {65, "F7"}, {66, "F8"},
    {67, "F9"}, {68, "F10"}, {87, "F11"}, {88, "F12"}, {100, "F13"}, {101, "F14"}, {102, "F15"},
    {210, "Insert"}, {211, "Delete"}, {199, "Home"}, {207, "End"}, {201, "PageUp"}, {209, "PageDown"},
    {70, "ScrollLock"}, {197, "Pause"}, {14, "BackSpace"}, {43, "\\"}, {146, ":"}, {51, ","}, {1, "Esc"},
    {26, "["}, {29, "L-Ctrl"}, {56, "L-Alt"}, {42, "L-Shift"}, {219, "L-Win"}, {12, "-"}, {27, "]"},
    {157, "R-Ctrl"}, {184, "R-Alt"}, {54, "R-Shift"}, {220, "R-Win"}, {39, ";"}, {53, "/"}, {57, "Space"},
    {28, "Enter"}, {15, "Tab"}, {125, "\\"}, {200, "Up"}, {208, "Down"}, {203, "Left"}, {205, "Right"},
    {82, "0"}, {79, "1"}, {80, "2"}, {81, "3"}, {75, "4"}, {76, "5"}, {77, "6"}, {71, "7"}, {72, "8"},
    {73, "9"}, {69, "NumLock"}, {179, ","}, {156, "Enter"}, {141, "="}, {83, "."}, {78, "+"}, {181, "/"},
    {55, "*"}, {74, "-"},
};
// Pins the number of entries, so a line lost or added by accident stops the build.
static_assert(sizeof(kKeyNameTable) / sizeof(kKeyNameTable[0]) == 104);

// By the controller sub-code 0 to 9: 8 up, 2 down, 4 left, 6 right (the keypad's arrows).
constexpr const char* kPadDirectionNames[10] = {"----", "----", "Down", "----", "Left",
                                                "----", "Right", "----", "Up", "----"};

}  // namespace

// Negative codes take the table path too, match nothing and come back as "----".
std::string GetInputCodeName(int code) {
  if (code >= 256) return GetPadCodeName(code);
  for (const KeyName& k : kKeyNameTable) {
    if (k.code == code) return k.name;
  }
  return "----";
}

std::string GetPadCodeName(int code) {
  // Each controller owns a block of 256 codes, the first starting at 256. Code 520 gives pad 1 and
  // sub 8, shown as "2: Up"; code 386 gives pad 0 and sub 130, shown as "1: ボタン03".
  const int pad = code / 256 - 1;
  const int sub = code - 256 * (pad + 1);
  char text[64];
  // Sub-codes in this range that are no direction keep the controller number, as in "1: ----";
  // those from 10 to 127 give the bare "----" below.
  if (sub <= 9) {
    std::snprintf(text, sizeof text, "%d: %s", pad + 1, kPadDirectionNames[sub]);
  } else if (sub >= 128 && sub <= 255) {
    std::snprintf(text, sizeof text, "%d: ボタン%02d", pad + 1, sub - 127);
  } else {
    return "----";
  }
  return text;
}

}  // namespace launcher
