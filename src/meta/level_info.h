#pragma once
// One level pin of the map: its level, its restaurant and store, its tiers, and how it looks
// for the progress made (locked, unlocked, newest, finished; the comment-card badge). A tap
// with energy left announces the level to the selection screen; without energy it asks for the
// out-of-energy popup instead.
#include <vector>

#include "game/tiers.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace ks {

class LevelInfo : public Component {
  KS_COMPONENT(LevelInfo)
 public:
  using LevelClicked = Event<LevelInfo*>::Handler;
  using OutOfEnergyEvent = Event<GameObject*>::Handler;

  /// An unlocked pin was tapped with energy left.
  static inline Event<LevelInfo*> OnLevelClicked;
  /// A pin was tapped with no energy: the screen's out-of-energy popup.
  static inline Event<GameObject*> OnOutOfEnergy;

  int id = 0;  ///< level number, from 1
  float snapFactor = 0;
  Ref<GameObject> store;  ///< the restaurant's upgrade-store panel (carries a Store)
  Kitchen kitchen = Kitchen::None;
  Ref<GameObject> commentCardImg;  ///< badge: a comment card can still be won here
  int cardInTierNo = 0;
  std::vector<Tiers> tiers;  ///< by tier number from 0

  // ---- progress, read from the game data on every access ----
  int EnergyCount() const;
  /// The country's highest unlocked level.
  int CurrentLevelNo() const;
  /// Tiers of this level won so far.
  int CurrentTierNo() const;
  bool GotCommentCard() const;
  bool IsExtraShift() const;

  /// The pin's designer data as the shift takes it.
  LevelPin Pin() const;

  /// Sets the pin's look from the progress: badge, sprite of the tiers won, interactable when
  /// unlocked. Runs when the pin starts.
  void UpdateLook();
  /// Bound to the pin's button.
  void OnClick();

  void Start() override { UpdateLook(); }
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;
};

}  // namespace ks
