/*
 * Ties one GLib timeout to the object's life: the constructor adds it, OnTick forwards to the
 * callback, and the destructor removes it.
 */
#include "platform/ui/Timer.h"

#include <glib.h>

namespace ui {

Timer::Timer(unsigned periodMs, std::function<void()> callback) : callback_(std::move(callback)) {
  source_ = g_timeout_add(periodMs, reinterpret_cast<GSourceFunc>(&Timer::OnTick), this);
}

Timer::~Timer() {
  if (source_ != 0) g_source_remove(source_);
}

int Timer::OnTick(void* self) {
  auto* timer = static_cast<Timer*>(self);
  if (timer->callback_) timer->callback_();
  return G_SOURCE_CONTINUE;
}

}  // namespace ui
