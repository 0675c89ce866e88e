/*
 * Advances two components once per frame: one turns its object by speed times frame time, the
 * other counts frames and fires an event list at a limit.
 */
#include "demo_components.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace ks {

KS_REGISTER_COMPONENT(Spinner);
KS_REGISTER_COMPONENT(Counter);

namespace {
// fmod keeps the sign of its input: -30 stays -30 and becomes 330 here, while 725 becomes 5.
float Wrap(float degrees) {
  degrees = std::fmod(degrees, 360.0f);
  return degrees < 0 ? degrees + 360.0f : degrees;
}
}  // namespace

void Spinner::DeclareMethods(MethodTable& t) {
  t.Add("Reverse", [this] { Reverse(); });
  t.Add("SetSpeed", [this](float z) { degreesPerSecond.z = z; });
}

void Spinner::Update() {
  Vec3& e = transform().localEulerAngles;
  e = e + degreesPerSecond * world().time().deltaTime;
  e = {Wrap(e.x), Wrap(e.y), Wrap(e.z)};
}

void Counter::DeclareMethods(MethodTable& t) {
  t.Add("Add", [this](int n) { added += n; });
  t.Add("Reset", [this] { frames = 0; });
}

void Counter::Update() {
  ++frames;
  // Equality makes the list fire once per count; Reset puts frames back to 0, so it can fire
  // again.
  if (limit > 0 && frames == limit) onLimit.Invoke();
}

void Counter::OnDestroy() {
  if (Spinner* s = watch.get())
    log::Info("{}: {} frames; '{}' at {:.1f} degrees", label, frames, s->gameObject().name,
              s->transform().localEulerAngles.z);
  else
    log::Info("{}: {} frames", label, frames);
}

}  // namespace ks
