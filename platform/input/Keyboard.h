#pragma once
// The keyboard as 256 bytes by set-1 scan code (bit 7 set while the key is down), kept from the
// SDL key events that the event pump sees. A key pressed since the last read reads as down even
// when it was released again in between, so a tap shorter than a tick is not lost. Reading
// fails while the window is not the foreground window (a null window: always readable).
#include <array>
#include <cstdint>

#include "platform/os/Events.h"

namespace os {
class Window;
}

namespace input {

using KeyBytes = std::array<uint8_t, 256>;

// Hands a key event that another toolkit received (the launcher's dialogs) to SDL's event queue,
// as if SDL had seen it: keyboards see it at the next event pump. False when the code has no
// key or SDL's events are not up.
bool PostKeyEvent(int scanCode, bool down);

class Keyboard {
public:
  explicit Keyboard(const os::Window* window);
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // Copies the key bytes into out, each key pressed since the last read included; false (out
  // untouched) when the window is not in front. Either way the presses seen so far are taken.
  bool Read(KeyBytes& out);

private:
  const os::Window* window_;
  KeyBytes keys_{};
  std::array<bool, 256> pressed_{};  // went down since the last read
  os::EventSubscription subscription_;
};

}  // namespace input
