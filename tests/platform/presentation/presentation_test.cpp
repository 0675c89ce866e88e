// Camera, colliders, sprites and the draw list, animators, particles, audio and content tables.
#include <gtest/gtest.h>

#include "platform/backends/headless/headless_audio.h"
#include "platform/base/files.h"
#include "platform/presentation/accessibility.h"
#include "platform/presentation/animator.h"
#include "platform/presentation/audio.h"
#include "platform/presentation/collider.h"
#include "platform/presentation/draw_list.h"
#include "platform/presentation/particles.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/presentation_content.h"
#include "platform/presentation/sprite.h"
#include "presentation_support.h"
#include "test_world.h"

namespace ks {
namespace {

class PresentationTest : public ::testing::Test {
 protected:
  test::TestWorld tw;
  World& w = tw.world();
  std::shared_ptr<PresentationContent> content = std::make_shared<PresentationContent>();
  void SetUp() override {
    content->AddSprite({"Box", "", {100, 100}, {0.5f, 0.5f}, 100});
    content->AddSprite({"Frame1", "", {100, 100}, {0.5f, 0.5f}, 100});
    content->AddSprite({"Frame2", "", {100, 100}, {0.5f, 0.5f}, 100});
    content->SetSortingLayers({"Default", "CustomerBackLayer", "CustomerFrontLayer"});
    content->AddClip({"Tap", "", 0.2f});
    w.SetService(content);
    presentation::Install(w);
  }
  SpriteRenderer* MakeSprite(std::string name, Vec3 pos, std::string layer = "Default",
                             int order = 0) {
    GameObject* g = w.CreateObject(std::move(name));
    g->transform().localPosition = pos;
    auto* r = g->AddComponent<SpriteRenderer>();
    r->SetSprite("Box");
    r->sortingLayerName.name = std::move(layer);
    r->sortingOrder = order;
    return r;
  }
};

TEST_F(PresentationTest, CameraConvertsBetweenWorldScreenAndViewport) {
  Camera* cam = test::MakeCamera(w, 5);
  cam->transform().localPosition = {2, 1, -10};
  Vec3 s = cam->WorldToScreenPoint({2, 1, 0});
  EXPECT_NEAR(s.x, 960, 1e-3);
  EXPECT_NEAR(s.y, 540, 1e-3);
  EXPECT_NEAR(s.z, 10, 1e-4);
  Vec3 top = cam->WorldToViewportPoint({2, 6, 0});
  EXPECT_NEAR(top.y, 1, 1e-5);
  Vec3 left = cam->WorldToViewportPoint({2 - 5 * 16.0f / 9.0f, 1, 0});
  EXPECT_NEAR(left.x, 0, 1e-5);
  Vec3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint({-3.5f, 2.25f, 0}));
  EXPECT_NEAR(back.x, -3.5f, 1e-4);
  EXPECT_NEAR(back.y, 2.25f, 1e-4);
  Vec3 corner = cam->ViewportToScreenPoint({1, 1, 0});
  EXPECT_EQ(corner, Vec3(1920, 1080, 0));
}

TEST_F(PresentationTest, CollidersAnswerWhichObjectIsUnderThePointer) {
  test::MakeCamera(w, 5);
  GameObject* plate = w.CreateObject("Plate");
  plate->AddComponent<BoxCollider2D>()->size = {2, 1};
  plate->transform().localEulerAngles = {0, 0, 90};  // now tall and thin
  GameObject* coin = w.CreateObject("Coin");
  coin->transform().localPosition = {0, 0, -1};  // nearer the camera
  auto* round = coin->AddComponent<CircleCollider2D>();
  round->radius = 0.25f;
  coin->transform().localScale = {2, 2, 1};
  EXPECT_EQ(physics2d::OverlapPoint(w, {0, 0.4f}), round);  // 0.5 after scaling
  EXPECT_EQ(physics2d::OverlapPoint(w, {0, 0.9f})->gameObject().name, "Plate");
  EXPECT_EQ(physics2d::OverlapPoint(w, {0.9f, 0}), nullptr);
  Vec3 screen = Camera::Main(w)->WorldToScreenPoint({0, 0.9f, 0});
  EXPECT_EQ(physics2d::HitTestScreen(w, {screen.x, screen.y})->gameObject().name, "Plate");
  coin->SetActive(false);
  EXPECT_EQ(physics2d::OverlapPoint(w, {0, 0})->gameObject().name, "Plate");
}

TEST_F(PresentationTest, DrawListSortsByLayerOrderAndDepthThenDrawsCanvases) {
  test::MakeCamera(w, 5);
  MakeSprite("Front", {0, 0, 0}, "CustomerFrontLayer", 0);
  MakeSprite("BackHigh", {0, 0, 0}, "CustomerBackLayer", 5);
  MakeSprite("BackLowFar", {0, 0, 3}, "CustomerBackLayer", 1);
  MakeSprite("BackLowNear", {0, 0, 1}, "CustomerBackLayer", 1);
  SpriteRenderer* hidden = MakeSprite("Hidden", {0, 0, 0});
  hidden->SetEnabled(false);
  SpriteRenderer* flipped = MakeSprite("Flipped", {3, 0, 0});
  flipped->transform().localScale = {-1, 1, 1};

  Canvas* canvas = test::MakeCanvas(w);
  Image* bar = test::MakeImage(w, "Bar", &canvas->gameObject(), {0, 0}, {200, 20});
  bar->type = ImageType::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  bar->SetFillAmount(0.5f);
  Text* label = w.CreateObject("Label", &canvas->gameObject())->AddComponent<Text>();
  label->gameObject().AddComponent<RectTransform>();
  label->text = "Coins\n120";
  tw.Frames(1);

  DrawList list = BuildDrawList(w);
  std::vector<std::string> order;
  for (auto& item : list.world)
    order.push_back(item.object->name);
  EXPECT_EQ(order, (std::vector<std::string>{"Flipped", "BackLowFar", "BackLowNear", "BackHigh",
                                             "Front"}));
  // One world unit is 108 pixels at this camera; a mirrored sprite swaps its corners.
  const DrawItem& f = list.world[0];
  EXPECT_NEAR(f.vertices[0].position.x - f.vertices[1].position.x, 108, 1e-2);

  ASSERT_EQ(list.ui.size(), 2u);
  EXPECT_EQ(list.ui[0].kind, DrawItem::Kind::Image);
  float right = 0;
  for (auto& v : list.ui[0].vertices)
    right = std::max(right, v.position.x);
  EXPECT_NEAR(right, 960, 1e-3);  // half of a bar from 860 to 1060
  EXPECT_EQ(list.ui[1].lines, (std::vector<std::string>{"Coins", "120"}));
}

// A world-space canvas rides on a kitchen object: its images are placed through the camera,
// follow the object, and never take a tap from the collider below them.
TEST_F(PresentationTest, AWorldSpaceCanvasIsDrawnWhereItsObjectIsAndTakesNoTaps) {
  test::MakeCamera(w, 5);  // 108 pixels per world unit on a 1920 x 1080 screen
  GameObject* stove = w.CreateObject("Stove");
  stove->transform().localPosition = {2, -1, 0};
  stove->AddComponent<BoxCollider2D>()->size = {2, 2};
  GameObject* ringRoot = w.CreateObject("Ring", stove);
  ringRoot->AddComponent<RectTransform>()->sizeDelta = {100, 100};
  auto* canvas = ringRoot->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  ringRoot->transform().localPosition = {};
  ringRoot->transform().localScale = {0.01f, 0.01f, 1};  // 100 canvas units a world unit
  Image* ring = test::MakeImage(w, "Fill", ringRoot, {0, 0}, {100, 100});
  ring->type = ImageType::Filled;
  ring->fillMethod = FillMethod::Horizontal;
  ring->SetFillAmount(0.5f);
  tw.Frames(1);

  auto bounds = [&] {
    DrawList list = BuildDrawList(w);
    EXPECT_EQ(list.ui.size(), 1u);
    Rect r{};
    if (list.ui.empty()) return r;
    Vec2 lo = list.ui[0].vertices[0].position, hi = lo;
    for (auto& v : list.ui[0].vertices) {
      lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
      hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    return Rect::FromMinMax(lo, hi);
  };
  Rect r = bounds();
  // The stove's centre is at (960 + 2 * 108, 540 - 108); the half-filled unit square spans
  // half a unit left of it.
  EXPECT_NEAR(r.x, 1176 - 54, 0.1);
  EXPECT_NEAR(r.width, 54, 0.1);
  EXPECT_NEAR(r.y, 432 - 54, 0.1);
  EXPECT_NEAR(r.height, 108, 0.1);
  EXPECT_NEAR(canvas->scaleFactor(), 1.08f, 1e-3);

  stove->transform().localPosition = {0, 0, 0};
  tw.Frames(1);
  EXPECT_NEAR(bounds().x, 960 - 54, 0.1);

  Vec3 screen = Camera::Main(w)->WorldToScreenPoint({0, 0, 0});
  EXPECT_EQ(EventSystem::Of(w).Raycast({screen.x, screen.y}), nullptr);
  EXPECT_EQ(physics2d::HitTestScreen(w, {screen.x, screen.y})->gameObject().name, "Stove");
}

TEST_F(PresentationTest, AnimatorTriggersMoveBetweenStates) {
  AnimatorControllerDef def;
  def.name = "Machine";
  def.defaultState = "Off";
  AnimationClipDef off, on, jelly;
  off.kind = on.kind = AnimationClipDef::Kind::SpriteSwap;
  off.frames = {"Frame1"};
  on.frames = {"Frame1", "Frame2"};
  on.fps = 10;
  jelly.kind = AnimationClipDef::Kind::Squash;
  def.states = {
      {"Off", off, 0, true, ""}, {"On", on, 0, true, ""}, {"Jelly", jelly, 0.3f, false, "Off"}};
  def.transitions = {{"ON", "Off", "On"}, {"OFF", "On", "Off"}, {"JellyAnimation", "*", "Jelly"}};
  content->AddAnimator(def);
  SpriteRenderer* r = MakeSprite("Machine", {0, 0, 0});
  auto* a = r->gameObject().AddComponent<Animator>();
  a->controller.name = "Machine";
  a->Play("Off");
  EXPECT_EQ(a->CurrentState(), "Off");

  a->SetTrigger("OFF");  // no way out of Off with it: it stays set
  tw.Frames(2);
  EXPECT_EQ(a->CurrentState(), "Off");
  EXPECT_TRUE(a->IsTriggerSet("OFF"));
  a->ResetTrigger("OFF");
  a->SetTrigger("ON");
  tw.Frames(1);
  EXPECT_EQ(a->CurrentState(), "On");
  EXPECT_FALSE(a->IsTriggerSet("ON"));
  tw.Frames(7);  // past the first frame at ten a second
  EXPECT_EQ(r->sprite.name, "Frame2");

  a->SetTrigger("JellyAnimation");
  tw.Frames(1);
  EXPECT_EQ(a->CurrentState(), "Jelly");
  tw.Frames(5);
  EXPECT_NE(r->transform().localScale, Vec3::One());
  tw.Frames(20);
  EXPECT_EQ(a->CurrentState(), "Off");
  EXPECT_EQ(r->transform().localScale, Vec3::One());  // the squash let go of the scale
  EXPECT_FALSE(a->Play("Dancing"));
  EXPECT_TRUE(tw.log().Contains("has no state 'Dancing'"));
}

// An animator keeps what it looked up between frames; a set-up replaced after it started, a
// state list changed under it, new tables for the world and a set-up renamed on the component
// are all followed on the next frame (the old definitions are gone: the sanitizer build catches a
// pointer kept into them).
TEST_F(PresentationTest, AnimatorFollowsSetUpsChangedWhileItRuns) {
  auto lamp = [](std::string name, std::vector<std::string> glowFrames, std::string extra) {
    AnimatorControllerDef def;
    def.name = std::move(name);
    def.defaultState = "Glow";
    AnimationClipDef glow, other;
    glow.kind = other.kind = AnimationClipDef::Kind::SpriteSwap;
    glow.frames = std::move(glowFrames);
    other.frames = {"Box"};
    // A state before Glow, so Glow's definition moves when the list is rebuilt.
    if (!extra.empty()) def.states.push_back({extra, other, 0, true, ""});
    def.states.push_back({"Glow", glow, 0, true, ""});
    def.transitions = {{"Dim", "*", extra.empty() ? "Glow" : extra}};
    return def;
  };
  content->AddAnimator(lamp("Lamp", {"Frame1"}, ""));
  SpriteRenderer* r = MakeSprite("Lamp", {0, 0, 0});
  auto* a = r->gameObject().AddComponent<Animator>();
  a->controller.name = "Lamp";
  a->Play("Glow");
  tw.Frames(2);
  ASSERT_EQ(r->sprite.name, "Frame1");

  // The same name added again: the old states are freed.
  content->AddAnimator(lamp("Lamp", {"Frame2", "Frame2"}, "Off"));
  tw.Frames(1);
  EXPECT_EQ(r->sprite.name, "Frame2");
  EXPECT_EQ(a->CurrentState(), "Glow");
  a->SetTrigger("Dim");  // the new set-up's transitions
  tw.Frames(1);
  EXPECT_EQ(a->CurrentState(), "Off");
  EXPECT_EQ(r->sprite.name, "Box");

  // The state it is in taken out of the set-up: it holds its pose, as when it never had it.
  a->Play("Glow");
  tw.Frames(1);
  content->AddAnimator([&] {
    auto d = lamp("Lamp", {"Frame1"}, "Off");
    d.states.pop_back();
    d.defaultState = "Off";
    return d;
  }());
  tw.Frames(2);
  EXPECT_EQ(r->sprite.name, "Frame2");
  EXPECT_EQ(a->CurrentState(), "Glow");

  // Another set-up named on the component at run time.
  content->AddAnimator(lamp("Candle", {"Frame1"}, ""));
  a->controller.name = "Candle";
  tw.Frames(1);
  EXPECT_EQ(r->sprite.name, "Frame1");

  // New tables for the world, the old ones freed.
  auto fresh = std::make_shared<PresentationContent>(*content);
  fresh->AddAnimator(lamp("Candle", {"Frame2"}, ""));
  w.SetService(fresh);
  content.reset();
  tw.Frames(1);
  EXPECT_EQ(r->sprite.name, "Frame2");
  a->controller.name = "Gone";  // a name no set-up has: it stops moving
  tw.Frames(1);
  EXPECT_EQ(r->sprite.name, "Frame2");
  EXPECT_EQ(a->Definition(), nullptr);
}

TEST_F(PresentationTest, ParticlesPlayStopAndDie) {
  EmitterDef fx;
  fx.name = "Sparks";
  fx.sprite = "Box";
  fx.burst = 5;
  fx.rate = 0;
  fx.duration = 0.2f;
  fx.lifetime = 0.5f;
  content->AddEmitter(fx);
  GameObject* g = w.CreateObject("Fireworks");
  auto* p = g->AddComponent<ParticleSystem>();
  p->playOnAwake = false;
  p->emitter.name = "Sparks";
  EXPECT_FALSE(p->IsPlaying());
  p->Play();
  EXPECT_EQ(p->particles().size(), 5u);
  EXPECT_TRUE(p->IsPlaying());
  tw.Seconds(0.3);
  EXPECT_FALSE(p->IsEmitting());
  EXPECT_TRUE(p->IsPlaying());  // the sparks still fly
  tw.Seconds(0.3);
  EXPECT_FALSE(p->IsPlaying());
  p->Play();
  p->Stop(true);
  EXPECT_FALSE(p->IsPlaying());
}

TEST_F(PresentationTest, ReducedMotionEmitsAThirdOfTheParticles) {
  EmitterDef fx;
  fx.name = "Steam";
  fx.sprite = "Box";
  fx.burst = 9;
  fx.rate = 30;
  fx.duration = 5;
  fx.lifetime = 5;
  fx.maxParticles = 1000;
  content->AddEmitter(fx);
  auto emitted = [&](bool reduced) {
    accessibility::SetReducedMotion(reduced);
    GameObject* g = w.CreateObject("Pot");
    auto* p = g->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->emitter.name = "Steam";
    p->Play();
    const size_t burst = p->particles().size();
    tw.Seconds(1);
    return std::pair{burst, p->particles().size()};
  };
  const auto [burst, full] = emitted(false);
  const auto [fewBurst, few] = emitted(true);
  EXPECT_EQ(burst, 9u);
  EXPECT_EQ(fewBurst, 2u);  // a third of nine, rounded down
  EXPECT_NEAR(static_cast<double>(full - burst), 30, 2);
  EXPECT_NEAR(static_cast<double>(few - fewBurst), 9, 2);
}

TEST_F(PresentationTest, AudioSourcesPlayAtAClampedVolumeAndEnd) {
  GameObject* g = w.CreateObject("Sound");
  auto* tap = g->AddComponent<AudioSource>();
  tap->clip.name = "Tap";
  tap->SetVolume(1.8f);
  EXPECT_EQ(tap->volume(), 1);
  tap->SetVolume(-0.5f);
  EXPECT_EQ(tap->volume(), 0);
  tap->SetVolume(0.4f);
  tap->Play();
  HeadlessAudio* audio = HeadlessAudioOf(w);
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(tap->isPlaying());
  EXPECT_FLOAT_EQ(audio->VolumeOf("Tap"), 0.4f);
  w.time().timeScale = 0;  // sound does not stop with the game clock
  tw.Seconds(0.25);
  EXPECT_FALSE(tap->isPlaying());

  auto* music = g->AddComponent<AudioSource>();
  music->clip.name = "Unknown";
  music->loop = true;
  music->Play();
  tw.Seconds(5);
  EXPECT_TRUE(music->isPlaying());
  music->Stop();
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(audio->PlayCount("Tap"), 1u);
  g->SetActive(false);
}

class PresentationContentTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(files::WriteAllAtomic(dir.File(name), text));
  }
  std::string LoadError() {
    std::string error;
    auto c = PresentationContent::Load(dir.path(), error);
    EXPECT_EQ(c == nullptr, !error.empty());
    return error;
  }
};

TEST_F(PresentationContentTest, TheShippedTablesLoad) {
  std::string error;
  auto c = PresentationContent::Load(PresentationContent::DefaultContentDir(), error);
  ASSERT_TRUE(c) << error;
  for (const char* layer : {"CustomerBackLayer", "CustomerFrontLayer", "CustomerExitLayer1",
                            "CustomerExitLayer2", "CustomerExitLayer3", "CustomerExitLayer4"})
    EXPECT_GE(c->SortingLayerIndex(layer), 0) << layer;
  for (const char* trigger :
       {"JellyAnimation", "ClickAnimaton", "happyEntry", "sad", "ON", "OFF"}) {
    bool found = false;
    for (auto& name : c->AnimatorNames())
      found = found || c->FindAnimator(name)->HasTrigger(trigger);
    EXPECT_TRUE(found) << trigger;
  }
}

TEST_F(PresentationContentTest, BadTablesNameTheFileEntryAndField) {
  struct Case {
    const char* file;
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"sprites.json", R"({"sprites": [{"name": "A", "size": [1]}]})",
       "sprites.json: sprite 'A': field 'size': expected [x, y]"},
      {"sprites.json", R"({"sprites": [{"name": "A"}, {"name": "A"}]})",
       "sprites.json: sprite 'A': field 'name': listed twice"},
      {"sorting-layers.json", R"({"layers": ["Back", "Default"]})",
       "sorting-layers.json: field 'layers': the first layer must be \"Default\""},
      {"animators/Chef.json",
       R"({"name": "Chef", "defaultState": "Idle", "states": [{"name": "Idle"}],
           "transitions": [{"trigger": "sad", "to": "Sad"}]})",
       "animators/Chef.json: transition 'sad': field 'to': unknown state 'Sad'"},
      {"animators/Chef.json",
       R"({"name": "Chef", "defaultState": "Idle",
           "states": [{"name": "Idle", "clip": {"kind": "spriteSwap", "frames": ["Nope"]}}]})",
       "animators/Chef.json: state 'Idle': field 'frames': unknown sprite 'Nope'"},
      {"animators/Chef.json",
       R"({"name": "Chef", "defaultState": "Idle", "states": [{"name": "Idle", "clip": {"kind": "wobble"}}]})",
       "animators/Chef.json: state 'Idle': field 'clip.kind': unknown value 'wobble': expected one "
       "of none, spriteSwap, bob, squash, pulse, fade"},
      {"particles/Smoke.json", R"({"name": "Smoke", "sprite": "Puff"})",
       "particles/Smoke.json: field 'sprite': unknown sprite 'Puff'"},
      {"audio-clips.json", "{not json",
       "audio-clips.json: bad JSON: parse error at line 1, column 3: "
       "syntax error while parsing object key - invalid literal; last read: '{no'; expected "
       "string literal"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.File("animators"));
    std::filesystem::create_directories(dir.File("particles"));
    Write(c.file, c.text);
    EXPECT_EQ(LoadError(), dir.File(c.error)) << c.file;
  }
}

TEST_F(PresentationContentTest, TheKitchensSpritesAreASecondTableWithNamesOfTheirOwn) {
  Write("sprites.json", R"({"sprites": [{"name": "Coin", "size": [64, 64]}]})");
  Write("kitchen-sprites.json", R"(// Generated by a tool: do not edit; run it again.
    {"sprites": [{"name": "Donut", "size": [92, 92]}]})");
  std::string error;
  auto c = PresentationContent::Load(dir.path(), error);
  ASSERT_TRUE(c) << error;
  ASSERT_TRUE(c->FindSprite("Coin") && c->FindSprite("Donut"));
  EXPECT_EQ(c->FindSprite("Donut")->size, Vec2(92, 92));

  Write("kitchen-sprites.json", R"({"sprites": [{"name": "Donut"}, {"name": "Coin"}]})");
  EXPECT_EQ(
      LoadError(),
      dir.File("kitchen-sprites.json: sprite 'Coin': field 'name': also listed in sprites.json"));
}

}  // namespace
}  // namespace ks
