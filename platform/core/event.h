// Named multicast events: OnMoveMade, OnStepMade, OnShuffleStarted, ...
//
// Subscribers are called in subscription order. A handler may subscribe or
// unsubscribe anyone, itself included, while the event is being raised: a
// handler removed during a raise is not called after its removal, and one
// added during a raise is first called by the next raise. Raising an event
// nobody listens to does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace zorvane {

// Identifies one subscription; 0 is never handed out.
struct Subscription {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(Subscription, Subscription) = default;
};

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Subscription Subscribe(Handler handler) {
    Subscription s{++lastId_};
    entries_.push_back({s.id, std::move(handler)});
    return s;
  }

  // Unknown or already removed subscriptions are ignored.
  void Unsubscribe(Subscription s) {
    for (auto& e : entries_) {
      if (e.id == s.id && e.handler) {
        e.handler = nullptr;
        ++removed_;
      }
    }
    if (depth_ == 0) Compact();
  }

  void UnsubscribeAll() {
    for (auto& e : entries_) e.handler = nullptr;
    removed_ = entries_.size();
    if (depth_ == 0) Compact();
  }

  // Arguments are passed by copy to each handler so that one handler cannot
  // change what the next one sees.
  void Raise(const Args&... args) {
    // Only entries present at the start of the raise are called; ids grow,
    // so anything subscribed meanwhile has a larger id than `last`.
    const uint64_t last = lastId_;
    ++depth_;
    for (size_t i = 0; i < entries_.size() && entries_[i].id <= last; ++i) {
      if (!entries_[i].handler) continue;
      // Copy, so a handler that unsubscribes itself is not destroyed while it runs.
      Handler h = entries_[i].handler;
      h(args...);
    }
    --depth_;
    if (depth_ == 0) Compact();
  }

  size_t SubscriberCount() const { return entries_.size() - removed_; }
  bool HasSubscribers() const { return SubscriberCount() > 0; }

 private:
  struct Entry {
    uint64_t id;
    Handler handler;
  };

  void Compact() {
    if (removed_ == 0) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.handler; });
    removed_ = 0;
  }

  std::vector<Entry> entries_;
  uint64_t lastId_ = 0;
  size_t removed_ = 0;
  int depth_ = 0;
};

// Handlers that call one method of one object, and handlers that pass an
// event on. Every one of them is of one type, whatever the class: each type
// of handler costs the browser's first download its name and code.
inline std::function<void()> BoundHandler(void* object, void (*call)(void*)) {
  return [object, call] { call(object); };
}

// Calling<&Class::Method>(object): a handler that calls object.Method().
template <auto Method, typename T>
std::function<void()> Calling(T& object) {
  return BoundHandler(&object, [](void* o) { (static_cast<T*>(o)->*Method)(); });
}

// A handler that raises `to`, for an event passed on from one object to another.
inline std::function<void()> Raising(Event<>& to) {
  return BoundHandler(&to, [](void* e) { static_cast<Event<>*>(e)->Raise(); });
}

}  // namespace zorvane
