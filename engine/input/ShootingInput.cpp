/*
 * Turns the first four assigned keys into a bit set of held directions, keeping the set of the
 * update before.
 */
#include "engine/input/ShootingInput.h"

#include "engine/input/CInputDevice.h"

namespace Vantor::Input {

ShootingInput::ShootingInput(os::Window* window, const CKeyAssign& keys)
    : keys_(keys), device_(std::make_unique<CInputDevice>(window)) {}

ShootingInput::~ShootingInput() = default;

void ShootingInput::Update() {
  device_->Update();
  previous_ = current_;
  current_ = 0;
  const unsigned bits[4] = {kUp, kDown, kLeft, kRight};
  // Up and right held together give 1 | 8 = 9.
  for (int i = 0; i < 4; ++i) {
    if (device_->IsKeyDown(keys_.keys[i])) current_ |= bits[i];
  }
}

}  // namespace Vantor::Input
