#pragma once
// The process-wide SDL event pump. Every SDL event taken from SDL's queue is first shown to the
// registered observers (the keyboard and mouse trackers of platform/input), then handed to the
// window it belongs to, which turns it into messages of its own queue (Window.h).
// Main thread only.
#include <functional>

union SDL_Event;

namespace os {

using EventObserver = std::function<void(const SDL_Event& event)>;

// Registers an observer for as long as the returned object lives.
class EventSubscription {
public:
  EventSubscription() = default;
  explicit EventSubscription(EventObserver observer);
  ~EventSubscription();
  EventSubscription(EventSubscription&& other) noexcept;
  EventSubscription& operator=(EventSubscription&& other) noexcept;
  EventSubscription(const EventSubscription&) = delete;
  EventSubscription& operator=(const EventSubscription&) = delete;

private:
  int id_ = 0;
};

// Takes every pending SDL event and dispatches it. Does nothing before SDL's event subsystem is
// up. Returns the number of events handled.
int PumpEvents();

}  // namespace os
