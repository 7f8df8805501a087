#pragma once
// The input code: the one integer that names a key, a pad direction or a pad button, in the
// settings file, the game's input mapping and the launcher's controller page.
//   0..255                  a keyboard key by its set-1 scan code (200 up, 44 Z, 57 space, ...)
//   256 * (pad + 1) + 8     pad up; + 2 down, + 4 left, + 6 right (a numeric keypad's layout)
//   256 * (pad + 1) + 128 + b   pad button b (0..127)
// Any other sub-code, and a negative code, names nothing that can be down.
#include <cstdint>

using InputCode = int32_t;

namespace inputcode {

enum class Kind { None, Key, PadUp, PadDown, PadLeft, PadRight, PadButton };

constexpr int kPadStride = 256;
constexpr int kSubDown = 2, kSubLeft = 4, kSubRight = 6, kSubUp = 8, kSubButton = 128;

constexpr InputCode Key(int scanCode) { return scanCode; }
constexpr InputCode PadUp(int pad) { return kPadStride * (pad + 1) + kSubUp; }
constexpr InputCode PadDown(int pad) { return kPadStride * (pad + 1) + kSubDown; }
constexpr InputCode PadLeft(int pad) { return kPadStride * (pad + 1) + kSubLeft; }
constexpr InputCode PadRight(int pad) { return kPadStride * (pad + 1) + kSubRight; }
constexpr InputCode PadButton(int pad, int button) { return kPadStride * (pad + 1) + kSubButton + button; }

// What a code names: the kind, the pad (pad kinds) and the key or button number.
struct Decoded {
  Kind kind = Kind::None;
  int pad = -1;
  int index = -1;
};

constexpr Decoded Decode(InputCode code) {
  if (code < 0) return {};
  if (code < kPadStride) return {Kind::Key, -1, code};
  const int pad = code / kPadStride - 1;
  const int sub = code % kPadStride;
  switch (sub) {
    case kSubUp: return {Kind::PadUp, pad, -1};
    case kSubDown: return {Kind::PadDown, pad, -1};
    case kSubLeft: return {Kind::PadLeft, pad, -1};
    case kSubRight: return {Kind::PadRight, pad, -1};
    default: return sub >= kSubButton ? Decoded{Kind::PadButton, pad, sub - kSubButton} : Decoded{};
  }
}

}  // namespace inputcode
