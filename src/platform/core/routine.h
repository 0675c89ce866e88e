#pragma once
// Routines: C++20 coroutines that a component starts and owns.
//
//   ks::Routine Customer::Leave() {
//     co_await ks::WaitSeconds{2.0f};           // game time
//     co_await ks::WaitRealSeconds{1.0f};       // real time, ignores the time scale
//     co_await ks::NextFrame{};
//     co_await ks::WaitUntil{[this] { return seated_; }};
//     co_await WalkOut();                       // a nested routine: waits until it ends
//   }
//   StartRoutine(Leave());
//
// A routine runs at once up to its first wait, then resumes in the routine phase of a later
// frame. It dies with its owner: destroying the owner, or deactivating the owner's object, ends
// it without resuming it, so a routine never runs on a dead object. Write routines as member
// functions (or lambdas that capture nothing that dies first): a coroutine's frame keeps its
// arguments, not a lambda's captures.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace ks {

class World;
class Component;

struct WaitSeconds {
  float seconds;
};
struct WaitRealSeconds {
  float seconds;
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};

/// Identifies a started routine; zero means none.
struct RoutineId {
  uint64_t value = 0;
  constexpr bool operator==(const RoutineId&) const = default;
  explicit operator bool() const { return value != 0; }
};
/// Waits until the routine with that id has ended (or was never running).
struct WaitRoutine {
  RoutineId id;
};

class Routine {
 public:
  struct Wait {
    enum class Kind { None, GameTime, RealTime, Frame, Until, While, Routine } kind = Kind::None;
    double until = 0;   // deadline for the time kinds
    int64_t frame = 0;  // the frame the wait started in
    std::function<bool()> condition;
    RoutineId routine;
  };

  struct promise_type {
    World* world = nullptr;
    Component* owner = nullptr;
    Wait wait;
    // A nested routine awaited by this one, handed to the world when this routine suspends.
    std::coroutine_handle<promise_type> pendingChild;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }

    struct Awaiter {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(WaitSeconds w);
    Awaiter await_transform(WaitRealSeconds w);
    Awaiter await_transform(NextFrame);
    Awaiter await_transform(WaitUntil w);
    Awaiter await_transform(WaitWhile w);
    Awaiter await_transform(WaitRoutine w);
    Awaiter await_transform(Routine&& child);
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  bool valid() const { return static_cast<bool>(handle_); }
  /// Gives up ownership of the coroutine frame (to the world's scheduler).
  std::coroutine_handle<promise_type> release() { return std::exchange(handle_, nullptr); }

 private:
  std::coroutine_handle<promise_type> handle_;
};

}  // namespace ks
