#include <gtest/gtest.h>

#include "launcher/InputCodeNames.h"

namespace {

using launcher::GetInputCodeName;

TEST(InputCodeNames, NamesKeysAndControllerInputs) {
  const struct {
    int code;
    const char* name;
  } cases[] = {
      // The default codes of both players.
      {200, "Up"}, {208, "Down"}, {203, "Left"}, {205, "Right"}, {44, "Z"}, {45, "X"},
      {264, "1: Up"}, {258, "1: Down"}, {260, "1: Left"}, {262, "1: Right"},
      {384, "1: ボタン01"}, {385, "1: ボタン02"},
      // Controller codes beyond the first pad and the first buttons; sub-codes without a name.
      {512 + 130, "2: ボタン03"}, {256 + 5, "1: ----"}, {999, "3: ボタン104"}, {256 + 128 + 12, "1: ボタン13"},
      {256 + 10, "----"}, {256 + 127, "----"}, {256 + 255, "1: ボタン128"},
      // Keys that share a name, and keys without one.
      {57, "Space"}, {28, "Enter"}, {156, "Enter"}, {15, "Tab"}, {1, "Esc"}, {43, "\\"}, {125, "\\"},
      {82, "0"}, {11, "0"}, {146, ":"}, {0, "----"}, {58, "----"}, {255, "----"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetInputCodeName(c.code), c.name) << c.code;
}

TEST(InputCodeNames, EveryKeyOfTheTableHasItsName) {
  int named = 0;
  for (int code = 0; code < 256; ++code) {
    if (GetInputCodeName(code) != "----") ++named;
  }
  EXPECT_EQ(named, 104);
}

}  // namespace
