#pragma once
// A repeating timer of the toolkit's main loop: the callback runs on the main thread every
// period (or as soon after it as the loop gets to it) for as long as the object lives.
#include <functional>

namespace ui {

class Timer {
public:
  Timer(unsigned periodMs, std::function<void()> callback);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

private:
  static int OnTick(void* self);
  unsigned source_ = 0;
  std::function<void()> callback_;
};

}  // namespace ui
