#pragma once
// The content check of the kitchen HUD's designer data: every multiplier wheel has its five
// boundary angles, multipliers and labels, and every HUD carries the icons its top bar and
// popups pick by position. Registered with the content checks ("shift.hud").
#include <optional>
#include <string>

namespace ks {

/// The first problem in the HUDs and wheels of the scenes and templates of `contentDir`.
std::optional<std::string> CheckHudContent(const std::string& contentDir);
void RegisterHudContentChecks();

}  // namespace ks
