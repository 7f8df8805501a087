#include "platform/input/Mouse.h"

#include <SDL2/SDL.h>

#include "platform/os/Window.h"

namespace input {

int MouseButtonSlot(int sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return sdlButton >= 6 && sdlButton <= 8 ? sdlButton - 1 : -1;
  }
}

Mouse::Mouse(const os::Window* window)
    : window_(window), subscription_([this](const SDL_Event& e) {
        switch (e.type) {
          case SDL_MOUSEMOTION:
            windowX_ = e.motion.x;
            windowY_ = e.motion.y;
            break;
          case SDL_MOUSEBUTTONDOWN:
          case SDL_MOUSEBUTTONUP: {
            windowX_ = e.button.x;
            windowY_ = e.button.y;
            const int slot = MouseButtonSlot(e.button.button);
            if (slot >= 0) buttons_[slot] = e.type == SDL_MOUSEBUTTONDOWN;
            break;
          }
          case SDL_MOUSEWHEEL: {
            int notches = e.wheel.y;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            wheel_ += notches * 120;
            break;
          }
          default:
            break;
        }
      }) {}

bool Mouse::Read(MouseReading& out) const {
  if (window_ != nullptr && !window_->IsForeground()) return false;
  if (window_ != nullptr) {
    window_->ClientToBackBuffer(windowX_, windowY_, out.x, out.y);
  } else {
    out.x = windowX_;
    out.y = windowY_;
  }
  out.wheel = wheel_;
  out.buttons = buttons_;
  return true;
}

}  // namespace input
