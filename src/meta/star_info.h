#pragma once
// One star badge of the level map. It watches a run of consecutive levels and shows a bronze,
// silver or golden star once every level of the run has won at least one, two or all three of
// its tiers. It stays locked until the player has reached `levelNeeded`, then shows a gift until
// the player owns `cardsNeeded` comment cards. Its state is worked out once, when the map opens.
#include <string>

#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/presentation/ui.h"

namespace ks {

class StarInfo : public Component {
  KS_COMPONENT(StarInfo)
 public:
  using StarLockClick = Event<StarInfo*>::Handler;
  using StarGiftClick = Event<StarInfo*>::Handler;
  using StarClick = Event<StarInfo*>::Handler;

  static inline Event<StarInfo*> OnStarLockClick;
  static inline Event<StarInfo*> OnStarGiftClick;
  static inline Event<StarInfo*> OnStarClick;

  int levelNeeded = 1;  ///< locked while the highest level reached is below this
  int cardsNeeded = 0;  ///< comment cards that turn the gift into the star
  Ref<GameObject> lockGO;
  Ref<GameObject> giftGO;
  Ref<GameObject> starGO;
  int levelNoStart = 1;  ///< first level of the run
  int levelNoEnd = 1;    ///< last level of the run, inclusive
  int difference = 0;    ///< levels of the run still short of the next star (run time)
  int starType = 0;      ///< the star worked towards: 1 bronze, 2 silver, 3 golden (run time)
  Ref<Image> starImg;
  Ref<Button> starButton;

  /// Every level of the run has won at least `tierLevel` tiers (true for an empty run).
  bool Checking(int tierLevel) const;
  /// The badge's picture for the best star won (the screen's bronze, silver and golden
  /// sprites); without a star the picture stays as placed.
  void CheckForStarBadge();
  void NextStarCount();
  void CheckForStarLastBadge();
  /// Lock, gift or star from the progress; sets the star's picture, the next star and its
  /// count.
  void UpdateUI();
  /// Levels in the run.
  int RunLength() const { return levelNoEnd >= levelNoStart ? levelNoEnd - levelNoStart + 1 : 0; }

  void LockClick();
  void GiftClick();
  void StarBadgeClick();

  void Start() override { UpdateUI(); }
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;
};

}  // namespace ks
