/*
 * Decides when to ask the player for a rating and records the answer. Start launches a routine
 * that waits, tests the stored answers and the progress, then queues the popup until the screen is
 * free. The two button handlers close the popup through the main menu's handler and write the
 * preferences that the next test reads.
 */
#include "menu/rate_us_pop_manager.h"

#include "data/my_constants.h"
#include "data/my_utils.h"
#include "data/strings_manager.h"
#include "game/screen_owner.h"
#include "game/services.h"
#include "menu/ui_handler_main_menu.h"
#include "platform/base/log.h"
#include "platform/core/application.h"
#include "platform/core/component_registry.h"
#include "platform/core/singleton.h"
#include "platform/core/world.h"

namespace ks {

KS_REGISTER_COMPONENT(RateUsPopManager);
KS_REGISTER_COMPONENT(MainMenuManager);

void RateUsPopManager::Start() {
  StartRoutine(ReadCounters());
}

Routine RateUsPopManager::ReadCounters() {
  log::Debug("wasLaterClicked : {}", MyUtils::GetInt(kLaterKey, 0));
  co_await WaitSeconds{0.3f};
  // With the default of 1.5 this makes 1.8 s in all. The conditions are tested after the waits, so
  // they reflect the state at that moment.
  co_await WaitSeconds{showAfterSeconds};
  if (!ShouldBringRatePop()) co_return;
  // Set before queuing, so another menu visit in the same run can't queue a second prompt while
  // this one waits.
  shownThisRun_ = true;
  // It waits for whatever the player has open (the quit question, the feedback form) to close:
  // it never opens under a press aimed at another popup.
  ScreenOwner::Of(world()).WhenFree(this, [this] {
    if (UIHandlerMainMenu* menu = Singleton<UIHandlerMainMenu>::Instance()) menu->MoveIn(Popup());
  });
}

// Laters of 0, 1 and 2 still allow the prompt; a stored 3 ends it.
bool RateUsPopManager::ShouldBringRatePop() const {
  return Popup() && !shownThisRun_ && MyUtils::GetInt(kRatedKey, 0) != 1 &&
         MyUtils::GetInt(kLaterKey, 0) < kMostLaters &&
         MyUtils::GetBool(StringsManager::level1Done, false);
}

GameObject* RateUsPopManager::Popup() const {
  GameObject* prompt = ratePop.get();
  if (!prompt || prompt->transform().childCount() == 0) return nullptr;
  return &prompt->transform().GetChild(0)->gameObject();
}

void RateUsPopManager::RateUsClicked() {
  // Offline the store page cannot open: the prompt stays, and the player has not rated.
  if (!GameServices::Of(world()).connectivity->NeedsNetwork()) return;
  Application::Of(world()).OpenURL(MyConstants::RATE_APP_URL);
  if (GameObject* popup = Popup())
    if (UIHandlerMainMenu* menu = Singleton<UIHandlerMainMenu>::Instance()) menu->MoveOut(popup);
  // Written once the page was requested, whatever the player does there.
  MyUtils::SetInt(kRatedKey, 1);
}

// The count goes up even when no popup was passed in.
void RateUsPopManager::LaterClicked(GameObject* popUp) {
  if (popUp)
    if (UIHandlerMainMenu* menu = Singleton<UIHandlerMainMenu>::Instance()) menu->MoveOut(popUp);
  MyUtils::SetInt(kLaterKey, MyUtils::GetInt(kLaterKey, 0) + 1);
}

void RateUsPopManager::DeclareFields(FieldVisitor& v) {
  v("isOneTime", isOneTime);
  v("checkForPop", checkForPop);
  v("PanelDailyReward", PanelDailyReward);
  v("PanelReward", PanelReward);
  v("ratePop", ratePop);
  v("showAfterSeconds", showAfterSeconds, Range{0, 60});
}

void RateUsPopManager::DeclareMethods(MethodTable& t) {
  t.Add("RateUsClicked", [this] { RateUsClicked(); });
  t.Add("LaterClicked",
        [this](Ref<Object> o) { LaterClicked(dynamic_cast<GameObject*>(o.get())); });
}

}  // namespace ks
