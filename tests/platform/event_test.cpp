// Static multicast events: order, unsubscribing during a raise, member-function pairs and
// listeners that died without unsubscribing.
#include "platform/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/world.h"
#include "test_world.h"

namespace {

struct Listener : ks::Component {
  KS_COMPONENT(Listener)
 public:
  std::vector<int>* seen = nullptr;
  void OnValue(int v) { seen->push_back(v * 10); }
};

TEST(Event, CallsListenersInSubscriptionOrder) {
  ks::Event<int, std::string> e;
  std::vector<std::string> calls;
  auto a = e.Subscribe([&](int v, std::string s) { calls.push_back("a" + std::to_string(v) + s); });
  auto b = e.Subscribe([&](int v, std::string s) { calls.push_back("b" + std::to_string(v) + s); });
  e.Raise(1, "x");
  EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x"}));
  EXPECT_TRUE(e.HasListeners());
  a.reset();
  b = ks::Subscription();
  EXPECT_FALSE(e.HasListeners());
}

TEST(Event, UnsubscribingDuringRaise) {
  ks::Event<> e;
  std::vector<std::string> calls;
  ks::Subscription first, second, third, late;
  first = e.Subscribe([&] {
    calls.push_back("first");
    first.reset();  // removes itself
    third.reset();  // and a later listener, which must not run now
  });
  second = e.Subscribe([&] {
    calls.push_back("second");
    // Added during the raise: heard from the next raise on.
    if (!late) late = e.Subscribe([&] { calls.push_back("late"); });
  });
  third = e.Subscribe([&] { calls.push_back("third"); });
  e.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  e.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"second", "late"}));
  e.Clear();
  EXPECT_FALSE(e.HasListeners());
}

TEST(Event, MemberPairsRemoveTheSameHandler) {
  ks::test::TestWorld tw;
  ks::Event<int> e;
  std::vector<int> seen;
  auto* l1 = tw.world().CreateObject("L1")->AddComponent<Listener>();
  auto* l2 = tw.world().CreateObject("L2")->AddComponent<Listener>();
  l1->seen = l2->seen = &seen;
  e.Add(l1, &Listener::OnValue);
  e.Add(l2, &Listener::OnValue);
  e.Raise(1);
  e.Remove(l1, &Listener::OnValue);
  e.Raise(2);
  EXPECT_EQ(seen, (std::vector<int>{10, 10, 20}));

  // A listener destroyed without unsubscribing is dropped, never called.
  tw.world().Destroy(&l2->gameObject());
  EXPECT_FALSE(e.HasListeners());
  e.Raise(3);
  EXPECT_EQ(seen.size(), 3u);
}

TEST(Event, TokenOutlivingEventIsHarmless) {
  ks::Subscription token;
  {
    ks::Event<> e;
    token = e.Subscribe([] {});
  }
  token.reset();
  SUCCEED();
}

}  // namespace
