#pragma once
// Readable names of input codes: below 256 a keyboard scan code ("Z", "Enter", "----" for a code
// without a name); from 256 on a game controller's direction or button ("1: Up", "2: ボタン03").
#include <string>

namespace launcher {

std::string GetInputCodeName(int code);
std::string GetPadCodeName(int code);

}  // namespace launcher
