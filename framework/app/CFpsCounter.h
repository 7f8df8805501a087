#pragma once
// The frame-rate meter of the information overlay: each Tick reads the millisecond clock and
// records the rate since the previous Tick; the average over the last N samples is refreshed
// every N samples.
#include <cstdint>
#include <vector>

class CFpsCounter {
public:
  explicit CFpsCounter(int sampleCount);
  ~CFpsCounter();
  CFpsCounter(const CFpsCounter&) = delete;
  CFpsCounter& operator=(const CFpsCounter&) = delete;

  // The current rate: 0 on the first call, else 1000 / the interval since the previous call.
  // Two calls within the same millisecond give no sample: the second returns the last rate
  // and changes nothing.
  double Tick();
  // The average of the last complete round of samples (0 until the first round is complete).
  double GetFps() const { return averageRate_; }

private:
  uint32_t lastTime_ = 0;
  double currentRate_ = 0.0;
  double averageRate_ = 0.0;
  bool firstCall_ = true;
  int nextIndex_ = 0;
  int sampleCount_;
  std::vector<double> samples_;
};
