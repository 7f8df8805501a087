#pragma once
// The engine's default game input: four directions from the first four keys of a key table.
#include <array>
#include <memory>

#include "engine/input/IInputGame.h"

class CInputDevice;
namespace os {
class Window;
}

// Twelve keyboard scan codes: up, down, left, right, then eight buttons.
struct CKeyAssign {
  std::array<int, 12> keys{200, 208, 203, 205, 44, 45, 46, 47, 30, 31, 32, 33};
};

namespace Vantor::Input {

class ShootingInput : public IInputGame {
public:
  // Direction bits of the sets.
  static constexpr unsigned kUp = 1, kDown = 2, kLeft = 4, kRight = 8;

  ShootingInput(os::Window* window, const CKeyAssign& keys);
  ~ShootingInput() override;
  void Update() override;

  unsigned GetDirections() const { return m_current; }
  unsigned GetPreviousDirections() const { return m_previous; }
  CInputDevice* GetInputDevice() const { return m_device.get(); }

private:
  CKeyAssign m_keys;
  unsigned m_previous = 0;
  unsigned m_current = 0;
  std::unique_ptr<CInputDevice> m_device;
};

}  // namespace Vantor::Input
