/*
 * Sets up a run's networking: online, the curl HTTP service and the connectivity watch; in either
 * case the analytics component.
 */
#include "shell/network_services.h"

#include <memory>
#include <string>

#include "data/my_constants.h"
#include "platform/backends/curl/curl_http.h"
#include "platform/base/content_folder.h"
#include "platform/base/log.h"
#include "platform/core/http.h"
#include "platform/core/world.h"
#include "shell/fb_analytics.h"
#include "shell/game_info.h"
#include "shell/internet_checker.h"

namespace ks {

void StartNetworkServices(World& world, bool online) {
  if (online) {
    CurlHttpOptions options;
    options.userAgent = std::string(GameInfo::kName) + "/" + std::string(GameInfo::kVersion);
    // Installed before the components below, whose probes and fetches go through it. The agent has
    // the form name/version, "Kitchen Shift/" and the build's version.
    http::Install(world, std::make_shared<CurlHttp>(std::move(options)));
    InternetChecker::Create(world, MyConstants::PROBE_URL);
  } else {
    log::Info("Network off in this run (no window): no connectivity watch, requests fail");
  }
  FbAnalytics::Create(world, content_folder::Current());
}

}  // namespace ks
