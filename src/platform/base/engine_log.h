#pragma once
// The engine layer's own log lines, routed to the game log (see log.h).
#include <string>

namespace ks::engine_log {
void Info(const std::string& line);
void Warn(const std::string& line);
void Error(const std::string& line);
}  // namespace ks::engine_log
