/*
 * Drives a tutorial manager in a small hand-built world: a canvas with a hole overlay, a ring and
 * a bubble, seen with an orthographic camera on a 1920 x 1080 display. The fixture builds and
 * wires that scene; the tests then add sequences to the manager's list, start one by its index in
 * the list, advance it by tag, and read back the part index, the frozen clocks, the stored
 * completion or the overlay. The clock flags and the stored values are process-wide, so the
 * fixture resets process state before it builds anything. A sequence has to be in the list before
 * it is started.
 */
#include "game/tutorial_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/my_constants.h"
#include "data/my_utils.h"
#include "game/services.h"
#include "platform/core/component_registry.h"
#include "platform/presentation/animator.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/presentation_content.h"
#include "platform/presentation/ui.h"
#include "process_state.h"
#include "test_world.h"

namespace ks {
namespace {

using Part = TutorialManager::TutorialPart;
using Sequence = TutorialManager::TutorialSequence;

/// Records designer calls of a part.
class CallRecorder : public Component {
  KS_COMPONENT(CallRecorder)
 public:
  std::vector<std::string> calls;
  // The names given here are the ones an EventCall carries in its method field. Both callbacks
  // append to one vector, so it shows the order of the calls as well as which were made.
  void DeclareMethods(MethodTable& t) override {
    t.Add("First", [this] { calls.emplace_back("first"); });
    t.Add("Second", [this] { calls.emplace_back("second"); });
  }
};
KS_REGISTER_COMPONENT(CallRecorder);

class TutorialManagerTest : public ::testing::Test {
 protected:
  test::TestWorld tw;
  World& w = tw.world();
  TutorialManager* manager = nullptr;
  Image* overlay = nullptr;
  Image* ring = nullptr;
  Canvas* canvas = nullptr;
  GameObject* bubble = nullptr;

  void SetUp() override {
    // Comes first because the MyConstants flags are statics and outlive a test's world: clocks
    // left frozen by one test would otherwise still be frozen in the next.
    test::ResetProcessState();
    auto tables = std::make_shared<PresentationContent>();
    // The 0.4 and the 200-pixel size fix the hole's radius at 80 pixels. The tap test's offsets of
    // 60 and 90 depend on both numbers.
    tables->AddSprite({"TutorialHole", "shape:hole:0.4:flat", {200, 200}});
    AnimatorControllerDef ringAnim;
    ringAnim.name = "TutorialCircle";
    // Idle is the default, so the ring's animator has to be moved on purpose to reach
    // TutorialCircle.
    ringAnim.defaultState = "Idle";
    ringAnim.states.resize(2);
    ringAnim.states[0].name = "Idle";
    ringAnim.states[1].name = "TutorialCircle";
    tables->AddAnimator(ringAnim);
    w.SetService(tables);
    presentation::Install(w);
    Display::Of(w).width = 1920;
    Display::Of(w).height = 1080;
    GameObject* cam = w.CreateObject("Main Camera");
    cam->transform().localPosition = {0, 0, -10};
    // The world-spot test derives its 108 pixels per unit from this 5 and the display height of
    // 1080; change one and its expected positions change too.
    cam->AddComponent<Camera>()->orthographicSize = 5;

    GameObject* root = w.CreateObject("TutorialCanvas");
    canvas = root->AddComponent<Canvas>();
    root->AddComponent<RectTransform>();
    GameObject* o = w.CreateObject("Overlay", root);
    o->AddComponent<RectTransform>()->sizeDelta = {200, 200};
    overlay = o->AddComponent<Image>();
    overlay->sprite.name = "TutorialHole";
    GameObject* r = w.CreateObject("Ring", root);
    r->AddComponent<RectTransform>()->sizeDelta = {200, 200};
    ring = r->AddComponent<Image>();
    // The ring is a later sibling of the overlay and has the same size, so as a raycast target it
    // would catch the taps meant for the hole beneath it.
    ring->raycastTarget = false;
    r->AddComponent<Animator>()->controller.name = "TutorialCircle";
    // Overlay, ring and bubble all start inactive, so a test that finds one active knows that a
    // part switched it on.
    o->SetActive(false);
    r->SetActive(false);
    bubble = w.CreateObject("Bubble", root);
    bubble->SetActive(false);

    manager = root->AddComponent<TutorialManager>();
    manager->canvas = root->GetComponent<RectTransform>();
    manager->mainCamera = cam->GetComponent<Camera>();
    manager->transparencyWithSuraakh = overlay;
    manager->highlightCircle = ring;
    // Runs only after the references above are set, so the manager never sees a frame with them
    // empty.
    tw.Frames(1);
  }

  /// A sequence of `parts` plain parts waiting for `tag`, stored as `key` when done.
  Sequence& AddSequence(const std::string& tag, int parts, const std::string& key = "Done") {
    Sequence s;
    s.tutorialTag = tag;
    s.setPlayerPrefAfterDone = true;
    s.playerPrefKey = key;
    s.tutorialParts.resize(static_cast<size_t>(parts));
    manager->tutorialSequences.push_back(s);
    // The reference points into the manager's list, and a later push_back may move the elements.
    // Finish setting up one sequence before adding the next.
    return manager->tutorialSequences.back();
  }

  // Looks the sequence up afresh on each call, so it stays right after the list has grown. The
  // result is -1 for a sequence that has not been started.
  int PartIndex(int sequence = 0) {
    return manager->tutorialSequences[static_cast<size_t>(sequence)].currentTutorialPartIndex;
  }
};

TEST_F(TutorialManagerTest, ThreeActionsEndAThreePartSequenceAndAFourthDoesNothing) {
  AddSequence("MakeFood", 3, "DonutTutorialDone");
  GameServices& services = GameServices::Of(w);
  // The service must be the manager itself: the calls below go through the service while the
  // checks read the manager's own fields.
  ASSERT_EQ(&services.tutorials.get(), static_cast<TutorialService*>(manager));
  services.tutorials->StartTutorial(0);
  EXPECT_TRUE(manager->inTutorial);
  EXPECT_EQ(PartIndex(), 0);
  services.tutorials->AdvanceTutorial("MakeFood");
  services.tutorials->AdvanceTutorial("MakeFood");
  // The start gives index 0 and two advances give 2, the last of three parts. That part is still
  // open, so nothing is stored yet; the third advance finds no part after it and ends the
  // sequence.
  EXPECT_EQ(PartIndex(), 2);
  EXPECT_TRUE(manager->inTutorial);
  EXPECT_FALSE(MyUtils::GetBool("DonutTutorialDone", false));
  services.tutorials->AdvanceTutorial("MakeFood");
  EXPECT_FALSE(manager->inTutorial);
  EXPECT_TRUE(MyUtils::GetBool("DonutTutorialDone", false));
  EXPECT_TRUE(manager->IsSequenceCompleted(0));
  // The index left behind by a finished sequence is not pinned to a number, only required to stay
  // as it is when a further hook arrives.
  const int after = PartIndex();
  services.tutorials->AdvanceTutorial("MakeFood");
  EXPECT_EQ(PartIndex(), after);
  EXPECT_FALSE(manager->inTutorial);
  EXPECT_EQ(manager->currentTutorialIndex, 0) << "the index keeps the last sequence run";
}

TEST_F(TutorialManagerTest, AHookWithAnotherTagOrOutsideASequenceDoesNothing) {
  AddSequence("MakeFood", 2);
  manager->AdvanceTutorial("MakeFood");  // nothing runs yet
  EXPECT_EQ(PartIndex(), -1);
  manager->StartTutorial(0);
  // The empty tag is in the list to show that it does not match every sequence.
  for (const char* tag : {"BurntFoodTutorial", "TrashFoodTutorial", "PlayLevelTutorial", ""})
    manager->AdvanceTutorial(tag);
  EXPECT_EQ(PartIndex(), 0);
  EXPECT_TRUE(manager->inTutorial);
}

TEST_F(TutorialManagerTest, StartingOutsideTheListDoesNothing) {
  AddSequence("MakeFood", 2);
  // With one sequence only index 0 is valid: -1 lies below the list, 1 is the first index past its
  // end and 7 is well beyond. The current index stays -1, and both getters then answer null.
  for (int index : {-1, 1, 7}) {
    manager->StartTutorial(index);
    EXPECT_FALSE(manager->inTutorial) << index;
    EXPECT_EQ(manager->currentTutorialIndex, -1) << index;
  }
  EXPECT_EQ(manager->GetCurrentTutorialSequence(), nullptr);
  EXPECT_EQ(manager->GetCurrentTutorialSequencePart(), nullptr);
}

TEST_F(TutorialManagerTest, FrozenClocksRunAgainWhenThePartClosesOrTheSequenceEnds) {
  Sequence& s = AddSequence("MakeFood", 3);
  for (Part& p : s.tutorialParts)
    p.stopCustomerTimer = p.stopGameplayTimer = p.stopBurnTimer = p.stopCustomerGeneration = true;
  s.tutorialParts[1] = Part{};  // the second part freezes nothing
  // The two lambdas are not opposites: each demands all four values, so a state where only some
  // clocks were released fails both.
  auto frozen = [] {
    return MyConstants::customerTimerMultiplier == 0 && MyConstants::gameplayTimerMultiplier == 0 &&
           MyConstants::stopBurnTimer && MyConstants::stopCustomerGeneration;
  };
  auto running = [] {
    return MyConstants::customerTimerMultiplier == 1 && MyConstants::gameplayTimerMultiplier == 1 &&
           !MyConstants::stopBurnTimer && !MyConstants::stopCustomerGeneration;
  };
  manager->StartTutorial(0);
  EXPECT_TRUE(frozen());
  manager->AdvanceTutorial("MakeFood");
  EXPECT_TRUE(running()) << "the next part starts";
  manager->AdvanceTutorial("MakeFood");
  EXPECT_TRUE(frozen());
  manager->AdvanceTutorial("MakeFood");
  EXPECT_FALSE(manager->inTutorial);
  EXPECT_TRUE(running()) << "the sequence ended";
}

TEST_F(TutorialManagerTest, ATimedPartAdvancesAfterItsSecondsAndIsNotCancelledByAHook) {
  Sequence& s = AddSequence("MakeFood", 4);
  s.tutorialParts[0].autoIncrementAfterTime = true;
  s.tutorialParts[0].timeBeforeIncrement = 2;
  manager->StartTutorial(0);
  // Stops just short of the 2 seconds; the next 0.2 brings the total to 2.1 and passes them.
  tw.Seconds(1.9);
  EXPECT_EQ(PartIndex(), 0);
  tw.Seconds(0.2);
  EXPECT_EQ(PartIndex(), 1) << "no action was needed";

  // Started again, a hook advances first: the timed advance still comes when due.
  manager->StartTutorial(0);
  manager->AdvanceTutorial("MakeFood");
  EXPECT_EQ(PartIndex(), 1);
  tw.Seconds(2.1);
  // The pending advance moves on whichever part is open when it falls due, here from 1 to 2. Four
  // parts leave room for this without reaching the end.
  EXPECT_EQ(PartIndex(), 2);
}

TEST_F(TutorialManagerTest, AMarkedPartStoresTheCompletionBeforeTheEnd) {
  Sequence& s = AddSequence("PlayLevelTutorial", 3, "StoreUpgradeTutorialDone");
  // The mark takes effect when the part opens: one advance reaches part 1 and stores the key while
  // part 2 is still to come.
  s.tutorialParts[1].setCompletedPrefAtThisStep = true;
  Sequence& unmarked = AddSequence("PlayLevelTutorial", 2, "BoostTutorialDone");
  unmarked.setPlayerPrefAfterDone = false;
  unmarked.tutorialParts[0].setCompletedPrefAtThisStep = true;

  manager->StartTutorial(0);
  EXPECT_FALSE(MyUtils::GetBool("StoreUpgradeTutorialDone", false));
  manager->AdvanceTutorial("PlayLevelTutorial");
  EXPECT_TRUE(MyUtils::GetBool("StoreUpgradeTutorialDone", false)) << "stored at the marked part";
  EXPECT_TRUE(manager->inTutorial);

  // A sequence not marked for completion stores nothing, even at a marked part or its end.
  manager->StartTutorial(1);
  // Sequence 0 was still running when sequence 1 started, and both have the same tag. Two advances
  // finish the two parts of sequence 1, so they act on the running sequence alone.
  manager->AdvanceTutorial("PlayLevelTutorial");
  manager->AdvanceTutorial("PlayLevelTutorial");
  EXPECT_FALSE(manager->inTutorial);
  EXPECT_FALSE(MyUtils::GetBool("BoostTutorialDone", false));
  EXPECT_FALSE(manager->IsSequenceCompleted(1));
}

TEST_F(TutorialManagerTest, AWorldSpotPutsTheHoleWhereTheCameraSeesIt) {
  struct Case {
    Vec3 world;
    Vec2 anchored;
  };
  // The camera shows 10 units of height and 17.78 of width over 1920 x 1080.
  const float unit = 108;
  for (const Case& c : {Case{{0, 0, 0}, {0, 0}}, Case{{-3, -1.5f, 0}, {-3 * unit, -1.5f * unit}},
                        Case{{4, 2, 5}, {4 * unit, 2 * unit}}}) {
    // Drops the previous case's sequence, so index 0 is again the one just added.
    manager->tutorialSequences.clear();
    Sequence& s = AddSequence("MakeFood", 1);
    GameObject* spot = w.CreateObject("Spot");
    spot->transform().localPosition = c.world;
    s.tutorialParts[0].useReferenceHighlight = true;
    // The part is not marked as being on the interface, so the spot's position goes through the
    // camera.
    s.tutorialParts[0].referenceTranform = spot;
    manager->StartTutorial(0);
    const Vec2 hole = overlay->rectTransform()->anchoredPosition();
    EXPECT_NEAR(hole.x, c.anchored.x, 0.5f);
    EXPECT_NEAR(hole.y, c.anchored.y, 0.5f);
    const Vec2 circle = ring->rectTransform()->anchoredPosition();
    EXPECT_NEAR(circle.x, c.anchored.x, 0.5f);
    EXPECT_NEAR(circle.y, c.anchored.y, 0.5f);
  }
}

TEST_F(TutorialManagerTest, AnInterfaceSpotMovesTheHoleOntoTheControlAndTheRingPulses) {
  Sequence& s = AddSequence("StoreUpgradeTutorial", 2);
  GameObject* button = w.CreateObject("UpgradeButton", &canvas->gameObject());
  button->AddComponent<RectTransform>()->sizeDelta = {300, 96};
  button->transform().localPosition = {-200, -275, 0};
  s.tutorialParts[0].useReferenceHighlight = true;
  s.tutorialParts[0].referenceTranform = button;
  s.tutorialParts[0].referenceIsOnUI = true;
  s.tutorialParts[0].enableObjects = {bubble};
  manager->StartTutorial(0);
  tw.Frames(1);
  // The button is on the same canvas, so the positions must be equal exactly, with no camera in
  // between and no tolerance.
  EXPECT_EQ(overlay->transform().position(), button->transform().position());
  EXPECT_EQ(ring->transform().position(), button->transform().position());
  EXPECT_TRUE(overlay->gameObject().activeSelf());
  EXPECT_TRUE(bubble->activeSelf());
  Animator* pulse = ring->gameObject().GetComponent<Animator>();
  EXPECT_TRUE(pulse->enabled());
  EXPECT_TRUE(pulse->IsInState(TutorialManager::kRingState));

  manager->AdvanceTutorial("StoreUpgradeTutorial");  // a part without a highlight
  EXPECT_FALSE(overlay->gameObject().activeSelf());
  EXPECT_FALSE(ring->gameObject().activeSelf());
  EXPECT_FALSE(pulse->enabled());
  EXPECT_FALSE(bubble->activeSelf()) << "a part's objects go with it";
}

TEST_F(TutorialManagerTest, TapsPassThroughTheHoleOnlyAndOnlyAtTheThreshold) {
  Sequence& s = AddSequence("PlayLevelTutorial", 1);
  GameObject* play = w.CreateObject("PlayButton", &canvas->gameObject());
  // Under the overlay: the control the hole shows.
  play->transform().SetSiblingIndex(0);
  // Larger than the 200-pixel overlay, so the button lies under every point tested and only the
  // overlay's alpha decides which of the two is hit.
  play->AddComponent<RectTransform>()->sizeDelta = {600, 600};
  play->AddComponent<Image>();
  play->AddComponent<Button>();
  s.tutorialParts[0].useReferenceHighlight = true;
  s.tutorialParts[0].referenceTranform = play;
  s.tutorialParts[0].referenceIsOnUI = true;
  manager->StartTutorial(0);
  tw.Frames(1);
  EXPECT_EQ(overlay->alphaHitTestMinimumThreshold, TutorialManager::kHoleAlphaThreshold);
  const Vec2 centre{960, 540};
  EventSystem& events = EventSystem::Of(w);
  auto hit = [&](Vec2 at) { return events.HitTest(at); };
  // The hole's disc is 0.4 of the 200-pixel overlay: 80 pixels from its middle.
  EXPECT_EQ(hit(centre).get(), play) << "the middle of the hole";
  EXPECT_EQ(hit(centre + Vec2{60, 0}).get(), play);
  // 90 pixels is past the hole's radius of 80 but inside the overlay's half width of 100, so the
  // tap lands on the opaque rim.
  EXPECT_EQ(hit(centre + Vec2{90, 0}).get(), &overlay->gameObject()) << "the dim rim around it";
  overlay->alphaHitTestMinimumThreshold = 0;
  EXPECT_EQ(hit(centre).get(), &overlay->gameObject()) << "without the threshold the hole is solid";
}

TEST_F(TutorialManagerTest, APartCallsItsMethodsInOrderAndHidesItsObjects) {
  Sequence& s = AddSequence("MakeFood", 1);
  auto* recorder = w.CreateObject("Recorder")->AddComponent<CallRecorder>();
  GameObject* hud = w.CreateObject("PauseButton");
  EventCall first, second;
  first.target = &recorder->gameObject();
  first.method = "First";
  second.target = &recorder->gameObject();
  second.method = "Second";
  s.tutorialParts[0].MethodCalls.Add(first);
  s.tutorialParts[0].MethodCalls.Add(second);
  s.tutorialParts[0].disableObjects = {hud};
  manager->StartTutorial(0);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(hud->activeSelf());
  // Ends the one-part sequence. Objects a part enables are switched off again when it closes, but
  // those it disables are not restored.
  manager->AdvanceTutorial("MakeFood");
  EXPECT_FALSE(hud->activeSelf()) << "what a part hides stays hidden";
}

TEST_F(TutorialManagerTest, StartingAnotherSequenceTakesTheRunningPartDown) {
  Sequence& a = AddSequence("BurntFoodTutorial", 2);
  a.tutorialParts[0].enableObjects = {bubble};
  a.tutorialParts[0].stopGameplayTimer = true;
  AddSequence("TrashFoodTutorial", 2);
  manager->StartTutorial(0);
  ASSERT_TRUE(bubble->activeSelf());
  manager->StartTutorial(1);
  EXPECT_EQ(manager->currentTutorialIndex, 1);
  EXPECT_FALSE(bubble->activeSelf());
  // The second sequence freezes nothing, so the clock can be back at 1 only because the first
  // sequence's part was closed.
  EXPECT_EQ(MyConstants::gameplayTimerMultiplier, 1);
  manager->AdvanceTutorial("BurntFoodTutorial");
  EXPECT_EQ(PartIndex(1), 0) << "only the new sequence's tag advances it";
}

TEST_F(TutorialManagerTest, WithLessonsOffTheManagerProvidesNothing) {
  AddSequence("MakeFood", 1);
  // The manager is switched off and on around the flag, so that the flag is already set when the
  // manager is enabled.
  manager->SetEnabled(false);
  TutorialManager::lessonsOff = true;
  manager->SetEnabled(true);
  // Sequence 0 exists, so a start that reached the manager would set inTutorial.
  GameServices::Of(w).tutorials->StartTutorial(0);
  EXPECT_FALSE(manager->inTutorial);
  // The flag is static and would carry over into later tests. An EXPECT does not leave the test
  // when it fails, so this line is reached either way.
  TutorialManager::lessonsOff = false;
}

}  // namespace
}  // namespace ks
