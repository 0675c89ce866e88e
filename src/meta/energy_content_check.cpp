// The content check of the energy bar ("meta.energy"): an EnergyController needs a slot for
// every unit, since the unit being regenerated picks its slot by the energy held.
#include <string>

#include "data/my_constants.h"
#include "meta/content_objects.h"
#include "meta/energy_controller.h"
#include "platform/core/scene_loader.h"

namespace ks {

namespace {

bool CheckEnergyBars(const content::ComponentAt& at, std::string& error) {
  if (at.type != "EnergyController") return true;
  size_t total = 0;
  const size_t named = content::NamedEntries(at.fields, "EnergyBars", &total);
  const auto need = static_cast<size_t>(MyConstants::MaxEnergyCount);
  if (named >= need && named == total) return true;
  if (named != total) {
    const auto& bars = at.fields["EnergyBars"];
    size_t empty = 0;
    while (empty < bars.size() && !bars[empty].is_null())
      ++empty;
    error = content::FieldLabel(at, "EnergyBars") + "entry " + std::to_string(empty) +
            " names no energy slot";
    return false;
  }
  error = content::FieldLabel(at, "EnergyBars") + "needs at least " + std::to_string(need) +
          " energy slots, has " + std::to_string(total);
  return false;
}

}  // namespace

bool CheckEnergyContent(const std::string& contentDir, std::string& error) {
  return content::CheckComponents(contentDir, CheckEnergyBars, error);
}

namespace {
[[maybe_unused]] const bool kRegistered =
    (ContentCheckers::Add("meta.energy", CheckEnergyContent), true);
}  // namespace

}  // namespace ks
