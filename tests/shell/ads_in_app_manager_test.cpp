// The ad manager over the desktop's house-ad networks, with their loads, failures and delays
// scripted: the interstitial cooldown, rewards paid only when the ad closes, the retry
// back-offs, the app-open ad's launch rules, expiry and resume check, the medium rectangle's
// refresh, start-up failures, and the player's "ads off" choice.
#include "shell/ads_in_app_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/data_manager.h"
#include "data/my_utils.h"
#include "game/screen_owner.h"
#include "game/services.h"
#include "platform/core/application.h"
#include "platform/core/scene_loader.h"
#include "platform/presentation/ad_network.h"
#include "platform/presentation/ui.h"
#include "process_state.h"
#include "shell/ads_calling.h"
#include "shift/game_manager.h"
#include "test_world.h"

namespace ks::test {
namespace {

class AdsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    // The flag is static and outlives the world of a test. Left true, it would hold back the
    // launch ad in the next one, so it is cleared on both sides.
    AdsInAppManager::userEnteredGameplay = false;
    tw_.UseContent();
    networks_ = &AdNetworks::Of(world());
  }
  void TearDown() override { AdsInAppManager::userEnteredGameplay = false; }

  World& world() { return tw_.world(); }
  // The pointer is dereferenced unchecked, so both slots must hold house networks.
  HouseAdNetwork& mediation() { return *AdNetworks::House(networks_->mediation); }
  HouseAdNetwork& direct() { return *AdNetworks::House(networks_->direct); }

  /// The manager as the program makes it (from its template), after `starts` earlier starts,
  /// with the full schedule: the player turned "Fewer ads" off and is past the first shifts.
  AdsInAppManager* Start(int earlierStarts = 0, bool fullSchedule = true) {
    MyUtils::SetInt(AdsInAppManager::kUserEnteredGameplayKey, earlierStarts);
    if (fullSchedule) MyUtils::SetBool(AdsInAppManager::kAdsOffKey, false);
    GameObject* copy = Instantiate(world(), AdsInAppManager::kTemplate);
    EXPECT_NE(copy, nullptr);
    manager_ = copy ? copy->GetComponent<AdsInAppManager>() : nullptr;
    if (manager_) manager_->interstitialsFromLevel = 0;
    return manager_;
  }
  /// Started, both networks up and the first ads of each kind loaded.
  AdsInAppManager* Ready(int earlierStarts = 0) {
    Start(earlierStarts);
    tw_.Seconds(5);
    EXPECT_TRUE(mediation().IsReady(AdFormat::Interstitial));
    EXPECT_TRUE(direct().IsReady(AdFormat::Interstitial));
    return manager_;
  }

  // Null when nothing is drawn for the format, so callers check before they use the card.
  HouseAdView* Card(HouseAdNetwork& n, AdFormat f = AdFormat::Interstitial) {
    GameObject* drawn = n.Drawn(f);
    return drawn ? drawn->GetComponent<HouseAdView>() : nullptr;
  }
  // Looks at the full-screen formats on both networks. Banners and rectangles do not count, so a
  // visible one leaves this false.
  bool CardShown() {
    for (HouseAdNetwork* n : {&mediation(), &direct()})
      for (AdFormat f : {AdFormat::Interstitial, AdFormat::AppOpen})
        if (n->IsShowing(f)) return true;
    return false;
  }
  /// Waits for the close control of the card on screen and taps it; the close lands a frame
  /// later.
  void CloseCard(HouseAdNetwork& n, AdFormat f = AdFormat::Interstitial) {
    HouseAdView* card = Card(n, f);
    ASSERT_NE(card, nullptr) << "no card on screen";
    // Gives up after 600 frames, ten seconds at 60 a second; the assertion below then reports a
    // close control that never came.
    for (int i = 0; i < 600 && !card->CloseShown(); ++i)
      tw_.Frames(1);
    ASSERT_TRUE(card->CloseShown());
    tw_.Tap(card->closeButton.get());
    tw_.Frames(1);
  }
  /// Real seconds at which each new load request of `format` was made, over `seconds`.
  std::vector<double> RequestTimes(HouseAdNetwork& n, AdFormat format, double seconds) {
    std::vector<double> at;
    // Starting from the present count leaves out requests made before the call. To catch the first
    // request of a series, the call has to come before it.
    int seen = n.LoadRequests(format);
    const double end = world().time().unscaledTime + seconds;
    // Time moves one frame at a time, so a recorded time is at most about a frame late. Unscaled
    // time is used, so the game's time scale does not bend the measured seconds.
    while (world().time().unscaledTime < end) {
      tw_.Frames(1);
      for (; seen < n.LoadRequests(format); ++seen)
        at.push_back(world().time().unscaledTime);
    }
    return at;
  }
  static std::vector<double> Gaps(const std::vector<double>& at) {
    std::vector<double> gaps;
    // Times of 3.5, 5.5 and 9.5 give gaps of 2 and 4; fewer than two times give none.
    for (size_t i = 1; i < at.size(); ++i)
      gaps.push_back(at[i] - at[i - 1]);
    return gaps;
  }

  TestWorld tw_;
  // Both pointers are borrowed from the world in tw_. manager_ is null until Start has run.
  AdNetworks* networks_ = nullptr;
  AdsInAppManager* manager_ = nullptr;
};

void ExpectGaps(const std::vector<double>& gaps, const std::vector<double>& want) {
  // Stops before the loop could read past the end of gaps. Extra gaps are allowed, so a caller may
  // list just the first few; the tolerance of 0.05 s is three frames.
  ASSERT_GE(gaps.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(gaps[i], want[i], 0.05) << "retry " << i + 1;
}

TEST_F(AdsManagerTest, StartsBothNetworksProvidesTheServiceAndCountsTheStart) {
  AdsInAppManager* m = Start(3);
  ASSERT_NE(m, nullptr);
  // The cast to the service's type makes both sides the same kind of pointer, so the addresses can
  // be compared even if the base does not sit at the start of the object.
  EXPECT_EQ(&GameServices::Of(world()).ads.get(), static_cast<AdService*>(m));
  tw_.Frames(2);
  EXPECT_EQ(MyUtils::GetInt(AdsInAppManager::kUserEnteredGameplayKey), 4);
  EXPECT_EQ(Application::Of(world()).targetFrameRate(), 60);
  // Two frames in, the start-up is still running; one more second finishes it.
  EXPECT_TRUE(m->isMaxInitializing);
  tw_.Seconds(1);
  EXPECT_TRUE(m->isMaxInitialized);
  EXPECT_TRUE(m->isInitialized);
  EXPECT_TRUE(tw_.log().Contains("MAX SDK Initialized"));
  // The first interstitial is asked for 3 s after the start-up.
  EXPECT_EQ(mediation().LoadRequests(AdFormat::Interstitial), 0);
  tw_.Seconds(3);
  EXPECT_EQ(mediation().LoadRequests(AdFormat::Interstitial), 1);

  // A second copy (a scene that carries one too) destroys itself.
  Instantiate(world(), AdsInAppManager::kTemplate);
  tw_.Frames(2);
  int managers = 0;
  for (GameObject* root : world().Roots())
    managers += root->GetComponent<AdsInAppManager>() != nullptr;
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(AdsInAppManager::instance.get(), m);
  // Still 4: the copy that destroyed itself did not count as another start.
  EXPECT_EQ(MyUtils::GetInt(AdsInAppManager::kUserEnteredGameplayKey), 4);
}

// Every impression's payment goes to the analytics service's revenue report, with the network
// that served it.
class RevenueRecorder : public AnalyticsService {
 public:
  std::vector<AdRevenue> reports;

 protected:
  // Keeps the report in place of sending it, in order of arrival, so the test can read it
  // afterwards.
  void SendAdRevenue(const AdRevenue& revenue) override { reports.push_back(revenue); }
};

TEST_F(AdsManagerTest, AnImpressionsPaymentIsReportedToAnalytics) {
  auto recorder = std::make_shared<RevenueRecorder>();
  // The recorder is in place before the manager starts, so no payment can be reported ahead of it.
  GameServices::Of(world()).analytics.Provide(recorder);
  AdsInAppManager* m = Ready();
  m->ShowInterstitial();
  tw_.Frames(2);
  // One show must give exactly one report; the assertion also guards the access to the first
  // element.
  ASSERT_EQ(recorder->reports.size(), 1u);
  const AdRevenue& r = recorder->reports[0];
  EXPECT_EQ(r.source, AdRevenue::Source::Mediation);
  EXPECT_EQ(r.format, "Interstitial");
  EXPECT_EQ(r.adUnit, m->InterstitialAdUnitId);
  EXPECT_EQ(r.currency, "USD");
}

TEST_F(AdsManagerTest, InterstitialsThreeSecondsApartShowOnlyOne) {
  AdsInAppManager* m = Ready();
  m->ShowInterstitial();
  tw_.Frames(1);
  EXPECT_EQ(mediation().Shows(AdFormat::Interstitial), 1);
  EXPECT_TRUE(tw_.log().Contains("Showing MAX Interstitial"));
  HouseAdView* card = Card(mediation());
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->plainCaption->activeSelf());
  EXPECT_FALSE(card->CloseShown()) << "the close control waits a few seconds";
  // 3 s after the first: the cooldown holds even though the direct network has one ready.
  tw_.Seconds(2.9);
  m->ShowInterstitial();
  tw_.Frames(1);
  EXPECT_TRUE(tw_.log().Contains("Interstitial on cooldown"));
  CloseCard(mediation());
  EXPECT_FALSE(CardShown());
  // Adding up both networks shows that the refused request was not handed to the other one.
  EXPECT_EQ(mediation().Shows(AdFormat::Interstitial) + direct().Shows(AdFormat::Interstitial), 1);
  // Past the cooldown the next one shows.
  tw_.Seconds(2.1);
  m->ShowInterstitial();
  tw_.Frames(1);
  EXPECT_TRUE(CardShown());
}

TEST_F(AdsManagerTest, TheRewardComesOnlyWhenTheAdClosesAndOnlyOnce) {
  AdsInAppManager* m = Ready();
  int rewards = 0, failures = 0;
  // Both callbacks count instead of setting a flag, so a second payment or a late failure would
  // show up.
  m->ShowRewardedAd([&] { ++rewards; }, [&] { ++failures; });
  tw_.Frames(1);
  HouseAdView* card = Card(mediation());
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->rewardCaption->activeSelf());
  EXPECT_FALSE(card->plainCaption->activeSelf());
  // Watching: a tap on the card before its close shows does nothing.
  tw_.Seconds(2);
  tw_.Tap(card->closeButton.get());
  tw_.Frames(2);
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(CardShown());
  CloseCard(mediation());
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(failures, 0);
  // A later plain interstitial's close pays nothing more.
  tw_.Seconds(6);
  m->ShowInterstitial();
  tw_.Frames(1);
  ASSERT_TRUE(CardShown());
  // Which network serves this interstitial is left open, so the card is closed on whichever one
  // shows it.
  CloseCard(mediation().IsShowing(AdFormat::Interstitial) ? mediation() : direct());
  EXPECT_EQ(rewards, 1);
  // No cooldown for videos the player asks for.
  tw_.Seconds(1.5);
  m->ShowRewardedAd([&] { ++rewards; }, [&] { ++failures; });
  tw_.Frames(1);
  EXPECT_TRUE(CardShown());
}

TEST_F(AdsManagerTest, AVideoFromTheDirectNetworkPaysOnItsClose) {
  // The load stays pending for 100 s, longer than the test runs, so mediation has nothing to show
  // and the video has to come from the direct network.
  mediation().ScriptLoads(AdFormat::Interstitial, {HouseAdOutcome::Fail(2, 100)});
  AdsInAppManager* m = Start();
  tw_.Seconds(5);
  ASSERT_FALSE(mediation().IsReady(AdFormat::Interstitial));
  int rewards = 0;
  m->ShowRewardedAd([&] { ++rewards; }, [] { ADD_FAILURE() << "it was shown"; });
  tw_.Frames(1);
  EXPECT_TRUE(direct().IsShowing(AdFormat::Interstitial));
  EXPECT_TRUE(tw_.log().Contains("Showing Native"));
  CloseCard(direct());
  EXPECT_EQ(rewards, 1);
  // The direct network asks for its next one at the close.
  EXPECT_EQ(direct().LoadRequests(AdFormat::Interstitial), 2);
}

TEST_F(AdsManagerTest, AfterADirectInterstitialClosesTheResumeAdComesBackASecondLater) {
  mediation().ScriptLoads(AdFormat::Interstitial, {HouseAdOutcome::Fail(2, 100)});
  AdsInAppManager* m = Start();
  // A second longer than Ready waits, because the app-open ad has to be loaded as well as the
  // interstitial.
  tw_.Seconds(6);
  ASSERT_TRUE(direct().IsReady(AdFormat::AppOpen));
  m->ShowInterstitial();
  tw_.Frames(1);
  ASSERT_TRUE(direct().IsShowing(AdFormat::Interstitial));
  CloseCard(direct());
  // The window coming back right after the card is not a resume that earns an app-open ad...
  EXPECT_TRUE(m->isAdOrSpecialFlowActive);
  EXPECT_FALSE(m->CanShowAppOpen());
  // ...but the flag does not stick: a resume later shows it.
  tw_.Seconds(1.1);
  EXPECT_FALSE(m->isAdOrSpecialFlowActive);
  world().DeliverApplicationPause(false);
  tw_.Frames(1);
  EXPECT_TRUE(direct().IsShowing(AdFormat::AppOpen));
}

TEST_F(AdsManagerTest, NoVideoReadyTellsTheCallerAndAsksForOne) {
  // With a delay of 100 s the mediation load does not finish during the test, and the direct
  // network's load fails, so there is no video to show.
  mediation().ScriptLoads(AdFormat::Interstitial, {HouseAdOutcome::Ok(100)});
  direct().ScriptLoads(AdFormat::Interstitial, {HouseAdOutcome::Fail(3)});
  AdsInAppManager* m = Start();
  tw_.Seconds(1);  // both networks up, nothing loaded
  int rewards = 0, failures = 0;
  m->ShowRewardedAd([&] { ++rewards; }, [&] { ++failures; });
  // No frame has run since the call, so the caller is told at once and not by a later update.
  EXPECT_EQ(failures, 1);
  // The manager's own first request is not due until 3 s after the start-up, so this one comes
  // from the failed call.
  EXPECT_EQ(mediation().LoadRequests(AdFormat::Interstitial), 1) << "a mediation load follows";
  tw_.Seconds(2);
  EXPECT_EQ(rewards, 0);
  // Still one: the caller is not told twice while the requested load is pending.
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(CardShown());
}

TEST_F(AdsManagerTest, AVideoThatFailsToShowPaysNothingAndTellsTheCaller) {
  AdsInAppManager* m = Ready();
  // Scripted after Ready, so the ad is loaded and counts as available; it fails at the moment it
  // should appear.
  mediation().ScriptShowFailure(AdFormat::Interstitial, 7);
  int rewards = 0, failures = 0;
  m->ShowRewardedAd([&] { ++rewards; }, [&] { ++failures; });
  tw_.Frames(2);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(tw_.log().Contains("Interstitial failed to display with error code: 7"));
  // A flag left set would go on blocking the app-open ad at each resume.
  EXPECT_FALSE(m->isAdOrSpecialFlowActive);
  tw_.Seconds(1.5);
  EXPECT_TRUE(mediation().IsReady(AdFormat::Interstitial)) << "the next one was asked for";
  // The same on the direct network: its failure clears the reward without paying it.
  mediation().ScriptShowFailure(AdFormat::Interstitial, 8);
  m->ShowRewardedAd([&] { ++rewards; }, [&] { ++failures; });
  tw_.Frames(2);
  EXPECT_EQ(failures, 2);
  EXPECT_EQ(rewards, 0);
}

TEST_F(AdsManagerTest, MediationLoadFailuresBackOffToSixtyFourSeconds) {
  // A delay of 0 makes each load fail right away, so the time between two requests is the back-off
  // alone.
  std::vector<HouseAdOutcome> failures(8, HouseAdOutcome::Fail(204, 0));
  mediation().ScriptLoads(AdFormat::Interstitial, failures);
  Start();
  tw_.Seconds(3.4);  // just before the first request
  const auto at =
      RequestTimes(mediation(), AdFormat::Interstitial, 2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
  ExpectGaps(Gaps(at), {2, 4, 8, 16, 32, 64, 64});
  EXPECT_TRUE(tw_.log().Contains("Load failed: 204\nRetrying in 64s..."));
}

TEST_F(AdsManagerTest, BannerAndRectangleRetriesDoubleToThirtySeconds) {
  // Six failures and then a success make seven requests. The waits of 5, 10, 20, 30, 30 and 30 s
  // add up to 125 s, which fits into the 130 s watched below.
  std::vector<HouseAdOutcome> failures(6, HouseAdOutcome::Fail(3, 0));
  direct().ScriptLoads(AdFormat::Banner, failures);
  direct().ScriptLoads(AdFormat::MediumRectangle, failures);
  Start();
  tw_.Frames(2);
  std::vector<double> banner, rect;
  int seenBanner = 0, seenRect = 0;
  // Both formats retry over the same stretch of time, so one loop watches them together; calling
  // RequestTimes twice would use up the time of the second.
  for (int i = 0; i < 60 * 130; ++i) {
    tw_.Frames(1);
    for (; seenBanner < direct().LoadRequests(AdFormat::Banner); ++seenBanner)
      banner.push_back(world().time().unscaledTime);
    for (; seenRect < direct().LoadRequests(AdFormat::MediumRectangle); ++seenRect)
      rect.push_back(world().time().unscaledTime);
  }
  ExpectGaps(Gaps(banner), {5, 10, 20, 30, 30});
  ExpectGaps(Gaps(rect), {5, 10, 20, 30, 30});
  EXPECT_TRUE(tw_.log().Contains(log::Level::Error, "Ad Failed"));
  EXPECT_TRUE(tw_.log().Contains(log::Level::Warn, "MREC failed to load:"));
  // The seventh request went well: no more retries after that.
  EXPECT_TRUE(direct().IsReady(AdFormat::Banner));
  // A retry after the success would make this more than seven.
  EXPECT_EQ(banner.size(), 7u);
}

TEST_F(AdsManagerTest, ABannerThatLoadedOnceIsNotRetried) {
  AdsInAppManager* m = Ready();
  ASSERT_TRUE(m->isBannerAutoRefreshActive);
  // Taken after Ready, when a banner has already loaded, so the failure below meets a manager that
  // has had its first success.
  const int asked = direct().LoadRequests(AdFormat::Banner);
  direct().ScriptLoads(AdFormat::Banner, {HouseAdOutcome::Fail(1, 0)});
  m->LoadAd();
  // Longer than the longest banner retry wait of 30 s, so a count of one more than before rules
  // out a retry.
  tw_.Seconds(40);
  EXPECT_EQ(direct().LoadRequests(AdFormat::Banner), asked + 1);
  // Shown and hidden as the game wants it.
  direct().ScriptLoads(AdFormat::Banner, {});
  m->LoadAd();
  tw_.Seconds(1.5);
  m->ShowBannerAd();
  ASSERT_NE(direct().Drawn(AdFormat::Banner), nullptr);
  EXPECT_TRUE(direct().Drawn(AdFormat::Banner)->activeSelf());
  // Hidden through the static calls the game uses, which have to reach the same manager.
  AdsCalling::HideSmartBanner();
  EXPECT_FALSE(direct().Drawn(AdFormat::Banner)->activeSelf());
}

TEST_F(AdsManagerTest, TheRectangleShownTwiceIsReplacedOnceHidden) {
  AdsInAppManager* m = Start();
  tw_.Seconds(7);
  ASSERT_TRUE(m->isAdmobMRECLoaded);
  // The base for both counts below: no new request while the second show is on screen, and one
  // more once it is hidden.
  const int asked = direct().LoadRequests(AdFormat::MediumRectangle);
  m->ShowMREC();
  EXPECT_TRUE(direct().Drawn(AdFormat::MediumRectangle)->activeSelf());
  m->HideMREC();
  EXPECT_FALSE(direct().Drawn(AdFormat::MediumRectangle)->activeSelf());
  m->ShowMREC();
  GameObject* second = direct().Drawn(AdFormat::MediumRectangle);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->activeSelf()) << "the second show is seen for as long as it is wanted";
  EXPECT_EQ(direct().LoadRequests(AdFormat::MediumRectangle), asked);
  // The raw pointer would dangle after the rectangle is destroyed and could not tell; the Ref
  // turns false.
  Ref<GameObject> old(second);
  m->HideMREC();
  tw_.Frames(1);
  EXPECT_FALSE(old) << "destroyed";
  EXPECT_EQ(direct().LoadRequests(AdFormat::MediumRectangle), asked + 1) << "and reloaded";
  // The count starts over, so the replacement gets two shows of its own before it is replaced in
  // turn.
  EXPECT_EQ(m->mrecShowCount, 0);
  tw_.Seconds(1.5);
  m->ShowMREC();
  EXPECT_TRUE(direct().Drawn(AdFormat::MediumRectangle)->activeSelf());
}

// One launch of the program: the state it begins in, and whether the app-open ad is expected.
struct LaunchCase {
  const char* what;
  int earlierStarts;
  // -1 is used by the cases that name no strategy.
  int64_t strategy;
  bool entered;
  bool shown;
};

TEST_F(AdsManagerTest, LaunchAppOpenAdFollowsTheStartCountAndTheStrategy) {
  for (const LaunchCase& c : {LaunchCase{"first start", 0, -1, false, false},
                              LaunchCase{"second start", 1, -1, false, true},
                              LaunchCase{"second start, strategy 0", 1, 0, false, true},
                              LaunchCase{"first start, strategy 1", 0, 1, false, true},
                              LaunchCase{"player already in the game", 1, -1, true, false},
                              LaunchCase{"strategy 2 asks late", 1, 2, false, false}}) {
    SCOPED_TRACE(c.what);
    TestWorld tw;
    tw.UseContent();
    AdsInAppManager::userEnteredGameplay = c.entered;
    MyUtils::SetInt(AdsInAppManager::kUserEnteredGameplayKey, c.earlierStarts);
    MyUtils::SetBool(AdsInAppManager::kAdsOffKey, false);
    GameObject* copy = Instantiate(tw.world(), AdsInAppManager::kTemplate);
    ASSERT_NE(copy, nullptr);
    AdsInAppManager* m = copy->GetComponent<AdsInAppManager>();
    m->appOpenStrategy = c.strategy;
    tw.Seconds(3);
    HouseAdNetwork& d = *AdNetworks::House(AdNetworks::Of(tw.world()).direct);
    EXPECT_EQ(d.IsShowing(AdFormat::AppOpen), c.shown);
    EXPECT_EQ(m->isFirstAdShown, c.shown);
    if (c.strategy == 2) {
      EXPECT_EQ(d.LoadRequests(AdFormat::AppOpen), 0);
      tw.Seconds(14);
      EXPECT_EQ(d.LoadRequests(AdFormat::AppOpen), 1);
    }
    AdsInAppManager::userEnteredGameplay = false;
  }
}

TEST_F(AdsManagerTest, OneLaunchAdPerRunAndTheBannerComesBackAfterIt) {
  AdsInAppManager* m = Start(1);
  // The banner is asked for before it can have loaded; the manager remembers the wish, and after
  // the launch ad closes the banner counts as showing again.
  m->ShowBannerAd();
  tw_.Seconds(3);
  ASSERT_TRUE(direct().IsShowing(AdFormat::AppOpen));
  EXPECT_FALSE(m->isShowingBanner) << "the app-open ad covers the banner";
  CloseCard(direct(), AdFormat::AppOpen);
  EXPECT_TRUE(m->isShowingBanner);
  tw_.Seconds(2);
  ASSERT_TRUE(direct().IsReady(AdFormat::AppOpen)) << "the next one was asked for at the close";
  // The next ad is loaded and could be shown, so what holds it back is that the launch ad has
  // already been used.
  EXPECT_FALSE(direct().IsShowing(AdFormat::AppOpen)) << "no second launch ad";
}

TEST_F(AdsManagerTest, AnAppOpenAdOlderThanFourHoursIsNotShown) {
  AdsInAppManager* m = Start(0);
  tw_.Seconds(6);
  ASSERT_TRUE(direct().IsReady(AdFormat::AppOpen));
  ASSERT_FALSE(direct().IsShowing(AdFormat::AppOpen)) << "first start: no launch ad";
  EXPECT_TRUE(m->CanShowAppOpen());
  // 14,401 s, one second past the limit. No frame runs here, so the ad's age must be taken from
  // the UTC clock and not from the world's time.
  tw_.AdvanceUtc(4 * 3600 + 1);
  EXPECT_FALSE(m->CanShowAppOpen());
  EXPECT_FALSE(m->IsAppOpen3Available());
  const int asked = direct().LoadRequests(AdFormat::AppOpen);
  m->isFirstAdShown = false;
  AdsInAppManager::userEnteredGameplay = false;
  // A resume finds it expired and asks for a fresh one instead.
  world().DeliverApplicationPause(true);
  world().DeliverApplicationPause(false);
  tw_.Frames(1);
  EXPECT_FALSE(direct().IsShowing(AdFormat::AppOpen));
  EXPECT_EQ(direct().LoadRequests(AdFormat::AppOpen), asked + 1);
}

TEST_F(AdsManagerTest, NoResumeAdWhileASystemDialogIsInFront) {
  AdsInAppManager* m = Start(0);
  tw_.Seconds(6);
  ASSERT_TRUE(m->CanShowAppOpen());
  // Set through the service, as game code would do it around a dialog, and not on the manager
  // itself.
  GameServices::Of(world()).ads->SetAdOrSpecialFlowActive(true);
  world().DeliverApplicationPause(false);
  tw_.Frames(1);
  EXPECT_FALSE(direct().IsShowing(AdFormat::AppOpen));
  GameServices::Of(world()).ads->SetAdOrSpecialFlowActive(false);
  // Takes the second resume clear of the five seconds within which a repeated resume is not
  // checked.
  tw_.Seconds(5);
  world().DeliverApplicationPause(false);
  tw_.Frames(1);
  EXPECT_TRUE(direct().IsShowing(AdFormat::AppOpen));
}

TEST_F(AdsManagerTest, ResumingTwiceWithinFiveSecondsChecksOnce) {
  AdsInAppManager* m = Start(0);
  tw_.Seconds(6);
  ASSERT_TRUE(m->CanShowAppOpen());
  world().DeliverApplicationPause(false);
  tw_.Frames(1);
  ASSERT_TRUE(direct().IsShowing(AdFormat::AppOpen));
  CloseCard(direct(), AdFormat::AppOpen);
  tw_.Seconds(1.2);  // the next one has loaded, 4.5 s after the first resume
  // An ad is loaded and allowed, so the refusal that follows can come from the time since the last
  // check alone.
  ASSERT_TRUE(m->CanShowAppOpen());
  world().DeliverApplicationPause(false);
  tw_.Frames(1);
  EXPECT_FALSE(direct().IsShowing(AdFormat::AppOpen)) << "within 5 s of the last check";
  EXPECT_EQ(direct().Shows(AdFormat::AppOpen), 1);
  // The first resume now lies about 5.5 s back, past the limit.
  tw_.Seconds(1);
  world().DeliverApplicationPause(false);
  tw_.Frames(1);
  EXPECT_TRUE(direct().IsShowing(AdFormat::AppOpen));
}

TEST_F(AdsManagerTest, StartUpFailuresAreRetriedWhenTheConnectionReturns) {
  // One scripted failure per network: the first start-up uses it up, and the retry further down
  // goes through.
  mediation().ScriptInitialize({HouseAdOutcome::Fail(1)});
  direct().ScriptInitialize({HouseAdOutcome::Fail(1)});
  AdsInAppManager* m = Start();
  tw_.Seconds(10);
  // After ten seconds neither network is up or still starting, so the manager has not tried again
  // by itself.
  EXPECT_FALSE(m->isMaxInitialized);
  EXPECT_FALSE(m->isMaxInitializing);
  EXPECT_FALSE(m->isInitialized);
  EXPECT_FALSE(m->isInitializing);
  EXPECT_EQ(mediation().LoadRequests(AdFormat::Interstitial), 0);
  int failures = 0;
  m->ShowRewardedAd([] { ADD_FAILURE(); }, [&] { ++failures; });
  EXPECT_EQ(failures, 1);
  // The connectivity watch tells the ad service that the connection is back.
  GameServices::Of(world()).ads->RetryInitializationMax();
  EXPECT_TRUE(m->isMaxInitializing);
  // The first attempt was the one at the start. The call restarts both networks: isInitialized,
  // the direct one's flag, is true again below.
  EXPECT_EQ(m->admobInitializationAttempt, 2);
  // Asking again while it starts changes nothing.
  GameServices::Of(world()).ads->RetryInitializationMax();
  EXPECT_EQ(m->admobInitializationAttempt, 2);
  // Covers the start-up, the 3 s before the first interstitial request and its load.
  tw_.Seconds(5);
  EXPECT_TRUE(m->isMaxInitialized);
  EXPECT_TRUE(m->isInitialized);
  EXPECT_TRUE(mediation().IsReady(AdFormat::Interstitial));
}

TEST_F(AdsManagerTest, AdsOffLeavesOnlyTheVideosThePlayerAsksFor) {
  MyUtils::SetBool(AdsInAppManager::kAdsOffKey, true);
  AdsInAppManager* m = Start(1, false);  // a second start: a launch ad would show
  tw_.Seconds(7);
  EXPECT_FALSE(direct().IsShowing(AdFormat::AppOpen));
  EXPECT_TRUE(GameServices::Of(world()).ads->AdsOff());
  m->ShowInterstitial();
  tw_.Frames(1);
  EXPECT_FALSE(CardShown());
  EXPECT_TRUE(tw_.log().Contains("Ads off: no interstitial"));
  m->ShowBannerAd();
  m->ShowMREC();
  for (AdFormat f : {AdFormat::Banner, AdFormat::MediumRectangle})
    if (GameObject* v = direct().Drawn(f)) {
      EXPECT_FALSE(v->activeSelf()) << NameOf(f);
    }
  world().DeliverApplicationPause(false);
  tw_.Frames(1);
  EXPECT_FALSE(CardShown());
  int rewards = 0;
  m->ShowRewardedAd([&] { ++rewards; }, [] { ADD_FAILURE() << "videos stay"; });
  tw_.Frames(1);
  ASSERT_TRUE(CardShown());
  CloseCard(mediation());
  EXPECT_EQ(rewards, 1);
  // Turned on again: the rectangle the loading screen wants shows at once.
  GameServices::Of(world()).ads->SetAdsOff(false);
  EXPECT_FALSE(MyUtils::GetBool(AdsInAppManager::kAdsOffKey, true));
  EXPECT_TRUE(direct().Drawn(AdFormat::MediumRectangle)->activeSelf());
  // And off while it shows: it goes at once.
  GameServices::Of(world()).ads->SetAdsOff(true);
  EXPECT_FALSE(direct().Drawn(AdFormat::MediumRectangle)->activeSelf());
}

TEST_F(AdsManagerTest, NoAdOverAnAdOnScreen) {
  AdsInAppManager* m = Ready();
  int rewards = 0;
  m->ShowRewardedAd([&] { ++rewards; }, [] {});
  tw_.Frames(1);
  ASSERT_TRUE(mediation().IsShowing(AdFormat::Interstitial));
  // The shift's interstitial arrives while the video plays: the video's reward stays pending.
  m->ShowInterstitial();
  tw_.Frames(1);
  // The direct network has an interstitial ready after Ready, yet it must not open it over the
  // other network's card.
  EXPECT_FALSE(direct().IsShowing(AdFormat::Interstitial));
  int failures = 0;
  // The second request fails at once and must not replace the callbacks of the first, whose reward
  // is still owed at the close.
  m->ShowRewardedAd([] { ADD_FAILURE(); }, [&] { ++failures; });
  EXPECT_EQ(failures, 1);
  CloseCard(mediation());
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdsManagerTest, AdsCallingDoesNothingWithoutAManager) {
  int calls = 0;
  // Both callbacks raise the same counter, so the 0 below shows that neither the reward nor the
  // failure is called.
  AdsCalling::ShowRewardedAd([&] { ++calls; }, [&] { ++calls; }, "Coins2x");
  AdsCalling::ShowInterstitial();
  AdsCalling::ShowBanner();
  AdsCalling::HideAllBanner();
  EXPECT_EQ(calls, 0);
  AdsInAppManager* m = Ready();
  // The same static call now finds the manager and ends in a paid video, so the silence above came
  // from its absence.
  AdsCalling::ShowRewardedAd([&] { ++calls; }, [] {}, "Coins2x");
  tw_.Frames(1);
  EXPECT_TRUE(mediation().IsShowing(AdFormat::Interstitial));
  CloseCard(mediation());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(AdsInAppManager::instance.get(), m);
}

struct DuckRecorder : SoundService {
  std::vector<bool> ducks;
  void DuckForAd(bool ducked) override { ducks.push_back(ducked); }
};

// The desktop's defaults: "Fewer ads" until the player turns it off, then no interstitial
// before the first restaurant's level 3 is won.
TEST_F(AdsManagerTest, FewerAdsIsTheDefaultAndTheFirstShiftsSeeNoInterstitial) {
  GameObject* boot = world().CreateObject("DataManager");
  auto* dm = boot->AddComponent<DataManager>();
  AdsInAppManager* m = Start(0, /*fullSchedule=*/false);
  tw_.Seconds(5);
  EXPECT_TRUE(m->AdsOff());
  m->ShowInterstitial();
  tw_.Frames(1);
  EXPECT_FALSE(CardShown());
  EXPECT_TRUE(tw_.log().Contains("Ads off: no interstitial"));
  // One switch away: the full schedule, which still spares a new player's first shifts.
  GameServices::Of(world()).ads->SetAdsOff(false);
  m->interstitialsFromLevel = 3;
  for (int won : {0, 1, 2}) {
    SCOPED_TRACE(won);
    if (won > 0) dm->data.CurrentCountry()->LevelById(won)->SetCurrentTierLevel(1);
    m->ShowInterstitial();
    tw_.Frames(1);
    EXPECT_FALSE(CardShown());
  }
  EXPECT_TRUE(tw_.log().Contains("A new player's first shifts: no interstitial"));
  dm->data.CurrentCountry()->LevelById(3)->SetCurrentTierLevel(1);
  m->ShowInterstitial();
  tw_.Frames(1);
  EXPECT_TRUE(CardShown());
}

// A card asked for over a popup (a shift's result) waits until the player has left it; while
// it is up it covers the screen and the music ducks under it.
TEST_F(AdsManagerTest, AnInterstitialAskedForOverAPopupWaitsForTheScreenAndDucksTheMusic) {
  auto sound = std::make_shared<DuckRecorder>();
  GameServices::Of(world()).sound.Provide(sound);
  AdsInAppManager* m = Ready();
  GameObject* result = world().CreateObject("ResultPopup");
  ScreenOwner& owner = ScreenOwner::Of(world());
  owner.PopupOpened(result);
  m->ShowInterstitial();
  tw_.Seconds(3);
  EXPECT_FALSE(CardShown());
  EXPECT_TRUE(m->interstitialPending);
  EXPECT_TRUE(tw_.log().Contains("the interstitial waits its turn"));
  owner.PopupClosed(result);
  result->SetActive(false);
  tw_.Frames(2);
  ASSERT_TRUE(CardShown());
  EXPECT_FALSE(m->interstitialPending);
  EXPECT_TRUE(owner.Covered());
  EXPECT_EQ(sound->ducks, std::vector<bool>{true});
  CloseCard(mediation());
  EXPECT_FALSE(owner.Covered());
  EXPECT_EQ(sound->ducks, (std::vector<bool>{true, false}));
  // Waiting when the player goes on to a shift: dropped there.
  tw_.Seconds(6);
  GameObject* again = world().CreateObject("ResultPopup2");
  owner.PopupOpened(again);
  m->ShowInterstitial();
  tw_.Frames(1);
  ASSERT_TRUE(m->interstitialPending);
  world().BeginScene("DonutGP");
  world().CreateObject("GameManager")->AddComponent<GameManager>();
  tw_.Seconds(3);
  EXPECT_FALSE(m->interstitialPending);
  EXPECT_FALSE(CardShown());
}

}  // namespace
}  // namespace ks::test
