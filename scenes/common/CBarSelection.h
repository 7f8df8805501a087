#pragma once
// What the game's bars and the menu's bars share: the selection state by kBarSelectTable, the
// updates since it last changed, and the strength of the glare that follows from the two.
#include <algorithm>
#include <cmath>

#include "scenes/common/BarSelectTable.h"

class CBarSelection {
public:
  static constexpr int kMaxFrame = 1000;

  // The next state by kBarSelectTable; the frame count restarts (also when the state stays).
  void SetSelected(bool selected) {
    if (state_ >= 0 && state_ <= 3) state_ = kBarSelectTable[state_][selected ? 1 : 0];
    frame_ = 0;
  }
  bool IsSelected() const { return state_ == 0 || state_ == 3; }
  int GetState() const { return state_; }
  int GetFrame() const { return frame_; }

protected:
  // One update on since the last change of state, held at kMaxFrame.
  void CountUpdate() { frame_ = std::min(frame_ + 1, kMaxFrame); }
  // 0.5 selected; selecting flares from 0.9 to 0.5 over 30 updates; deselecting fades from 0.5
  // to 0 over 10 updates; 0 unselected.
  float GlareStrength() const {
    switch (state_) {
      case 0: return 0.5f;
      case 2: return 0.5f * std::pow(static_cast<float>(10 - std::min(frame_, 10)) / 10.0f, 5.0f);
      case 3: return 0.5f + 0.4f * std::pow(static_cast<float>(30 - std::min(frame_, 30)) / 30.0f, 5.0f);
      default: return 0.0f;
    }
  }

private:
  int state_ = 1;  // 0 selected, 1 unselected, 2 deselecting, 3 selecting
  int frame_ = 0;
};
