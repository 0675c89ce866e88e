// The content check of the energy bar ("meta.energy"): an EnergyController needs a slot for
// every unit, since the unit being regenerated picks its slot by the energy held.
#include <string>

#include "data/my_constants.h"
#include "meta/energy_controller.h"
#include "platform/core/content_walk.h"
#include "platform/core/scene_loader.h"

namespace ks {

namespace {

bool CheckEnergyBars(const content_walk::Component& c, std::string& error) {
  if (c.type != "EnergyController") return true;
  const content_walk::Node bars = c.fields["EnergyBars"];
  const auto need = static_cast<size_t>(MyConstants::MaxEnergyCount);
  if (bars.NamedEntries() != bars.size())
    return bars.Fail(error,
                     "entry " + std::to_string(bars.FirstUnnamed()) + " names no energy slot");
  if (bars.size() >= need) return true;
  return bars.Fail(error, "needs at least " + std::to_string(need) + " energy slots, has " +
                              std::to_string(bars.size()));
}

}  // namespace

bool CheckEnergyContent(const std::string& contentDir, std::string& error) {
  return content_walk::CheckComponents(contentDir, CheckEnergyBars, error);
}

namespace {
[[maybe_unused]] const bool kRegistered =
    (ContentCheckers::Add("meta.energy", CheckEnergyContent), true);
}  // namespace

}  // namespace ks
