/*
 * Runs tutorials as sequences of parts, where each part can highlight a spot, freeze some of the
 * shift's clocks, show and hide objects and call methods. StartTutorial selects a sequence and
 * opens its first part; after that a matching tag, a timer or a call by name moves it on through
 * IncrementCurrentTutorial. Each move closes the open part before applying the next, and running
 * out of parts ends the tutorial. The clock switches are shared values in MyConstants, so a part's
 * freeze reaches beyond this component until Close restores them. Completion is kept as a stored
 * preference under the sequence's key.
 */
#include "game/tutorial_manager.h"

#include "data/my_constants.h"
#include "data/my_utils.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/presentation/animator.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/ui.h"

namespace ks {

KS_REGISTER_COMPONENT(TutorialManager);

namespace {

void Show(GameObject* g, bool shown) {
  if (g) g->SetActive(shown);
}

void Show(const Ref<GameObject>& g, bool shown) {
  Show(g.get(), shown);
}

// Switches the whole object that carries the component, not just the component, and does nothing
// when the reference is empty.
template <class C>
void ShowObjectOf(const Ref<C>& c, bool shown) {
  if (C* live = c.get()) live->gameObject().SetActive(shown);
}

// The four clock switches of the constant table, back to a shift that runs.
void RestoreClocks() {
  // These are fixed running values, not the ones found before the part began, so whatever else had
  // set the switches is overwritten as well.
  MyConstants::customerTimerMultiplier = 1;
  MyConstants::stopBurnTimer = false;
  MyConstants::gameplayTimerMultiplier = 1;
  MyConstants::stopCustomerGeneration = false;
}

}  // namespace

// ---- records ----

void TutorialManager::TutorialPart::Fields(FieldVisitor& v) {
  v("description", description);
  v("tag", tag);
  v("autoIncrementAfterTime", autoIncrementAfterTime);
  // The accepted wait runs from 0 to 3600.
  v("timeBeforeIncrement", timeBeforeIncrement, Range{0, 3600});
  v("useReferenceHighlight", useReferenceHighlight);
  v("referenceTranform", referenceTranform);
  v("referenceIsOnUI", referenceIsOnUI);
  v("stopCustomerTimer", stopCustomerTimer);
  v("stopGameplayTimer", stopGameplayTimer);
  v("stopBurnTimer", stopBurnTimer);
  v("stopCustomerGeneration", stopCustomerGeneration);
  v("setCompletedPrefAtThisStep", setCompletedPrefAtThisStep);
  v("enableObjects", enableObjects);
  v("disableObjects", disableObjects);
  v("MethodCalls", MethodCalls);
}

void TutorialManager::TutorialSequence::Fields(FieldVisitor& v) {
  v("description", description);
  v("tutorialTag", tutorialTag);
  v("setPlayerPrefAfterDone", setPlayerPrefAfterDone);
  v("playerPrefKey", playerPrefKey);
  // The index is a declared field like the rest, but StartTutorial resets it, so a value from the
  // scene does not decide where a started sequence begins.
  v("currentTutorialPartIndex", currentTutorialPartIndex);
  v("tutorialParts", tutorialParts, EntryNames{"part", ""});
}

void TutorialManager::TutorialPart::ApplyTutorialPartDetails(TutorialManager& manager,
                                                             const TutorialSequence& owner) {
  // Nothing is hidden when the flag is off: closing the previous part has already taken the
  // highlight down.
  if (useReferenceHighlight) manager.ShowHighlight(*this);
  // All four switches are written for every part, with a multiplier of 0 for a stopped clock and 1
  // for a running one, so a part that freezes nothing sets them all running.
  MyConstants::customerTimerMultiplier = stopCustomerTimer ? 0.0f : 1.0f;
  MyConstants::gameplayTimerMultiplier = stopGameplayTimer ? 0.0f : 1.0f;
  MyConstants::stopBurnTimer = stopBurnTimer;
  MyConstants::stopCustomerGeneration = stopCustomerGeneration;
  // Lets a sequence count as completed from this part on, even if its remaining parts are never
  // reached. Both the part's flag and the sequence's flag must be set.
  if (setCompletedPrefAtThisStep && owner.setPlayerPrefAfterDone)
    MyUtils::SetBool(owner.playerPrefKey, true);
  // Hiding comes before showing, so an object named in both lists ends up shown.
  for (const auto& g : disableObjects)
    Show(g, false);
  for (const auto& g : enableObjects)
    Show(g, true);
  // Called last, so the methods find the highlight, clocks and objects of this part already in
  // place.
  MethodCalls.Invoke();
}

void TutorialManager::TutorialPart::Close(TutorialManager& manager) {
  manager.HideHighlight();
  RestoreClocks();
  // What the part hid stays hidden: a later part shows it again if it must.
  for (const auto& g : enableObjects)
    Show(g, false);
}

// The index is -1 before the first part and equals the number of parts after the last. With two
// parts, the first call goes from -1 to 0 and opens part 0, the second closes part 0 and opens
// part 1, and the third closes part 1, leaves the index at 2 and returns false. A further call
// closes nothing and returns false again.
bool TutorialManager::TutorialSequence::IncrementTutorialPart(TutorialManager& manager) {
  const int n = static_cast<int>(tutorialParts.size());
  int i = currentTutorialPartIndex;
  if (i < 0) {
    i = 0;
  } else if (i < n) {
    tutorialParts[static_cast<size_t>(i)].Close(manager);
    ++i;
  }
  // Stored before the part is applied, because the part's method calls may ask this manager for
  // the current part.
  currentTutorialPartIndex = i;
  if (i >= n) return false;
  tutorialParts[static_cast<size_t>(i)].ApplyTutorialPartDetails(manager, *this);
  return true;
}

// ---- lifetime ----

void TutorialManager::DeclareFields(FieldVisitor& v) {
  v("inTutorial", inTutorial);
  v("currentTutorialIndex", currentTutorialIndex);
  v("canvas", canvas);
  v("mainCamera", mainCamera);
  v("transparencyWithSuraakh", transparencyWithSuraakh);
  v("highlightCircle", highlightCircle);
  v("tutorialSequences", tutorialSequences, EntryNames{"sequence", ""});
  v("transparencyWithSuraakhTut1", transparencyWithSuraakhTut1);
  v("tutorial1Object", tutorial1Object);
  v("playButtonCircle", playButtonCircle);
}

void TutorialManager::DeclareMethods(MethodTable& t) {
  // "IncrementCurrentTutorial" must keep this exact name, since the timer for timed parts below
  // invokes it by that string.
  t.Add("StartTutorial", [this](int index) { StartTutorial(index); });
  t.Add("IncrementCurrentTutorial", [this] { IncrementCurrentTutorial(); });
  t.Add("EndCurrentTutorial", [this] { EndCurrentTutorial(); });
}

void TutorialManager::Awake() {
  // The first manager to wake holds the reference; another one takes it only when the holder is
  // gone.
  if (!instance) instance = Ref<TutorialManager>(this);
}

// Provide replaces whoever held the slot, so the manager enabled last answers for tutorials. With
// lessonsOff set this one never offers itself here, and callers get whatever else the slot holds.
void TutorialManager::OnEnable() {
  if (lessonsOff) return;
  GameServices::Of(world()).tutorials.Provide(this);
}

void TutorialManager::OnDisable() {
  // Does nothing when another provider has taken the slot meanwhile, so disabling an older manager
  // does not cut off a newer one.
  GameServices::Of(world()).tutorials.Withdraw(this);
}

void TutorialManager::OnDestroy() {
  if (instance.get() == this) instance = {};
}

void TutorialManager::Start() {
  // Both overlays get the same threshold, each only if it is set in the scene.
  if (Image* overlay = transparencyWithSuraakh.get())
    overlay->alphaHitTestMinimumThreshold = kHoleAlphaThreshold;
  if (Image* overlay = transparencyWithSuraakhTut1.get())
    overlay->alphaHitTestMinimumThreshold = kHoleAlphaThreshold;
}

// ---- sequences ----

void TutorialManager::StartTutorial(int index) {
  // An unknown index is ignored before anything changes, so a running tutorial carries on
  // undisturbed.
  if (index < 0 || index >= static_cast<int>(tutorialSequences.size())) return;
  // A sequence still running takes its part down, so nothing of it stays on the screen or
  // keeps a clock frozen under the new one.
  if (TutorialPart* part = inTutorial ? GetCurrentTutorialSequencePart() : nullptr)
    part->Close(*this);
  inTutorial = true;
  currentTutorialIndex = index;
  TutorialSequence& sequence = tutorialSequences[static_cast<size_t>(index)];
  // Starting from -1 lets the increment below open part 0 without closing anything, and makes a
  // sequence replay from its beginning. A sequence without parts ends at once through the same
  // call, and its preference is stored if it asks for that.
  sequence.currentTutorialPartIndex = -1;
  log::Info("Tutorial {} starts ({})", index, sequence.tutorialTag);
  IncrementCurrentTutorial();
}

void TutorialManager::AdvanceTutorial(std::string_view tag) {
  // The current index still points at the last sequence after it has ended, so this flag is what
  // keeps a late tag from moving it.
  if (!inTutorial) return;
  const TutorialSequence* sequence = GetCurrentTutorialSequence();
  // The tag compared is the sequence's, not the part's, so one tag moves the sequence on through
  // each of its parts.
  if (sequence && sequence->tutorialTag == tag) IncrementCurrentTutorial();
}

void TutorialManager::IncrementCurrentTutorial() {
  TutorialSequence* sequence = GetCurrentTutorialSequence();
  if (!sequence) return;
  if (!sequence->IncrementTutorialPart(*this)) {
    EndCurrentTutorial();
    return;
  }
  const TutorialPart& part =
      sequence->tutorialParts[static_cast<size_t>(sequence->currentTutorialPartIndex)];
  // A timed part books this same method again after its delay; a part without the flag waits for a
  // tag or another call.
  if (part.autoIncrementAfterTime) Invoke("IncrementCurrentTutorial", part.timeBeforeIncrement);
}

// When reached from IncrementCurrentTutorial the last part is already closed, so only the flag and
// the preference are left to set. Storing the preference again after a part has done so early
// changes nothing.
void TutorialManager::EndCurrentTutorial() {
  inTutorial = false;
  const TutorialSequence* sequence = GetCurrentTutorialSequence();
  if (sequence && sequence->setPlayerPrefAfterDone) MyUtils::SetBool(sequence->playerPrefKey, true);
}

// Answers by index alone, so it still returns the last sequence once the tutorial is over.
TutorialManager::TutorialSequence* TutorialManager::GetCurrentTutorialSequence() {
  if (currentTutorialIndex < 0 ||
      currentTutorialIndex >= static_cast<int>(tutorialSequences.size()))
    return nullptr;
  return &tutorialSequences[static_cast<size_t>(currentTutorialIndex)];
}

TutorialManager::TutorialPart* TutorialManager::GetCurrentTutorialSequencePart() {
  TutorialSequence* sequence = GetCurrentTutorialSequence();
  if (!sequence) return nullptr;
  const int i = sequence->currentTutorialPartIndex;
  // Covers both ends: the sequence not yet opened (-1) and the one run past its last part.
  if (i < 0 || i >= static_cast<int>(sequence->tutorialParts.size())) return nullptr;
  return &sequence->tutorialParts[static_cast<size_t>(i)];
}

// Reads the stored preference and not the running state, so it can be asked whether or not a
// tutorial is active. A sequence without a key counts as not completed.
bool TutorialManager::IsSequenceCompleted(int index) const {
  if (index < 0 || index >= static_cast<int>(tutorialSequences.size())) return false;
  const std::string& key = tutorialSequences[static_cast<size_t>(index)].playerPrefKey;
  return !key.empty() && MyUtils::GetBool(key, false);
}

// ---- the highlight ----

void TutorialManager::ShowHighlight(const TutorialPart& part) {
  GameObject* spot = part.referenceTranform.get();
  Image* overlay = transparencyWithSuraakh.get();
  Image* ring = highlightCircle.get();
  // Without a spot the overlay and ring are still shown, at the place they last had.
  if (spot) {
    if (part.referenceIsOnUI) {
      // A spot on the interface shares its space with the overlay, so its position is copied
      // unchanged.
      const Vec3 at = spot->transform().position();
      for (Image* g : {overlay, ring})
        if (g) g->transform().SetPosition(at);
    } else {
      Camera* camera = mainCamera.get();
      if (!camera) camera = Camera::Main(world());
      RectTransform* frame = canvas.get();
      if (camera && frame) {
        const Vec3 v = camera->WorldToViewportPoint(spot->transform().position());
        const Canvas* c = frame->gameObject().GetComponent<Canvas>();
        const Vec2 size = c ? c->size() : frame->size();
        // Viewport coordinates run from 0 to 1 from a corner, while the anchored position is
        // measured from the centre, hence the half size taken off. On a canvas 800 wide, a spot at
        // 0.75 gives 600 - 400 = 200, and one at 0.5 gives 0. This holds for an overlay and ring
        // anchored at the centre.
        const Vec2 anchored{v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f};
        for (Image* g : {overlay, ring})
          if (RectTransform* rt = g ? g->rectTransform() : nullptr)
            rt->SetAnchoredPosition(anchored);
      }
    }
  }
  ShowObjectOf(transparencyWithSuraakh, true);
  ShowObjectOf(highlightCircle, true);
  if (Animator* animator = ring ? ring->gameObject().GetComponent<Animator>() : nullptr) {
    // HideHighlight switches the animator off, so it has to be enabled again before its state is
    // played.
    animator->SetEnabled(true);
    animator->Play(kRingState);
  }
}

void TutorialManager::HideHighlight() {
  // Called whenever a part closes, including parts that showed no highlight, so it has to work
  // when everything is already hidden.
  ShowObjectOf(transparencyWithSuraakh, false);
  ShowObjectOf(highlightCircle, false);
  if (Image* ring = highlightCircle.get())
    if (Animator* animator = ring->gameObject().GetComponent<Animator>())
      animator->SetEnabled(false);
}

// ---- the map's first-time flows ----

void TutorialManager::ShowFirstTimeObject() {
  // The two first-time calls only show objects; they start no sequence and leave the clocks and
  // the current index alone.
  Show(tutorial1Object, true);
}

void TutorialManager::ShowFirstTimePlayHighlight() {
  ShowObjectOf(transparencyWithSuraakhTut1, true);
  Show(playButtonCircle, true);
}

}  // namespace ks
