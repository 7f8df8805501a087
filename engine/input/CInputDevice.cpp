/*
 * Turns raw keyboard, mouse and pad readings into held and just-pressed answers. Update first
 * copies the current states to the previous ones, then reads the devices into the current ones.
 * Held queries look at the current state alone, while triggered ones compare both. Update
 * therefore has to run once per tick, since a second call in the same tick would swallow the
 * presses found by the first.
 */
#include "engine/input/CInputDevice.h"

#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/input/Pads.h"
#include "platform/os/Events.h"

namespace {
// An axis has to pass this limit strictly: 200 is still centred, 201 counts as a direction.
constexpr int kDeadZone = 200;
// The count stops here so that it cannot overflow; CanTrigger only needs it to reach 2.
constexpr int kMaxUpdateCount = 100;
}  // namespace

CInputDevice::CInputDevice(os::Window* window) : window_(window) {
  keyboard_.Clear();
  keyboardPrev_.Clear();
  mouse_.Reset();
  mousePrev_.Reset();
  keyboardDevice_ = std::make_unique<input::Keyboard>(window);
  mouseDevice_ = std::make_unique<input::Mouse>(window);
  // A pad that cannot be opened is left out; the others, the keyboard and the mouse stay.
  pads_ = std::make_unique<input::PadSet>();
  padStates_.resize(pads_->Count());
  padStatesPrev_.resize(pads_->Count());
}

CInputDevice::~CInputDevice() { Release(); }

void CInputDevice::Release() {
  padStates_.clear();
  padStatesPrev_.clear();
  keyboardDevice_.reset();
  mouseDevice_.reset();
  pads_.reset();
}

void CInputDevice::Update() {
  // Without a game window no main loop takes SDL's events (the launcher): take them here, so
  // the pads' events do not pile up in SDL's queue.
  if (window_ == nullptr) os::PumpEvents();
  // These copies must precede the reads. A read that then fails leaves current and previous equal,
  // so its device triggers nothing in this tick.
  keyboardPrev_ = keyboard_;
  mousePrev_ = mouse_;
  padStatesPrev_ = padStates_;

  if (keyboardDevice_) {
    input::KeyBytes keys;
    if (keyboardDevice_->Read(keys)) keyboard_.keys = keys;
  }
  ReadMouse();

  if (pads_) {
    pads_->Refresh();
    for (size_t i = 0; i < pads_->Count(); ++i) {
      input::PadReading r;
      if (!pads_->At(i).Read(window_, r)) continue;  // keeps the previous values
      CPadState& s = padStates_[i];
      // Negative y is up: -350 sets up, -200 sets neither vertical flag.
      s.up = r.y < -kDeadZone;
      s.down = r.y > kDeadZone;
      s.left = r.x < -kDeadZone;
      s.right = r.x > kDeadZone;
      for (int b = 0; b < 128; ++b) s.buttons[b] = r.buttons[b] ? 1 : 0;
      for (int h = 0; h < 4; ++h) s.pov[h] = r.hats[h];
    }
  }

  if (updateCount_ < kMaxUpdateCount) ++updateCount_;
}

void CInputDevice::ReadMouse() {
  if (!mouseDevice_) return;
  input::MouseReading r;
  if (!mouseDevice_->Read(r)) return;
  if (!mouseHasOrigin_) {
    mouseHasOrigin_ = true;
    originX_ = lastX_ = r.x;
    originY_ = lastY_ = r.y;
    originWheel_ = lastWheel_ = r.wheel;
  }
  lastX_ = mouse_.x;
  lastY_ = mouse_.y;
  lastWheel_ = mouse_.wheel;
  mouse_.x = r.x;
  mouse_.y = r.y;
  // The wheel counts from the first successful reading: with 360 first and 480 next, wheel goes
  // from 0 to 120 and dwheel is 120.
  mouse_.wheel = r.wheel - originWheel_;
  mouse_.dx = mouse_.x - lastX_;
  mouse_.dy = mouse_.y - lastY_;
  mouse_.dwheel = mouse_.wheel - lastWheel_;
  for (int b = 0; b < 8; ++b) mouse_.buttons[b] = r.buttons[b] ? 1 : 0;
}

bool CInputDevice::IsKeyDown(int key) const { return keyboard_.IsKeyDown(key); }

// HasPad has to come first, as it keeps the index inside the vector.
bool CInputDevice::IsPadUp(int pad) const { return HasPad(pad) && padStates_[pad].up != 0; }
bool CInputDevice::IsPadDown(int pad) const { return HasPad(pad) && padStates_[pad].down != 0; }
bool CInputDevice::IsPadLeft(int pad) const { return HasPad(pad) && padStates_[pad].left != 0; }
bool CInputDevice::IsPadRight(int pad) const {
  return HasPad(pad) && padStates_[pad].right != 0;
}

bool CInputDevice::IsPadButton(int pad, int button) const {
  return HasPad(pad) && button >= 0 && button < 128 && padStates_[pad].buttons[button] != 0;
}

// After the first Update the previous state is just the cleared one, so a key already held would
// look new; CanTrigger waits for the second.
bool CInputDevice::IsKeyTriggered(int key) const {
  return CanTrigger() && keyboard_.IsKeyDown(key) && !keyboardPrev_.IsKeyDown(key);
}

bool CInputDevice::IsMouseButtonTriggered(int button) const {
  // The test for exactly 0 excludes the unread value -1, so a button already down at the first
  // reading does not trigger.
  return CanTrigger() && button >= 0 && button < 8 && mousePrev_.buttons[button] == 0 &&
         mouse_.buttons[button] == 1;
}

bool CInputDevice::IsPadUpTriggered(int pad) const {
  return CanTrigger() && HasPad(pad) && padStates_[pad].up && !padStatesPrev_[pad].up;
}
bool CInputDevice::IsPadDownTriggered(int pad) const {
  return CanTrigger() && HasPad(pad) && padStates_[pad].down && !padStatesPrev_[pad].down;
}
bool CInputDevice::IsPadLeftTriggered(int pad) const {
  return CanTrigger() && HasPad(pad) && padStates_[pad].left && !padStatesPrev_[pad].left;
}
bool CInputDevice::IsPadRightTriggered(int pad) const {
  return CanTrigger() && HasPad(pad) && padStates_[pad].right && !padStatesPrev_[pad].right;
}

bool CInputDevice::IsPadButtonTriggered(int pad, int button) const {
  return CanTrigger() && HasPad(pad) && button >= 0 && button < 128 &&
         padStates_[pad].buttons[button] && !padStatesPrev_[pad].buttons[button];
}

// The pointer leads into the live state, so the next Update changes what it shows.
const CPadState* CInputDevice::GetPadState(int pad) const {
  return HasPad(pad) ? &padStates_[pad] : nullptr;
}
