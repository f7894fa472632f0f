// Events: order of calls, and changing the subscriber list during a raise.
#include "platform/core/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvane {
namespace {

// Checks that Event calls its handlers in subscription order and stays well defined when handlers
// change the list while it is being raised. A removal takes effect at once, even for handlers the
// running raise has yet to reach, while an addition waits for the next raise.
TEST(Event, RaisesInSubscriptionOrderWithTheArguments) {
  Event<int, std::string> e;
  std::vector<std::string> calls;
  e.Subscribe([&](int n, std::string s) { calls.push_back("a" + std::to_string(n) + s); });
  e.Subscribe([&](int n, std::string s) { calls.push_back("b" + std::to_string(n) + s); });
  e.Raise(3, "x");
  EXPECT_EQ(calls, (std::vector<std::string>{"a3x", "b3x"}));
}

TEST(Event, RaisingWithoutSubscribersDoesNothing) {
  Event<> e;
  e.Raise();
  EXPECT_FALSE(e.HasSubscribers());
}

TEST(Event, UnsubscribedHandlerIsNotCalledAndUnknownHandlesAreIgnored) {
  Event<> e;
  int a = 0, b = 0;
  Subscription sa = e.Subscribe([&] { ++a; });
  e.Subscribe([&] { ++b; });
  e.Unsubscribe(sa);
  e.Unsubscribe(sa);
  // Only two handlers were subscribed, so this handle matches neither; b's handler must survive it
  // and the repeated removal above.
  e.Unsubscribe(Subscription{999});
  e.Raise();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(e.SubscriberCount(), 1u);
}

TEST(Event, HandlerMayUnsubscribeItselfDuringARaise) {
  Event<> e;
  std::vector<std::string> calls;
  // Declared before the handler, which captures it by reference and reads the handle only once a
  // raise runs, after the assignment.
  Subscription self;
  self = e.Subscribe([&] {
    calls.push_back("once");
    e.Unsubscribe(self);  // destroys nothing it still runs on
    calls.push_back("still here");
  });
  e.Subscribe([&] { calls.push_back("next"); });
  e.Raise();
  e.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"once", "still here", "next", "next"}));
}

TEST(Event, HandlerRemovedByAnEarlierOneInTheSameRaiseIsNotCalled) {
  Event<> e;
  std::vector<std::string> calls;
  Subscription later;
  e.Subscribe([&] {
    calls.push_back("first");
    e.Unsubscribe(later);
  });
  later = e.Subscribe([&] { calls.push_back("later"); });
  e.Raise();
  // The second handler was already subscribed when the raise began, yet its removal still counts.
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

TEST(Event, HandlerAddedDuringARaiseIsCalledFromTheNextRaise) {
  Event<> e;
  int added = 0;
  bool subscribed = false;
  e.Subscribe([&] {
    if (subscribed) return;
    subscribed = true;
    e.Subscribe([&] { ++added; });
  });
  e.Raise();
  EXPECT_EQ(added, 0);
  e.Raise();
  EXPECT_EQ(added, 1);
}

TEST(Event, NestedRaiseAndUnsubscribeAllAreSafe) {
  Event<int> e;
  std::vector<int> calls;
  e.Subscribe([&](int depth) {
    calls.push_back(depth);
    if (depth == 0) e.Raise(1);
    if (depth == 1) e.UnsubscribeAll();
  });
  e.Subscribe([&](int depth) { calls.push_back(10 + depth); });
  e.Raise(0);
  // Raise(0) logs 0 and raises 1 inside itself; that logs 1 and clears the list, so the second
  // handler adds neither 11 in the inner raise nor 10 in the outer.
  EXPECT_EQ(calls, (std::vector<int>{0, 1}));
  EXPECT_EQ(e.SubscriberCount(), 0u);
}

}  // namespace
}  // namespace zorvane
