/*
 * Turns successive clock readings into a rate, and averages the ring of samples whenever its index
 * comes back to 0.
 */
#include "framework/app/CFpsCounter.h"

#include <cstddef>

#include "platform/os/Clock.h"

// A count below 1 becomes 1, since Tick takes the index modulo this count.
CFpsCounter::CFpsCounter(int sampleCount)
    : sampleCount_(sampleCount > 0 ? sampleCount : 1), samples_(static_cast<size_t>(sampleCount_), 0.0) {}

CFpsCounter::~CFpsCounter() = default;

double CFpsCounter::Tick() {
  const uint32_t now = os::NowMs();
  if (firstCall_) {
    currentRate_ = 0.0;
    nextIndex_ = 0;
    firstCall_ = false;
  } else {
    const uint32_t interval = now - lastTime_;  // unsigned: a wrap of the clock is harmless
    if (interval == 0) return currentRate_;
    currentRate_ = 1000.0 / interval;
  }
  lastTime_ = now;
  // The first call's 0 takes a slot too: with 30 samples at a steady 60, the first average is 29 *
  // 60 / 30 = 58.
  samples_[static_cast<size_t>(nextIndex_)] = currentRate_;
  nextIndex_ = (nextIndex_ + 1) % sampleCount_;
  if (nextIndex_ == 0) {
    double sum = 0.0;
    for (double s : samples_) sum += s;
    averageRate_ = sum / sampleCount_;
  }
  return currentRate_;
}
