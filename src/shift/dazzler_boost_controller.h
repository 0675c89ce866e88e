#pragma once
// The dazzler button of the kitchen: one dazzler freezes every customer's patience for ten
// seconds of game time; the button stays locked while it runs. It is the game's boost service
// (game/services.h): customers and the cupcake button ask it whether the dazzler runs.
#include "data/boost_kind.h"
#include "game/services.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/presentation/particles.h"
#include "platform/presentation/ui.h"

namespace ks {

class DazzlerBoostController : public Component, public BoostService {
  KS_COMPONENT(DazzlerBoostController)
 public:
  using UpdateUI = Event<int>::Handler;
  /// The new dazzler count after one was used.
  static inline Event<int> OnUpdateUI;

  bool isDazzlerActive = false;
  Ref<ParticleSystem> dazzlerPS;

  int CurrentDazzlerBoostCount() const { return boosts::Owned(BoostKind::Dazzler); }
  void SetCurrentDazzlerBoostCount(int value) { boosts::SetOwned(BoostKind::Dazzler, value); }

  void DazzlerBoostClick(Button* btn);
  Routine DazzlerEffect(Ref<Button> btn);

  bool IsDazzlerActive() const override { return isDazzlerActive; }

  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;
  void Awake() override;
};

}  // namespace ks
