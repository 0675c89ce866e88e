#pragma once
// One live customer: walks from its entry point to its seat, shows its order, loses patience
// second by second (green, yellow, red), tips and walks out when its last order is served, or
// walks out angry when its patience runs out.
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/presentation/animator.h"
#include "platform/presentation/ui.h"
#include "shift/customer_holder_info.h"

namespace ks {

/// The side a customer enters and leaves by.
enum class GenerateSide { Right = 1, Left = 2 };
KS_ENUM_NAMES(GenerateSide, {{"Right", GenerateSide::Right}, {"Left", GenerateSide::Left}})

class CustomerController;

class Customer : public Component {
  KS_COMPONENT(Customer)
 public:
  using LevelCompleteEvent = Event<bool, bool>::Handler;

  static constexpr float kWalkSpeed = 6.0f;    ///< units per second
  static constexpr float kSeatHeight = 0.78f;  ///< height of the walk and the seat
  static constexpr float kExitX = 15.0f;       ///< world x beyond which a leaving customer is gone

  /// A customer left with an order open in a shift that forbids it.
  static inline Event<bool, bool> OnLevelComplete;

  int id = 0;  ///< the figure's 1-based position in the controller's CustomerList
  float patience = 0;
  float currentPatience = 0;
  int seatIndex = 0;
  int orderCount = 0;
  bool isLeaving = false;
  float tip = 1;  ///< fraction of patience left at the last patience step
  bool firstTime = false;
  bool isOnSeat = false;
  bool patienceBarSliderFlag = false;
  bool isCupcakeGiven = false;
  int coinsSpent = 0;
  bool stopPatienceBar = false;
  std::string goingOutLayerName;
  GenerateSide side = GenerateSide::Right;
  std::vector<Ref<CustomerHolderInfo>> OrderedProductHolders;
  Vec3 destination;
  Ref<GameObject> requestPopup;
  Ref<GameObject> likesGO;
  Ref<Image> patienceBarFG;    ///< its fill is the fraction of patience left
  Ref<Image> popupOutline;     ///< blinks when patience is low
  Ref<Animator> charAnimator;  ///< the figure's animator, taken when the customer is created
  std::vector<std::string> idleAnimTriggers;
  std::vector<std::string> angryAnimTriggers;
  std::vector<std::string> happyAnimTriggers;
  std::string defaultIdleTrigger;
  std::string WalkTrigger;
  std::vector<std::string> animationTriggers;  ///< every trigger set so far, the latest last

  void SetCustomerDetails(int index, Vec3 seatPos);
  void GenerateOrder(int count);
  void Settle(Customer* customer);
  int CalculateTip();
  void IncreasePatience();
  void UpdateLikeStatus();
  void AnimateLikeGO();
  void CallDefaultIdle();
  void CallRandomIdleAnimation();
  void CallRandomAngryAnimation();
  void CallHappyAnimation();
  void CallAngryIdleAnimation();
  void CallWalkAnimation();
  void ResetTriggers(const std::string& triggerNotReset);

  /// The patience bar's fill: currentPatience / patience held within [0, 1], as of the last
  /// patience step (the bar image's own fill when the figure has one).
  float PatienceBarFill() const { return patienceBarFG ? patienceBarFG->fillAmount() : barFill_; }
  Color PatienceBarColor() const { return barColor_; }
  bool PatienceBarShown() const { return barShown_; }
  bool OutlineShown() const { return outlineShown_; }
  /// The worried face beside the bar (the colour-blind palette's cue that patience is low).
  bool LowPatienceCueShown() const { return lowPatienceCue_ && lowPatienceCue_->activeSelf(); }
  float OutlineAlpha() const { return outlineAlpha_; }

  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;
  void Start() override;
  void Update() override;
  void OnEnable() override;

 private:
  Routine WalkToSeat();
  Routine Leaving();
  Routine CloseBubble();
  Routine OutlineBlink();
  Routine FadeOutline(float to);
  void StartLeaving();
  void ArriveAtSeat();
  void Mood(const std::string& trigger);
  void ClearTrigger(const std::string& trigger);
  void SetBar(float fill, Color color);
  void ShowLowPatienceCue(bool low);
  void Mirror();
  std::string PickRandom(const std::vector<std::string>& names);
  CustomerController* Controller() const;

  float barFill_ = 1;
  Color barColor_ = Color::Green();
  Ref<GameObject> lowPatienceCue_;
  bool barShown_ = true;
  bool outlineShown_ = false;
  float outlineAlpha_ = 0;
  bool tookExitLayer_ = false;
  bool started_ = false;
};

}  // namespace ks
