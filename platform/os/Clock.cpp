#include "platform/os/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace os {
namespace {
std::atomic<IClock*> g_clock{nullptr};

SystemClock& System() {
  static SystemClock clock;
  return clock;
}
}  // namespace

IClock& Clock() {
  IClock* c = g_clock.load(std::memory_order_acquire);
  return c ? *c : System();
}

void SetClock(IClock* clock) { g_clock.store(clock, std::memory_order_release); }

uint32_t SystemClock::NowMs() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  const auto ms = duration_cast<milliseconds>(steady_clock::now() - start).count();
  // Start at 1 so that the value 0 ("not read yet" in the main loop) never occurs at start.
  return static_cast<uint32_t>(ms + 1);
}

void SystemClock::SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace os
