/*
 * Runs the upgrade cards of a store and the popup that sells their next level. A tap on a card
 * passes the item to StoreItemInfoDisplay::DisplayInfo, and the popup's button comes back through
 * UpgradeOnClick to the item's OnUpgrade. Coins and levels are not held in the components: they
 * are read from and written to the current country and store at each call, so the right store has
 * to be current before an item is used. After a purchase the card, the listeners of OnUpdateUI and
 * the popup are refreshed in that order.
 */
#include "meta/store_item_info.h"

#include <string>

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "game/kitchen_view.h"
#include "game/services.h"
#include "game/ui_handler.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/presentation/tween.h"

namespace ks {

namespace {
void Show(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
void Write(const Ref<GameObject>& text, const std::string& value) {
  view::SetText(text.get(), value);
}
}  // namespace

// ---- StoreItemInfo ----

void StoreItemInfo::Upgrade::SubItem::Fields(FieldVisitor& v) {
  v("type", type);
  v("initAmount", initAmount);
  v("finalAmount", finalAmount);
  v("burnTime", burnTime);
}

void StoreItemInfo::Upgrade::Fields(FieldVisitor& v) {
  v("cost", cost);
  v("sprite", sprite);
  v("subItem", subItem);
}

void StoreItemInfo::DeclareFields(FieldVisitor& v) {
  v("_StoreItemInfoDisplay", storeItemInfoDisplay);
  v("id", id);
  v("name", name);
  v("type", type);
  v("improves", improves);
  v("effect", effect);
  v("itemButton", itemButton);
  v("sourceImage", sourceImage);
  v("priceGO", priceGO);
  v("priceText", priceText);
  v("starsGO", starsGO);
  v("lockGO", lockGO);
  v("levelText", levelText);
  v("upgrade", upgrade);
}

void StoreItemInfo::DeclareMethods(MethodTable& t) {
  t.Add("OnClick", [this] { OnClick(); });
}

// Reads 0 when there is no current country; the setter below then drops its value.
int32_t StoreItemInfo::CurrentTotalCoins() const {
  const Data::WorldProgress::Country* country = CurrentCountryData();
  return country ? country->Coins() : 0;
}
void StoreItemInfo::SetCurrentTotalCoins(int32_t value) {
  if (Data::WorldProgress::Country* country = CurrentCountryData()) country->SetCoins(value);
}
// An item with no record in the current store counts as level 0, the first entry of its table, and
// writes to it are dropped.
int32_t StoreItemInfo::CurrentUpgradeLevel() const {
  const auto* item = CurrentStoreItemData(id);
  return item ? item->CurrentUpgradeLevel() : 0;
}
void StoreItemInfo::SetCurrentUpgradeLevel(int32_t value) {
  if (auto* item = CurrentStoreItemData(id)) item->SetCurrentUpgradeLevel(value);
}
void StoreItemInfo::SetCurrentTimerValue(int32_t value) {
  if (auto* item = CurrentStoreItemData(id)) item->SetCurrentTimerValue(value);
}
void StoreItemInfo::SetCurrentBurnTimerValue(int32_t value) {
  if (auto* item = CurrentStoreItemData(id)) item->SetCurrentBurnTimerValue(value);
}
void StoreItemInfo::SetCurrentCoinValue(int32_t value) {
  if (auto* item = CurrentStoreItemData(id)) item->SetCurrentCoinValue(value);
}
void StoreItemInfo::SetCurrentQuantityValue(int32_t value) {
  if (auto* item = CurrentStoreItemData(id)) item->SetCurrentQuantityValue(value);
}
int32_t StoreItemInfo::UnlockInLevel() const {
  const auto* item = CurrentStoreItemData(id);
  return item ? item->UnlockInLevel() : 0;
}
int32_t StoreItemInfo::CurrentLevelNo() const {
  const Data::WorldProgress::Country* country = CurrentCountryData();
  return country ? country->CurrentLevelNo() : 0;
}

// Levels index the table directly, so a table of three entries answers for 0, 1 and 2. Callers
// must handle nullptr, which an empty table gives for every level.
const StoreItemInfo::Upgrade* StoreItemInfo::UpgradeAt(int32_t level) const {
  if (level < 0 || static_cast<size_t>(level) >= upgrade.size()) return nullptr;
  return &upgrade[static_cast<size_t>(level)];
}

// Adding 1 to the level instead of subtracting 1 from the size keeps an empty table from wrapping
// around: 0 + 1 >= 0 makes it a top level with nothing to sell.
bool StoreItemInfo::IsTopLevel() const {
  return static_cast<size_t>(CurrentUpgradeLevel()) + 1 >= upgrade.size();
}

// The lock is tested first, so a locked item never shows a level. Stored levels count from 0 and
// the line from 1: stored level 1 in a table of three reads "Level 2 of 3".
std::string StoreItemInfo::LevelLine() const {
  if (CurrentLevelNo() < UnlockInLevel())
    return "Unlocks at level " + std::to_string(UnlockInLevel());
  if (IsTopLevel()) return "Top level";
  return "Level " + std::to_string(CurrentUpgradeLevel() + 1) + " of " +
         std::to_string(upgrade.size());
}

void StoreItemInfo::Start() {
  view::AddClickListener(itemButton.get(), [this] { OnClick(); });
}

void StoreItemInfo::OnClick() {
  GameServices::Of(world()).sound->PlayTapSound();
  if (storeItemInfoDisplay) storeItemInfoDisplay->DisplayInfo(this);
}

// Copies the current entry's initAmount values, never finalAmount, which serves only the popup's
// preview. A level outside the table leaves the model as it was.
void StoreItemInfo::UpdateDataStore() {
  const Upgrade* u = UpgradeAt(CurrentUpgradeLevel());
  if (!u) return;
  // A table without the sub item a type needs is refused by the content check; here such an
  // entry is skipped rather than read past its end.
  auto sub = [u](size_t i) -> const Upgrade::SubItem* {
    return i < u->subItem.size() ? &u->subItem[i] : nullptr;
  };
  switch (type) {
    case Type::Quantity:
      if (auto* s = sub(0)) SetCurrentQuantityValue(s->initAmount);
      break;
    // The order of the sub items matters: entry 0 is the quantity, entry 1 the timer, which also
    // carries the burn time.
    case Type::QuantityAndTimer:
      if (auto* s = sub(0)) SetCurrentQuantityValue(s->initAmount);
      if (auto* s = sub(1)) {
        SetCurrentTimerValue(s->initAmount);
        SetCurrentBurnTimerValue(s->burnTime);
      }
      break;
    case Type::Coins:
      if (auto* s = sub(0)) SetCurrentCoinValue(s->initAmount);
      break;
  }
}

void StoreItemInfo::UpdateItemInfo() {
  Write(levelText, LevelLine());
  // Returning here also skips UpdateDataStore at the end, so a caller that needs a locked item's
  // values in the model has to call that itself, as StoreManager::UpdateInfo does.
  if (CurrentLevelNo() < UnlockInLevel()) return;  // keeps its locked look
  Show(sourceImage, true);
  Show(priceGO, true);
  Show(lockGO, false);
  const int32_t level = CurrentUpgradeLevel();
  // A level without an entry keeps the picture and price last shown.
  if (const Upgrade* u = UpgradeAt(level)) {
    view::SetSprite(sourceImage.get(), u->sprite);
    if (!IsTopLevel()) {
      Show(starsGO, false);
      Write(priceText, std::to_string(u->cost));
    } else {
      // The price was switched on above for every unlocked item; at the top level the stars take
      // its place.
      Show(priceGO, false);
      Show(starsGO, true);
    }
  }
  UpdateDataStore();
}

// True only says that the coins cover the current entry's cost. The top entry has a cost as well,
// so this can be true with no level left to buy, and OnUpgrade tests for that separately.
bool StoreItemInfo::IsPurchasable() const {
  const Upgrade* u = UpgradeAt(CurrentUpgradeLevel());
  return u && CurrentTotalCoins() >= u->cost;
}

// With a cost of 300 and 120 coins owned the result is 180. It is zero or negative once the item
// is affordable, so the popup asks for it only after IsPurchasable has said no.
int32_t StoreItemInfo::RequiredAmount() const {
  const Upgrade* u = UpgradeAt(CurrentUpgradeLevel());
  return (u ? u->cost : 0) - CurrentTotalCoins();
}

// Both refusals come before the first write, so a false result means that neither coins nor level
// changed.
bool StoreItemInfo::OnUpgrade() {
  if (!IsPurchasable()) return false;
  const int32_t level = CurrentUpgradeLevel();
  // The top entry has a cost too, but there is no level above it to buy: a purchase there would
  // take the coins and leave the item at a level its table does not have.
  if (static_cast<size_t>(level) + 1 >= upgrade.size()) return false;
  // The batch lives until the function returns, so the refresh and the listeners of OnUpdateUI
  // below still run inside it.
  SaveStore::Batch purchase;  // the coins, the new level and the achievement: one write
  // The price is that of the level being left: going from level 0 to level 1 costs what entry 0
  // says.
  const int32_t cost = upgrade[static_cast<size_t>(level)].cost;
  SetCurrentTotalCoins(CurrentTotalCoins() - cost);
  SetCurrentUpgradeLevel(level + 1);
  // "Put coins into kitchen upgrades" counts every upgrade bought, whatever the map shows.
  if (DataManager* dm = DataManager::Instance.get())
    if (Data::Achievement* a = dm->data.AchievementById(MyConstants::ToughTechie))
      a->SetCurrentCount(SaturatingAdd(a->CurrentCount(), cost));
  // Has to follow the level change: it redraws the card from the new entry and copies that entry's
  // values into the model.
  UpdateItemInfo();
  OnUpdateUI.Raise();
  return true;
}

// ---- StoreItemInfoDisplay ----

void StoreItemInfoDisplay::DeclareFields(FieldVisitor& v) {
  v("name", name);
  v("quantityGO", quantityGO);
  v("coinsGO", coinsGO);
  v("timerGO", timerGO);
  v("qtyBefore", qtyBefore);
  v("qtyAfter", qtyAfter);
  v("coinBefore", coinBefore);
  v("coinAfter", coinAfter);
  v("timeBefore", timeBefore);
  v("timeAfter", timeAfter);
  v("requiredText", requiredText);
  v("upgradeGO", upgradeGO);
  v("requiredPanelGO", requiredPanelGO);
  v("arrowQty", arrowQty);
  v("arrowTimer", arrowTimer);
  v("arrowCoin", arrowCoin);
  v("afterQtyGO", afterQtyGO);
  v("afterTimerGO", afterTimerGO);
  v("afterCoinGO", afterCoinGO);
  v("QtyGLG", QtyGLG);
  v("TimerGLG", TimerGLG);
  v("CoinGLG", CoinGLG);
  v("unlockInfoText", unlockInfoText);
  v("unlockPanelGO", unlockPanelGO);
  v("_StoreItemInfo", storeItemInfo);
  v("effectText", effectText);
  v("levelText", levelText);
  v("upgradePriceText", upgradePriceText);
  v("upgradedGO", upgradedGO);
}

void StoreItemInfoDisplay::DeclareMethods(MethodTable& t) {
  t.Add("UpgradeOnClick", [this] { UpgradeOnClick(); });
}

// Brings the popup back to a common starting state. One popup serves all items, and the branches
// of DisplayInfo mostly hide things, so without this the arrows and button hidden for a top level
// item would stay hidden for the next one.
void StoreItemInfoDisplay::Reset() {
  for (auto* g : {&name, &effectText, &levelText, &upgradedGO, &quantityGO, &coinsGO, &timerGO,
                  &unlockPanelGO, &requiredPanelGO})
    Show(*g, false);
  for (auto* g :
       {&upgradeGO, &afterCoinGO, &arrowCoin, &afterQtyGO, &arrowQty, &afterTimerGO, &arrowTimer})
    Show(*g, true);
  ResetGridLayout(CoinGLG.get());
  ResetGridLayout(TimerGLG.get());
  ResetGridLayout(QtyGLG.get());
  Write(requiredText, "");
}

// Takes the upgrade button away; DisplayInfo calls it when the values have no next level.
void StoreItemInfoDisplay::UpdateUI() {
  Show(upgradeGO, false);
}

// Indents a row that has lost its arrow and its second value; ResetGridLayout takes the indent
// back.
void StoreItemInfoDisplay::SetGridLayout(GameObject* grid) {
  view::SetPaddingLeft(grid, 95);
}

void StoreItemInfoDisplay::ResetGridLayout(GameObject* grid) {
  view::SetPaddingLeft(grid, 0);
}

// Shows only the unlock panel. The name, effect, level and value rows stay hidden because Reset
// has just hidden them.
void StoreItemInfoDisplay::DisplayUnlockInfo(StoreItemInfo* info) {
  Write(unlockInfoText, "Reach level " + std::to_string(info->UnlockInLevel()) + " to unlock");
  Show(unlockPanelGO, true);
  Show(upgradeGO, false);
}

void StoreItemInfoDisplay::DisplayInfo(StoreItemInfo* info) {
  Reset();
  // Stored before the null test, so a null item also clears the previous one and UpgradeOnClick
  // then has nothing to buy.
  storeItemInfo = info;
  if (!info) return;
  log::Debug("{}", info->id);
  log::Debug("CurrentLevelNo {} - UnlockInLevel {} - Name {} ", info->CurrentLevelNo(),
             info->UnlockInLevel(), info->gameObject().name);
  if (info->CurrentLevelNo() < info->UnlockInLevel()) {
    DisplayUnlockInfo(info);
    return;
  }
  Show(name, true);
  Write(name, info->name);
  Show(effectText, true);
  Write(effectText, info->effect);
  Show(levelText, true);
  Write(levelText, info->LevelLine());
  const StoreItemInfo::Upgrade* u = info->UpgradeAt(info->CurrentUpgradeLevel());
  // With no entry for the level there are no values or price to show, so only the name, effect and
  // level lines remain.
  if (!u) {
    Show(upgradeGO, false);
    return;
  }
  auto sub = [u](size_t i) {
    // A missing sub item is shown as zeros here, whereas UpdateDataStore skips it and leaves the
    // model alone.
    return i < u->subItem.size() ? u->subItem[i] : StoreItemInfo::Upgrade::SubItem{};
  };
  auto text = [](int32_t n) { return std::to_string(n); };
  switch (info->type) {
    case StoreItemInfo::Type::Coins: {
      auto s = sub(0);
      Write(coinBefore, text(s.initAmount));
      Write(coinAfter, text(s.finalAmount));
      // A final amount of -1 marks the end of the table. The text written above would read "-1",
      // so it is hidden together with its arrow, and only the present value stays.
      if (s.finalAmount == -1) {
        Show(afterCoinGO, false);
        Show(arrowCoin, false);
        SetGridLayout(CoinGLG.get());
        UpdateUI();
      }
      Show(coinsGO, true);
      break;
    }
    case StoreItemInfo::Type::QuantityAndTimer: {
      auto q = sub(0);
      auto t = sub(1);
      Write(qtyBefore, text(q.initAmount));
      Write(qtyAfter, text(q.finalAmount));
      Write(timeBefore, text(t.initAmount));
      Write(timeAfter, text(t.finalAmount));
      // The quantity's final amount decides for both rows; the timer's own is not consulted.
      if (q.finalAmount == -1) {
        Show(afterQtyGO, false);
        Show(arrowQty, false);
        Show(afterTimerGO, false);
        Show(arrowTimer, false);
        SetGridLayout(QtyGLG.get());
        SetGridLayout(TimerGLG.get());
        UpdateUI();
      }
      Show(quantityGO, true);
      Show(timerGO, true);
      break;
    }
    case StoreItemInfo::Type::Quantity: {
      auto q = sub(0);
      Write(qtyBefore, text(q.initAmount));
      Write(qtyAfter, text(q.finalAmount));
      if (q.finalAmount == -1) {
        Show(afterQtyGO, false);
        Show(arrowQty, false);
        SetGridLayout(QtyGLG.get());
        UpdateUI();
      }
      Show(quantityGO, true);
      break;
    }
  }
  Write(upgradePriceText, std::to_string(u->cost));
  // At the top level there is nothing to buy, so no price is missing either.
  if (info->IsTopLevel()) return;
  // The button gives way to the panel with the missing amount, so the two are never offered
  // together.
  if (!info->IsPurchasable()) {
    Show(upgradeGO, false);
    Show(requiredPanelGO, true);
    Write(requiredText, "Need " + std::to_string(info->RequiredAmount()));
  }
}

// Buys the shown item's next level. The press taken on this object acts as a lock: a refused
// purchase gives it back at once, a successful one only when HideUpgradedLater runs out.
void StoreItemInfoDisplay::UpgradeOnClick() {
  StoreItemInfo* info = storeItemInfo.get();
  if (!info) return;
  // One level per confirmation: a second tap while the level just bought is being shown buys
  // nothing.
  if (!UIHandler::TakePress(&gameObject())) return;
  if (info->OnUpgrade()) {
    // The purchase counted its coins toward the achievement; its row redraws.
    onStoreItemUpgrade.Raise(MyConstants::ToughTechie, 0);
    // The popup shows the level just bought at once, with a moment that says so; its button
    // takes the next purchase only once that moment is over (ShowUpgraded).
    DisplayInfo(info);
    // Must follow DisplayInfo, whose Reset hides the badge again.
    ShowUpgraded();
  } else {
    // No badge routine runs after a refusal, so without this release the button would go on
    // ignoring taps.
    UIHandler::Release(&gameObject());
  }
  // Reported after a refused purchase too, but not for a tap that was turned away by the press.
  GameServices::Of(world()).tutorials->AdvanceTutorial("StoreUpgradeTutorial");
}

void StoreItemInfoDisplay::ShowUpgraded() {
  // A countdown still running from an earlier purchase would hide the new badge too soon.
  if (upgradedRoutine_) StopRoutine(upgradedRoutine_);
  // Started before the badge is looked up because the routine also releases the press: a popup
  // without a badge would otherwise stay locked after its first purchase.
  upgradedRoutine_ = StartRoutine(HideUpgradedLater());
  GameObject* badge = upgradedGO.get();
  if (!badge) return;
  badge->SetActive(true);
  // A punch stopped halfway can leave the badge at an odd size, so the scale is set back to one
  // before the next punch starts from it.
  tween::Stop(badge);
  badge->transform().localScale = Vec3::One();
  TweenSettings s;
  s.duration = 0.5f;
  tween::PunchScale(badge, {0.35f, 0.35f, 0}, s);
}

Routine StoreItemInfoDisplay::HideUpgradedLater() {
  co_await WaitSeconds{kUpgradedSeconds};
  // Forgets the routine that is now ending, so the next ShowUpgraded does not try to stop it.
  upgradedRoutine_ = {};
  Show(upgradedGO, false);
  UIHandler::Release(&gameObject());  // the next level shown is a new confirmation
}

KS_REGISTER_COMPONENT(StoreItemInfo);
KS_REGISTER_COMPONENT(StoreItemInfoDisplay);

}  // namespace ks
