#pragma once
// The content check of the kitchen HUD's designer data: every multiplier wheel has its five
// boundary angles, multipliers and labels, and every HUD carries the icons its top bar and
// popups pick by position. Registered with the content checks ("shift.hud").
#include <string>

namespace ks {

/// Whether the HUDs and wheels of the scenes and templates of `contentDir` are sound; else false
/// with the first problem in `error`.
bool CheckHudContent(const std::string& contentDir, std::string& error);
void RegisterHudContentChecks();

}  // namespace ks
