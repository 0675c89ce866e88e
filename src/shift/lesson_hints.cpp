/*
 * Offers at most one hint per start: Offer waits, asks DueHint once, and hands the chosen sequence
 * to the tutorial manager. The order of the list is the priority.
 */
#include "shift/lesson_hints.h"

#include "data/my_utils.h"
#include "game/tutorial_manager.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "shift/level_manager.h"

namespace ks {

KS_REGISTER_COMPONENT(LessonHints);

void LessonHints::Hint::Fields(FieldVisitor& v) {
  v("description", description);
  v("sequence", sequence);
  v("fromLevel", fromLevel);
  v("rule", rule);
}

void LessonHints::DeclareFields(FieldVisitor& v) {
  v("hints", hints, EntryNames{"hint", "description"});
}

void LessonHints::Start() {
  StartRoutine(Offer());
}

int LessonHints::DueHint() const {
  TutorialManager* manager = TutorialManager::instance.get();
  LevelManager* lm = LevelManager::Instance.get();
  if (!manager || !lm || !manager->enabled() || !manager->gameObject().activeInHierarchy() ||
      manager->inTutorial)
    return -1;
  for (size_t i = 0; i < hints.size(); ++i) {
    const Hint& h = hints[i];
    // A sequence number outside the manager's list skips that hint and the search goes on.
    if (h.sequence < 0 || h.sequence >= static_cast<int>(manager->tutorialSequences.size()))
      continue;
    const auto& seq = manager->tutorialSequences[static_cast<size_t>(h.sequence)];
    // A hint with fromLevel 4 is passed over on level 3 and can play on level 4 or any later one
    // until its sequence is marked done.
    if (MyUtils::GetBool(seq.playerPrefKey, false) || lm->currentLevel < h.fromLevel) continue;
    if (h.rule == "timer" && lm->type != "Timer") continue;
    if (h.rule == "dontLooseCustomer" && !lm->dontLooseCustomer) continue;
    return static_cast<int>(i);
  }
  return -1;
}

Routine LessonHints::Offer() {
  co_await WaitSeconds{kDelay};
  // Asked after the wait, so a lesson that began meanwhile holds the hint back.
  const int due = DueHint();
  if (due < 0) co_return;
  const Hint& h = hints[static_cast<size_t>(due)];
  log::Info("Hint: {}", h.description);
  TutorialManager::instance->StartTutorial(h.sequence);
}

}  // namespace ks
