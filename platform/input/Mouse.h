#pragma once
// The mouse, kept from the SDL mouse events that the event pump sees: position in client pixels
// of the back buffer (scaled when the window and the back buffer differ; on X11 read from the
// desktop cursor, so it may lie outside the client area), the wheel as a running
// total (120 per notch, positive away from the user) and 8 buttons (left, right, middle, then
// the extra ones; a button pressed since the last read reads as pressed even when it was let go
// in between). Reading fails while the window is not the foreground window.
#include <array>

#include "platform/os/Events.h"

namespace os {
class Window;
}

namespace input {

struct MouseReading {
  int x = 0;
  int y = 0;
  int wheel = 0;
  std::array<bool, 8> buttons{};
};

class Mouse {
public:
  explicit Mouse(const os::Window* window);
  Mouse(const Mouse&) = delete;
  Mouse& operator=(const Mouse&) = delete;

  // False (out untouched) when the window is not in front; either way the presses seen so far
  // are taken.
  bool Read(MouseReading& out);

private:
  const os::Window* window_;
  int windowX_ = 0;
  int windowY_ = 0;
  int wheel_ = 0;
  std::array<bool, 8> buttons_{};
  std::array<bool, 8> pressed_{};  // went down since the last read
  os::EventSubscription subscription_;
};

// The button slot (0 left, 1 right, 2 middle, 3 and 4 the extra buttons) of an SDL button
// number; -1 when it has none.
int MouseButtonSlot(int sdlButton);

}  // namespace input
