#pragma once
// The state records of the input device: keyboard bytes, mouse, one game controller.
#include <array>
#include <cstdint>

// 256 bytes by scan code; a key is down while bit 7 (0x80) of its byte is set.
struct CKeyboardState {
  std::array<uint8_t, 256> keys{};

  void Clear() { keys.fill(0); }
  bool IsKeyDown(int key) const { return key >= 0 && key < 256 && (keys[key] & 0x80) != 0; }
};

struct CMouseState {
  std::array<int, 8> buttons{-1, -1, -1, -1, -1, -1, -1, -1};  // 1 pressed, 0 released, -1 unread
  int x = 0;  // client pixels of the back buffer
  int y = 0;
  int wheel = 0;  // relative to the first reading
  int dx = 0;
  int dy = 0;
  int dwheel = 0;

  void Reset() { *this = CMouseState(); }
};

struct CPadState {
  uint8_t up = 0;
  uint8_t down = 0;
  uint8_t left = 0;
  uint8_t right = 0;
  std::array<uint8_t, 128> buttons{};
  std::array<uint32_t, 4> pov{};  // hundredths of degrees clockwise from up; 0xFFFFFFFF centred
};
