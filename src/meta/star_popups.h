#pragma once
// The star badges' popups on the map screen: the locked badge's level, the gift's card count
// and the star's next step ("Complete all levels for Silver Star!", "Completed 5/10"). Handlers
// of the map screen's controller, kept on this component beside it with their popups and the
// badge pictures.
#include <vector>

#include "game/ui_handler.h"
#include "platform/core/fields.h"
#include "platform/presentation/ui.h"

namespace ks {

class StarInfo;

class StarPopups : public UIHandler {
  KS_COMPONENT(StarPopups)
 public:
  Ref<GameObject> StarLockPop;
  Ref<Text> unlockInfoText;
  Ref<GameObject> StarCardsPop;
  Ref<Text> cardsInfoText;
  Ref<GameObject> StarPop;
  Ref<Text> starTitleText;
  Ref<Image> starImg;
  std::vector<SpriteRef> starSpr;  ///< the popup's star by star level (index = star - 1)
  Ref<Image> pinImg;
  std::vector<SpriteRef> pinSpr;  ///< the popup's pin by star level
  Ref<Text> starInfoText;
  Ref<Text> levelInfoText;
  SpriteRef goldStarSpr;    ///< the badge's picture with a golden star
  SpriteRef silverStarSpr;  ///< with a silver star
  SpriteRef bronzeStarSpr;  ///< with a bronze star

  void UpdateStarLockInfo(StarInfo* info);
  void UpdateStarCardsInfo(StarInfo* info);
  void UpdateStarInfo(StarInfo* info);

  void OnEnable() override;
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;
};

}  // namespace ks
