#pragma once
// Two small components for the sample scene and the engine's own tests: a Spinner that turns
// its object and a Counter that counts frames, calls a designer event list when it reaches its
// limit and reports its count when it goes away.
#include <cstdint>
#include <string>

#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace ks {

class Spinner : public Component {
  KS_COMPONENT(Spinner)

  Vec3 degreesPerSecond{0, 0, 90};

  void DeclareFields(FieldVisitor& v) override { v("degreesPerSecond", degreesPerSecond); }
  void DeclareMethods(MethodTable& t) override;
  void Update() override;
  /// Turns the other way.
  void Reverse() { degreesPerSecond = -degreesPerSecond; }
};

class Counter : public Component {
  KS_COMPONENT(Counter)

  std::string label = "Counter";
  int32_t limit = 0;   // frames before onLimit is called; 0 = never
  Ref<Spinner> watch;  // whose rotation the final report includes, if set
  EventList onLimit;

  int64_t frames = 0;
  int64_t added = 0;  // sum of the arguments of Add

  void DeclareFields(FieldVisitor& v) override {
    v("label", label);
    v("limit", limit);
    v("watch", watch);
    v("onLimit", onLimit);
  }
  void DeclareMethods(MethodTable& t) override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace ks
