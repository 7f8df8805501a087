#include "framework/input/CMyGameInput.h"

#include "engine/input/CInputDevice.h"

namespace {

enum class Query { Held, Triggered };

// An input code against the device's current state.
bool TestCode(const CInputDevice& device, int code, Query query) {
  if (code < 0) return false;
  const bool held = query == Query::Held;
  if (code < 256) return held ? device.IsKeyDown(code) : device.IsKeyTriggered(code);
  const int pad = code / 256 - 1;
  const int sub = code - 256 * (pad + 1);
  switch (sub) {
    case 8: return held ? device.IsPadUp(pad) : device.IsPadUpTriggered(pad);
    case 2: return held ? device.IsPadDown(pad) : device.IsPadDownTriggered(pad);
    case 4: return held ? device.IsPadLeft(pad) : device.IsPadLeftTriggered(pad);
    case 6: return held ? device.IsPadRight(pad) : device.IsPadRightTriggered(pad);
    default: {
      const int button = sub - 128;  // below 128: negative, names nothing
      return held ? device.IsPadButton(pad, button) : device.IsPadButtonTriggered(pad, button);
    }
  }
}

}  // namespace

CMyGameInput::CMyGameInput(os::Window* window, const CMyGameKeyConfig& config)
    : config_(config), device_(std::make_unique<CInputDevice>(window)) {}

// The input device goes first, then the key codes.
CMyGameInput::~CMyGameInput() { device_.reset(); }

void CMyGameInput::Update() {
  device_->Update();
  for (int p = 0; p < 2; ++p) {
    for (int b = 0; b < 6; ++b) {
      if (IsCodeDown(config_.codes[p][b])) {
        ++hold_[p][b];
      } else {
        hold_[p][b] = 0;
      }
    }
  }
}

bool CMyGameInput::IsCodeDown(int code) const { return TestCode(*device_, code, Query::Held); }

bool CMyGameInput::IsCodeTriggered(int code) const {
  return TestCode(*device_, code, Query::Triggered);
}

bool CMyGameInput::IsDirPressed(int player, int mask) const {
  if (!ValidPlayer(player)) return false;
  for (int d = 0; d < 4; ++d) {
    if ((mask & (1 << d)) == 0) continue;
    const int n = hold_[player][d];
    if (n == 1 || (n >= 8 && (n - 8) % 2 == 0)) return true;
  }
  return false;
}

bool CMyGameInput::IsButtonTriggered(int player, int which) const {
  if (!ValidPlayer(player)) return false;
  return IsCodeTriggered(config_.codes[player][which == 0 ? kButton01 : kButton02]);
}

int CMyGameInput::GetHoldCount(int player, int binding) const {
  if (!ValidPlayer(player) || binding < 0 || binding >= 6) return 0;
  return hold_[player][binding];
}
