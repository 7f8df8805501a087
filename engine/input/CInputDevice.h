#pragma once
// Keyboard, mouse and every game controller attached at set-up, read once per tick: the
// previous state is kept so that callers can ask what went down in this tick. Reads only
// succeed while the window is the foreground window; a failed read keeps the previous values.
#include <memory>
#include <vector>

#include "engine/input/InputStates.h"

namespace os {
class Window;
}
namespace input {
class Keyboard;
class Mouse;
class PadSet;
}  // namespace input

class CInputDevice {
public:
  // window: the game window (not owned). Null reads regardless of focus (the launcher's
  // controller page, which has no SDL window).
  explicit CInputDevice(os::Window* window);
  ~CInputDevice();
  CInputDevice(const CInputDevice&) = delete;
  CInputDevice& operator=(const CInputDevice&) = delete;

  void Update();

  // Held now.
  bool IsKeyDown(int key) const;
  bool IsPadUp(int pad) const;
  bool IsPadDown(int pad) const;
  bool IsPadLeft(int pad) const;
  bool IsPadRight(int pad) const;
  bool IsPadButton(int pad, int button) const;

  // Went down in this tick (always false before the second update).
  bool IsKeyTriggered(int key) const;
  bool IsMouseButtonTriggered(int button) const;
  bool IsPadUpTriggered(int pad) const;
  bool IsPadDownTriggered(int pad) const;
  bool IsPadLeftTriggered(int pad) const;
  bool IsPadRightTriggered(int pad) const;
  bool IsPadButtonTriggered(int pad, int button) const;

  int GetPadCount() const { return static_cast<int>(m_padStates.size()); }
  const CMouseState& GetMouseState() const { return m_mouse; }
  const CKeyboardState& GetKeyboardState() const { return m_keyboard; }
  const CPadState* GetPadState(int pad) const;
  os::Window* GetWindow() const { return m_window; }
  int GetUpdateCount() const { return m_updateCount; }

private:
  bool HasPad(int pad) const { return pad >= 0 && pad < GetPadCount(); }
  bool CanTrigger() const { return m_updateCount >= 2; }
  void ReadMouse();
  void Release();

  std::unique_ptr<input::Keyboard> m_keyboardDevice;
  CKeyboardState m_keyboard;
  CKeyboardState m_keyboardPrev;
  std::unique_ptr<input::Mouse> m_mouseDevice;
  CMouseState m_mouse;
  CMouseState m_mousePrev;
  bool m_mouseHasOrigin = false;
  int m_originX = 0, m_originY = 0, m_originWheel = 0;
  int m_lastX = 0, m_lastY = 0, m_lastWheel = 0;
  std::unique_ptr<input::PadSet> m_pads;
  std::vector<CPadState> m_padStates;
  std::vector<CPadState> m_padStatesPrev;
  os::Window* m_window;
  int m_updateCount = 0;
};
