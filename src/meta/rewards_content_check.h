#pragma once
// The content check of the map's long-term rewards ("meta.rewards"): the cupcake bakery has an
// entry for every upgrade level and its timer beside it, every star badge watches a run inside
// the levels of the map and its popups have a picture for each star, and every achievement row
// names an achievement and has three levels, stars and trophies.
#include <string>

namespace ks {

/// Whether the bakeries, star badges and achievement rows of the scenes and templates of
/// `contentDir` are sound; else false with the first problem in `error`, naming the file, the
/// object and the field.
bool CheckRewardsContent(const std::string& contentDir, std::string& error);

}  // namespace ks
