#pragma once
// The cupcake button of the kitchen: one cupcake refills the patience of the least patient
// customer in the restaurant.
#include "data/boost_kind.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/presentation/particles.h"

namespace ks {

class CupCakeBoostController : public Component {
  KS_COMPONENT(CupCakeBoostController)
 public:
  using UpdateUI = Event<int>::Handler;
  /// The new cupcake count after one was eaten.
  static inline Event<int> OnUpdateUI;

  int CurrentCupCakeBoostCount() const { return boosts::Owned(BoostKind::CupCake); }
  void SetCurrentCupCakeBoostCount(int value) { boosts::SetOwned(BoostKind::CupCake, value); }

  /// Tap sound; with a cupcake in stock, the dazzler not running and a customer in the
  /// restaurant: one cupcake less, and the least patient customer is refilled. Otherwise nothing.
  void CupCakeBoostClick();

  /// Optional, in the kitchen's world: sparkles played over the customer who got the cupcake.
  Ref<ParticleSystem> effect;

  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;
};

}  // namespace ks
