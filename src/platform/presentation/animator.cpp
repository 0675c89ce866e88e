/*
 * Plays the states of a named controller on an object by writing its sprite, position, scale or
 * alpha from the time spent in the state. StepAll steps the enabled animators, and each Step
 * either takes one transition or advances the time and poses. Enter records the resting values and
 * Pose works from them rather than from the last pose, so offsets do not add up; Leave puts them
 * back. Definitions are looked up by name and cached until the content or the controller name
 * changes.
 */
#include "platform/presentation/animator.h"

#include <cmath>

#include "platform/base/engine_log.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/presentation_content.h"
#include "platform/presentation/sprite.h"
#include "platform/presentation/ui.h"

namespace ks {

KS_REGISTER_COMPONENT(Animator);

namespace {
constexpr float kTwoPi = 6.28318530718f;

// A set duration wins over the clip's own length. Otherwise 6 frames at 12 fps last 0.5 s, and the
// other moving clips last one period. A state without a clip has length 0, so if it doesn't loop
// and names a next state, it moves on at its first step.
float NaturalLength(const AnimatorStateDef& s) {
  if (s.duration > 0) return s.duration;
  const AnimationClipDef& c = s.clip;
  switch (c.kind) {
    case AnimationClipDef::Kind::SpriteSwap:
      return static_cast<float>(c.frames.size()) / c.fps;
    case AnimationClipDef::Kind::Bob:
    case AnimationClipDef::Kind::Squash:
    case AnimationClipDef::Kind::Pulse:
    case AnimationClipDef::Kind::Fade:
      return c.period;
    case AnimationClipDef::Kind::None:
      break;
  }
  return 0;
}
}  // namespace

const AnimatorControllerDef* Animator::Definition() const {
  if (controller.empty()) return nullptr;
  return PresentationContent::Of(world()).FindAnimator(controller.name);
}

const AnimatorControllerDef* Animator::Resolve(const PresentationContent& content) {
  // The cached pointers belong to one content object at one revision, so a change of either, or of
  // the controller's name, forces a new lookup.
  if (&content == content_ && content.Revision() == contentRevision_ &&
      controller.name == definitionName_)
    return definition_;
  content_ = &content;
  contentRevision_ = content.Revision();
  definitionName_ = controller.name;
  definition_ = controller.empty() ? nullptr : content.FindAnimator(controller.name);
  // The current state is found again by its name, so it carries on with its new definition and
  // keeps its time. If the name is gone this is null, and Step then poses nothing.
  stateDef_ = definition_ ? definition_->FindState(state_) : nullptr;
  return definition_;
}

void Animator::Awake() {
  presentation::EnsureSystems(world());
  if (const auto* def = Resolve(PresentationContent::Of(world())))
    Enter(def->FindState(def->defaultState));
  else if (!controller.empty())
    engine_log::Warn("animator on '" + gameObject().Path() + "': no set-up named '" +
                     controller.name + "'");
}

void Animator::OnEnable() {
  LiveList<Animator>::Of(world()).Add(this);
}

// Leave returns the object to its resting values, so that it isn't left halfway through a bob or a
// fade.
void Animator::OnDisable() {
  LiveList<Animator>::Of(world()).Remove(this);
  Leave();
}

// The trigger waits until a transition in Step uses it or ResetTrigger removes it, even if the
// current state has no use for it yet.
void Animator::SetTrigger(std::string_view name) {
  triggers_.Insert(name);
}

void Animator::ResetTrigger(std::string_view name) {
  triggers_.Erase(name);
}

bool Animator::Play(std::string_view name) {
  const auto* def = Resolve(PresentationContent::Of(world()));
  const AnimatorStateDef* s = def ? def->FindState(name) : nullptr;
  if (!s) {
    engine_log::Warn("animator on '" + gameObject().Path() + "' has no state '" +
                     std::string(name) + "'");
    return false;
  }
  Enter(s);
  return true;
}

void Animator::Leave() {
  // Without a pose to undo, the stored values may be old, and writing them would overwrite a
  // position set elsewhere.
  if (!posed_) return;
  posed_ = false;
  transform().localPosition = basePosition_;
  transform().localScale = baseScale_;
  ApplyAlpha(baseAlpha_);
}

void Animator::Enter(const AnimatorStateDef* s) {
  // Must come before the resting values are read. With a rest height of 10 and a bob now at 12,
  // the next state would otherwise take 12 as its rest and the object would drift.
  Leave();
  stateTime_ = 0;
  if (!s) return;  // the state (and its definition) stay as they were
  state_ = s->name;
  stateDef_ = s;
  basePosition_ = transform().localPosition;
  baseScale_ = transform().localScale;
  baseAlpha_ = 1;
  if (auto* r = GetComponent<SpriteRenderer>())
    baseAlpha_ = r->color.a;
  else if (auto* g = GetComponent<Graphic>())
    baseAlpha_ = g->color.a;
  // A sprite swap touches none of the three saved values, so Leave has nothing to restore and the
  // last sprite stays.
  posed_ = s->clip.kind != AnimationClipDef::Kind::None &&
           s->clip.kind != AnimationClipDef::Kind::SpriteSwap;
  Pose(*s);
}

void Animator::ApplyFrame(const std::string& sprite) {
  // Called every frame of a sprite swap: the name is assigned only when it changes, into the
  // string the renderer already has (no copy made per frame).
  if (auto* r = GetComponent<SpriteRenderer>(); r && r->sprite.name != sprite)
    r->sprite.name = sprite;
  if (auto* i = GetComponent<Image>(); i && i->sprite.name != sprite) i->sprite.name = sprite;
}

void Animator::ApplyAlpha(float a) {
  if (auto* r = GetComponent<SpriteRenderer>()) r->color.a = a;
  if (auto* g = GetComponent<Graphic>()) g->color.a = a;
}

void Animator::Pose(const AnimatorStateDef& s) {
  const AnimationClipDef& c = s.clip;
  float length = NaturalLength(s);
  float t = stateTime_;
  if (!s.loop && length > 0) t = std::min(t, length);
  // One full sine wave per period: with a period of 2 s, t = 0.5 gives 1 and t = 1.5 gives -1.
  float phase = c.period > 0 ? std::sin(t / c.period * kTwoPi) : 0;
  switch (c.kind) {
    case AnimationClipDef::Kind::None:
      break;
    case AnimationClipDef::Kind::SpriteSwap: {
      auto n = static_cast<int64_t>(c.frames.size());
      auto i = static_cast<int64_t>(std::floor(t * c.fps));
      // With 4 frames at 10 fps, t = 0.45 gives index 4, which wraps to 0 in a loop and otherwise
      // holds at 3, the last frame.
      i = s.loop ? i % n : std::min(i, n - 1);
      ApplyFrame(c.frames[static_cast<size_t>(i)]);
      break;
    }
    case AnimationClipDef::Kind::Bob:
      transform().localPosition = basePosition_ + Vec3{0, c.amplitude * phase, 0};
      break;
    case AnimationClipDef::Kind::Squash: {
      // Wider as it gets flatter, like jelly.
      float k = c.amplitude * phase;
      transform().localScale = baseScale_.Scaled({1 + k, 1 - k, 1});
      break;
    }
    case AnimationClipDef::Kind::Pulse: {
      // The absolute value makes two swells per period, both in the same direction.
      float k = 1 + c.amplitude * std::fabs(phase);
      transform().localScale = baseScale_ * k;
      break;
    }
    case AnimationClipDef::Kind::Fade: {
      float u = length > 0 ? std::fmod(t, length) / length : 1;
      // At exactly the full length fmod gives 0, which would jump back to the starting alpha, so a
      // finished fade is held at its end.
      if (!s.loop && t >= length) u = 1;
      ApplyAlpha(baseAlpha_ * Lerp(c.from, c.to, u));
      break;
    }
  }
}

void Animator::Step(float dt) {
  Step(dt, PresentationContent::Of(world()));
}

void Animator::Step(float dt, const PresentationContent& content) {
  const auto* def = Resolve(content);
  if (!def) return;
  const AnimatorStateDef* s = stateDef_;
  // Transitions: the first (in file order) whose trigger is set and which leaves this state.
  for (auto& tr : def->transitions) {
    if (!triggers_.Contains(tr.trigger)) continue;
    if (tr.from != "*" && tr.from != state_) continue;
    // Only the trigger that was used is removed; others stay set for later steps. At most one
    // transition happens per step, and the new state starts at time 0 without this frame's dt.
    triggers_.Erase(tr.trigger);
    Enter(def->FindState(tr.to));
    return;
  }
  if (!s) return;
  stateTime_ += dt;
  float length = NaturalLength(*s);
  // Looping states leave only by a trigger or Play. A state that doesn't loop and has no next
  // holds its last pose.
  if (!s->loop && stateTime_ >= length && !s->next.empty()) {
    Pose(*s);  // the last pose, so a held sprite is the final frame
    Enter(def->FindState(s->next));
    return;
  }
  Pose(*s);
}

void Animator::DeclareFields(FieldVisitor& v) {
  v("controller", controller);
  v("unscaledTime", unscaledTime);
}

void Animator::DeclareMethods(MethodTable& t) {
  t.Add("SetTrigger", [this](const std::string& n) { SetTrigger(n); });
  t.Add("ResetTrigger", [this](const std::string& n) { ResetTrigger(n); });
  t.Add("Play", [this](const std::string& n) { Play(n); });
}

namespace animation {
void StepAll(World& world) {
  const auto& animators = LiveList<Animator>::Of(world).Items();
  if (animators.empty()) return;
  // Fetched once for the whole walk, so that each animator needs only the cheap check in Resolve.
  const PresentationContent& content = PresentationContent::Of(world);
  const Time& clock = world.time();
  for (Animator* a : animators)
    a->Step(a->unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime, content);
}
}  // namespace animation

}  // namespace ks
