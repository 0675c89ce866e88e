#pragma once
// The shared vocabulary of the game: save-file element and attribute names, tuning numbers,
// message formats, achievement ids, the current selection and the switches the tutorial uses to
// freeze parts of a shift. Everything here is fixed at start except the run-time state and the
// outside addresses, which are read from content/config/addresses.json.
#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/boost_kind.h"
#include "platform/base/log.h"

namespace ks {

struct MyConstants {
  // Save-file element and attribute names.
  static constexpr std::string_view xmlConfigVersion = "ConfigVersion";
  static constexpr std::string_view Version = "Version";
  static constexpr std::string_view rewardGiven = "rewardGiven";
  static constexpr std::string_view id = "id";
  static constexpr std::string_view name = "name";
  static constexpr std::string_view coins = "coins";
  static constexpr std::string_view currentLevel = "currentLevel";
  static constexpr std::string_view commentcardCount = "commentcardCount";
  static constexpr std::string_view locked = "locked";
  static constexpr std::string_view unlockInLevel = "unlockInLevel";  // not written to the save
  static constexpr std::string_view value = "value";
  static constexpr std::string_view UserStatsRoot = "UserStats";
  static constexpr std::string_view WorldRoot = "World";
  static constexpr std::string_view CountriesRoot = "Countries";
  static constexpr std::string_view StoresRoot = "StoresRoot";
  static constexpr std::string_view Store = "Store";
  static constexpr std::string_view StoreItem = "StoreItem";
  static constexpr std::string_view AchievementsRoot = "AchievementsRoot";
  static constexpr std::string_view Achievement = "Achievement";
  static constexpr std::string_view StarsRoot = "StarsRoot";
  static constexpr std::string_view Star = "Star";
  static constexpr std::string_view LevelsRoot = "LevelsRoot";
  static constexpr std::string_view Level = "Level";
  static constexpr std::string_view gotCommentCard = "gotCommentCard";
  static constexpr std::string_view isExtraShift = "isExtraShift";
  static constexpr std::string_view Country = "Country";
  static constexpr std::string_view LastEnergyTimeSaved = "LastEnergyTimeSaved";
  static constexpr std::string_view LastCupCakeTimeSaved = "LastCupCakeTimeSaved";
  static constexpr std::string_view Energy = "Energy";
  static constexpr std::string_view IsCupCakeTimerOn = "IsCupCakeTimerOn";
  static constexpr std::string_view Gems = "Gems";
  static constexpr std::string_view batchReady = "batchReady";
  static constexpr std::string_view giftBoxDay = "giftBoxDay";
  static constexpr std::string_view FullyUpgraded = "fullyUpgraded";
  static constexpr std::string_view gotReward = "gotReward";
  static constexpr std::string_view currentCount = "currentCount";
  static constexpr std::string_view isSingleUpgrade = "isSingleUpgrade";

  // Boost-count user-stat elements (boost_kind.h); each "value" attribute is the count owned.
  static constexpr std::string_view add30SecondsBoostCount =
      BoostInfo(BoostKind::Add30Seconds).saveElement;
  static constexpr std::string_view add3CustomersBoostCount =
      BoostInfo(BoostKind::Add3Customers).saveElement;
  static constexpr std::string_view CupCakeBoostCount =
      BoostInfo(BoostKind::CupCake).saveElement;  // also carries "currentLevel"
  static constexpr std::string_view DazzlerBoostCount = BoostInfo(BoostKind::Dazzler).saveElement;
  static constexpr std::string_view PrizeDoublerBoostCount =
      BoostInfo(BoostKind::PriceDoubler).saveElement;
  static constexpr std::string_view InstaCookBoostCount =
      BoostInfo(BoostKind::InstaCook).saveElement;
  static constexpr std::string_view BurnProoferBoostCount =
      BoostInfo(BoostKind::BurnProofer).saveElement;
  static constexpr std::string_view WaiterBoostCount = BoostInfo(BoostKind::Waiter).saveElement;
  static constexpr std::string_view EasyComboBoostCount =
      BoostInfo(BoostKind::EasyCombo).saveElement;
  static constexpr std::string_view SecondChanceBoostCount =
      BoostInfo(BoostKind::SecondChance).saveElement;

  // Kitchen names; also the gameplay scene names.
  static constexpr std::string_view DonutGP = "DonutGP";
  static constexpr std::string_view BurgerGP = "BurgerGP";
  static constexpr std::string_view BreakfastGP = "BreakfastGP";
  static constexpr std::string_view SteakGP = "SteakGP";

  // Achievement ids: the 1-based position in the achievements list.
  static constexpr int32_t MakeNoMistake = 1;
  static constexpr int32_t MakeThroughTheDoor = 2;
  static constexpr int32_t BustAMove = 3;
  static constexpr int32_t ServerSupreme = 4;
  static constexpr int32_t TopChef = 5;
  static constexpr int32_t BigTipper = 6;
  static constexpr int32_t RestrauntRoyalty = 7;
  static constexpr int32_t ToughTechie = 8;
  static constexpr int32_t FleshInThePan = 9;
  static constexpr int32_t MoneyMaker = 10;
  static constexpr int32_t RazzleDazzle = 11;
  static constexpr int32_t NewYorksFinestChef = 12;
  static constexpr int32_t ThirdTimeCharm = 13;
  static constexpr int32_t FourOnTheFloor = 14;
  static constexpr int32_t Fiver = 15;
  static constexpr int32_t SweetVictory = 16;
  static constexpr int32_t TisTheSeason = 17;
  static constexpr int32_t BestOfBest = 18;  // counts the gold star badges won

  // Tuning numbers.
  static constexpr int32_t MaxEnergyCount = 5;
  static constexpr int32_t MaxCupCakeCount = 25;
  static constexpr int32_t MaxCupCakeUpgradeLevel = 5;
  static constexpr float normalComboTimerDuration = 2.0f;  // seconds
  static constexpr float easyComboTimerDuration = 4.0f;    // seconds, easy-combo boost on
  static constexpr float CupCakeTimeDuration = 14400.0f;   // seconds of one batch (4 hours)
  static constexpr int32_t RestoreEnergyCostInGems = 50;
  static constexpr float GreenPt =
      0.5f;  // patience fraction at and above which a customer is green
  static constexpr float YellowPt = 0.3f;            // yellow while YellowPt <= fraction < GreenPt
  static constexpr int32_t CustomerEasyDelay = 5;    // seconds between customers
  static constexpr int32_t CustomerNormalDelay = 3;  // seconds between customers
  static constexpr int32_t CustomerHardDelay = 1;    // seconds between customers
  static constexpr int32_t conditional1 = 1;         // difficulty Easy
  static constexpr int32_t conditional2 = 2;         // difficulty Normal
  static constexpr int32_t conditional3 = 3;         // difficulty Hard
  static constexpr float OrderFlyDuration = 0.5f;    // seconds a served item flies to the bubble
  static constexpr int32_t maxTierCount = 3;         // tiers (shifts) per level
  static constexpr int32_t AdditionalCustomersCount = 3;
  static constexpr int32_t AdditionalTimerCount = 30;   // seconds
  static constexpr int32_t DazzlerEffectDuration = 10;  // seconds
  static constexpr float PopMoveInTime = 0.5f;          // seconds
  static constexpr int32_t GemRewardOnLevelSuccess = 1;

  // Tier type texts and drawing-layer names.
  static constexpr std::string_view TimerType = "Timer";
  static constexpr std::string_view CustomerType = "Customer";
  static constexpr std::string_view CustomerFrontLayer = "CustomerFrontLayer";
  static constexpr std::string_view CustomerBackLayer = "CustomerBackLayer";
  static constexpr std::string_view CustomerExitLayer1 = "CustomerExitLayer1";
  static constexpr std::string_view CustomerExitLayer2 = "CustomerExitLayer2";
  static constexpr std::string_view CustomerExitLayer3 = "CustomerExitLayer3";
  static constexpr std::string_view CustomerExitLayer4 = "CustomerExitLayer4";
  static constexpr std::string_view LevelStr = "Level";

  // Message formats with numbered placeholders; fill them with Format.
  static constexpr std::string_view comboText = "+{0}  COMBO";
  static constexpr std::string_view starUnlockText = "Complete level {0} to unlock";
  static constexpr std::string_view starCardsText = "You have {0}/{1} cards";
  /// {0}: the shifts each level needs ("two shifts"), {1}: the star ("silver star").
  static constexpr std::string_view starInfoMsg = "Win {0} of every level here for the {1}";
  static constexpr std::string_view starCardsReceivedMsg = "Completed {0}/{1}";
  /// The badge popup names the star still to win, so it never reads as won.
  static constexpr std::array<std::string_view, 3> starTitles = {
      "Next: bronze star", "Next: silver star", "Next: golden star"};
  static constexpr std::array<std::string_view, 3> starNames = {"bronze star", "silver star",
                                                                "golden star"};
  static constexpr std::array<std::string_view, 3> starShifts = {"a shift", "two shifts",
                                                                 "all three shifts"};
  static constexpr std::string_view cupCakeInfoMsg = "You own {0}/{1} cupcakes";
  // What leaving a shift by Home costs, in the pause popup.
  static constexpr std::string_view leaveCostsEnergyAndBoosts =
      "Leaving now costs 1 energy\nand the {0} boost(s) you took";
  static constexpr std::string_view leaveCostsEnergy = "Leaving now costs 1 energy";
  static constexpr std::string_view leaveCostsBoosts =
      "Leaving now costs\nthe {0} boost(s) you took";
  static constexpr std::string_view leaveCostsNothing = "The kitchen waits for you";

  // Stored-preference keys of the volumes (floats).
  static constexpr std::string_view SOUNDS_VOLUME = "SoundsVolume";
  static constexpr std::string_view MUSIC_VOLUME = "MusicVolume";

  // Outside addresses: settings of the build, read by LoadAddresses. Empty until then.
  static inline std::string RATE_APP_URL;
  static inline std::string MORE_APP_URL;
  static inline std::string PRIVACY_URL;
  static inline std::string SERVER_URL;  // its path ends in "/Tavlora/sample.json"
  static inline std::string EMAIL;
  // The network services' addresses: optional, and an empty one turns its service off.
  static inline std::string PROBE_URL;            // the connectivity probe (answers HTTP 204)
  static inline std::string REMOTE_SETTINGS_URL;  // the remote settings (a JSON object)
  static inline std::string ANALYTICS_URL;        // the analytics collector (batched POSTs)

  static constexpr std::string_view kAddressesFile = "config/addresses.json";
  /// The player's own network addresses, in the persistent data folder: any of SERVER_URL,
  /// PROBE_URL, REMOTE_SETTINGS_URL and ANALYTICS_URL, each replacing the shipped one.
  static constexpr std::string_view kAddressOverridesFile = "addresses.json";
  static constexpr std::string_view kServerPathEnd = "/Tavlora/sample.json";

  /// Reads the five addresses from `contentDir`/config/addresses.json. Every field must be
  /// present and be a text, and SERVER_URL must end in "/Tavlora/sample.json". On any problem
  /// nothing changes, the error (naming the file and the field) is logged and stored in `error`
  /// when given, and the result is false.
  static bool LoadAddresses(const std::string& contentDir, std::string* error = nullptr);
  /// Reads the file as LoadAddresses does but sets nothing (the content check): the error line,
  /// or nullopt when the file is good.
  static bool CheckAddresses(const std::string& contentDir, std::string& error);
  /// Reads the player's overrides from `folder`/addresses.json, when there is such a file. A bad
  /// file changes nothing: the error (file and field) is logged and stored, and the result is
  /// false. No file is no change and true.
  static bool LoadAddressOverrides(const std::string& folder, std::string* error = nullptr);

  // Run-time state: set at start, written by the game while it runs, never stored.
  static inline int32_t CountryId = 1;                 // the one country
  static inline int32_t CurrentLevelNo = 1;            // level last chosen on the map
  static inline int32_t StoreId = 1;                   // current kitchen, 1 to 4
  static inline float customerTimerMultiplier = 1.0f;  // factor on patience drain; 0 freezes it
  static inline bool stopBurnTimer = false;            // true: cooked items do not burn
  static inline float gameplayTimerMultiplier = 1.0f;  // factor on the countdown; 0 freezes it
  static inline bool stopCustomerGeneration = false;   // true: no new customers
  static inline bool lastLevelWasFailed = false;

  /// Puts the run-time state back to its start values (for tests and a fresh run).
  static void ResetRuntimeState();

  /// Fills a numbered-placeholder format ("+{0}  COMBO", "You have {0}/{1} cards"). A format
  /// that does not fit its arguments is logged and returned unfilled rather than thrown.
  template <typename... Args>
  static std::string Format(std::string_view format, const Args&... args) {
    try {
      return fmt::vformat(format, fmt::make_format_args(args...));
    } catch (const fmt::format_error& e) {
      log::Error("Cannot fill the message format \"{}\": {}", format, e.what());
      return std::string(format);
    }
  }

  /// A level's label: "Level", one blank, the level id ("Level 12").
  static std::string LevelLabel(int32_t levelId);
};

}  // namespace ks
