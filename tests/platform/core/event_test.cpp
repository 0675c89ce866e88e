// Static multicast events: order, unsubscribing during a raise, member-function pairs,
// listeners that died without unsubscribing, and the subscriptions a component owns.
#include "platform/core/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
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

struct Publisher {
  static inline ks::Event<int> OnValue;
  static inline ks::Event<> OnPing;
};

// Subscribes in OnEnable only, as game components do; counts what it hears.
struct Subscriber : ks::Component {
  KS_COMPONENT(Subscriber)
 public:
  int values = 0;
  int pings = 0;
  void OnEnable() override {
    Listen(Publisher::OnValue, &Subscriber::Heard);
    Listen(Publisher::OnPing, &Subscriber::Pinged);
  }
  void Heard(int) { ++values; }
  void Pinged() { ++pings; }
};

// Raises OnPing from its own destroy hook.
struct PingOnDestroy : ks::Component {
  KS_COMPONENT(PingOnDestroy)
 public:
  void OnDestroy() override { Publisher::OnPing.Raise(); }
};

TEST(ComponentListen, DisableDropsTheSubscriptionsAndEnableMakesThemOnce) {
  ks::test::TestWorld tw;
  auto* s = tw.world().CreateObject("Ears")->AddComponent<Subscriber>();
  EXPECT_EQ(s->ListenerCount(), 2u);
  Publisher::OnValue.Raise(1);
  EXPECT_EQ(s->values, 1);

  s->SetEnabled(false);
  EXPECT_EQ(s->ListenerCount(), 0u);
  EXPECT_FALSE(Publisher::OnValue.HasListeners());
  Publisher::OnValue.Raise(2);
  EXPECT_EQ(s->values, 1);

  // Enabled again (twice over, by the component and by its object): subscribed once, not twice.
  s->SetEnabled(true);
  s->gameObject().SetActive(false);
  EXPECT_EQ(s->ListenerCount(), 0u) << "deactivating the object disables the component";
  s->gameObject().SetActive(true);
  EXPECT_EQ(s->ListenerCount(), 2u);
  Publisher::OnValue.Raise(3);
  EXPECT_EQ(s->values, 2);
  EXPECT_EQ(Publisher::OnValue.ListenerCount(), 1u);
  tw.world().DestroyImmediate(&s->gameObject());
}

TEST(ComponentListen, AComponentOnAnInactiveObjectHearsNothing) {
  ks::test::TestWorld tw;
  ks::GameObject* g = tw.world().CreateObject("Asleep");
  g->SetActive(false);
  auto* s = g->AddComponent<Subscriber>();
  Publisher::OnValue.Raise(1);
  EXPECT_EQ(s->values, 0);
  EXPECT_EQ(s->ListenerCount(), 0u);
  tw.world().DestroyImmediate(g);
}

TEST(ComponentListen, DestroyDropsTheSubscriptionsBeforeAnyDestroyHook) {
  ks::test::TestWorld tw;
  ks::GameObject* g = tw.world().CreateObject("Going");
  auto* s = g->AddComponent<Subscriber>();
  g->AddComponent<PingOnDestroy>();
  int pingsAtDestroy = -1;
  auto watch = Publisher::OnPing.Subscribe([&] { pingsAtDestroy = s->pings; });
  tw.world().Destroy(g);
  // The sibling's destroy hook raised OnPing while the subscriber still existed: it no longer
  // listened, and once it is gone nothing of it is left on the events.
  EXPECT_EQ(pingsAtDestroy, 0);
  EXPECT_FALSE(Publisher::OnValue.HasListeners());
  EXPECT_EQ(Publisher::OnPing.ListenerCount(), 1u);  // the watch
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
