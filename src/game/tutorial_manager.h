#pragma once
// The scene's tutorials: sequences of steps (parts) laid out by the designers. A part can dim the
// screen except for a see-through hole over one spot, draw the pulsing ring there, show and hide
// objects, freeze the shift's clocks (patience, countdown, burning, arrivals), call designer
// methods and mark its sequence completed in the stored preferences. A part ends after a set
// time, or when the game reports the action its sequence waits for (a tag: "MakeFood",
// "PlayLevelTutorial", ...). The screens decide which sequence starts when.
//
// One manager per scene; it is the scene's tutorial service while it is enabled.
#include <string>
#include <string_view>
#include <vector>

#include "game/services.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace ks {

class Camera;
class Image;
class RectTransform;

class TutorialManager : public Component, public TutorialService {
  KS_COMPONENT(TutorialManager)
 public:
  /// The tap threshold the overlays get: taps reach what lies under their transparent hole.
  static constexpr float kHoleAlphaThreshold = 0.1f;
  /// The ring's animator state while it shows.
  static constexpr std::string_view kRingState = "TutorialCircle";

  struct TutorialSequence;

  /// One step of a sequence.
  struct TutorialPart {
    std::string description, tag;  ///< designer notes
    bool autoIncrementAfterTime = false;
    float timeBeforeIncrement = 0;  ///< seconds before the part advances by itself
    bool useReferenceHighlight = false;
    Ref<GameObject> referenceTranform;  ///< the spot to highlight
    bool referenceIsOnUI = false;       ///< an interface element, else a world object
    bool stopCustomerTimer = false;
    bool stopGameplayTimer = false;
    bool stopBurnTimer = false;
    bool stopCustomerGeneration = false;
    bool setCompletedPrefAtThisStep = false;
    std::vector<Ref<GameObject>> enableObjects;   ///< shown while the part shows
    std::vector<Ref<GameObject>> disableObjects;  ///< hidden when the part starts
    EventList MethodCalls;                        ///< called when the part starts

    /// Shows the part: highlight, clock switches, completion mark, objects, method calls.
    void ApplyTutorialPartDetails(TutorialManager& manager, const TutorialSequence& owner);
    /// Takes the part down: highlight hidden, clocks back to normal, its shown objects hidden.
    void Close(TutorialManager& manager);
    void Fields(FieldVisitor& v);
  };

  /// A list of parts that advance on one action tag.
  struct TutorialSequence {
    std::string description;  ///< designer note
    std::string tutorialTag;  ///< the action that advances its parts
    bool setPlayerPrefAfterDone = false;
    std::string playerPrefKey;  ///< stored boolean: the sequence was completed
    int currentTutorialPartIndex = -1;
    std::vector<TutorialPart> tutorialParts;

    /// Closes the part showing and shows the next; false when there is no next part.
    bool IncrementTutorialPart(TutorialManager& manager);
    void Fields(FieldVisitor& v);
  };

  /// The scene's manager (set when one is created and none lives).
  static inline Ref<TutorialManager> instance;
  /// The program was started without lessons: no manager provides the tutorial service.
  static inline bool lessonsOff = false;

  bool inTutorial = false;
  int currentTutorialIndex = -1;
  Ref<RectTransform> canvas;  ///< the tutorial canvas: its size maps world spots onto it
  Ref<Camera> mainCamera;
  Ref<Image> transparencyWithSuraakh;  ///< the dimming overlay with its see-through hole
  Ref<Image> highlightCircle;          ///< the ring over the spot (with its animator)
  std::vector<TutorialSequence> tutorialSequences;
  Ref<Image> transparencyWithSuraakhTut1;  ///< the map's first-time dimming
  Ref<GameObject> tutorial1Object;         ///< the map's first-time object
  Ref<GameObject> playButtonCircle;        ///< the map's first-time highlight of Play

  /// Starts sequence `index` from its first part; nothing for an index outside the list. A
  /// sequence running takes its part down first.
  void StartTutorial(int index) override;
  /// Advances the running sequence one part when its tag is `tag`.
  void AdvanceTutorial(std::string_view tag) override;
  bool IsSequenceCompleted(int index) const override;
  void ShowFirstTimeObject() override;
  void ShowFirstTimePlayHighlight() override;

  /// Advances the running sequence one part (also the timed advance, which is never cancelled).
  void IncrementCurrentTutorial();
  /// Ends the running sequence, storing its completion when it is marked so.
  void EndCurrentTutorial();
  TutorialSequence* GetCurrentTutorialSequence();
  TutorialPart* GetCurrentTutorialSequencePart();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

 private:
  friend struct TutorialPart;
  void ShowHighlight(const TutorialPart& part);
  void HideHighlight();
};

}  // namespace ks
