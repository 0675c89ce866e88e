/*
 * Connects taps on the map's star badges to three popups. OnEnable subscribes one handler to each
 * of StarInfo's click events, and the tapped badge arrives as the argument, so no badge is
 * remembered between taps. Each handler fills its texts and pictures first and calls the inherited
 * MoveIn last, so a popup comes in with its new content.
 */
#include "meta/star_popups.h"

#include <string>

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "meta/star_info.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace ks {

KS_REGISTER_COMPONENT(StarPopups);

namespace {

void Write(const Ref<Text>& t, std::string value) {
  if (t) t->text = std::move(value);
}
// An index past the end keeps the sprite already there, so a short picture list is tolerated.
void SetPicture(const Ref<Image>& image, const std::vector<SpriteRef>& sprites, size_t i) {
  if (image && i < sprites.size()) image->sprite = sprites[i];
}

}  // namespace

void StarPopups::DeclareFields(FieldVisitor& v) {
  v("StarLockPop", StarLockPop);
  v("unlockInfoText", unlockInfoText);
  v("StarCardsPop", StarCardsPop);
  v("cardsInfoText", cardsInfoText);
  v("StarPop", StarPop);
  v("starTitleText", starTitleText);
  v("starImg", starImg);
  v("starSpr", starSpr);
  v("pinImg", pinImg);
  v("pinSpr", pinSpr);
  v("starInfoText", starInfoText);
  v("levelInfoText", levelInfoText);
  v("goldStarSpr", goldStarSpr);
  v("silverStarSpr", silverStarSpr);
  v("bronzeStarSpr", bronzeStarSpr);
}

void StarPopups::DeclareMethods(MethodTable& t) {
  // An argument that is not a GameObject reaches MoveIn as null.
  t.Add("MoveIn", [this](Ref<Object> o) { MoveIn(dynamic_cast<GameObject*>(o.get())); });
  t.Add("MoveOut", [this](Ref<Object> o) { MoveOut(dynamic_cast<GameObject*>(o.get())); });
}

void StarPopups::OnEnable() {
  UIHandler::OnEnable();
  Listen(StarInfo::OnStarLockClick, &StarPopups::UpdateStarLockInfo);
  Listen(StarInfo::OnStarGiftClick, &StarPopups::UpdateStarCardsInfo);
  Listen(StarInfo::OnStarClick, &StarPopups::UpdateStarInfo);
}

void StarPopups::UpdateStarLockInfo(StarInfo* info) {
  if (!info) return;
  Write(unlockInfoText, MyConstants::Format(MyConstants::starUnlockText, info->levelNeeded));
  MoveIn(StarLockPop.get());
}

void StarPopups::UpdateStarCardsInfo(StarInfo* info) {
  if (!info) return;
  const auto* country =
      DataManager::Instance ? DataManager::Instance->data.CurrentCountry() : nullptr;
  // Without a current country the popup still opens and counts 0 cards.
  const int cards = country ? country->CommentCardCount() : 0;
  Write(cardsInfoText, MyConstants::Format(MyConstants::starCardsText, cards, info->cardsNeeded));
  MoveIn(StarCardsPop.get());
}

void StarPopups::UpdateStarInfo(StarInfo* info) {
  if (!info) return;
  const int s = info->starType;
  // Star types start at 1. Only the length of starTitles is tested, so starShifts and starNames,
  // read below with the same index, must be at least as long.
  if (s < 1 || s > static_cast<int>(MyConstants::starTitles.size())) {
    // The badge has not worked out its star (it is still locked or a gift).
    log::Warn("StarPopups: badge '{}' has no star to show ({})", info->gameObject().Path(), s);
    return;
  }
  const auto i = static_cast<size_t>(s - 1);
  const std::string title(MyConstants::starTitles[i]);
  Write(starTitleText, title);
  SetPicture(starImg, starSpr, i);
  SetPicture(pinImg, pinSpr, i);
  Write(starInfoText, MyConstants::Format(MyConstants::starInfoMsg, MyConstants::starShifts[i],
                                          MyConstants::starNames[i]));
  // The star is still to win: drawn faded, not as a badge already earned.
  if (Image* star = starImg.get()) star->color = Color{1, 1, 1, 0.45f};
  // Levels done are the run's length minus those still open: a run of 10 with a difference of 4
  // gives 6 and 10.
  const int n = info->RunLength();
  Write(levelInfoText,
        MyConstants::Format(MyConstants::starCardsReceivedMsg, n - info->difference, n));
  MoveIn(StarPop.get());
}

}  // namespace ks
