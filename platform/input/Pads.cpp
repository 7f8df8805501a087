/*
 * Opens the attached joysticks once and turns their state into fixed-size readings. PadSet starts
 * SDL's joystick subsystem and owns the pads; Refresh updates SDL's state, which Pad::Read then
 * polls. Button-down events reach each pad through its own subscription and collect in pressed_
 * until the next Read takes them.
 */
#include "platform/input/Pads.h"

#include <SDL2/SDL.h>

#include <cstdio>

#include "platform/os/DebugOutput.h"
#include "platform/os/Window.h"

namespace input {

int ScaleAxis(int sdlValue) {
  if (sdlValue < -32768) sdlValue = -32768;
  if (sdlValue > 32767) sdlValue = 32767;
  // Linear from [-32768, 32767] to [-1000, 1000], rounded to nearest.
  const int64_t shifted = static_cast<int64_t>(sdlValue) + 32768;  // 0 .. 65535
  // Adding 32767, half the divisor, rounds to nearest. For 0, shifted is 32768 and (65536000 +
  // 32767) / 65535 gives 1000, so the result is exactly 0; the ends give -1000 and 1000.
  return static_cast<int>((shifted * 2000 + 32767) / 65535) - 1000;
}

uint32_t HatToHundredths(int sdlHat) {
  switch (sdlHat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return kHatCentred;
  }
}

Pad::~Pad() {
  if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
}

bool Pad::Read(const os::Window* window, PadReading& out) {
  // Taken before the checks that can fail, so presses made while the window is behind are dropped
  // and not kept for a later read.
  const std::array<bool, 128> pressed = pressed_;
  pressed_.fill(false);
  if (window != nullptr && !window->IsForeground()) return false;
  if (joystick_ == nullptr || !SDL_JoystickGetAttached(joystick_)) return false;
  const int axes = SDL_JoystickNumAxes(joystick_);
  out.x = axes > 0 ? ScaleAxis(SDL_JoystickGetAxis(joystick_, 0)) : 0;
  out.y = axes > 1 ? ScaleAxis(SDL_JoystickGetAxis(joystick_, 1)) : 0;
  const int buttons = SDL_JoystickNumButtons(joystick_);
  for (int b = 0; b < 128; ++b) {
    // Buttons the device does not have read as released; the test against the button count comes
    // first so that SDL is not asked for them.
    out.buttons[b] = pressed[b] || (b < buttons && SDL_JoystickGetButton(joystick_, b) != 0);
  }
  const int hats = SDL_JoystickNumHats(joystick_);
  for (int h = 0; h < 4; ++h) {
    out.hats[h] = h < hats ? HatToHundredths(SDL_JoystickGetHat(joystick_, h)) : kHatCentred;
  }
  return true;
}

PadSet::PadSet() {
  // SDL drops pad input while none of its windows has the keyboard focus; the focus test is
  // ours (Pad::Read), and headless windows never get SDL's focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  ok_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  if (!ok_) {
    os::DebugOutputF("failed:SDL joystick(%s)\n", SDL_GetError());
    return;
  }
  const int n = SDL_NumJoysticks();
  for (int i = 0; i < n; ++i) {
    SDL_Joystick* js = SDL_JoystickOpen(i);
    if (js == nullptr) {
      os::DebugOutputF("failed:OpenPad(%d:%s)\n", i, SDL_GetError());
      continue;
    }
    std::unique_ptr<Pad> pad(new Pad());
    pad->joystick_ = js;
    const char* name = SDL_JoystickName(js);
    pad->name_ = name ? name : "";
    char product[32];
    std::snprintf(product, sizeof product, "%04x:%04x", SDL_JoystickGetVendor(js),
                  SDL_JoystickGetProduct(js));
    pad->product_ = product;
    const SDL_JoystickID id = SDL_JoystickInstanceID(js);
    // The callback keeps this raw pointer. It stays valid when pads_ grows, because the vector
    // moves only the unique_ptr and not the Pad. Events are matched by instance id, which is what
    // SDL puts in which, not by the index i.
    Pad* target = pad.get();
    pad->subscription_ = os::EventSubscription([target, id](const SDL_Event& e) {
      if (e.type == SDL_JOYBUTTONDOWN && e.jbutton.which == id && e.jbutton.button < 128) {
        target->pressed_[e.jbutton.button] = true;
      }
    });
    os::DebugOutputF("%s : %s\n", pad->name_.c_str(), pad->product_.c_str());
    pads_.push_back(std::move(pad));
  }
}

PadSet::~PadSet() {
  // The pads close their joysticks in ~Pad, which must happen while the subsystem is still up.
  pads_.clear();
  if (ok_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void PadSet::Refresh() const {
  if (ok_) SDL_JoystickUpdate();
}

}  // namespace input
