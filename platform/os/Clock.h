#pragma once
// The millisecond clock and sleep of the main loop, music fades and frame-rate meter.
// Times are unsigned 32-bit milliseconds that wrap. Tests replace the clock with a VirtualClock.
#include <cstdint>

namespace os {

class IClock {
public:
  virtual ~IClock() = default;
  virtual uint32_t NowMs() = 0;
  virtual void SleepMs(uint32_t ms) = 0;
};

// The clock in use by the process (the steady system clock unless a test installed another).
IClock& Clock();
// Installs a clock (not owned); nullptr restores the system clock.
void SetClock(IClock* clock);

inline uint32_t NowMs() { return Clock().NowMs(); }
inline void SleepMs(uint32_t ms) { Clock().SleepMs(ms); }

// Steady clock since the first call, as unsigned 32-bit milliseconds.
class SystemClock final : public IClock {
public:
  uint32_t NowMs() override;
  void SleepMs(uint32_t ms) override;
};

// A clock that only moves when told to; sleeping advances it by the time slept.
class VirtualClock final : public IClock {
public:
  explicit VirtualClock(uint32_t start = 1) : now_(start) {}
  uint32_t NowMs() override { return now_; }
  void SleepMs(uint32_t ms) override {
    slept_ += ms;
    now_ += ms;
  }
  void Advance(uint32_t ms) { now_ += ms; }
  void Set(uint32_t ms) { now_ = ms; }
  uint64_t TotalSlept() const { return slept_; }

private:
  uint32_t now_;
  uint64_t slept_ = 0;
};

}  // namespace os
