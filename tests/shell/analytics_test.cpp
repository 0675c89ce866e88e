// Analytics: a scripted session's events land in the local file as valid JSON lines and, without
// the player's opt-in, nothing reaches a collector; with it, batches reach the collector and a
// failed batch is sent again. The file's size cap, the remote settings (defaults, a good answer
// kept for the next start, bad answers and faults that keep the last good values), ad revenue
// reports and the push-permission request.
#include "shell/fb_analytics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "../shift/hud_fixture.h"
#include "data/my_utils.h"
#include "game/analytics_opt_in.h"
#include "local_http_server.h"
#include "meta/restore_energy.h"
#include "platform/backends/curl/curl_http.h"
#include "platform/base/files.h"
#include "platform/core/http.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/ui.h"
#include "shell/analytics_sink.h"

namespace ks::test {
namespace {

// The short limits make a request to a server that never answers fail after about half a second,
// so tests of a hang stay quick. The reachable hook returns true unconditionally, so the result
// doesn't hang on the network state of the machine running the tests.
std::shared_ptr<CurlHttp> ShortClient() {
  CurlHttpOptions options;
  options.limits.connectTimeoutSeconds = 0.4;
  options.limits.totalTimeoutSeconds = 0.5;
  options.reachable = [] { return true; };
  return std::make_shared<CurlHttp>(options);
}

// Every line of the file, each parsed; a line that is not JSON fails the test.
std::vector<nlohmann::json> Lines(const std::string& path) {
  // A file that can't be read counts as empty text and gives an empty list without failing here,
  // so callers that need lines must check for them.
  std::vector<nlohmann::json> out;
  std::string text = files::ReadAll(path).value_or("");
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    EXPECT_NE(end, std::string::npos) << "the last line is not finished";
    // Needed even though the check above has already failed: with npos, end + 1 wraps to 0 and the
    // loop would start over from the first line without end.
    if (end == std::string::npos) break;
    // The last argument turns exceptions off: bad text comes back as a discarded value, which the
    // next check reports together with the text itself.
    nlohmann::json line = nlohmann::json::parse(text.substr(at, end - at), nullptr, false);
    EXPECT_FALSE(line.is_discarded()) << text.substr(at, end - at);
    out.push_back(std::move(line));
    at = end + 1;
  }
  return out;
}

// "event" or "event/parameter/value" of each line.
std::vector<std::string> Events(const std::vector<nlohmann::json>& lines) {
  // Each line must have "params", as the const lookup doesn't create a missing key. Strings are
  // added bare and other values as JSON text, so event b with n = 3 becomes "b/n/3". Several
  // parameters follow in the key order of the JSON object, which is alphabetical, not the order
  // they were recorded in.
  std::vector<std::string> out;
  for (const auto& l : lines) {
    std::string e = l.value("event", "");
    for (const auto& [k, v] : l["params"].items())
      e += "/" + k + "/" + (v.is_string() ? v.get<std::string>() : v.dump());
    out.push_back(e);
  }
  return out;
}

// Steps frames, with a little wall-clock time between them for the client's thread.
void Pump(TestWorld& tw, double seconds) {
  // Counts 60 frames to the second: 40 seconds are 2400 frames, with a 1 ms sleep on every tenth,
  // so about a quarter of a second of real time at least.
  const int frames = static_cast<int>(seconds * 60);
  for (int i = 0; i < frames; ++i) {
    tw.Frames(1);
    if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

class AnalyticsSession : public HudTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, as the lines after it already use its world.
    HudTest::SetUp();
    http::Install(world(), ShortClient());
    server_.Answer("/collect", 204);
  }
  FbAnalytics* Analytics() {
    // The address is a static shared by all tests, so it's set only around Create and cleared at
    // once. The analytics object has to take it during Create; the opt-in test below depends on
    // that.
    MyConstants::ANALYTICS_URL = server_.Url("/collect");
    FbAnalytics* a = FbAnalytics::Create(world(), TestWorld::ContentDir());
    MyConstants::ANALYTICS_URL.clear();
    return a;
  }
  // Level start and complete, the doubled-coins video, then the refill popup without gems for
  // a player short of energy (at full energy the refill sells nothing and says nothing).
  void PlaySession() {
    // The order of the steps is the order of the events that the tests expect. The waits let the
    // success popup reach the state in which each button can be tapped.
    WithAds();
    Tiers t = MakeTier(Tiers::Type::Customer, 50, 6);
    Open(t);
    LevelManager::Instance->AddCoinTemerorily(80);
    CustomerController::OnLevelComplete.Raise(true, false);
    tw_.Seconds(3.7);
    TapHud("LevelSuccessLayer/LevelSuccessPopup/RewardSpin/StopButton");
    tw_.Seconds(0.5);
    TapHud("LevelSuccessLayer/LevelSuccessPopup/RewardSpin/Coins2xButton");
    tw_.Seconds(0.4);
    GameObject* g = world().CreateObject("RefillPopup");
    auto* refill = g->AddComponent<RestoreEnergy>();
    refill->OutOfGemPanel = world().CreateObject("OutOfGems");
    // 10 gems are too few for the refill and energy is one below the maximum, so the call takes
    // the out-of-gems path instead of returning silently at full energy.
    data().myUserStats.SetGems(10);
    data().myUserStats.SetEnergy(MyConstants::MaxEnergyCount - 1);
    refill->RestoreCompleteEnergy();
  }
  LocalHttpServer server_;
};

TEST_F(AnalyticsSession, AScriptedSessionIsKeptAsJsonLinesAndNothingLeavesWithoutTheOptIn) {
  FbAnalytics* analytics = Analytics();
  PlaySession();
  Pump(tw_, 40);  // more than a batch interval
  const auto lines = Lines(analytics->sink()->FilePath());
  const std::vector<std::string> expected = {
      "login",
      "LevelProgression/StartedTier/Level1Tier1",
      "LevelProgression/CompletedTier/Level1Tier1",
      "PurchaseEvents/Coins2xRewVideo/AdShown",
      "SelectionScreen-OutOfGems",
  };
  EXPECT_EQ(Events(lines), expected);
  for (const auto& l : lines) {
    EXPECT_TRUE(l["time"].is_string());
    EXPECT_TRUE(l["version"].is_string());
    // An exact count, so a field added to the written lines fails here even if the others are
    // right.
    EXPECT_EQ(l.size(), 4u) << "only the event, its parameters, the time and the version";
  }
  // Real time for a request already on its way to arrive; without the wait, an empty list might
  // only mean that it was still travelling.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(server_.received().empty());
  // The collector has an address in this test, so the empty queue shows that events without the
  // opt-in aren't held back for a later sending either.
  EXPECT_EQ(analytics->sink()->Queued(), 0u);
}

TEST_F(AnalyticsSession, WithTheOptInTheEventsFromThenOnReachTheCollector) {
  FbAnalytics* analytics = Analytics();
  tw_.Frames(2);  // the login event, before the opt-in
  AnalyticsSink::SetOptIn(true);
  PlaySession();
  // The limit is in real time, because the answers come from a real local server while game time
  // runs as fast as frames can be stepped.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (analytics->sink()->Queued() > 0 && std::chrono::steady_clock::now() < end)
    Pump(tw_, 31);
  auto got = server_.received();
  ASSERT_FALSE(got.empty());
  // The events may be spread over several batches, so they are joined in order of arrival before
  // being compared.
  std::vector<std::string> sent;
  for (const auto& r : got) {
    EXPECT_EQ(r.method, "POST");
    nlohmann::json batch = nlohmann::json::parse(r.body, nullptr, false);
    ASSERT_TRUE(batch.is_object()) << r.body;
    for (const auto& e : Events(batch["events"].get<std::vector<nlohmann::json>>()))
      sent.push_back(e);
  }
  EXPECT_EQ(sent.front(), "LevelProgression/StartedTier/Level1Tier1");  // no login: before
  EXPECT_EQ(sent.back(), "SelectionScreen-OutOfGems");
  // The session writes five events to the file; without the login, four are left to send.
  EXPECT_EQ(sent.size(), 4u);
}

TEST(AnalyticsOptInToggle, ShowsTheStoredChoiceOffFirstAndStoresEachChange) {
  TestWorld tw;
  presentation::Install(tw.world());
  GameObject* o = tw.world().CreateObject("ShareStatistics");
  // Kept inactive while the parts are added, so that the opt-in component first becomes active
  // with the Toggle already beside it.
  o->SetActive(false);
  o->AddComponent<RectTransform>()->sizeDelta = {200, 80};
  o->AddComponent<Image>();
  auto* toggle = o->AddComponent<Toggle>();
  o->AddComponent<AnalyticsOptInToggle>();
  o->SetActive(true);
  tw.Frames(1);
  EXPECT_FALSE(toggle->isOn()) << "off until the player turns it on";
  tw.Tap(o);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(AnalyticsSink::OptedIn());
  EXPECT_EQ(MyUtils::GetInt("AnalyticsOptIn"), 1);
  tw.Tap(o);
  EXPECT_FALSE(AnalyticsSink::OptedIn());
  // Shown again, it reads the stored choice.
  AnalyticsOptIn::Set(true);
  // The choice was just stored without going through the toggle, which is still off from the last
  // tap. Only switching the object off and on can bring it up to date.
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_TRUE(toggle->isOn());
}

class AnalyticsSinkTest : public ::testing::Test {
 protected:
  void SetUp() override { http::Install(tw.world(), ShortClient()); }
  // No collector address is set here; the test that sends adds its own to the copy it gets.
  AnalyticsSink::Options Options() {
    AnalyticsSink::Options o;
    o.folder = tw.dataDir();
    o.gameVersion = "0.1.0";
    return o;
  }
  TestWorld tw;
  LocalHttpServer server;
};

TEST_F(AnalyticsSinkTest, AFullFileIsMovedAsideAndEveryLineStaysWhole) {
  AnalyticsSink::Options o = Options();
  o.maxFileBytes = 1000;
  AnalyticsSink sink(o);
  // Parameter values are passed as JSON text, hence the escaped quotes around a string. Forty
  // lines of roughly a hundred bytes overflow the 1000 byte cap several times, so the file is
  // moved aside more than once.
  for (int i = 0; i < 40; ++i)
    sink.Record(1.7e9 + i, "LevelProgression",
                {{"StartedTier", "\"Level" + std::to_string(i) + "Tier1\""}});
  EXPECT_LE(files::SizeOf(sink.FilePath()), 1000u);
  EXPECT_LE(files::SizeOf(sink.FilePath() + ".1"), 1000u);
  const auto current = Lines(sink.FilePath());
  const auto older = Lines(sink.FilePath() + ".1");
  ASSERT_FALSE(current.empty());
  EXPECT_EQ(Events(current).back(), "LevelProgression/StartedTier/Level39Tier1");
  // The two files must join without a gap or a repeat: if the current one holds 9 lines, levels 31
  // to 39, the older one has to end with level 39 - 9 = 30.
  EXPECT_EQ(Events(older).back(),
            "LevelProgression/StartedTier/Level" + std::to_string(39 - current.size()) + "Tier1");
}

TEST_F(AnalyticsSinkTest, AFailedBatchIsSentAgainAndAWithdrawnOptInSendsNothing) {
  server.Answer("/collect", 500);
  AnalyticsSink::Options o = Options();
  o.collectorUrl = server.Url("/collect");
  o.batchSeconds = 1;
  AnalyticsSink sink(o);
  AnalyticsSink::SetOptIn(true);
  sink.Record(1.7e9, "a", {});
  sink.Record(1.7e9, "b", {{"n", "3"}});
  // Steps the world and the sink together until the condition holds or the real time is up. Each
  // pass adds 0.1 to the time given to Tick, so a batch interval of 1 takes about ten passes. That
  // time starts again from 0 with every call. Running out of time isn't reported, so callers check
  // the result afterwards.
  auto TickUntil = [&](auto done, double wallSeconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    double t = 0;
    while (!done() && std::chrono::steady_clock::now() < end) {
      tw.Frames(1);
      sink.Tick(tw.world(), t += 0.1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  };
  // Both conditions are needed: the server counts the request before the client has dealt with the
  // answer, and the queue is only settled once sending is over.
  TickUntil([&] { return server.ReceivedCount("/collect") >= 1 && !sink.Sending(); });
  EXPECT_EQ(sink.Queued(), 2u);  // kept after the 500
  server.Answer("/collect", 204);
  TickUntil([&] { return sink.Queued() == 0; });
  EXPECT_EQ(sink.Queued(), 0u);
  auto got = server.received();
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got.front().body, got.back().body) << "the same batch again";
  nlohmann::json batch = nlohmann::json::parse(got.back().body);
  // The value was recorded as the bare text 3 and arrives as a number, not as a string.
  EXPECT_EQ(batch["events"][1]["params"]["n"], 3);
  // Withdrawn: what waits is dropped, nothing more is sent.
  const size_t before = server.received().size();
  // "c" is queued while the opt-in still holds and "d" comes after it's withdrawn, so the checks
  // cover both an event already waiting and a new one.
  sink.Record(1.7e9, "c", {});
  AnalyticsSink::SetOptIn(false);
  sink.Record(1.7e9, "d", {});
  TickUntil([] { return false; }, 0.5);  // several batch intervals
  EXPECT_EQ(server.received().size(), before);
  EXPECT_EQ(sink.Queued(), 0u);
  EXPECT_EQ(Events(Lines(sink.FilePath())).size(), 4u) << "all stay on the machine";
}

// The remote settings: the shipped default, a good answer taken and kept, then faults and bad
// answers that keep the last good value, including over a new start.
class RemoteSettingsTest : public ::testing::Test {
 protected:
  // The setting is static and outlives each world, so it's put back to the default on both sides
  // of a test.
  void SetUp() override { FbAnalytics::AppOpenStrategy = -1; }
  void TearDown() override { FbAnalytics::AppOpenStrategy = -1; }
  // A new run's analytics fetching `path` (empty: no address); frames until the fetch is over.
  void Run(const std::string& path) {
    TestWorld tw;
    http::Install(tw.world(), ShortClient());
    // Every run shares one data folder, as starts of the game do.
    files::SetCurrentDataFolders(files::ResolveDataFolders(data.path()));
    tw.world().BeginConstruction();
    auto* a = tw.world().CreateObject("FbAnalytics")->AddComponent<FbAnalytics>();
    // Set before the first frame is stepped, so the address is in place when the fetch begins.
    a->remoteSettingsUrl = path.empty() ? "" : server.Url(path);
    tw.world().EndConstruction();
    // The log tells when the fetch is over. The limit of 300 passes with 2 ms sleeps is at least
    // 0.6 s, longer than the client's 0.5 s total timeout, so even a hanging request has time to
    // end.
    for (int i = 0; i < 300 && !tw.log().Contains(log::Level::Info, "Fetch") &&
                    !tw.log().Contains(log::Level::Info, "no address");
         ++i) {
      tw.Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    tw.Frames(2);
    // The text is copied out because the world and its log are gone when Run returns.
    lastLog.clear();
    for (const auto& line : tw.log().Lines())
      lastLog += line.text + "\n";
  }
  LocalHttpServer server;
  // Belongs to the fixture and not to a run, so what one run stores is still there for the next.
  TempDir data;
  std::string lastLog;
};

TEST_F(RemoteSettingsTest, AGoodAnswerIsKeptAndBadOnesKeepTheLastGoodValue) {
  Run("");
  EXPECT_EQ(FbAnalytics::AppOpenStrategy, -1);  // the shipped default
  server.Answer("/good", 200, R"({"appOpenStrategy": 2, "interstitialCooldown": 8, "other": "x"})");
  Run("/good");
  EXPECT_EQ(FbAnalytics::AppOpenStrategy, 2);
  EXPECT_NE(lastLog.find("Remote data loaded and ready"), std::string::npos) << lastLog;
  // Four ways to fail: valid JSON with the wrong type, a body that isn't JSON, an error status and
  // no answer at all.
  server.Answer("/word", 200, R"({"appOpenStrategy": "one"})");
  server.Answer("/html", 200, "<html>");
  server.Answer("/404", 404);
  server.Hang("/hang");
  for (const char* bad : {"/word", "/html", "/404", "/hang"}) {
    SCOPED_TRACE(bad);
    // Without this reset the static would still hold 2 from the run before, and the check would
    // pass even if the kept answer were never read.
    FbAnalytics::AppOpenStrategy = -1;
    Run(bad);  // the kept answer is read at start, the bad one changes nothing
    EXPECT_EQ(FbAnalytics::AppOpenStrategy, 2);
  }
  Run("");
  EXPECT_EQ(FbAnalytics::AppOpenStrategy, 2) << "the last good answer outlives a start";
}

class AdRevenueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    analytics = FbAnalytics::Create(tw.world(), TestWorld::ContentDir());
    tw.Frames(1);
  }
  std::vector<nlohmann::json> Reported() {
    auto lines = Lines(analytics->sink()->FilePath());
    // Dropping the login event lets the tests count and index the ad events from 0.
    std::erase_if(lines, [](const nlohmann::json& l) { return l["event"] == "login"; });
    return lines;
  }
  TestWorld tw;
  FbAnalytics* analytics = nullptr;
};

TEST_F(AdRevenueTest, MediationRevenueIsAnImpressionUnlessAdMobAndAlwaysAttributed) {
  FbAnalytics::revenueMult = 2;
  AdRevenue paid{AdRevenue::Source::Mediation, "House", "house-interstitial", "Interstitial", 0.25};
  GameServices::Of(tw.world()).analytics->TrackAdRevenue(paid);
  paid.network = "admob";
  GameServices::Of(tw.world()).analytics->TrackAdRevenue(paid);
  // Put back before any check, since a failed ASSERT leaves the test at once and would otherwise
  // pass the doubled factor on to later tests. The three lines expected are two for the first
  // report and one for the AdMob one.
  FbAnalytics::revenueMult = 1;
  auto lines = Reported();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "ad_impression");
  std::vector<std::string> names;
  for (const auto& [k, v] : lines[0]["params"].items())
    names.push_back(k);
  EXPECT_EQ(lines[0]["params"]["ad_source"], "House");
  EXPECT_EQ(lines[0]["params"]["ad_unit_name"], "house-interstitial");
  EXPECT_EQ(lines[0]["params"]["ad_format"], "Interstitial");
  // The reported 0.25 times the factor of 2.
  EXPECT_DOUBLE_EQ(lines[0]["params"]["value"].get<double>(), 0.5);
  EXPECT_EQ(lines[0]["params"]["currency"], "USD");
  EXPECT_EQ(lines[0]["params"]["ad_platform"], "AppLovin");
  EXPECT_EQ(lines[1]["event"], "attribution_ad_revenue");
  EXPECT_DOUBLE_EQ(lines[1]["params"]["revenue"].get<double>(), 0.25) << "not multiplied";
  EXPECT_EQ(lines[2]["event"], "attribution_ad_revenue") << "AdMob: attributed only";
  EXPECT_EQ(lines[2]["params"]["network"], "admob");
}

TEST_F(AdRevenueTest, DirectRevenueOfBannersAndAppOpenAdsIsAttributedInterstitialsAreNot) {
  auto& service = GameServices::Of(tw.world()).analytics;
  service->TrackAdRevenue({AdRevenue::Source::Direct, "House", "banner", "MREC", 0.0015});
  service->TrackAdRevenue({AdRevenue::Source::Direct, "House", "open", "AppOpen", 0.01});
  service->TrackAdRevenue({AdRevenue::Source::Direct, "House", "card", "Interstitial", 0.02});
  auto lines = Reported();
  // Three reports, two lines: the interstitial writes none. The "MREC" format is written as
  // "Banner", and the network as "Admob" although "House" was passed in.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["params"]["ad_type"], "Banner");
  EXPECT_EQ(lines[0]["params"]["network"], "Admob");
  EXPECT_EQ(lines[1]["params"]["ad_type"], "AppOpen");
  // AdValue is the revenue in millionths: 0.0015 * 1,000,000 = 1500.
  EXPECT_TRUE(tw.log().Contains(
      log::Level::Info, "Admob On Ad Revenue : 0.0015 , AdValue : 1500, Currency Code : USD"));
}

TEST_F(AdRevenueTest, PushPermissionIsALoggedNoOpAndNothingOnceGranted) {
  analytics->RequestPermission();
  EXPECT_TRUE(tw.log().Contains(log::Level::Info, "Requesting Permission"));
  // Asking doesn't store the granted value by itself; the test writes it below to reach the second
  // case.
  EXPECT_NE(MyUtils::GetInt("NotiPermission"), 1001);
  MyUtils::SetInt("NotiPermission", 1001);
  // Comparing the number of log lines catches any message from the second request, not just a
  // repeat of the first.
  const size_t before = tw.log().Lines().size();
  analytics->RequestPermission();
  EXPECT_EQ(tw.log().Lines().size(), before);
}

}  // namespace
}  // namespace ks::test
