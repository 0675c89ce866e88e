/*
 * Fetches the version file over HTTP and asks the main menu for its update popup when the number
 * in it is above currentGameVersion. CheckForNewUpdate stores that number in serverVersion, which
 * CheckVersionNo then compares; CheckVersionNo can also be called by name on whatever the two
 * fields hold. The reward version is separate state, kept in the DataManager's data and not on
 * this component.
 */
#include "shell/check_new_update.h"

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "menu/ui_handler_main_menu.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/fields.h"
#include "platform/core/http.h"
#include "platform/core/singleton.h"
#include "platform/core/world.h"
#include "shell/process_json.h"
#include "shell/version_file.h"

namespace ks {

KS_REGISTER_COMPONENT(CheckNewUpdate);

// Without a DataManager the getter gives 0 and the setter drops its value.
float CheckNewUpdate::RewardTakenOnCurrentVersion() const {
  DataManager* dm = DataManager::Instance.get();
  return dm ? dm->data.version.ConfigVersion() : 0;
}

void CheckNewUpdate::SetRewardTakenOnCurrentVersion(float value) {
  if (DataManager* dm = DataManager::Instance.get()) dm->data.version.SetConfigVersion(value);
}

void CheckNewUpdate::CheckVersionNo() {
  // Strictly newer: with 1.5 on both sides nothing opens.
  if (serverVersion > currentGameVersion) {
    log::Debug("Do Update First");
    if (UIHandlerMainMenu* menu = Singleton<UIHandlerMainMenu>::Instance())
      menu->BringUpdatePanel();
  }
}

Routine CheckNewUpdate::CheckForNewUpdate() {
  const std::string url = versionUrl.empty() ? MyConstants::SERVER_URL : versionUrl;
  if (url.empty()) co_return;  // the player's addresses turned the version check off
  HttpRequest get(HttpMethod::Get, url);
  get.maxBodyBytes = ProcessJson::kMaxFileBytes;
  HttpCall call = HttpCall::Start(world(), std::move(get));
  co_await WaitUntil{[&call] { return call.done(); }};
  const HttpResponse& r = call.response();
  if (const std::optional<float> version = version_file::FromResponse(r))
    serverVersion = *version;
  else if (r.ok())
    co_return;  // a body that is no version file
  // A failed request that gave no version gets here too, and compares the serverVersion held
  // before it.
  CheckVersionNo();
}

void CheckNewUpdate::DeclareFields(FieldVisitor& v) {
  v("serverVersion", serverVersion);
  v("currentGameVersion", currentGameVersion);
  v("versionUrl", versionUrl);
}

void CheckNewUpdate::DeclareMethods(MethodTable& t) {
  t.Add("CheckVersionNo", [this] { CheckVersionNo(); });
  t.Add("CheckForNewUpdate", [this] { StartRoutine(CheckForNewUpdate()); });
}

}  // namespace ks
