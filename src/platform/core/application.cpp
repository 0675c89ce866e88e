/*
 * Sends links to the current opener and gathers failures from two sources: addresses the opener
 * turned down at once go into this object's own list, later failures stay with the opener until
 * TakeUnopened joins both.
 */
#include "platform/core/application.h"

#include <utility>

#include "platform/core/world.h"

namespace ks {

Application::Application()
    : device_(HeadlessDeviceInfo()), opener_(std::make_shared<RecordingUrlOpener>()) {}

Application& Application::Of(World& world) {
  if (auto* app = world.Service<Application>()) return *app;
  world.SetService(std::make_shared<Application>());
  return *world.Service<Application>();
}

bool Application::OpenURL(const std::string& url) {
  if (opener_->Open(url)) return true;
  // An address refused as such (empty, or read as an option) is nothing to copy.
  if (!url.empty() && url.front() != '-') unopened_.push_back(url);
  return false;
}

std::vector<std::string> Application::TakeUnopened() {
  // Exchanging with an empty list reports each address once; those refused at once come before
  // those the opener reports.
  std::vector<std::string> out = std::exchange(unopened_, {});
  for (std::string& url : opener_->TakeUnopened())
    out.push_back(std::move(url));
  return out;
}

void Application::SetUrlOpener(std::shared_ptr<UrlOpener> opener) {
  opener_ = opener ? std::move(opener) : std::make_shared<RecordingUrlOpener>();
}

}  // namespace ks
