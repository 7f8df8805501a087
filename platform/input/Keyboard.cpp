/*
 * Keeps one byte per key up to date from SDL key events and hands out copies on request. The
 * subscription fills keys_ and pressed_ while events are pumped; Read merges the two and clears
 * pressed_. PostKeyEvent joins the same path through SDL's queue.
 */
#include "platform/input/Keyboard.h"

#include <SDL2/SDL.h>

#include "platform/input/ScanCodes.h"
#include "platform/os/Window.h"

namespace input {

Keyboard::Keyboard(const os::Window* window)
    : window_(window), subscription_([this](const SDL_Event& e) {
        if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return;
        const int code = ScanCodeFromSdl(e.key.keysym.scancode);
        if (code == 0) return;
        keys_[code] = e.type == SDL_KEYDOWN ? 0x80 : 0x00;
        if (e.type == SDL_KEYDOWN) pressed_[code] = true;
      }) {}

bool PostKeyEvent(int scanCode, bool down) {
  const int sdl = SdlFromScanCode(scanCode);
  if (sdl == SDL_SCANCODE_UNKNOWN || SDL_WasInit(SDL_INIT_EVENTS) == 0) return false;
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(sdl);
  return SDL_PushEvent(&e) == 1;
}

bool Keyboard::Read(KeyBytes& out) {
  const bool inFront = window_ == nullptr || window_->IsForeground();
  if (inFront) {
    out = keys_;
    for (size_t k = 0; k < out.size(); ++k) {
      if (pressed_[k]) out[k] = 0x80;
    }
  }
  // Cleared even when the window is behind, so a tap made then does not show up at a later read.
  pressed_.fill(false);
  return inFront;
}

}  // namespace input
