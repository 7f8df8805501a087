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

  int GetPadCount() const { return static_cast<int>(padStates_.size()); }
  const CMouseState& GetMouseState() const { return mouse_; }
  const CKeyboardState& GetKeyboardState() const { return keyboard_; }
  const CPadState* GetPadState(int pad) const;
  os::Window* GetWindow() const { return window_; }
  int GetUpdateCount() const { return updateCount_; }

private:
  bool HasPad(int pad) const { return pad >= 0 && pad < GetPadCount(); }
  bool CanTrigger() const { return updateCount_ >= 2; }
  void ReadMouse();
  void Release();

  std::unique_ptr<input::Keyboard> keyboardDevice_;
  CKeyboardState keyboard_;
  CKeyboardState keyboardPrev_;
  std::unique_ptr<input::Mouse> mouseDevice_;
  CMouseState mouse_;
  CMouseState mousePrev_;
  bool mouseHasOrigin_ = false;
  int originX_ = 0, originY_ = 0, originWheel_ = 0;
  int lastX_ = 0, lastY_ = 0, lastWheel_ = 0;
  std::unique_ptr<input::PadSet> pads_;
  std::vector<CPadState> padStates_;
  std::vector<CPadState> padStatesPrev_;
  os::Window* window_;
  int updateCount_ = 0;
};
