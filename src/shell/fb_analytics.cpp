/*
 * Turns the game's events and ad revenue reports into records of a local AnalyticsSink, and keeps
 * the remote settings that give the ad service its app-open strategy. Awake builds the sink and
 * loads the stored settings, Start logs the login and launches the fetch, and a good answer
 * replaces the published values. Each event goes through Record, which stamps it with UTC time;
 * parameter values reach it already written as JSON text. Update drives the sink. A second
 * instance destroys itself in Awake and has no sink, so its Record and Update do nothing.
 */
#include "shell/fb_analytics.h"

#include <strings.h>

#include <nlohmann/json.hpp>

#include "data/my_constants.h"
#include "data/my_utils.h"
#include "platform/base/content_folder.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/fields.h"
#include "platform/core/http.h"
#include "platform/core/world.h"
#include "shell/analytics_sink.h"
#include "shell/game_info.h"

namespace ks {

KS_REGISTER_COMPONENT(FbAnalytics);

namespace {

constexpr std::string_view kNotiPermission = "NotiPermission";
constexpr int32_t kPermissionGranted = 1001;

// JSON string text with its quotes and escapes: a"b becomes "a\"b". Invalid UTF-8 is replaced,
// where the default handler of dump would throw.
std::string Quoted(std::string_view text) {
  return nlohmann::json(std::string(text))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// JSON number text: 0.5 stays 0.5. NaN and infinity come out as null, since JSON has no form for
// them.
std::string Number(double value) {
  return nlohmann::json(value).dump();
}

}  // namespace

FbAnalytics* FbAnalytics::Create(World& world, const std::string& contentDir) {
  if (FbAnalytics* live = Instance.get()) return live;
  // Awake must wait until the fields below are set: it hands collectorUrl to the sink and reads
  // contentDir_.
  world.BeginConstruction();
  GameObject* object = world.CreateObject("FbAnalytics");
  auto* analytics = object->AddComponent<FbAnalytics>();
  analytics->remoteSettingsUrl = MyConstants::REMOTE_SETTINGS_URL;
  analytics->collectorUrl = MyConstants::ANALYTICS_URL;
  analytics->contentDir_ = contentDir;
  world.EndConstruction();
  return analytics;
}

void FbAnalytics::Awake() {
  if (FbAnalytics* live = Instance.get(); live && live != this) {
    // Start checks this flag, so a duplicate neither fetches nor logs a second login.
    duplicate_ = true;
    world().Destroy(&gameObject());
    return;
  }
  Instance = Ref<FbAnalytics>(this);
  // Only a root object is kept alive by itself; a child shares the life of its parent.
  if (!gameObject().transform().parent()) world().KeepAlive(&gameObject());
  GameServices::Of(world()).analytics.Provide(this);
  const std::string folder = files::CurrentDataFolders().persistentData;
  AnalyticsSink::Options options;
  options.folder = folder;
  options.collectorUrl = collectorUrl;
  options.gameVersion = std::string(GameInfo::kVersion);
  // The collector address is read once, here: changing the field later does not reach the sink.
  sink_ = std::make_unique<AnalyticsSink>(std::move(options));
  // An instance not made by Create has no folder set and takes the current one.
  if (contentDir_.empty()) contentDir_ = content_folder::Current();
  if (std::string error; !settings_.LoadDefaults(contentDir_, error)) log::Error("{}", error);
  // The cache comes after the defaults, so that the last good remote values win over them. Failing
  // defaults are logged and do not stop the start.
  settings_.LoadCache(folder);
  AppOpenStrategy = settings_.values().appOpenStrategy;
  interstitialCooldown = settings_.values().interstitialCooldown;
  GameServices::Of(world()).ads->SetAppOpenStrategy(AppOpenStrategy);
}

void FbAnalytics::OnDestroy() {
  // A duplicate being destroyed must leave the live instance registered.
  if (Instance.get() == this) Instance = {};
}

void FbAnalytics::Start() {
  if (duplicate_) return;
  // The desktop's services are the game's own: their dependencies are always there.
  dependencyStatus = DependencyStatus::Available;
  InitializeFirebase();
}

void FbAnalytics::InitializeFirebase() {
  DebugLog("Enabling data collection.");
  DebugLog("Set user properties.");
  // Opens the whole-number LogEvent and the ad_impression records, which are dropped while this is
  // false. Send and the attribution records do not look at it.
  firebaseInitialized = true;
  StartRoutine(FetchDataAsync());
  AnalyticsLogin();
  DebugLog("Firebase Messaging Initialized");
}

Routine FbAnalytics::FetchDataAsync() {
  if (remoteSettingsUrl.empty()) {
    DebugLog("Remote settings: no address; the last good values stay");
    co_return;
  }
  HttpRequest get(HttpMethod::Get, remoteSettingsUrl);
  get.timeoutSeconds = remoteTimeout;
  // An answer may have at most 16384 bytes.
  get.maxBodyBytes = 16 * 1024;
  HttpCall call = HttpCall::Start(world(), std::move(get));
  // The lambda refers to a local of this routine, which stays alive while the routine is
  // suspended.
  co_await WaitUntil{[&call] { return call.done(); }};
  const HttpResponse& r = call.response();
  // A status of 300 or more is refused too, so the body of a redirect is not read as settings.
  if (!r.ok() || r.status >= 300) {
    DebugLog("Fetch encountered an error.");
    log::Info("Fetch failed for unknown reason: {}",
              r.error.empty() ? "HTTP " + std::to_string(r.status) : r.error);
    co_return;
  }
  DebugLog("Fetch completed successfully!");
  std::string error;
  // When the text is refused the routine ends here, and the published strategy and cooldown stay
  // as Awake set them.
  if (!settings_.Apply(r.body, files::CurrentDataFolders().persistentData, error)) {
    log::Warn("Remote settings from {} not taken: {}", remoteSettingsUrl, error);
    co_return;
  }
  isFirebaseRemoteConfigInitialized = true;
  DebugLog(fmt::format("Remote data loaded and ready (last fetch time {}).",
                       static_cast<int64_t>(world().utc().NowSeconds())));
  AppOpenStrategy = settings_.values().appOpenStrategy;
  interstitialCooldown = settings_.values().interstitialCooldown;
  GameServices::Of(world()).ads->SetAppOpenStrategy(AppOpenStrategy);
}

void FbAnalytics::AnalyticsLogin() {
  DebugLog("Logging a login event.");
  LogEvent("login");
}

void FbAnalytics::LogEvent(std::string_view event, std::string_view parameter, int64_t value) {
  if (!firebaseInitialized) return;
  // The number goes in bare, without quotes, so that it is a JSON number: 3, not "3".
  Record(event, {{std::string(parameter), std::to_string(value)}});
}

void FbAnalytics::DebugLog(std::string_view line) const {
  if (IsLogEnabled) log::Debug("{}", line);
}

void FbAnalytics::RequestPermission() {
  // A stored grant ends the call silently; any other value only leads to log lines.
  if (MyUtils::GetInt(kNotiPermission) == kPermissionGranted) return;
  log::Info("Requesting Permission");
  log::Info("Push notifications are not used on the desktop: nothing to ask");
  log::Debug("We don't have permission for push Notification");
}

void FbAnalytics::OnMessageReceived() {
  DebugLog("Received a new message");
}

void FbAnalytics::OnTokenReceived() {
  DebugLog("Received a registration token");
}

void FbAnalytics::Send(std::string_view event, std::string_view parameter, std::string_view value) {
  std::vector<std::pair<std::string, std::string>> params;
  // The value is always quoted, even when it looks like a number. An empty parameter name gives an
  // event without parameters, and the value is dropped.
  if (!parameter.empty()) params.emplace_back(std::string(parameter), Quoted(value));
  Record(event, std::move(params));
}

void FbAnalytics::SendAdRevenue(const AdRevenue& revenue) {
  if (revenue.source == AdRevenue::Source::Mediation) {
    // Mediated AdMob revenue, in any letter case, gets no ad_impression, but its attribution
    // record is still written below. The factor applies to ad_impression alone: with revenueMult
    // 2, a revenue of 0.02 is recorded as 0.04 here and as 0.02 in the attribution record.
    if (strcasecmp(revenue.network.c_str(), "AdMob") != 0 && firebaseInitialized)
      Record("ad_impression", {{"ad_platform", Quoted("AppLovin")},
                               {"ad_source", Quoted(revenue.network)},
                               {"ad_unit_name", Quoted(revenue.adUnit)},
                               {"ad_format", Quoted(revenue.format)},
                               {"value", Number(revenue.revenue * revenueMult)},
                               {"currency", Quoted("USD")}});
    ReportAttribution(revenue, revenue.network, "AppLovinMAX", revenue.format);
    return;
  }
  // The direct network pays for banners, rectangles and app-open ads; its interstitials are
  // not reported.
  const bool appOpen = revenue.format == "AppOpen";
  const bool banner = revenue.format == "Banner" || revenue.format == "MREC";
  if (!appOpen && !banner) return;
  // The logged AdValue is in millionths, and the added 0.5 rounds where the cast would cut off:
  // 0.0123 gives 12300.
  log::Info("Admob On Ad Revenue : {} , AdValue : {}, Currency Code : {}", revenue.revenue,
            static_cast<int64_t>(revenue.revenue * 1e6 + 0.5), revenue.currency);
  // An MREC is reported as "Banner" as well.
  ReportAttribution(revenue, "Admob", "AdMob", appOpen ? "AppOpen" : "Banner");
}

void FbAnalytics::ReportAttribution(const AdRevenue& revenue, std::string_view network,
                                    std::string_view mediation, std::string_view adType) {
  // No attribution service on the desktop: the report goes to the same local file.
  Record("attribution_ad_revenue", {{"network", Quoted(network)},
                                    {"mediation", Quoted(mediation)},
                                    {"revenue", Number(revenue.revenue)},
                                    {"currency", Quoted(revenue.currency)},
                                    {"ad_unit", Quoted(revenue.adUnit)},
                                    {"ad_type", Quoted(adType)}});
}

void FbAnalytics::Record(std::string_view event,
                         std::vector<std::pair<std::string, std::string>> params) {
  // Without a sink, before Awake or in a duplicate, the event is dropped.
  if (sink_) sink_->Record(world().utc().NowSeconds(), event, params);
}

void FbAnalytics::Update() {
  if (sink_) sink_->Tick(world(), world().time().unscaledTime);
}

void FbAnalytics::DeclareFields(FieldVisitor& v) {
  v("IsLogEnabled", IsLogEnabled);
  v("remoteSettingsUrl", remoteSettingsUrl);
  v("collectorUrl", collectorUrl);
  v("remoteTimeout", remoteTimeout, Range{0.1, 120});
}

void FbAnalytics::DeclareMethods(MethodTable& t) {
  t.Add("RequestPermission", [this] { RequestPermission(); });
}

}  // namespace ks
