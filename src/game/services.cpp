/*
 * Keeps failed analytics reports from reaching the game, changes scenes by name, and gives each
 * world its GameServices on first request.
 */
#include "game/services.h"

#include <exception>

#include "platform/base/log.h"
#include "platform/core/world.h"

namespace ks {

void AnalyticsService::LogEvent(std::string_view event, std::string_view parameter,
                                std::string_view value) {
  // The analytics service may fail in any way; the game never stops for it.
  try {
    Send(event, parameter, value);
  } catch (const std::exception& e) {
    // Handled apart from the catch-all because only a std::exception offers a message to log.
    log::Warn("Analytics event {} failed: {}", event, e.what());
  } catch (...) {
    log::Warn("Analytics event {} failed", event);
  }
}

void AnalyticsService::TrackAdRevenue(const AdRevenue& revenue) {
  try {
    SendAdRevenue(revenue);
  } catch (const std::exception& e) {
    log::Warn("Ad revenue report from {} failed: {}", revenue.network, e.what());
  } catch (...) {
    log::Warn("Ad revenue report from {} failed", revenue.network);
  }
}

bool SceneService::ChangeTo(World& world, const std::string& name) {
  SceneSource* source = world.sceneSource();
  // Tested before LoadScene, so a refused change leaves the current scene as it is.
  if (name.empty() || !source || !source->Exists(name)) return false;
  world.LoadScene(name);
  return true;
}

GameServices& GameServices::Of(World& world) {
  if (auto* services = world.Service<GameServices>()) return *services;
  auto services = std::make_shared<GameServices>();
  // Taken before the move, which empties the local pointer; the object lives on in the world, and
  // later calls find it there.
  GameServices& ref = *services;
  world.SetService(std::move(services));
  return ref;
}

}  // namespace ks
