// The presentation model's frame cost: 500 running tweens, 64 animators of every clip kind, and a
// canvas of 300 elements hit tested by a pointer every frame (and turned into a draw list),
// against the empty frame loop.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/world.h"
#include "platform/presentation/animator.h"
#include "platform/presentation/draw_list.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/presentation_content.h"
#include "platform/presentation/sprite.h"
#include "platform/presentation/tween.h"
#include "platform/presentation/ui.h"

namespace {

void BM_TweenFrame(benchmark::State& state) {
  ks::World world;
  ks::presentation::Install(world);
  ks::TweenSettings s;
  s.duration = 0.75f;
  // A tween that ran once would be over after 0.75 s, or 45 steps, leaving later iterations with
  // nothing to move. Ping-pong keeps all 500 running however many iterations are made.
  s.loop = ks::LoopType::pingPong;
  s.ease = ks::EaseType::easeInOutBack;
  for (int i = 0; i < 500; ++i) {
    ks::GameObject* g = world.CreateObject("Tweened" + std::to_string(i));
    ks::tween::MoveTo(g, {static_cast<float>(i % 20), 3, 0}, s);
  }
  for (auto _ : state)
    world.Step(1.0f / 60.0f);
  state.SetLabel("vs Engine/EmptyFrame");
}
BENCHMARK(BM_TweenFrame)->Name("Presentation/Frame500Tweens");

// Decorations: 64 sprites, each animated by one of five set-ups (a two-frame sprite swap, a
// bob, a squash, a pulse, a fade), with a dozen other set-ups in the tables.
void BM_AnimatorFrame(benchmark::State& state) {
  ks::World world;
  auto content = std::make_shared<ks::PresentationContent>();
  content->AddSprite({"LampA", "", {100, 100}, {0.5f, 0.5f}, 100});
  content->AddSprite({"LampB", "", {100, 100}, {0.5f, 0.5f}, 100});
  const ks::AnimationClipDef::Kind kinds[] = {
      ks::AnimationClipDef::Kind::SpriteSwap, ks::AnimationClipDef::Kind::Bob,
      ks::AnimationClipDef::Kind::Squash, ks::AnimationClipDef::Kind::Pulse,
      ks::AnimationClipDef::Kind::Fade};
  // Kinds repeat every five set-ups, so Decor0 to Decor4 cover each kind once. The sprites below
  // use just those five; the other twelve only fill the tables.
  for (int k = 0; k < 17; ++k) {
    ks::AnimatorControllerDef def;
    def.name = "Decor" + std::to_string(k);
    // No trigger is fired in this benchmark, so the default state has to be one with a clip for
    // the sprites to animate.
    def.defaultState = "Idle";
    ks::AnimationClipDef clip;
    clip.kind = kinds[k % 5];
    clip.frames = {"LampA", "LampB"};
    clip.fps = 4;
    clip.period = 1.5f + 0.1f * static_cast<float>(k);
    def.states = {{"Rest", {}, 0, true, ""},
                  {"Wake", clip, 0.5f, false, "Idle"},
                  {"Idle", clip, 0, true, ""}};
    def.transitions = {{"Poke", "*", "Wake"}, {"Sleep", "Idle", "Rest"}};
    content->AddAnimator(std::move(def));
  }
  // The tables are filled first, then handed to the world, then the presentation is installed, the
  // same order as in HeadlessShift.
  world.SetService(content);
  ks::presentation::Install(world);
  for (int i = 0; i < 64; ++i) {
    ks::GameObject* g = world.CreateObject("Decor" + std::to_string(i));
    // Integer division makes rows of sixteen: sprite 37 stands at (5, 2).
    g->transform().localPosition = {static_cast<float>(i % 16), static_cast<float>(i / 16), 0};
    g->AddComponent<ks::SpriteRenderer>()->SetSprite("LampA");
    // The object's number and its controller's differ: object Decor37 runs controller Decor2.
    g->AddComponent<ks::Animator>()->controller.name = "Decor" + std::to_string(i % 5);
  }
  // One step outside the timing keeps first-frame work out of the figure.
  world.Step(1.0f / 60.0f);
  for (auto _ : state)
    world.Step(1.0f / 60.0f);
  state.SetLabel("vs Engine/EmptyFrame");
}
BENCHMARK(BM_AnimatorFrame)->Name("Presentation/Frame64Animators");

// 30 panels of 9 buttons: 300 interface elements, each an image.
ks::World* BuildCanvas(ks::World& world) {
  ks::presentation::Install(world);
  ks::GameObject* root = world.CreateObject("Canvas");
  root->AddComponent<ks::RectTransform>();
  root->AddComponent<ks::Canvas>()->Refresh();
  for (int p = 0; p < 30; ++p) {
    ks::GameObject* panel = world.CreateObject("Panel" + std::to_string(p), root);
    auto* prt = panel->AddComponent<ks::RectTransform>();
    prt->sizeDelta = {300, 300};
    // Six columns and five rows: panel 8 lies at (-150, -200). Rows are 200 apart but panels 300
    // high, so neighbouring rows overlap and a point can lie over more than one panel.
    prt->SetAnchoredPosition(
        {static_cast<float>((p % 6) * 300 - 750), static_cast<float>((p / 6) * 200 - 400)});
    panel->AddComponent<ks::Image>();
    for (int b = 0; b < 9; ++b) {
      ks::GameObject* button = world.CreateObject("Button" + std::to_string(b), panel);
      auto* rt = button->AddComponent<ks::RectTransform>();
      rt->sizeDelta = {90, 90};
      // A three by three grid centred on the panel: button 5 lies at (100, 0). At 90 wide and 100
      // apart, buttons leave gaps of 10.
      rt->SetAnchoredPosition(
          {static_cast<float>((b % 3) * 100 - 100), static_cast<float>((b / 3) * 100 - 100)});
      button->AddComponent<ks::Image>();
      button->AddComponent<ks::Button>();
    }
  }
  // This is the caller's own world, handed back; ownership does not change.
  return &world;
}

void BM_CanvasRaycastFrame(benchmark::State& state) {
  ks::World world;
  BuildCanvas(world);
  int clicks = 0;
  for (auto* b : world.FindObjectsOfType<ks::Button>())
    b->onClick.AddListener([&clicks] { ++clicks; });
  float x = 0;
  for (auto _ : state) {
    // The pointer sweeps in steps of 37 from 0 to 1924, the first value past 1900, then starts
    // again at 0, so taps fall on different places.
    x = x > 1900 ? 0 : x + 37;
    // Press and release are queued at the same point before one step, so each frame handles a
    // whole tap.
    world.QueuePointer({ks::PointerEvent::Kind::Press, {x, 540}, {}});
    world.QueuePointer({ks::PointerEvent::Kind::Release, {x, 540}, {}});
    world.Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(ks::EventSystem::Of(world).IsPointerOverGameObject());
  }
  benchmark::DoNotOptimize(clicks);
  state.SetLabel("vs Engine/EmptyFrame");
}
BENCHMARK(BM_CanvasRaycastFrame)->Name("Presentation/Canvas300ElementsTapEachFrame");

void BM_CanvasDrawList(benchmark::State& state) {
  ks::World world;
  BuildCanvas(world);
  // The world is stepped once here and not in the loop, so each list is built from the same state.
  world.Step(1.0f / 60.0f);
  for (auto _ : state) {
    // The list is made and destroyed in each iteration, so its memory costs are part of the
    // figure.
    ks::DrawList list = ks::BuildDrawList(world);
    benchmark::DoNotOptimize(list.ui.data());
  }
  // The ratio sets building the list alone, with no world step, against a whole empty frame.
  state.SetLabel("vs Engine/EmptyFrame");
}
BENCHMARK(BM_CanvasDrawList)->Name("Presentation/Canvas300ElementsDrawList");

}  // namespace
