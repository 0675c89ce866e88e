// The connectivity watch: which probe answers mean offline, the panel and its buttons, the
// events and the ad service's restarts with their cooldown, the watch across scenes, and the
// real client against a local server that answers, refuses or hangs.
#include "shell/internet_checker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/screen_owner.h"
#include "game/services.h"
#include "local_http_server.h"
#include "platform/backends/curl/curl_http.h"
#include "platform/backends/headless/fake_http.h"
#include "platform/core/http.h"
#include "platform/core/scene_loader.h"
#include "platform/presentation/presentation.h"
#include "process_state.h"
#include "test_world.h"

namespace ks::test {
namespace {

constexpr const char* kProbe = "https://probe.test/generate_204";

struct CountingAds : AdService {
  int retries = 0;
  void RetryInitializationMax() override { ++retries; }
};

class InternetCheckerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    presentation::Install(tw.world());
    tw.UseContent();
    tw.world().BeginScene("Test");
    http::Install(tw.world(), fake);
    GameServices::Of(tw.world()).ads.Provide(ads);
    connected = InternetChecker::OnInternetConnected.Subscribe([this] { ++connectedEvents; });
    disconnected =
        InternetChecker::OnInternetDisconnected.Subscribe([this] { ++disconnectedEvents; });
  }
  /// The watch with the written design's blocking panel (`blocking`), or the desktop's default.
  InternetChecker* Start(const std::string& url = kProbe, bool blocking = true) {
    InternetChecker* c = InternetChecker::Create(tw.world(), url, blocking);
    EXPECT_NE(c, nullptr);
    return c;
  }
  bool PanelShown(InternetChecker* c) { return c->noInternetPanel->activeSelf(); }
  // One probe interval (5 s of real time) and the frame its answer arrives in.
  void NextProbe() { tw.Seconds(5.1); }

  TestWorld tw;
  std::shared_ptr<FakeHttp> fake = std::make_shared<FakeHttp>();
  std::shared_ptr<CountingAds> ads = std::make_shared<CountingAds>();
  int connectedEvents = 0, disconnectedEvents = 0;
  Subscription connected, disconnected;
};

TEST_F(InternetCheckerTest, OnlyAFailedConnectionOrAnErrorStatusMeansOffline) {
  struct Case {
    const char* name;
    HttpResponse answer;
    bool offline;
  };
  const Case cases[] = {
      {"204", FakeHttp::Status(204), false},
      {"200", FakeHttp::Status(200), false},
      {"302", FakeHttp::Status(302), false},
      {"404", FakeHttp::Status(404), true},
      {"500", FakeHttp::Status(500), true},
      {"refused", FakeHttp::Failure(HttpFailure::CannotConnect), true},
      {"time-out", FakeHttp::Failure(HttpFailure::TimedOut), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld world;
    presentation::Install(world.world());
    world.UseContent();
    world.world().BeginScene("Test");
    auto http = std::make_shared<FakeHttp>();
    http->Answer(kProbe, c.answer);
    http::Install(world.world(), http);
    InternetChecker* checker = InternetChecker::Create(world.world(), kProbe, true);
    ASSERT_NE(checker, nullptr);
    world.Frames(2);
    EXPECT_EQ(http->SentTo(kProbe), 1u);
    EXPECT_EQ(http->sent().front().method, HttpMethod::Head);
    EXPECT_EQ(checker->wasConnected, !c.offline);
    EXPECT_EQ(checker->noInternetPanel->activeSelf(), c.offline);
    EXPECT_EQ(world.log().Contains(log::Level::Debug, "Internet lost"), c.offline);
  }
}

TEST_F(InternetCheckerTest, NoNetworkAtAllShowsThePanelWithoutARequest) {
  fake->SetReachable(false);
  InternetChecker* checker = Start();
  tw.Frames(1);
  EXPECT_TRUE(PanelShown(checker));
  EXPECT_TRUE(fake->sent().empty());
  EXPECT_EQ(disconnectedEvents, 1);
  EXPECT_FALSE(checker->IsProbablyConnected());
  EXPECT_TRUE(tw.log().Contains(log::Level::Debug, "Internet lost"));
}

TEST_F(InternetCheckerTest, AStartWithInternetRaisesNothing) {
  fake->Answer(kProbe, FakeHttp::Status(204));
  InternetChecker* checker = Start();
  tw.Seconds(20);
  EXPECT_EQ(fake->SentTo(kProbe), 4u);  // at 0, 5, 10 and 15 s
  EXPECT_FALSE(PanelShown(checker));
  EXPECT_EQ(connectedEvents + disconnectedEvents, 0);
  EXPECT_EQ(ads->retries, 0);
  EXPECT_TRUE(checker->IsProbablyConnected());
}

TEST_F(InternetCheckerTest, ProbesWaitRealTimeNotGameTime) {
  fake->Answer(kProbe, FakeHttp::Status(204));
  Start();
  tw.world().time().timeScale = 0;  // a paused shift
  tw.Seconds(10.2);
  EXPECT_EQ(fake->SentTo(kProbe), 3u);
}

TEST_F(InternetCheckerTest, RestoresAskTheAdsAgainWithinTheCooldown) {
  fake->Answer(kProbe, FakeHttp::Status(500));
  InternetChecker* checker = Start();
  checker->checkInterval = 2;  // probes at about 0, 2.1, 4.2 ... s of real and game time
  auto NextProbe = [this] { tw.Seconds(2.1); };
  tw.Frames(2);
  ASSERT_TRUE(PanelShown(checker));
  EXPECT_EQ(disconnectedEvents, 1);
  // The first restore always asks on the cooldown path (the last retry is at -999 s), and the
  // event asks too.
  fake->Answer(kProbe, FakeHttp::Status(204));
  NextProbe();
  EXPECT_FALSE(PanelShown(checker));
  EXPECT_EQ(connectedEvents, 1);
  EXPECT_EQ(ads->retries, 2);
  EXPECT_TRUE(tw.log().Contains(log::Level::Debug, "Internet restored"));
  // Lost and back within 10 s of game time: the event asks, the cooldown path does not.
  fake->Answer(kProbe, FakeHttp::Status(500));
  NextProbe();
  EXPECT_EQ(disconnectedEvents, 2);
  fake->Answer(kProbe, FakeHttp::Status(204));
  NextProbe();
  EXPECT_EQ(connectedEvents, 2);
  EXPECT_EQ(ads->retries, 3);
  // Lost long enough: both paths ask again.
  fake->Answer(kProbe, FakeHttp::Status(500));
  NextProbe();
  NextProbe();
  fake->Answer(kProbe, FakeHttp::Status(204));
  NextProbe();
  EXPECT_EQ(connectedEvents, 3);
  EXPECT_EQ(ads->retries, 5);
}

TEST_F(InternetCheckerTest, RetryShowsTheSpinnerAndProbesASecondLater) {
  fake->Answer(kProbe, FakeHttp::Status(404));
  InternetChecker* checker = Start();
  tw.Frames(2);
  ASSERT_TRUE(PanelShown(checker));
  ASSERT_TRUE(checker->retryBtn->activeSelf());
  fake->Answer(kProbe, FakeHttp::Status(204));
  ASSERT_TRUE(tw.Tap("InternetChecker/NoInternetPanel/Panel/RetryButton"));
  EXPECT_TRUE(checker->rotationImg->activeSelf());
  EXPECT_FALSE(checker->retryBtn->activeSelf());
  tw.Seconds(0.9);
  EXPECT_EQ(fake->SentTo(kProbe), 1u);  // the loop stopped; the retry waits its second
  tw.Seconds(0.3);
  // The retry's probe, then the loop starts again with one of its own.
  EXPECT_EQ(fake->SentTo(kProbe), 3u);
  EXPECT_FALSE(PanelShown(checker));
  EXPECT_FALSE(checker->rotationImg->activeSelf());
  EXPECT_TRUE(checker->retryBtn->activeSelf());
  // One loop runs after the retry.
  tw.Seconds(5.1);
  EXPECT_EQ(fake->SentTo(kProbe), 4u);
}

TEST_F(InternetCheckerTest, PlayingOfflineKeepsThePanelAwayButStillWatches) {
  fake->Answer(kProbe, FakeHttp::Failure(HttpFailure::CannotResolve));
  InternetChecker* checker = Start();
  tw.Frames(2);
  ASSERT_TRUE(PanelShown(checker));
  ASSERT_TRUE(tw.Tap("InternetChecker/NoInternetPanel/Panel/OfflineButton"));
  EXPECT_FALSE(PanelShown(checker));
  NextProbe();
  NextProbe();
  EXPECT_FALSE(PanelShown(checker));
  fake->Answer(kProbe, FakeHttp::Status(204));
  NextProbe();
  EXPECT_EQ(connectedEvents, 1);
  EXPECT_EQ(ads->retries, 2);
}

// The desktop's default: offline puts nothing in the way. The badge shows on the menu, the
// panel only when the player asks for the network, and while it shows it covers the screen.
TEST_F(InternetCheckerTest, OfflineIsABadgeUntilThePlayerAsksForTheNetwork) {
  fake->Answer(kProbe, FakeHttp::Failure(HttpFailure::CannotResolve));
  tw.world().BeginScene("MainMenu");
  InternetChecker* checker = Start(kProbe, /*blocking=*/false);
  tw.Seconds(11);
  EXPECT_FALSE(PanelShown(checker));
  EXPECT_FALSE(ScreenOwner::Of(tw.world()).Covered());
  EXPECT_TRUE(checker->offlineBadge->activeSelf());
  ConnectivityService& net = GameServices::Of(tw.world()).connectivity.get();
  EXPECT_TRUE(net.Offline());
  EXPECT_FALSE(net.NeedsNetwork());
  EXPECT_TRUE(PanelShown(checker));
  EXPECT_TRUE(ScreenOwner::Of(tw.world()).Covered());
  tw.Frames(1);
  EXPECT_FALSE(checker->offlineBadge->activeSelf()) << "the panel says it already";
  ASSERT_TRUE(tw.Tap("InternetChecker/NoInternetPanel/Panel/OfflineButton"));
  EXPECT_FALSE(PanelShown(checker));
  EXPECT_FALSE(ScreenOwner::Of(tw.world()).Covered());
  // Asked again, it comes again; the probes go on and never bring it by themselves.
  EXPECT_FALSE(net.NeedsNetwork());
  EXPECT_TRUE(PanelShown(checker));
  fake->Answer(kProbe, FakeHttp::Status(204));
  NextProbe();
  EXPECT_FALSE(PanelShown(checker));
  EXPECT_FALSE(net.Offline());
  EXPECT_TRUE(net.NeedsNetwork());
  tw.Frames(1);
  EXPECT_FALSE(checker->offlineBadge->activeSelf());
  // Offline again, in a kitchen: no badge there.
  fake->Answer(kProbe, FakeHttp::Status(500));
  tw.world().BeginScene("DonutGP");
  NextProbe();
  EXPECT_FALSE(checker->offlineBadge->activeSelf());
  EXPECT_FALSE(PanelShown(checker));
}

TEST_F(InternetCheckerTest, AnEmptyAddressTurnsTheWatchOff) {
  fake->SetReachable(false);
  InternetChecker* checker = Start("");
  tw.Seconds(12);
  EXPECT_TRUE(fake->sent().empty());
  EXPECT_FALSE(PanelShown(checker));
  EXPECT_EQ(disconnectedEvents, 0);
  EXPECT_TRUE(tw.log().Contains(log::Level::Info, "Connectivity watch off"));
}

TEST_F(InternetCheckerTest, TheWatchOutlivesScenesAndASecondCopyGoes) {
  fake->Answer(kProbe, FakeHttp::Status(204));
  InternetChecker* checker = Start();
  tw.world().BeginScene("Other");
  tw.Frames(1);
  EXPECT_EQ(InternetChecker::Instance.get(), checker);
  EXPECT_EQ(InternetChecker::Create(tw.world(), kProbe), checker);
  GameObject* second = Instantiate(tw.world(), InternetChecker::kTemplate);
  ASSERT_NE(second, nullptr);
  tw.Frames(1);
  EXPECT_EQ(tw.world().FindObjectsOfType<InternetChecker>().size(), 1u);
  tw.Seconds(5.1);
  EXPECT_EQ(fake->SentTo(kProbe), 2u);  // one loop, not two
}

// The real client: a probe that hangs holds no frame, ends in its time-out and shows the panel;
// a 204 from the local server hides it again.
TEST_F(InternetCheckerTest, RealProbesAgainstALocalServer) {
  LocalHttpServer server;
  server.Hang("/hang");
  server.Answer("/generate_204", 204);
  CurlHttpOptions options;
  options.limits.connectTimeoutSeconds = 0.3;
  options.limits.totalTimeoutSeconds = 0.4;
  options.reachable = [] { return true; };
  http::Install(tw.world(), std::make_shared<CurlHttp>(options));
  InternetChecker* checker = Start(server.Url("/hang"));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!PanelShown(checker) && std::chrono::steady_clock::now() < end) {
    tw.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(PanelShown(checker));
  EXPECT_EQ(server.ReceivedCount("/hang"), 1u);
  EXPECT_EQ(server.received().front().method, "HEAD");
  checker->testUrl = server.Url("/generate_204");
  checker->TryAgain();
  while (PanelShown(checker) && std::chrono::steady_clock::now() < end) {
    tw.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(PanelShown(checker));
  EXPECT_EQ(connectedEvents, 1);
}

}  // namespace
}  // namespace ks::test
