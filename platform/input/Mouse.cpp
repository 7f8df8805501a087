#include "platform/input/Mouse.h"

#include <SDL2/SDL.h>

#include <cstring>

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
            if (slot >= 0) {
              buttons_[slot] = e.type == SDL_MOUSEBUTTONDOWN;
              if (buttons_[slot]) pressed_[slot] = true;
            }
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

namespace {
// Where the window system tells the cursor's desktop position, a cursor outside the window is
// read from it, so that it is still seen (relative to the client origin).
bool HasGlobalMouse() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "x11") == 0;
}
}  // namespace

bool Mouse::Read(MouseReading& out) {
  const std::array<bool, 8> pressed = pressed_;
  pressed_.fill(false);
  if (window_ != nullptr && !window_->IsForeground()) return false;
  if (window_ != nullptr) {
    int x = windowX_, y = windowY_;
    // Over the window its own motion events tell the position (the desktop position is a cache
    // that synthesized pointer motion, as XTest sends, does not refresh).
    if (HasGlobalMouse() && SDL_GetMouseFocus() != window_->Native()) {
      int gx = 0, gy = 0, wx = 0, wy = 0;
      SDL_GetGlobalMouseState(&gx, &gy);
      SDL_GetWindowPosition(window_->Native(), &wx, &wy);
      x = gx - wx;
      y = gy - wy;
    }
    window_->ClientToBackBuffer(x, y, out.x, out.y);
  } else {
    out.x = windowX_;
    out.y = windowY_;
  }
  out.wheel = wheel_;
  for (size_t b = 0; b < out.buttons.size(); ++b) out.buttons[b] = buttons_[b] || pressed[b];
  return true;
}

}  // namespace input
