/*
 * Drives one star badge from lock to gift to star, by the highest level reached, the comment cards
 * owned and the tiers won in its run of levels. UpdateUI does the whole refresh at start and can
 * also be called by name; it leaves `starType` and `difference` for readers of the badge. Clicks
 * change nothing here: they play the tap sound and raise static events shared by all badges.
 */
#include "meta/star_info.h"

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "game/services.h"
#include "meta/star_popups.h"
#include "platform/core/component_registry.h"
#include "platform/core/singleton.h"

namespace ks {

KS_REGISTER_COMPONENT(StarInfo);

namespace {

Data::WorldProgress::Country* Country() {
  return DataManager::Instance ? DataManager::Instance->data.CurrentCountry() : nullptr;
}
void Show(const Ref<GameObject>& g, bool shown) {
  if (g) g->SetActive(shown);
}
// A missing country or level counts as no tiers won, so one unknown level in the run holds back
// every star.
int TiersWon(Data::WorldProgress::Country* c, int level) {
  const auto* l = c ? c->LevelById(level) : nullptr;
  return l ? l->CurrentTierLevel() : 0;
}

}  // namespace

void StarInfo::DeclareFields(FieldVisitor& v) {
  v("levelNeeded", levelNeeded);
  v("cardsNeeded", cardsNeeded);
  v("lockGO", lockGO);
  v("giftGO", giftGO);
  v("starGO", starGO);
  v("levelNoStart", levelNoStart);
  v("levelNoEnd", levelNoEnd);
  v("difference", difference);
  v("starType", starType);
  v("starImg", starImg);
  v("starButton", starButton);
}

void StarInfo::DeclareMethods(MethodTable& t) {
  t.Add("LockClick", [this] { LockClick(); });
  t.Add("GiftClick", [this] { GiftClick(); });
  t.Add("StarBadgeClick", [this] { StarBadgeClick(); });
  t.Add("UpdateUI", [this] { UpdateUI(); });
}

bool StarInfo::Checking(int tierLevel) const {
  Data::WorldProgress::Country* c = Country();
  for (int level = levelNoStart; level <= levelNoEnd; ++level)
    if (TiersWon(c, level) < tierLevel) return false;
  return true;
}

void StarInfo::CheckForStarBadge() {
  StarPopups* screen = Singleton<StarPopups>::Instance();
  Image* picture = starImg.get();
  if (!screen || !picture) return;
  // The best star is tried first, because a run that passes for 3 tiers also passes for 1. Levels
  // with 3, 3 and 2 tiers fail the gold test and get silver.
  if (Checking(3))
    picture->sprite = screen->goldStarSpr;
  else if (Checking(2))
    picture->sprite = screen->silverStarSpr;
  else if (Checking(1))
    picture->sprite = screen->bronzeStarSpr;
}

void StarInfo::NextStarCount() {
  // Counted afresh on every refresh, so a second pass never climbs past the golden star.
  starType = 0;
  Data::WorldProgress::Country* c = Country();
  for (int i = 1; i <= MyConstants::maxTierCount; ++i) {
    int shortOf = 0;
    for (int level = levelNoStart; level <= levelNoEnd; ++level)
      if (TiersWon(c, level) < i) ++shortOf;
    // Raised before the shortfall is tested, so it names the star being worked towards. With 3, 1
    // and 2 tiers won, bronze is complete, the second pass finds one level short, and the result
    // is starType 2, difference 1.
    ++starType;
    if (shortOf > 0) {
      difference = shortOf;
      return;
    }
  }
  difference = 0;
}

void StarInfo::CheckForStarLastBadge() {
  // `starType` also equals maxTierCount while the last star is still being earned; only a
  // difference of 0 tells that it is won.
  if (difference <= 0 && starType == MyConstants::maxTierCount && starButton)
    starButton->interactable = false;
}

void StarInfo::UpdateUI() {
  Data::WorldProgress::Country* c = Country();
  if (!c) return;
  if (c->CurrentLevelNo() < levelNeeded) {
    Show(lockGO, true);
    return;
  }
  Show(lockGO, false);
  Show(giftGO, true);
  // The gift stays on show here, and `starType` and `difference` keep their earlier values.
  if (c->CommentCardCount() < cardsNeeded) return;
  Show(giftGO, false);
  Show(starGO, true);
  CheckForStarBadge();
  // Must run before CheckForStarLastBadge, which reads the two values counted here.
  NextStarCount();
  CheckForStarLastBadge();
}

void StarInfo::LockClick() {
  GameServices::Of(world()).sound->PlayTapSound();
  // The event is static, so the badge passes itself to tell listeners which one was tapped.
  OnStarLockClick.Raise(this);
}

void StarInfo::GiftClick() {
  GameServices::Of(world()).sound->PlayTapSound();
  OnStarGiftClick.Raise(this);
}

void StarInfo::StarBadgeClick() {
  GameServices::Of(world()).sound->PlayTapSound();
  OnStarClick.Raise(this);
}

}  // namespace ks
