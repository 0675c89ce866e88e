#pragma once
// The shift being prepared or played: which level and tier, its target and countdown, the
// coins, likes and dishes counted so far, the pre-shift and in-shift boosts, and the judgement
// of the end of the shift. One instance lives for the whole run (it is kept alive across scene
// changes; a second copy destroys itself).
//
// A won shift is committed at once through the game data's setters (coins, tier progress, level
// unlock, comment card, achievements); a lost shift commits nothing but its energy cost.
#include <cstdint>
#include <string>

#include "data/game_data.h"
#include "game/services.h"
#include "game/tiers.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "shift/shift_events.h"

namespace ks {

class Customer;

class LevelManager : public Component {
  KS_COMPONENT(LevelManager)
 public:
  using UpdateUI = Event<int>::Handler;
  using LevelCompleteEvent = Event<bool>::Handler;
  using ResetEvent = Event<>::Handler;

  /// The one LevelManager of the run (kept alive across scenes).
  static inline Ref<LevelManager> Instance;
  /// Target progress changed; the new progress value.
  static inline Event<int> OnUpdateUI;
  /// The shift ended: true = won.
  static inline Event<bool> OnLevelComplete;
  /// Raised first thing in Reset.
  static inline Event<> OnResetEvent;

  int currentCountryId = 0;
  int currentLevel = 0;
  Kitchen kitchen = Kitchen::None;
  int currentTierNo = 0;
  int target = 0;
  int countDown = 0;  ///< customers still to come, or whole seconds left
  std::string type;   ///< "Customer", "Timer", or empty after Reset
  int customerGoneCount = 0;
  int ComboCoins = 0;
  int temporaryCoins = 0;
  int dishOrLikeCount = 0;
  bool isCommentCardLevel = false;
  bool coins = false;
  bool likes = false;
  bool dish = false;
  bool dontBurn = false;
  bool dontTrash = false;
  bool dontLooseCustomer = false;
  // Pre-shift boosts, set by the target popup's toggles.
  bool isInstaCook = false;
  bool isPriceDoubler = false;
  bool isBurnProofer = false;
  bool isWaiter = false;
  bool isEasyCombo = false;
  // In-shift boosts used during this shift.
  bool isAdd30SecondsBoostUsed = false;
  bool isAdd3CustomersBoostUsed = false;
  bool isDazzlerUsed = false;
  /// The most coins one plate paid in this shift (after the price doubler): what an order of a
  /// guest still to come is worth at most, as far as the shift has seen.
  int bestPlateCoins = 0;

  // ---- progress, read from and written through the game data on every access ----
  int CurrentTotalCoins() const;
  void SetCurrentTotalCoins(int value);
  int CurrentTotalGems() const;
  void SetCurrentTotalGems(int value);
  int EnergyCount() const;
  void SetEnergyCount(int value);
  DateTime LastEnergyTimeSaved() const;
  void SetLastEnergyTimeSaved(DateTime value);
  int SecondChanceBoostCount() const { return boosts::Owned(BoostKind::SecondChance); }
  int CurrentAdd3CustomersCount() const { return boosts::Owned(BoostKind::Add3Customers); }
  int CurrentAdd30SecondsCount() const { return boosts::Owned(BoostKind::Add30Seconds); }
  int CurrentCountryId() const;
  /// The country's highest unlocked level.
  int CurrentLevelNo() const;
  void SetCurrentLevelNo(int value);
  /// Tiers won so far of the level chosen on the map (MyConstants::CurrentLevelNo).
  int CurrentTierNo() const;
  void SetCurrentTierNo(int value);
  int TemporaryLevelCoins() const { return temporaryCoins; }
  void SetTemporaryLevelCoins(int value) { temporaryCoins = value; }
  int DishOrLikeCount() const { return dishOrLikeCount; }
  /// Also raises OnUpdateUI with the new value.
  void SetDishOrLikeCount(int value);

  // ---- operations ----
  /// Loads the shift from a pin: tier `pin.CurrentTierNo()`.
  void SetInfo(const LevelPin& pin);
  /// Loads tier `tierNo` of a pin (the launcher's path; the map always plays the next tier). An
  /// index outside the pin's tiers leaves the shift cleared, logs the error and returns false.
  bool SetInfo(const LevelPin& pin, int tierNo);
  void Reset();
  void AddCoinTemerorily(int amount);
  void AddDoubleCoins(int amount);
  void AddComboCoins(int amount);
  void AddRespectiveComboCount(int id);
  void CallAddCoins();
  void AddCoins(int amount);
  void AddDishOrLikeCount(int amount);
  /// With the waiter boost on, serves the plate at once.
  void InstantServe(ServeTarget* order);
  void GrabLike(Customer* customer);
  void GrabDish();
  void CheckLikeAchievement();
  void CheckAchievement(int32_t achID, int32_t amount);
  void CheckAchievemetnsOnLevelSuccessful();
  void CheckForCommentCardLevel();
  int CheckEarnedAccToTargetType() const;
  /// Judges the end of the shift, once: later ends are ignored until an offer is taken.
  void LevelComplete(bool isCustomerType, bool isAnyConstraintFailed);
  /// An offer was taken: the shift runs on and its next end is judged.
  void RunOn();
  void OnLevelFail();
  /// Whether `guests` more guests could still bring the shift to its target: each brings at
  /// most the tier's longest order list, a plate of the best price seen so far for each order
  /// and the largest tip, or one like. True while nothing bounds it (no plate paid yet in a
  /// coins shift, no order table).
  bool MoreGuestsCouldReachTarget(int guests) const;
  void ConsumeEnergy();
  /// Waits the popup move-in time, then enables the offer popup's animator.
  Routine EnableAnimator(OfferAnimator anim);
  bool CheckForGemsAvailibility(int amount) const;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void DeclareMethods(MethodTable& t) override;

 private:
  Data* GameData() const;
  Data::WorldProgress::Country* Country() const;
  Data::WorldProgress::Country::Level* ChosenLevel() const;
  void CheckBoost();
  void ShowPopup(ShiftPopup popup);
  bool decided_ = false;
};

}  // namespace ks
