// Costs that must grow linearly with the size of a scene:
//   Scale/CanvasesXComponents/C/K  a frame with C world-space canvases (a bar on each, as the
//                                  cooking rings and patience bars are) among K other objects;
//                                  each canvas places itself through the main camera every frame
//   Scale/DrawList/N/D             the draw list of N sprites, each at depth D of a hierarchy
//                                  (a parent chain of D objects, every one of them moved)
#include <benchmark/benchmark.h>

#include <string>

#include "data/game_data_asset.h"
#include "platform/core/world.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/draw_list.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/presentation_content.h"
#include "platform/presentation/sprite.h"
#include "platform/presentation/ui.h"

namespace {

// Overrides no per-frame method, so the K other objects raise the object and component counts
// without adding work of their own.
struct Idle : ks::Component {
  KS_COMPONENT(Idle)
 public:
  int value = 0;
};

void AddCamera(ks::World& world) {
  ks::GameObject* cam = world.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<ks::Camera>();
}

// Times whole frames. Comparing runs with equal C and different K shows whether a canvas costs
// more when more unrelated objects exist.
void BM_CanvasesXComponents(benchmark::State& state) {
  ks::World world;
  ks::presentation::Install(world);
  AddCamera(world);
  const int canvases = static_cast<int>(state.range(0));
  const int others = static_cast<int>(state.range(1));
  for (int i = 0; i < others; ++i)
    world.CreateObject("Object" + std::to_string(i))->AddComponent<Idle>();
  for (int i = 0; i < canvases; ++i) {
    ks::GameObject* holder = world.CreateObject("Ring" + std::to_string(i));
    // Lays the holders out ten to a row; i / 10 is an integer division, so i = 23 lands at (3, 2,
    // 0).
    holder->transform().localPosition = {static_cast<float>(i % 10), static_cast<float>(i / 10), 0};
    holder->AddComponent<ks::RectTransform>();
    auto* canvas = holder->AddComponent<ks::Canvas>();
    canvas->renderMode = ks::RenderMode::WorldSpace;
    ks::GameObject* bar = world.CreateObject("Bar", holder);
    bar->AddComponent<ks::RectTransform>();
    bar->AddComponent<ks::Image>()->SetFillAmount(0.5f);
  }
  // One untimed frame first, so that work done only on the first step stays out of the
  // measurement.
  world.Step(1.0f / 60.0f);
  for (auto _ : state)
    world.Step(1.0f / 60.0f);
  // kIsRate divides by the elapsed time and kInvert flips the result, giving seconds per canvas
  // and frame: 1000 iterations of 64 canvases in 0.016 s give 2.5e-7, or 250 ns. The idle objects'
  // share of the frame is included.
  state.counters["per_canvas_ns"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * canvases,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel("vs Engine/EmptyFrame");
}
BENCHMARK(BM_CanvasesXComponents)
    ->Name("Scale/CanvasesXComponents")
    ->Args({8, 100})
    ->Args({8, 1000})
    ->Args({64, 100})
    ->Args({64, 1000});

// Times BuildDrawList alone: the world is not stepped inside the loop, so each iteration builds
// from the same unchanged scene.
void BM_DrawList(benchmark::State& state) {
  ks::World world;
  std::string error;
  auto tables = ks::PresentationContent::Load(ks::ContentFolder(), error);
  // The emptiness test also protects front() below, which needs at least one name.
  if (!tables || tables->SpriteNames().empty()) {
    state.SkipWithError(("no sprite table: " + error).c_str());
    return;
  }
  const std::string sprite = tables->SpriteNames().front();
  world.SetService(tables);
  ks::presentation::Install(world);
  AddCamera(world);
  const int sprites = static_cast<int>(state.range(0));
  const int depth = static_cast<int>(state.range(1));
  for (int s = 0; s < sprites; ++s) {
    // Null makes the first node of each chain a root. The depth must be at least 1, or parent is
    // still null when the sprite is added.
    ks::GameObject* parent = nullptr;
    for (int d = 0; d < depth; ++d) {
      ks::GameObject* g = world.CreateObject("Node", parent);
      g->transform().localPosition = {0.01f, 0.02f, 0};
      g->transform().localEulerAngles.z = 1;
      parent = g;
    }
    // Replaces the last node's small offset with an x from -10 to 9 (s = 25 gives -5), still
    // relative to its moved and turned ancestors.
    parent->transform().localPosition = {static_cast<float>(s % 20) - 10, 0, 0};
    parent->AddComponent<ks::SpriteRenderer>()->SetSprite(sprite);
  }
  world.Step(1.0f / 60.0f);
  // The per-sprite figure divides by the requested count, so a sprite left out of the list would
  // make it look too cheap.
  if (ks::BuildDrawList(world).world.size() != static_cast<size_t>(sprites)) {
    state.SkipWithError("the sprites are not all in the draw list");
    return;
  }
  for (auto _ : state) {
    ks::DrawList list = ks::BuildDrawList(world);
    benchmark::DoNotOptimize(list.world.data());
  }
  state.counters["per_sprite_ns"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * sprites,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The first three runs vary only the depth; the runs at depth 8 vary only the sprite count.
BENCHMARK(BM_DrawList)
    ->Name("Scale/DrawList")
    ->Args({100, 1})
    ->Args({100, 8})
    ->Args({100, 32})
    ->Args({200, 8})
    ->Args({400, 8});

}  // namespace
