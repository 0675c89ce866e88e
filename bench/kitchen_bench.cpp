// A headless frame of each kitchen during a scripted busy shift (its taps every ten seconds),
// against the empty world frame, with the heap allocations a frame makes; and the frame of a
// kitchen against the number of customers seated in it.
//
// Each benchmark runs the same frames of the shift every time (fixed iterations after a fixed
// warm-up), so its figures compare across builds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

#include "alloc_count.h"
#include "data/my_constants.h"
#include "data/save_store.h"
#include "game/tutorial_manager.h"
#include "headless_shift.h"
#include "platform/base/files.h"
#include "shift/customer_controller.h"
#include "shift/level_manager.h"
#include "shift/order_serving.h"
#include "sim/bot_player.h"

namespace {

using ks::bench::AllocationCount;
using ks::bench::HeadlessShift;

constexpr int kWarmUpFrames = 600;     // the first customers are in, the stations have cooked
constexpr int kMeasuredFrames = 3000;  // fifty seconds of the shift

void ReportAllocations(benchmark::State& state, std::vector<uint64_t>& perFrame) {
  if (perFrame.empty()) return;
  uint64_t total = 0;
  for (uint64_t n : perFrame)
    total += n;
  std::sort(perFrame.begin(), perFrame.end());
  state.counters["allocs_per_frame"] = static_cast<double>(total) / perFrame.size();
  // Most frames of a shift create and destroy nothing: the median frame is such a steady one.
  state.counters["steady_frame_allocs"] = static_cast<double>(perFrame[perFrame.size() / 2]);
  state.counters["frames_allocating"] = static_cast<double>(
      std::count_if(perFrame.begin(), perFrame.end(), [](uint64_t n) { return n > 0; }));
}

void RunFrames(benchmark::State& state, HeadlessShift& shift) {
  std::vector<uint64_t> perFrame;
  perFrame.reserve(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    const uint64_t before = AllocationCount();
    shift.Step();
    perFrame.push_back(AllocationCount() - before);
  }
  ReportAllocations(state, perFrame);
  state.counters["objects"] = static_cast<double>(shift.world().ObjectCount());
  state.SetLabel("vs Engine/EmptyFrame");
}

void BM_KitchenFrame(benchmark::State& state) {
  HeadlessShift shift(static_cast<int>(state.range(0)), true);
  if (!shift.ok()) {
    state.SkipWithError(shift.error().c_str());
    return;
  }
  for (int i = 0; i < kWarmUpFrames; ++i)
    shift.Step();
  RunFrames(state, shift);
}
BENCHMARK(BM_KitchenFrame)->Name("Kitchen/Frame/Donut")->Arg(1)->Iterations(kMeasuredFrames);
BENCHMARK(BM_KitchenFrame)->Name("Kitchen/Frame/Burger")->Arg(11)->Iterations(kMeasuredFrames);
BENCHMARK(BM_KitchenFrame)->Name("Kitchen/Frame/Breakfast")->Arg(41)->Iterations(kMeasuredFrames);
BENCHMARK(BM_KitchenFrame)->Name("Kitchen/Frame/Steak")->Arg(76)->Iterations(kMeasuredFrames);
// (Google Benchmark names these "Kitchen/Frame/Donut/1/iterations:3000" and so on.)

// The donut kitchen with `range(0)` customers seated at once (extra seats beside the shipped
// ones) and no further arrivals; none has waited long enough to leave while it is measured.
void BM_KitchenCustomers(benchmark::State& state) {
  HeadlessShift shift(1, false);
  if (!shift.ok()) {
    state.SkipWithError(shift.error().c_str());
    return;
  }
  shift.Step();
  ks::CustomerController* cc = ks::CustomerController::instance.get();
  if (!cc || cc->CustomersOutsideList.empty()) {
    state.SkipWithError("the donut kitchen has no customer controller or figures");
    return;
  }
  // Seats for every customer asked for; each frame that allows one more seats one, as the
  // arrival timer does; then the arrivals stop.
  const auto figures = cc->CustomerList;
  const auto n = static_cast<size_t>(state.range(0));
  cc->availableSeatForCustomers.assign(n, true);
  cc->seatPositions.resize(std::max(cc->seatPositions.size(), n));
  for (size_t seat = 0; seat < n; ++seat) {
    if (cc->CustomersOutsideList.empty()) cc->CustomersOutsideList = figures;
    ks::LevelManager::Instance->countDown = 1000;  // the tier's customers would run out
    cc->AllowCustomerCreation();
    shift.Step();
  }
  ks::MyConstants::stopCustomerGeneration = true;
  for (int i = 0; i < 60; ++i)
    shift.Step();
  RunFrames(state, shift);
  state.counters["customers"] = static_cast<double>(cc->CustomersInsideList.size());
}
BENCHMARK(BM_KitchenCustomers)
    ->Name("Kitchen/Customers")
    ->Arg(0)
    ->Arg(4)
    ->Arg(16)
    ->Arg(64)
    ->Iterations(600);

}  // namespace

namespace {

// A donut shift played by the expert bot on a slow disk: every flush to disk takes 20 ms more
// (files::SetFlushes), with the save written as the game writes it (write-behind: range(0) 1) or at
// every change (0, as tests and tools write it). Counters: the longest frame (goal: 33 ms at most),
// the save's writes per served plate (goal: one) and the plates served.
void BM_KitchenSlowDisk(benchmark::State& state) {
  const bool behind = state.range(0) != 0;
  ks::SaveStore::SetWriteBehind(behind);
  ks::files::SetFlushes(true, std::chrono::milliseconds(20));
  std::atomic<int> writes{0};  // counted on the writer's thread
  int served = 0;
  ks::files::SetWriteObserver([&](const std::string& path) {
    if (path.find(ks::SaveStore::saveFileName) != std::string::npos) ++writes;
  });
  {
    ks::TutorialManager::lessonsOff = true;  // the bot plays as a player past the lessons
    HeadlessShift shift(1, false);
    if (!shift.ok()) {
      state.SkipWithError(shift.error().c_str());
    } else {
      auto onServed = ks::OrderServing::OnComboExecute.Subscribe([&] { ++served; });
      ks::sim::BotPlayer bot(shift.world(), *ks::sim::BotProfile::Named("expert"), 7);
      auto step = [&] {
        bot.BeforeFrame();
        shift.Step();
      };
      for (int i = 0; i < 60; ++i)
        step();
      if (ks::SaveStore* store = ks::SaveStore::Current()) store->FlushWrites();
      writes = 0;
      double longest = 0;
      for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        step();
        longest = std::max(
            longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
      }
      if (ks::SaveStore* store = ks::SaveStore::Current()) store->FlushWrites();
      state.counters["longest_frame_ms"] = longest * 1000;
      state.counters["plates_served"] = served;
      state.counters["writes_per_plate"] = static_cast<double>(writes.load()) / std::max(1, served);
    }
  }
  ks::files::SetWriteObserver(nullptr);
  ks::files::SetFlushes(true);
  ks::SaveStore::SetWriteBehind(false);
  ks::TutorialManager::lessonsOff = false;
}
BENCHMARK(BM_KitchenSlowDisk)
    ->Name("Kitchen/SlowDisk")
    ->ArgName("write_behind")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
