/*
 * Runs the version check as one chain: Start launches the Check routine, which downloads the
 * version file, stores its number in serverVersion and hands over to CompareVersions. From there
 * an older game gets the update panel, while a game at or above the server's version may get its
 * gift. The two visits are linked by the integer stored under RewardKey(serverVersion):
 * UpdateClicked sets it to 1, a later check reads it, and GiveReward puts it back to 0. Panels
 * that open unasked go through ScreenOwner::WhenFree.
 */
#include "shell/process_json.h"

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "data/my_utils.h"
#include "game/popup_animation.h"
#include "game/screen_owner.h"
#include "game/services.h"
#include "platform/base/log.h"
#include "platform/core/application.h"
#include "platform/core/component_registry.h"
#include "platform/core/fields.h"
#include "platform/core/http.h"
#include "platform/core/singleton.h"
#include "platform/core/world.h"
#include "platform/presentation/animator.h"
#include "shell/game_info.h"
#include "shell/version_file.h"

namespace ks {

KS_REGISTER_COMPONENT(ProcessJson);

namespace {
constexpr std::string_view kNewCustomer = "NewCustomer";
constexpr int32_t kRewardGems = 10;
}  // namespace

// The stored mark is found again only if the same version prints the same way, so a change in
// version_file::Text would lose the marks players already have.
std::string ProcessJson::RewardKey(float version) {
  return version_file::Text(version) + "UpdateReward";
}

void ProcessJson::Start() {
  StartRoutine(Check());
}

Routine ProcessJson::Check() {
  const std::string url = versionUrl.empty() ? MyConstants::SERVER_URL : versionUrl;
  if (url.empty()) co_return;  // the player's addresses turned the version check off
  HttpRequest get(HttpMethod::Get, url);
  get.timeoutSeconds = downloadTimeout;
  get.maxBodyBytes = kMaxFileBytes;
  HttpCall call = HttpCall::Start(world(), std::move(get));
  // Polling done() once in a while lets frames go on during the download. The call lives in the
  // routine's own frame, so the captured reference stays valid until the wait ends.
  co_await WaitUntil{[&call] { return call.done(); }};
  const HttpResponse& r = call.response();
  // A readable version replaces serverVersion. A failed fetch still goes on to the comparison when
  // serverVersion already holds a number other than 0.
  if (const std::optional<float> version = version_file::FromResponse(r))
    serverVersion = *version;
  else if (r.ok() || serverVersion == 0)
    co_return;  // a body that is no version file, or nothing ever read (the comparison could
                // only store a reward key for version 0)
  CompareVersions();
}

void ProcessJson::CompareVersions() {
  const std::string gameText =
      gameVersion.empty() ? std::string(GameInfo::kVersionNumber) : gameVersion;
  // The text must be one plain decimal number; otherwise the check ends here, before the reward
  // key is touched.
  std::optional<float> game = version_file::ReadNumber(gameText);
  if (!game) {
    log::Error("ERROR: the game's version does not read as a number: \"{}\"", gameText);
    return;
  }
  const std::string key = RewardKey(serverVersion);
  const bool newCustomer = MyUtils::GetBool(kNewCustomer, false);
  // Without the NewCustomer flag the mark is wiped before it could be read, so a tap on the update
  // button brings such a player no gift.
  if (!newCustomer) MyUtils::SetInt(key, 0);
  log::Debug("serverVer : {}", serverVersion);
  log::Debug("gameVer : {}", *game);
  // Decimal numbers are compared, not dotted parts: 1.5 is older than 1.6, an equal version is not
  // older, and "1.10" reads as 1.1 and so ranks below 1.9.
  if (*game < serverVersion) {
    log::Debug("Do Update First");
    // The panel opens by itself: it waits until no other popup is up.
    ScreenOwner::Of(world()).WhenFree(this, [this] { BringUpdatePanel(); });
    return;
  }
  log::Debug("{}", MyUtils::GetInt(key));
  log::Debug("Updated Checking For Reward");
  if (!newCustomer) return;
  log::Debug("Updated Reward First Check");
  // The 1 was stored by UpdateClicked for this same server version, and reaching this line means
  // the running game is now at least that new.
  if (MyUtils::GetInt(key) == 1) {
    log::Debug("Updated Reward Second Check");
    GiveReward();
  }
}

void ProcessJson::BringUpdatePanel() {
  GameObject* panel = UpdatePanel.get();
  if (!panel) return;
  panel->SetActive(true);
  // The moving part is found by position, so the order of the panel's children in the scene
  // matters.
  GameObject* popup =
      panel->transform().childCount() > 0 ? &panel->transform().GetChild(0)->gameObject() : nullptr;
  if (!popup) return;
  popup->SetActive(true);
  if (PopupAnimation* anim = Singleton<PopupAnimation>::Instance()) anim->PopUpMoveIn(popup);
  ScreenOwner::Of(world()).PopupOpened(popup);
}

void ProcessJson::GiveReward() {
  log::Debug("Activate Reward Got Panel");
  // The key first: should the gems be written and the key not, the next start would pay again.
  MyUtils::SetInt(RewardKey(serverVersion), 0);
  if (DataManager* dm = DataManager::Instance.get()) {
    Data::MyUserStats& stats = dm->data.myUserStats;
    stats.SetGems(SaturatingAdd(stats.Gems(), kRewardGems));
    log::Info("Update reward: {} gems", kRewardGems);
  } else {
    log::Warn("Update reward: no game data to pay {} gems into", kRewardGems);
  }
  // The gift's panel waits its turn like every panel that opens by itself.
  ScreenOwner::Of(world()).WhenFree(this, [this] { ShowRewardPanel(); });
  log::Debug("Reward Panel Activated");
}

void ProcessJson::ShowRewardPanel() {
  if (GameObject* panel = RewardGotPanel.get()) panel->SetActive(true);
  if (Animator* box = boxAnim.get()) box->SetTrigger("getReward");
}

void ProcessJson::UpdateClicked() {
  // A tap stopped by the connectivity check neither opens the store page nor sets the mark, so it
  // cannot earn the gift.
  if (!GameServices::Of(world()).connectivity->NeedsNetwork()) return;
  Application::Of(world()).OpenURL(MyConstants::RATE_APP_URL);
  MyUtils::SetInt(RewardKey(serverVersion), 1);
}

// Only the show happens here. The gems were already added in GiveReward, so tapping the box twice,
// or not at all, does not change what the player gets.
void ProcessJson::GetRewardClicked() {
  log::Debug("Gift Box Tapped");
  if (GameObject* fx = fireWorksParticles.get()) fx->SetActive(true);
  if (Animator* box = boxAnim.get()) box->SetTrigger("rewardGot");
  for (GameObject* text : {updateTxt.get(), tapTxt.get(), rewardsTxt.get()})
    if (text) text->SetActive(false);
  if (Animator* chef = chefAnim.get()) {
    chef->gameObject().SetActive(true);
    chef->SetTrigger("happyEntry");
  }
  log::Debug("Gift Box Tapped Animation Stuff Completed");
  log::Debug("REWARD WORK COMPLETED !!!!!");
}

void ProcessJson::DeclareFields(FieldVisitor& v) {
  v("UpdatePanel", UpdatePanel);
  v("RewardGotPanel", RewardGotPanel);
  v("updateTxt", updateTxt);
  v("rewardsTxt", rewardsTxt);
  v("tapTxt", tapTxt);
  v("fireWorksParticles", fireWorksParticles);
  v("chefAnim", chefAnim);
  v("boxAnim", boxAnim);
  v("serverVersion", serverVersion);
  v("versionUrl", versionUrl);
  v("gameVersion", gameVersion);
  v("downloadTimeout", downloadTimeout, Range{0.1, 120});
}

void ProcessJson::DeclareMethods(MethodTable& t) {
  t.Add("UpdateClicked", [this] { UpdateClicked(); });
  t.Add("GetRewardClicked", [this] { GetRewardClicked(); });
}

}  // namespace ks
