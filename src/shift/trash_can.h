#pragma once
// The trash can beside the plates. A press on a plate that no customer takes picks it; a tap
// on the can then throws that plate's food away. Every throw, by the can or by a quick second
// press on the plate, ends in the can's puff and bump.
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace ks {

class ParticleSystem;
class PlayITween;
class SingleOrderServe;

class TrashCan : public Component {
  KS_COMPONENT(TrashCan)
 public:
  Ref<ParticleSystem> puff;  ///< played on every throw
  Ref<PlayITween> bump;      ///< the can's punch, played on every throw
  Ref<GameObject> open;      ///< shown while a picked plate waits (the lid up)
  Ref<SingleOrderServe> picked;

  void DeclareFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnPointerDown() override;
  /// How many throws the can has shown (a test's and the log's figure).
  int throws() const { return throws_; }

 private:
  void Pick(SingleOrderServe* plate);
  void Thrown(SingleOrderServe* plate);
  int throws_ = 0;
};

}  // namespace ks
