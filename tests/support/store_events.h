// How often a preference store raised its events, counted while a test looks.
#pragma once

#include "platform/core/prefs.h"

namespace zorvane::testing {

// Counts the raises of a store's events while it lives.
struct EventCounts {
  explicit EventCounts(PreferenceStore& store) : store_(store) {
    troubleSub_ = store.OnTroubleChanged.Subscribe([this] { ++troubleChanges; });
    elsewhereSub_ = store.OnWrittenElsewhere.Subscribe([this] { ++writtenElsewhere; });
  }
  ~EventCounts() {
    store_.OnTroubleChanged.Unsubscribe(troubleSub_);
    store_.OnWrittenElsewhere.Unsubscribe(elsewhereSub_);
  }
  EventCounts(const EventCounts&) = delete;
  EventCounts& operator=(const EventCounts&) = delete;

  int troubleChanges = 0;
  int writtenElsewhere = 0;

 private:
  PreferenceStore& store_;
  Subscription troubleSub_, elsewhereSub_;
};

}  // namespace zorvane::testing
