/*
 * Gives a world its Application, made by Of on first request, and starts it with a recording URL
 * opener that SetUrlOpener also puts back when handed null.
 */
#include "platform/core/application.h"

#include "platform/core/world.h"

namespace ks {

Application::Application()
    : device_(HeadlessDeviceInfo()), opener_(std::make_shared<RecordingUrlOpener>()) {}

Application& Application::Of(World& world) {
  if (auto* app = world.Service<Application>()) return *app;
  world.SetService(std::make_shared<Application>());
  return *world.Service<Application>();
}

void Application::SetUrlOpener(std::shared_ptr<UrlOpener> opener) {
  opener_ = opener ? std::move(opener) : std::make_shared<RecordingUrlOpener>();
}

}  // namespace ks
