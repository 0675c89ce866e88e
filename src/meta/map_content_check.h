#pragma once
// The content check of the map's designer data ("meta.map"): every level pin has a tier for
// each shift it can offer and a comment-card badge, every restaurant carousel gives each
// restaurant a panel, an angle and a label, and every map controller has a pin sprite for each
// count of tiers won.
#include <string>

namespace ks {

/// Whether the pins, carousels and map controllers of the scenes and templates of `contentDir`
/// are sound; else false with the first problem in `error`, naming the file, the object and the
/// field.
bool CheckMapContent(const std::string& contentDir, std::string& error);
void RegisterMapContentChecks();

}  // namespace ks
