#pragma once
// Game controllers: SDL joysticks in index order, opened at set-up (pads plugged in later are
// not seen). Axes on -1000..1000, 128 buttons, 4 hats as hundredths of degrees clockwise from up
// (centred: 0xFFFFFFFF); a button pressed since the last read (seen in SDL's button events)
// reads as pressed even when it was let go in between. Reading fails while the window is not
// the foreground window or the pad is gone.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/Events.h"

struct _SDL_Joystick;

namespace os {
class Window;
}

namespace input {

inline constexpr uint32_t kHatCentred = 0xFFFFFFFFu;

struct PadReading {
  int x = 0;  // axis 0
  int y = 0;  // axis 1
  std::array<bool, 128> buttons{};
  std::array<uint32_t, 4> hats{kHatCentred, kHatCentred, kHatCentred, kHatCentred};
};

// SDL's -32768..32767 onto -1000..1000 (rounded; 0 stays 0).
int ScaleAxis(int sdlValue);
// An SDL hat bit set as hundredths of degrees clockwise from up.
uint32_t HatToHundredths(int sdlHat);

class Pad {
public:
  ~Pad();
  Pad(const Pad&) = delete;
  Pad& operator=(const Pad&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& Product() const { return product_; }
  // False (out untouched) when the window is not in front or the pad is gone; either way the
  // presses seen so far are taken.
  bool Read(const os::Window* window, PadReading& out);

private:
  friend class PadSet;
  Pad() = default;
  _SDL_Joystick* joystick_ = nullptr;
  std::string name_;
  std::string product_;
  std::array<bool, 128> pressed_{};  // went down since the last read
  os::EventSubscription subscription_;
};

// Keeps SDL's joystick subsystem up and owns the pads it opened.
class PadSet {
public:
  // Opens every attached joystick in index order; one that cannot be opened is skipped with a
  // debug line.
  PadSet();
  ~PadSet();
  PadSet(const PadSet&) = delete;
  PadSet& operator=(const PadSet&) = delete;

  bool Ok() const { return ok_; }
  size_t Count() const { return pads_.size(); }
  const Pad& At(size_t i) const { return *pads_[i]; }
  Pad& At(size_t i) { return *pads_[i]; }
  // Brings SDL's joystick state up to date (once per poll, before reading the pads).
  void Refresh() const;

private:
  bool ok_ = false;
  std::vector<std::unique_ptr<Pad>> pads_;
};

}  // namespace input
