/*
 * Drains SDL's queue and passes each event to the observers in the order they subscribed, then to
 * window routing. The callbacks sit in one shared list and a subscription holds only an id, so
 * moving a subscription leaves its list entry alone. No lock guards the list or the id counter.
 */
#include "platform/os/Events.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/os/Window.h"

namespace os {
namespace {

struct Entry {
  int id;
  EventObserver observer;
};

std::vector<Entry>& Observers() {
  static std::vector<Entry> list;
  return list;
}

int g_nextId = 1;

}  // namespace

EventSubscription::EventSubscription(EventObserver observer) : id_(g_nextId++) {
  Observers().push_back({id_, std::move(observer)});
}

EventSubscription::~EventSubscription() {
  // Ids start at 1, so 0 marks a default-constructed or moved-from object that has nothing to
  // remove.
  if (id_ == 0) return;
  auto& list = Observers();
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Entry& e) { return e.id == id_; }),
             list.end());
}

EventSubscription::EventSubscription(EventSubscription&& other) noexcept
    : id_(std::exchange(other.id_, 0)) {}

EventSubscription& EventSubscription::operator=(EventSubscription&& other) noexcept {
  if (this != &other) {
    // Takes over the current id, so that its destructor unsubscribes the replaced observer when
    // this block ends.
    EventSubscription old(std::move(*this));
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

int PumpEvents() {
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return 0;
  int handled = 0;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    ++handled;
    // An observer may subscribe or unsubscribe others while being called: walk by id and look
    // every one up again before calling it.
    std::vector<int> ids;
    // An observer added during this event is not in the snapshot and first sees the next event.
    for (const Entry& e : Observers()) ids.push_back(e.id);
    for (int id : ids) {
      auto& list = Observers();
      auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.id == id; });
      if (it != list.end()) {
        // Called through a copy, because an observer that unsubscribes itself or adds others would
        // destroy or move the list entry while its function is still running.
        EventObserver observer = it->observer;
        observer(event);
      }
    }
    detail::RouteToWindow(event);
  }
  return handled;
}

}  // namespace os
