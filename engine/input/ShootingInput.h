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

  unsigned GetDirections() const { return current_; }
  unsigned GetPreviousDirections() const { return previous_; }
  CInputDevice* GetInputDevice() const { return device_.get(); }

private:
  CKeyAssign keys_;
  unsigned previous_ = 0;
  unsigned current_ = 0;
  std::unique_ptr<CInputDevice> device_;
};

}  // namespace Vantor::Input
