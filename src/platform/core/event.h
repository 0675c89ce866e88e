#pragma once
// Static multicast events: the way the game's parts talk to each other.
//
//   static inline ks::Event<int> OnUpdateUI;              // declared by the publisher
//   token_ = Publisher::OnUpdateUI.Subscribe([](int v) { ... });   // token removes it
//   Listen(Publisher::OnUpdateUI, &Listener::Refresh);    // a component, in OnEnable: dropped
//                                                          // when it is disabled
//   Publisher::OnUpdateUI.Add(this, &Listener::Refresh);  // removed with Remove(this, ...)
//   Publisher::OnUpdateUI.Raise(3);
//
// A raise calls listeners synchronously in subscription order. It walks a snapshot, so a
// listener may subscribe or unsubscribe anyone during a raise: listeners added during the raise
// are first called by the next one, and a listener removed during the raise is not called after
// its removal. A member-function listener on an engine Object is skipped and dropped once that
// object has been destroyed, so a forgotten unsubscribe never calls a dead component.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/ref.h"

namespace ks {

/// Move-only token of one subscription; unsubscribes when destroyed or reset.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      reset();
      cancel_ = std::exchange(o.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }
  void reset() {
    if (cancel_) std::exchange(cancel_, nullptr)();
  }
  explicit operator bool() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  /// Subscribes a callable; the returned token removes it.
  [[nodiscard]] Subscription Subscribe(Handler handler) {
    return Token(Push(std::move(handler), nullptr, {}, Handle{}));
  }

  /// Subscribes obj->fn; the returned token removes it. A component does this through
  /// Component::Listen, which keeps the token until the component is disabled.
  template <class C>
  [[nodiscard]] Subscription Subscribe(C* obj, void (C::*fn)(Args...)) {
    Handle h{};
    if constexpr (std::is_base_of_v<Object, C>) h = static_cast<Object*>(obj)->handle();
    auto entry = Push([obj, fn](Args... args) { (obj->*fn)(std::forward<Args>(args)...); }, obj,
                      KeyOf(fn), h);
    return Token(entry);
  }

  /// Subscribes obj->fn; `Remove(obj, fn)` removes the same pair.
  template <class C>
  void Add(C* obj, void (C::*fn)(Args...)) {
    Handle h{};
    if constexpr (std::is_base_of_v<Object, C>) h = static_cast<Object*>(obj)->handle();
    Push([obj, fn](Args... args) { (obj->*fn)(std::forward<Args>(args)...); }, obj, KeyOf(fn), h);
  }

  /// Removes the first obj->fn pair subscribed with Add (as removing a delegate does).
  template <class C>
  void Remove(C* obj, void (C::*fn)(Args...)) {
    std::string key = KeyOf(fn);
    auto& list = state_->entries;
    for (auto& e : list) {
      if (e->owner == obj && e->key == key) {
        Erase(*state_, e.get());
        return;
      }
    }
  }

  void Raise(Args... args) {
    if (state_->entries.empty()) return;
    const std::shared_ptr<State> state = state_;  // a listener may destroy the event itself
    // The snapshot holds shared_ptr copies, so entries outlive removal mid-raise. Its buffer is
    // one the state kept from an earlier raise (one per raise running at once), so an event
    // raised every frame allocates nothing.
    std::vector<std::shared_ptr<Entry>> snapshot;
    if (!state->spare.empty()) {
      snapshot = std::move(state->spare.back());
      state->spare.pop_back();
    }
    snapshot.assign(state->entries.begin(), state->entries.end());
    for (auto& e : snapshot) {
      if (e->removed) continue;
      if (e->handle.index != 0 && !ObjectTable::Resolve(e->handle)) {
        Erase(*state, e.get());
        continue;
      }
      e->fn(args...);
    }
    snapshot.clear();
    state->spare.push_back(std::move(snapshot));
  }

  /// True when at least one listener would be called.
  bool HasListeners() const {
    for (auto& e : state_->entries) {
      if (e->removed) continue;
      if (e->handle.index != 0 && !ObjectTable::Resolve(e->handle)) continue;
      return true;
    }
    return false;
  }
  size_t ListenerCount() const {
    size_t n = 0;
    for (auto& e : state_->entries)
      if (!e->removed && (e->handle.index == 0 || ObjectTable::Resolve(e->handle))) ++n;
    return n;
  }
  void Clear() {
    for (auto& e : state_->entries)
      e->removed = true;
    state_->entries.clear();
  }

 private:
  struct Entry {
    Handler fn;
    const void* owner;
    std::string key;
    Handle handle;
    bool removed = false;
  };
  struct State {
    std::vector<std::shared_ptr<Entry>> entries;
    std::vector<std::vector<std::shared_ptr<Entry>>> spare;  // snapshot buffers to reuse
  };

  template <class F>
  static std::string KeyOf(F fn) {
    std::string key(sizeof(fn), '\0');
    std::memcpy(key.data(), &fn, sizeof(fn));
    return key;
  }

  std::shared_ptr<Entry> Push(Handler fn, const void* owner, std::string key, Handle h) {
    auto e = std::make_shared<Entry>(Entry{std::move(fn), owner, std::move(key), h});
    state_->entries.push_back(e);
    return e;
  }

  Subscription Token(const std::shared_ptr<Entry>& entry) {
    std::weak_ptr<State> weakState = state_;
    std::weak_ptr<Entry> weakEntry = entry;
    return Subscription([weakState, weakEntry] {
      auto s = weakState.lock();
      auto e = weakEntry.lock();
      if (s && e) Erase(*s, e.get());
    });
  }

  static void Erase(State& s, Entry* e) {
    e->removed = true;
    auto it = std::find_if(s.entries.begin(), s.entries.end(),
                           [e](const std::shared_ptr<Entry>& p) { return p.get() == e; });
    if (it != s.entries.end()) s.entries.erase(it);
  }

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace ks
