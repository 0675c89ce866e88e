// The engine's frame cost: 1,000 objects each with an updating component, 200 routines waiting
// on game time, and 100 events with 10 listeners each raised every frame, against an empty
// frame loop.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/world.h"

namespace {

struct Spin : ks::Component {
  KS_COMPONENT(Spin)
 public:
  float angle = 0;
  void Update() override {
    // The turn follows the frame's delta: at 1/60 s, 90 degrees a second gives 1.5 degrees.
    angle += world().time().deltaTime * 90.0f;
    transform().localEulerAngles.z = angle;
  }
  ks::Routine Wait() {
    // One wait of 1000 s spans about 60,000 frames of 1/60 s, so nearly every frame finds the
    // routine still waiting. The endless loop starts another wait afterwards, so the routine does
    // not finish.
    for (;;)
      co_await ks::WaitSeconds{1000.0f};
  }
};

void BM_EmptyFrame(benchmark::State& state) {
  ks::World world;
  for (auto _ : state)
    world.Step(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame)->Name("Engine/EmptyFrame");

void BM_LoadedFrame(benchmark::State& state) {
  ks::World world;
  std::vector<Spin*> spins;
  for (int i = 0; i < 1000; ++i)
    spins.push_back(world.CreateObject("Obj" + std::to_string(i))->AddComponent<Spin>());
  // Only the first 200 of the 1,000 components also start a routine.
  for (int i = 0; i < 200; ++i)
    spins[i]->StartRoutine(spins[i]->Wait());
  // The events are held by pointer, so their addresses stay the same while the vector grows. The
  // tokens are declared later and are therefore destroyed before the events.
  std::vector<std::unique_ptr<ks::Event<int>>> events;
  std::vector<ks::Subscription> tokens;
  int sink = 0;
  for (int e = 0; e < 100; ++e) {
    events.push_back(std::make_unique<ks::Event<int>>());
    for (int l = 0; l < 10; ++l)
      tokens.push_back(events.back()->Subscribe([&sink](int v) { sink += v; }));
  }
  // Each iteration makes 100 * 10 = 1,000 listener calls before the step, adding 1,000 to sink.
  for (auto _ : state) {
    for (auto& e : events)
      e->Raise(1);
    world.Step(1.0f / 60.0f);
  }
  benchmark::DoNotOptimize(sink);
  state.SetLabel("vs Engine/EmptyFrame");
}
BENCHMARK(BM_LoadedFrame)->Name("Engine/Frame1000Objects200Routines100Events");

}  // namespace
