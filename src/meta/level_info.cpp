/*
 * Shows a level's progress on its map pin and turns a tap into one of two events. The progress
 * getters look the level up in the game data by `id` on each call and fall back to 0 or false when
 * the data is missing. UpdateLook builds the pin's look from them, while OnClick reads only the
 * energy to choose its event.
 */
#include "meta/level_info.h"

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "game/services.h"
#include "meta/ui_handler_selection.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/singleton.h"
#include "platform/presentation/ui.h"

namespace ks {

KS_REGISTER_COMPONENT(LevelInfo);

namespace {
Data::WorldProgress::Country* Country() {
  return DataManager::Instance ? DataManager::Instance->data.CurrentCountry() : nullptr;
}
Data::WorldProgress::Country::Level* LevelData(int id) {
  Data::WorldProgress::Country* c = Country();
  return c ? c->LevelById(id) : nullptr;
}
}  // namespace

void LevelInfo::DeclareFields(FieldVisitor& v) {
  v("id", id);
  v("snapFactor", snapFactor);
  v("store", store);
  v("kitchen", kitchen);
  v("commentCardImg", commentCardImg);
  v("cardInTierNo", cardInTierNo);
  v("_Tiers", tiers);
}

void LevelInfo::DeclareMethods(MethodTable& t) {
  t.Add("OnClick", [this] { OnClick(); });
}

int LevelInfo::EnergyCount() const {
  return DataManager::Instance ? DataManager::Instance->data.myUserStats.Energy() : 0;
}
int LevelInfo::CurrentLevelNo() const {
  const Data::WorldProgress::Country* c = Country();
  return c ? c->CurrentLevelNo() : 0;
}
int LevelInfo::CurrentTierNo() const {
  const auto* l = LevelData(id);
  return l ? l->CurrentTierLevel() : 0;
}
bool LevelInfo::GotCommentCard() const {
  const auto* l = LevelData(id);
  return l && l->GotCommentCard();
}
bool LevelInfo::IsExtraShift() const {
  const auto* l = LevelData(id);
  return l && l->IsExtraShift();
}

LevelPin LevelInfo::Pin() const {
  LevelPin pin;
  pin.id = id;
  pin.kitchen = kitchen;
  pin.tiers = tiers;
  return pin;
}

void LevelInfo::UpdateLook() {
  // Without game data the current level reads 0, so pins numbered from 1 stay locked. The badge
  // and the button are only ever switched on here, so the locked look has to come from the scene.
  const bool unlocked = id <= CurrentLevelNo();
  if (!GotCommentCard() && unlocked && commentCardImg) commentCardImg->SetActive(true);
  UIHandlerSelection* screen = Singleton<UIHandlerSelection>::Instance();
  if (auto* image = GetComponent<Image>(); image && screen) {
    const auto& sprites = screen->pinSprites;
    const int tiersWon = CurrentTierNo();
    if (!sprites.empty()) {
      // The tiers won are the sprite index: 2 tiers take sprite 2. A count above maxTierCount
      // takes the last sprite, and an index past the list is logged and leaves the image as it
      // was.
      const size_t i = tiersWon <= MyConstants::maxTierCount ? static_cast<size_t>(tiersWon)
                                                             : sprites.size() - 1;
      if (i < sprites.size())
        image->sprite = sprites[i];
      else
        log::Error("LevelInfo: level {} has no pin sprite {}", id, i);
    }
  }
  if (unlocked)
    if (auto* button = GetComponent<Button>()) button->interactable = true;
}

void LevelInfo::OnClick() {
  GameServices& services = GameServices::Of(world());
  services.sound->PlayTapSound();
  if (EnergyCount() <= 0) {
    UIHandlerSelection* screen = Singleton<UIHandlerSelection>::Instance();
    // Listeners get null when there is no selection screen.
    OnOutOfEnergy.Raise(screen ? screen->OutOfEnergyPopup.get() : nullptr);
    return;
  }
  // Energy is only checked here, not spent. The tutorial step follows the announcement, and a tap
  // without energy never reaches it.
  OnLevelClicked.Raise(this);
  services.tutorials->AdvanceTutorial("PlayLevelTutorial");
}

}  // namespace ks
