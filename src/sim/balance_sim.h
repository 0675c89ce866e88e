#pragma once
// The balance simulator: plays a set of levels and tiers with several seeds per shift and each
// bot profile, on every core, and reports per tier the win rate, coins, share of the target
// reached, burnt items and lost customers, as a table, CSV, JSON and an SVG picture of the
// difficulty curve (one line per profile). Content that cannot work is reported as content
// errors naming the file and the field.
//
// Each shift runs in a process of its own (forked, one per shift, up to `jobs` at a time): the
// shift's parts keep process-wide state (the pause flag, static events, the chosen level and
// restaurant), which worlds on several threads of one process would share.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/shift_run.h"

namespace ks::sim {

struct SimulateOptions {
  std::string levels = "1-110";       ///< "1-110", "1,4,11-13"
  std::string tiers = "1-3";          ///< tiers from 1
  int runs = 20;                      ///< seeds per shift and profile
  std::vector<std::string> profiles;  ///< empty: every profile
  int jobs = 0;                       ///< processes at a time (0: one per core)
  std::string out = "balance";        ///< folder for balance.csv, balance.json, balance.svg
  bool upgrades = true;
  bool useBoosts = false;
  uint64_t seed = 1;     ///< base of every shift's seed
  bool progress = true;  ///< the progress bar on stderr
};

/// One tier's figures for one profile.
struct TierFigures {
  int level = 0;
  int tier = 0;  ///< from 1
  std::string kitchen;
  std::string goalKind;  ///< "coins", "dishes" or "likes"
  int goal = 0;
  std::string profile;
  int runs = 0;
  int wins = 0;
  double coins = 0, reached = 0, burnt = 0, lost = 0, served = 0;  ///< means
  int budget = 0;
  double WinRate() const { return runs ? static_cast<double>(wins) / runs : 0; }
};

struct SimulateReport {
  std::vector<TierFigures> tiers;          ///< by level, tier, profile
  std::vector<std::string> contentErrors;  ///< sorted, each once
  std::vector<std::string> failures;       ///< shifts that could not be played
};

/// "1-3,7" -> {1, 2, 3, 7}; nullopt with `error` for a bad list or a number outside [lo, hi].
std::optional<std::vector<int>> ParseNumberList(const std::string& text, int lo, int hi,
                                                std::string& error);

/// Runs the simulation; `contentDir` is the content folder. False with `error` for bad options.
bool Simulate(const SimulateOptions& options, const std::string& contentDir, SimulateReport& report,
              std::string& error);

/// Writes balance.csv, balance.json and balance.svg into `folder`.
bool WriteReport(const SimulateReport& report, const std::string& folder, std::string& error);
/// The per-tier table as text, for the terminal.
std::string ReportTable(const SimulateReport& report);
/// The difficulty curve: win rate per level (mean over its tiers), one line per profile.
std::string CurveSvg(const SimulateReport& report);

/// `kitchen-shift --simulate`: runs, prints, writes; returns the exit code (1 with content
/// errors or failed shifts, 2 with bad options).
int RunSimulateCommand(const SimulateOptions& options, const std::string& contentDir);

/// `make play` without a display: the steady bot plays level 1 headless, telling on stdout
/// what happens, in a temporary data folder (the player's save is never touched). Returns the
/// exit code.
int RunHeadlessDemo(const std::string& contentDir, uint64_t seed);

}  // namespace ks::sim
