/*
 * Answers held and triggered questions about input codes by asking the device, and counts for each
 * player's binding how many updates in a row it has been held. Update refreshes the device and
 * then these counters, so it has to run once per tick before the queries. IsDirPressed and
 * GetHoldCount read the counters, while IsButtonTriggered and the two code tests ask the device
 * directly.
 */
#include "framework/input/CMyGameInput.h"

#include "engine/input/CInputDevice.h"
#include "engine/input/InputCode.h"

namespace {

enum class Query { Held, Triggered };

// An input code against the device's current state.
bool TestCode(const CInputDevice& device, InputCode code, Query query) {
  const bool held = query == Query::Held;
  const inputcode::Decoded d = inputcode::Decode(code);
  switch (d.kind) {
    case inputcode::Kind::Key: return held ? device.IsKeyDown(d.index) : device.IsKeyTriggered(d.index);
    case inputcode::Kind::PadUp: return held ? device.IsPadUp(d.pad) : device.IsPadUpTriggered(d.pad);
    case inputcode::Kind::PadDown: return held ? device.IsPadDown(d.pad) : device.IsPadDownTriggered(d.pad);
    case inputcode::Kind::PadLeft: return held ? device.IsPadLeft(d.pad) : device.IsPadLeftTriggered(d.pad);
    case inputcode::Kind::PadRight: return held ? device.IsPadRight(d.pad) : device.IsPadRightTriggered(d.pad);
    case inputcode::Kind::PadButton:
      return held ? device.IsPadButton(d.pad, d.index) : device.IsPadButtonTriggered(d.pad, d.index);
    // A code that decodes to no input is neither held nor triggered, so a binding with such a code
    // keeps its counter at 0.
    case inputcode::Kind::None: break;
  }
  return false;
}

}  // namespace

CMyGameInput::CMyGameInput(os::Window* window, const CMyGameKeyConfig& config)
    : config_(config), device_(std::make_unique<CInputDevice>(window)) {}

// The input device goes first, then the key codes.
CMyGameInput::~CMyGameInput() { device_.reset(); }

void CMyGameInput::Update() {
  // The device goes first so that the counters are built from this tick's state.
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
    // Bit d of the mask stands for binding d: kDirLeft is 4, or 1 << 2, and kLeft is 2.
    if ((mask & (1 << d)) == 0) continue;
    const int n = hold_[player][d];
    // A released direction has n = 0 and fails both tests; n = 9 fails too, as (9 - 8) % 2 is 1.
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
