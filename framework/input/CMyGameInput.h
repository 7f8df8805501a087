#pragma once
// The game's input: two players with six bindings each (up, down, left, right, Button01,
// Button02) given as input codes, hold counters, went-down tests and direction auto-repeat.
//
// The bindings are input codes (engine/input/InputCode.h).
#include <array>
#include <memory>

#include "engine/input/IInputGame.h"

class CInputDevice;
namespace os {
class Window;
}

struct CMyGameKeyConfig {
  // [player][binding], bindings in the order of CMyGameInput::Binding.
  std::array<std::array<int, 6>, 2> codes{};
};

class CMyGameInput : public Vantor::Input::IInputGame {
public:
  enum Binding { kUp = 0, kDown, kLeft, kRight, kButton01, kButton02 };
  // Masks of IsDirPressed.
  static constexpr int kDirUp = 1, kDirDown = 2, kDirLeft = 4, kDirRight = 8;

  CMyGameInput(os::Window* window, const CMyGameKeyConfig& config);
  ~CMyGameInput() override;

  void Update() override;

  bool IsCodeDown(int code) const;
  bool IsCodeTriggered(int code) const;
  // A direction of the mask fires in its first held tick, then in ticks 8, 10, 12, ...
  bool IsDirPressed(int player, int mask) const;
  // which 0: Button01, any other value: Button02.
  bool IsButtonTriggered(int player, int which) const;

  int GetHoldCount(int player, int binding) const;
  CInputDevice* GetInputDevice() const { return device_.get(); }

private:
  bool ValidPlayer(int player) const { return player == 0 || player == 1; }

  CMyGameKeyConfig config_;
  std::array<std::array<int, 6>, 2> hold_{};
  std::unique_ptr<CInputDevice> device_;
};
