/*
 * Emits, moves and retires particles for components whose settings are looked up by name in the
 * world's content tables. Enabling puts a component on the world's live list, and StepAll walks
 * that list once a frame. Play resets the cycle and fires the burst; Step first ages and moves
 * what is alive, then emits more. The end of an unlooped cycle only halts emission, so the last
 * particles die out by age. Without a definition, playing and stepping do nothing.
 */
#include "platform/presentation/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/base/engine_log.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/presentation/accessibility.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/presentation_content.h"

namespace ks {

KS_REGISTER_COMPONENT(ParticleSystem);

// Looked up afresh on each call, so the component holds no pointer that a change of the tables
// could spoil.
const EmitterDef* ParticleSystem::Definition() const {
  if (emitter.empty()) return nullptr;
  return PresentationContent::Of(world()).FindEmitter(emitter.name);
}

void ParticleSystem::Awake() {
  presentation::EnsureSystems(world());
  if (!emitter.empty() && !Definition())
    engine_log::Warn("particles on '" + gameObject().Path() + "': no emitter named '" +
                     emitter.name + "'");
  if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
  LiveList<ParticleSystem>::Of(world()).Add(this);
}

void ParticleSystem::OnDisable() {
  LiveList<ParticleSystem>::Of(world()).Remove(this);
  // OnEnable does not call Play, so a system enabled again stays still until something plays it.
  Stop(true);
}

namespace {
// A burst's count; with reduced motion a part of it (at least one of a burst).
int Burst(const EmitterDef& d) {
  if (d.burst <= 0 || !accessibility::ReducedMotion()) return d.burst;
  // The cast truncates: a burst of 1 at a factor of 0.5 gives 0, which max lifts back to 1.
  return std::max(1,
                  static_cast<int>(static_cast<float>(d.burst) * accessibility::kReducedParticles));
}
}  // namespace

void ParticleSystem::Play() {
  const EmitterDef* d = Definition();
  if (!d) return;
  emitting_ = true;
  cycleTime_ = 0;
  owed_ = 0;
  for (int i = 0; i < Burst(*d); ++i)
    Emit(*d);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
}

bool ParticleSystem::IsPlaying() const {
  return emitting_ || !particles_.empty();
}

void ParticleSystem::Emit(const EmitterDef& d) {
  // At the cap the new particle is dropped, not postponed, and no random number is drawn.
  if (static_cast<int>(particles_.size()) >= d.maxParticles) return;
  Random& r = world().random();
  // Spread is centred on straight up.
  float deg = 90 + r.Range(-d.spread / 2, d.spread / 2);
  // A spread of 60 gives angles from 60 to 120 degrees.
  float rad = deg * 3.14159265f / 180;
  Particle p;
  p.position = transform().position();
  p.velocity = Vec3{std::cos(rad), std::sin(rad), 0} * d.speed;
  p.lifetime = d.lifetime;
  particles_.push_back(p);
}

float ParticleSystem::SizeOf(const Particle& p) const {
  const EmitterDef* d = Definition();
  if (!d) return 0;
  // A lifetime of 0 counts as fully aged, which avoids dividing by zero.
  float u = p.lifetime > 0 ? p.age / p.lifetime : 1;
  return Lerp(d->startSize, d->endSize, u);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  const EmitterDef* d = Definition();
  if (!d) return Color::White();
  float u = p.lifetime > 0 ? p.age / p.lifetime : 1;
  return Lerp(d->startColor, d->endColor, u);
}

void ParticleSystem::Step(float dt) {
  const EmitterDef* d = Definition();
  if (!d) return;
  for (auto& p : particles_) {
    p.age += dt;
    // Velocity changes before position uses it: from 5 with gravity -10 and dt 0.1 it becomes 4,
    // and the particle rises 0.4.
    p.velocity.y += d->gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting_) return;
  cycleTime_ += dt;
  owed_ +=
      d->rate * dt * (accessibility::ReducedMotion() ? accessibility::kReducedParticles : 1.0f);
  // At rate 10 and dt 0.25, 2.5 are owed: two are emitted and 0.5 waits for the next step.
  while (owed_ >= 1) {
    owed_ -= 1;
    Emit(*d);
  }
  if (cycleTime_ >= d->duration) {
    if (d->loop) {
      cycleTime_ = 0;
      for (int i = 0; i < Burst(*d); ++i)
        Emit(*d);
    } else {
      emitting_ = false;
    }
  }
}

void ParticleSystem::DeclareFields(FieldVisitor& v) {
  v("emitter", emitter);
  v("playOnAwake", playOnAwake);
  v("sortingLayerName", sortingLayerName);
  v("sortingOrder", sortingOrder);
}

void ParticleSystem::DeclareMethods(MethodTable& t) {
  t.Add("Play", [this] { Play(); });
  t.Add("Stop", [this] { Stop(); });
}

namespace particles {
void StepAll(World& world) {
  float dt = world.time().deltaTime;
  for (ParticleSystem* p : LiveList<ParticleSystem>::Of(world).Items())
    p->Step(dt);
}
}  // namespace particles

}  // namespace ks
