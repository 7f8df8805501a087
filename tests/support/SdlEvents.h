/*
 * Builds SDL events field by field and queues them with SDL_PushEvent, stamped with the given
 * window's ID, so nothing happens until something drains the queue; a test pumps after pushing,
 * and Focus does both. VirtualPad works one level lower: its setters change the state of an
 * attached virtual joystick, and SDL turns that into events at its next joystick update.
 */
#pragma once
// Drives the game window from tests: SDL events pushed into SDL's queue, as the window system
// would send them, and virtual game controllers.
#include <SDL2/SDL.h>

#include <cstdint>

#include "platform/os/Events.h"
#include "platform/os/Window.h"

namespace testsupport {

inline void PushWindowEvent(const os::Window& window, uint8_t which) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = window.Id();
  e.window.event = which;
  SDL_PushEvent(&e);
}

// Only the scancode identifies the key: keysym.sym stays 0 (SDLK_UNKNOWN), and a pushed event does
// not change what SDL_GetKeyboardState reports.
inline void PushKey(const os::Window& window, SDL_Scancode sc, bool down, uint16_t mod = 0,
                    bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = window.Id();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = sc;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

// The relative fields xrel and yrel stay 0, so only the absolute position carries the movement.
inline void PushMouseMotion(const os::Window& window, int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = window.Id();
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

inline void PushMouseButton(const os::Window& window, uint8_t button, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = window.Id();
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

inline void PushWheel(const os::Window& window, int notches) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = window.Id();
  e.wheel.y = notches;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&e);
}

// Gives the window the focus and lets the pump see it.
inline void Focus(os::Window& window) {
  PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
  os::PumpEvents();
}

// A virtual game controller for the life of the object (SDL's joystick subsystem is kept up).
class VirtualPad {
public:
  explicit VirtualPad(int axes = 2, int buttons = 16, int hats = 1) {
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, hats);
    if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
  }
  // Undoes the constructor in reverse: the handle is closed before its device is detached, and the
  // subsystem reference, which SDL counts, is given back last.
  ~VirtualPad() {
    if (joystick_) SDL_JoystickClose(joystick_);
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // False when attaching or opening failed; check it before using the setters, which pass the
  // handle on as it is.
  bool Ok() const { return joystick_ != nullptr; }
  void SetAxis(int axis, int16_t value) { SDL_JoystickSetVirtualAxis(joystick_, axis, value); }
  void SetButton(int button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED);
  }
  void SetHat(int hat, uint8_t value) { SDL_JoystickSetVirtualHat(joystick_, hat, value); }

private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

}  // namespace testsupport
