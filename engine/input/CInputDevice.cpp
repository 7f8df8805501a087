#include "engine/input/CInputDevice.h"

#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/input/Pads.h"
#include "platform/os/Events.h"

namespace {
constexpr int kDeadZone = 200;
constexpr int kMaxUpdateCount = 100;
}  // namespace

CInputDevice::CInputDevice(os::Window* window) : m_window(window) {
  m_keyboard.Clear();
  m_keyboardPrev.Clear();
  m_mouse.Reset();
  m_mousePrev.Reset();
  m_keyboardDevice = std::make_unique<input::Keyboard>(window);
  m_mouseDevice = std::make_unique<input::Mouse>(window);
  // A pad that cannot be opened is left out; the others, the keyboard and the mouse stay.
  m_pads = std::make_unique<input::PadSet>();
  m_padStates.resize(m_pads->Count());
  m_padStatesPrev.resize(m_pads->Count());
}

CInputDevice::~CInputDevice() { Release(); }

void CInputDevice::Release() {
  m_padStates.clear();
  m_padStatesPrev.clear();
  m_keyboardDevice.reset();
  m_mouseDevice.reset();
  m_pads.reset();
}

void CInputDevice::Update() {
  // Without a game window no main loop takes SDL's events (the launcher): take them here, so
  // the pads' events do not pile up in SDL's queue.
  if (m_window == nullptr) os::PumpEvents();
  m_keyboardPrev = m_keyboard;
  m_mousePrev = m_mouse;
  m_padStatesPrev = m_padStates;

  if (m_keyboardDevice) {
    input::KeyBytes keys;
    if (m_keyboardDevice->Read(keys)) m_keyboard.keys = keys;
  }
  ReadMouse();

  if (m_pads) {
    m_pads->Refresh();
    for (size_t i = 0; i < m_pads->Count(); ++i) {
      input::PadReading r;
      if (!m_pads->At(i).Read(m_window, r)) continue;  // keeps the previous values
      CPadState& s = m_padStates[i];
      s.up = r.y < -kDeadZone;
      s.down = r.y > kDeadZone;
      s.left = r.x < -kDeadZone;
      s.right = r.x > kDeadZone;
      for (int b = 0; b < 128; ++b) s.buttons[b] = r.buttons[b] ? 1 : 0;
      for (int h = 0; h < 4; ++h) s.pov[h] = r.hats[h];
    }
  }

  if (m_updateCount < kMaxUpdateCount) ++m_updateCount;
}

void CInputDevice::ReadMouse() {
  if (!m_mouseDevice) return;
  input::MouseReading r;
  if (!m_mouseDevice->Read(r)) return;
  if (!m_mouseHasOrigin) {
    m_mouseHasOrigin = true;
    m_originX = m_lastX = r.x;
    m_originY = m_lastY = r.y;
    m_originWheel = m_lastWheel = r.wheel;
  }
  m_lastX = m_mouse.x;
  m_lastY = m_mouse.y;
  m_lastWheel = m_mouse.wheel;
  m_mouse.x = r.x;
  m_mouse.y = r.y;
  m_mouse.wheel = r.wheel - m_originWheel;
  m_mouse.dx = m_mouse.x - m_lastX;
  m_mouse.dy = m_mouse.y - m_lastY;
  m_mouse.dwheel = m_mouse.wheel - m_lastWheel;
  for (int b = 0; b < 8; ++b) m_mouse.buttons[b] = r.buttons[b] ? 1 : 0;
}

bool CInputDevice::IsKeyDown(int key) const { return m_keyboard.IsKeyDown(key); }

bool CInputDevice::IsPadUp(int pad) const { return HasPad(pad) && m_padStates[pad].up != 0; }
bool CInputDevice::IsPadDown(int pad) const { return HasPad(pad) && m_padStates[pad].down != 0; }
bool CInputDevice::IsPadLeft(int pad) const { return HasPad(pad) && m_padStates[pad].left != 0; }
bool CInputDevice::IsPadRight(int pad) const {
  return HasPad(pad) && m_padStates[pad].right != 0;
}

bool CInputDevice::IsPadButton(int pad, int button) const {
  return HasPad(pad) && button >= 0 && button < 128 && m_padStates[pad].buttons[button] != 0;
}

bool CInputDevice::IsKeyTriggered(int key) const {
  return CanTrigger() && m_keyboard.IsKeyDown(key) && !m_keyboardPrev.IsKeyDown(key);
}

bool CInputDevice::IsMouseButtonTriggered(int button) const {
  return CanTrigger() && button >= 0 && button < 8 && m_mousePrev.buttons[button] == 0 &&
         m_mouse.buttons[button] == 1;
}

bool CInputDevice::IsPadUpTriggered(int pad) const {
  return CanTrigger() && HasPad(pad) && m_padStates[pad].up && !m_padStatesPrev[pad].up;
}
bool CInputDevice::IsPadDownTriggered(int pad) const {
  return CanTrigger() && HasPad(pad) && m_padStates[pad].down && !m_padStatesPrev[pad].down;
}
bool CInputDevice::IsPadLeftTriggered(int pad) const {
  return CanTrigger() && HasPad(pad) && m_padStates[pad].left && !m_padStatesPrev[pad].left;
}
bool CInputDevice::IsPadRightTriggered(int pad) const {
  return CanTrigger() && HasPad(pad) && m_padStates[pad].right && !m_padStatesPrev[pad].right;
}

bool CInputDevice::IsPadButtonTriggered(int pad, int button) const {
  return CanTrigger() && HasPad(pad) && button >= 0 && button < 128 &&
         m_padStates[pad].buttons[button] && !m_padStatesPrev[pad].buttons[button];
}

const CPadState* CInputDevice::GetPadState(int pad) const {
  return HasPad(pad) ? &m_padStates[pad] : nullptr;
}
