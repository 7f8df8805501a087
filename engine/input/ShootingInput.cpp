#include "engine/input/ShootingInput.h"

#include "engine/input/CInputDevice.h"

namespace Vantor::Input {

ShootingInput::ShootingInput(os::Window* window, const CKeyAssign& keys)
    : m_keys(keys), m_device(std::make_unique<CInputDevice>(window)) {}

ShootingInput::~ShootingInput() = default;

void ShootingInput::Update() {
  m_device->Update();
  m_previous = m_current;
  m_current = 0;
  const unsigned bits[4] = {kUp, kDown, kLeft, kRight};
  for (int i = 0; i < 4; ++i) {
    if (m_device->IsKeyDown(m_keys.keys[i])) m_current |= bits[i];
  }
}

}  // namespace Vantor::Input
