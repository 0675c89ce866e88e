/*
 * Turns the options into a list of shifts, plays each in a forked child and averages the outcomes
 * into a report that is printed and written as files. Data runs one way: ListJobs builds the jobs,
 * RunJobs stores each outcome at its job's index, Summarise folds both lists by level, tier and
 * profile, and the writers only read the result. A child hands its outcome back as JSON through a
 * pipe, so OutcomeJson and OutcomeFrom must agree on their keys. Tiers count from 0 in a job and
 * from 1 in options and reports. RunHeadlessDemo stands apart and plays one shift in the calling
 * process.
 */
#include "sim/balance_sim.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "game/tiers.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "sim/bot_player.h"

namespace ks::sim {

namespace {

using nlohmann::json;

// Holds what differs between shifts; what they share stays in SimulateOptions. A job is known by
// its index in the list, which is also the index of its outcome.
struct Job {
  int level;
  int tier;  // from 0
  std::string profile;
  int run;
  uint64_t seed;
  bool check;  // also report the tier's content errors
};

// Every profile plays the same seeds, so their figures compare shift by shift.
uint64_t SeedOf(uint64_t base, int level, int tier, int run) {
  // A different factor for each input keeps neighbouring levels, tiers and runs from adding up to
  // the same sum. The arithmetic is unsigned, so overflow simply wraps.
  uint64_t x = base * 1000003u + static_cast<uint64_t>(level) * 7919u +
               static_cast<uint64_t>(tier) * 104729u + static_cast<uint64_t>(run) * 15485863u;
  // The shifts carry high bits down into the low ones and the multiplication carries low bits up,
  // so nearby sums end up as unlike seeds.
  x ^= x >> 31;
  x *= 0x9E3779B97F4A7C15ull;
  x ^= x >> 29;
  // Setting the lowest bit means the seed is never 0.
  return x | 1;
}

// Only these fields cross from child to parent. A new field of ShiftOutcome has to be added here
// and in OutcomeFrom, or the parent sees its default; seconds and actions, for one, are not sent.
json OutcomeJson(const ShiftOutcome& o) {
  return {{"judged", o.judged},
          {"won", o.won},
          {"coins", o.coins},
          {"reached", o.reached},
          {"burnt", o.burnt},
          {"lost", o.lost},
          {"served", o.served},
          {"budget", o.budget},
          {"upgrades", o.upgrades},
          {"error", o.error},
          {"contentErrors", o.contentErrors}};
}

// A missing key takes the default given beside it.
ShiftOutcome OutcomeFrom(const json& j) {
  ShiftOutcome o;
  o.judged = j.value("judged", false);
  o.won = j.value("won", false);
  o.coins = j.value("coins", 0);
  o.reached = j.value("reached", 0.0);
  o.burnt = j.value("burnt", 0);
  o.lost = j.value("lost", 0);
  o.served = j.value("served", 0);
  o.budget = j.value("budget", 0);
  o.upgrades = j.value("upgrades", 0);
  o.error = j.value("error", "");
  if (j.contains("contentErrors"))
    o.contentErrors = j["contentErrors"].get<std::vector<std::string>>();
  return o;
}

// The child: one shift in a data folder of its own, its outcome as one JSON line on `fd`.
[[noreturn]] void RunChild(const Job& job, const SimulateOptions& o, const std::string& contentDir,
                           int fd) {
  log::SetLevel(log::Level::Off);
  // The shift's saves are thrown away with its folder: in memory when the machine has a memory
  // file system, and never flushed to a disk (each flush cost more than the shift's frames).
  files::SetFlushes(false);
  // Passing an error code makes is_directory answer false instead of throwing where the path does
  // not exist.
  std::error_code memory;
  std::string folderName = std::filesystem::is_directory("/dev/shm", memory)
                               ? "/dev/shm/kitchen-shift-sim-XXXXXX"
                               : "/tmp/kitchen-shift-sim-XXXXXX";
  // mkdtemp writes the unique name over the X's in place, so it needs this writable buffer. The
  // pointer holds only as long as folderName is left unchanged.
  char* folder = folderName.data();
  ShiftOutcome out;
  // The shift is not played without a folder, but the error still travels through the pipe and
  // ends up among the report's failures.
  if (!::mkdtemp(folder)) {
    out.error = "no temporary folder";
  } else {
    ShiftSetup s;
    s.contentDir = contentDir;
    s.dataDir = folder;
    s.level = job.level;
    s.tier = job.tier;
    s.profile = job.profile;
    s.seed = job.seed;
    s.upgrades = o.upgrades;
    s.useBoosts = o.useBoosts;
    s.checkContent = job.check;
    out = RunShift(s);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  const std::string line = OutcomeJson(out).dump() + "\n";
  size_t done = 0;
  // A pipe may take only part of the text at once, so writing goes on from where the last call
  // stopped. Giving up leaves the parent with cut-off JSON, which it records as a shift without a
  // result.
  while (done < line.size()) {
    ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  ::_exit(0);
}

// On a terminal one line is redrawn in place with a carriage return; elsewhere, as in a log file,
// a new line is printed only when another tenth is done or at the end.
void DrawProgress(size_t done, size_t total, double seconds, bool tty) {
  static size_t lastTenth = 0;
  if (!tty) {
    // Whole-number division: 37 of 200 shifts gives tenth 1. As lastTenth starts at 0, nothing is
    // printed before the first tenth is full, unless the work is already complete.
    const size_t tenth = total ? done * 10 / total : 10;
    if (tenth == lastTenth && done != total) return;
    lastTenth = tenth;
    std::fprintf(stderr, "simulated %zu of %zu shifts (%.0f s)\n", done, total, seconds);
    return;
  }
  constexpr int kWidth = 40;
  // With 50 of 200 shifts done, 40 * 50 / 200 fills 10 places. An empty list counts as complete
  // and avoids dividing by zero.
  const int filled = total ? static_cast<int>(kWidth * done / total) : kWidth;
  // The mean time per finished shift times the shifts left: 50 of 200 after 30 s is 0.6 s each, so
  // 90 s for the other 150.
  const double eta = done ? seconds / static_cast<double>(done) * (total - done) : 0;
  // The first field cuts the row of marks to the filled part and the second pads an empty string
  // to the rest, so the bar keeps its width. The row must be at least kWidth marks long.
  std::fprintf(stderr, "\r[%.*s%*s] %zu/%zu shifts, %.0f s, about %.0f s left ", filled,
               "########################################", kWidth - filled, "", done, total,
               seconds, eta);
  if (done == total) std::fprintf(stderr, "\n");
  std::fflush(stderr);
}

std::string GoalKind(const Tiers& t) {
  return t.coins ? "coins" : t.dish ? "dishes" : t.likes ? "likes" : "?";
}

}  // namespace

// Splits at commas, then each part at its first dash. Parts may overlap and come in any order:
// "7,1-3,2" collects 7, 1, 2, 3 and returns 1, 2, 3, 7. Spaces and signs are refused.
std::optional<std::vector<int>> ParseNumberList(const std::string& text, int lo, int hi,
                                                std::string& error) {
  std::vector<int> out;
  std::stringstream in(text);
  std::string part;
  auto number = [](const std::string& s, int& v) {
    // At most six digits, so that stoi cannot overflow and throw. In "1--3" the second half is
    // "-3", which fails here.
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 6)
      return false;
    v = std::stoi(s);
    return true;
  };
  while (std::getline(in, part, ',')) {
    int a = 0, b = 0;
    const auto dash = part.find('-');
    // A part without a dash is a range of one number; the comma expression copies a into b and
    // yields true.
    const bool ok = dash == std::string::npos
                        ? number(part, a) && ((b = a), true)
                        : number(part.substr(0, dash), a) && number(part.substr(dash + 1), b);
    // With a <= b established, checking a against lo and b against hi covers the whole range.
    if (!ok || a > b || a < lo || b > hi) {
      error = "'" + text + "': expected numbers or ranges from " + std::to_string(lo) + " to " +
              std::to_string(hi) + ", like 1-3,7";
      return std::nullopt;
    }
    for (int v = a; v <= b; ++v)
      if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
  }
  // Only empty text gets here: getline then yields no part at all, while an empty part between
  // commas has already failed above.
  if (out.empty()) {
    error = "'" + text + "': no numbers";
    return std::nullopt;
  }
  std::sort(out.begin(), out.end());
  return out;
}

namespace {

// Every shift the options ask for: each level's tiers, each profile, each run. nullopt with
// `error` for an option out of range.
std::optional<std::vector<Job>> ListJobs(const SimulateOptions& o, const LevelPinTable& pins,
                                         std::string& error) {
  // Levels are numbered from 1 up to the number of pinned ones, so the accepted range follows the
  // content.
  const int levelCount = static_cast<int>(pins.levels.size());
  auto levels = ParseNumberList(o.levels, 1, levelCount, error);
  if (!levels) {
    error = "--levels " + error;
    return std::nullopt;
  }
  // The 9 only bounds what may be typed; how many tiers a level really has is checked when its
  // jobs are made.
  auto tiers = ParseNumberList(o.tiers, 1, 9, error);
  if (!tiers) {
    error = "--tiers " + error;
    return std::nullopt;
  }
  std::vector<std::string> profiles = o.profiles.empty() ? BotProfile::Names() : o.profiles;
  for (const auto& p : profiles)
    if (!BotProfile::Named(p)) {
      error = "--profiles: no profile '" + p + "' (steady, distracted, expert)";
      return std::nullopt;
    }
  if (o.runs < 1) {
    error = "--runs must be at least 1";
    return std::nullopt;
  }
  std::vector<Job> jobs;
  for (int level : *levels) {
    const LevelPin* pin = pins.Find(level);
    for (int tier : *tiers) {
      // Tiers a level does not have are skipped without an error, so one tier list can serve
      // levels with different numbers of tiers.
      if (!pin || tier > static_cast<int>(pin->tiers.size())) continue;
      // The content check goes with run 0 of the first profile, so the other profiles and runs do
      // not repeat it.
      for (const auto& profile : profiles)
        for (int run = 0; run < o.runs; ++run)
          jobs.push_back({level, tier - 1, profile, run, SeedOf(o.seed, level, tier - 1, run),
                          run == 0 && profile == profiles.front()});
    }
  }
  return jobs;
}

// Plays every job in a process of its own, `o.jobs` at once (default: one per core), and
// collects their outcomes in job order. False with `error` when no process can be started.
bool RunJobs(const std::vector<Job>& jobs, const SimulateOptions& o, const std::string& contentDir,
             std::vector<ShiftOutcome>& outcomes, std::string& error) {
  // sysconf can answer -1 when the count is unknown; the lower bound of 1 still lets the loop
  // below start a shift.
  const int jobsAtOnce =
      o.jobs > 0 ? o.jobs : std::max(1, static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN)));
  // The slots exist beforehand because children finish in any order and each outcome goes to its
  // job's index.
  outcomes.assign(jobs.size(), ShiftOutcome{});
  // The parent's side of one child: the job's index, the read end of its pipe, which stays open
  // until its output has ended, and the text received so far.
  struct Running {
    size_t job;
    int fd;
    std::string text;
  };
  std::map<pid_t, Running> running;
  size_t next = 0, done = 0;
  const auto start = std::chrono::steady_clock::now();
  const bool tty = ::isatty(2);
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  if (o.progress) DrawProgress(0, jobs.size(), 0, tty);
  // Each round fills the free places with new children, waits for output and reads it, until no
  // job is left to start and no child is running.
  while (next < jobs.size() || !running.empty()) {
    while (next < jobs.size() && static_cast<int>(running.size()) < jobsAtOnce) {
      int fds[2];
      if (::pipe(fds) != 0) {
        error = "no pipe for a simulated shift";
        return false;
      }
      // fork copies text still in the stdio buffers into the child, where a later flush would
      // print it a second time.
      std::fflush(stdout);
      std::fflush(stderr);
      const pid_t pid = ::fork();
      if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        error = "cannot start a process for a simulated shift";
        return false;
      }
      if (pid == 0) {
        ::close(fds[0]);
        // The child inherits the read ends of its siblings' pipes, which belong to the parent
        // alone.
        for (auto& [other, r] : running)
          ::close(r.fd);
        RunChild(jobs[next], o, contentDir, fds[1]);
      }
      ::close(fds[1]);
      // The parent has just closed its copy of the write end. Otherwise the pipe would stay open
      // after the child's exit and the read below would never see its end.
      running[pid] = {next, fds[0], {}};
      ++next;
    }
    // Rebuilt each round because the set of children changes; polls[i] and pids[i] belong to the
    // same child.
    std::vector<pollfd> polls;
    std::vector<pid_t> pids;
    for (auto& [pid, r] : running) {
      polls.push_back({r.fd, POLLIN, 0});
      pids.push_back(pid);
    }
    // An interrupted poll is tried again. After a second without output it returns with no events
    // set, and the loop below passes over them all.
    if (::poll(polls.data(), polls.size(), 1000) < 0) continue;
    for (size_t i = 0; i < polls.size(); ++i) {
      // A hang-up counts as ready too, because a child that has ended may show nothing else.
      if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Running& r = running[pids[i]];
      char buf[4096];
      // One read per ready pipe and round, so long output is gathered over several rounds and no
      // child holds up the others. A result of 0 means that the child has closed its end.
      const ssize_t n = ::read(r.fd, buf, sizeof buf);
      if (n > 0) {
        r.text.append(buf, static_cast<size_t>(n));
        continue;
      }
      ::close(r.fd);
      // Waiting for the child removes its entry from the process table; the raw status is used
      // only in the error text.
      int status = 0;
      ::waitpid(pids[i], &status, 0);
      // With exceptions turned off, text that is empty or cut short gives a discarded value
      // instead of a throw.
      auto doc = json::parse(r.text, nullptr, false);
      if (doc.is_discarded()) {
        outcomes[r.job].error =
            "the shift's process ended without a result (status " + std::to_string(status) + ")";
      } else {
        outcomes[r.job] = OutcomeFrom(doc);
      }
      // This ends the life of r, so nothing after it may use the reference. The loop itself runs
      // over separate vectors and is not disturbed.
      running.erase(pids[i]);
      ++done;
      if (o.progress) DrawProgress(done, jobs.size(), elapsed(), tty);
    }
  }
  return true;
}

// Figures per level, tier and profile, the failures, and the content errors the shifts found
// (with the tiers the expert bot never wins).
void Summarise(const std::vector<Job>& jobs, const std::vector<ShiftOutcome>& outcomes,
               const LevelPinTable& pins, SimulateReport& report) {
  // The key's order, level then tier from 1 then profile, becomes the order of the report's rows.
  std::map<std::tuple<int, int, std::string>, TierFigures> figures;
  std::set<std::string> errors;
  for (size_t i = 0; i < jobs.size(); ++i) {
    const Job& j = jobs[i];
    const ShiftOutcome& out = outcomes[i];
    for (const auto& e : out.contentErrors)
      errors.insert(e);
    // A failed shift is listed but kept out of the means. Its content errors were taken before
    // this point, so they are reported all the same.
    if (!out.error.empty()) {
      report.failures.push_back("level " + std::to_string(j.level) + " tier " +
                                std::to_string(j.tier + 1) + " " + j.profile + " run " +
                                std::to_string(j.run) + ": " + out.error);
      continue;
    }
    TierFigures& f = figures[{j.level, j.tier + 1, j.profile}];
    // The pin and the tier must exist here, which holds because ListJobs makes jobs only for those
    // it finds.
    const LevelPin* pin = pins.Find(j.level);
    const Tiers& t = pin->tiers[static_cast<size_t>(j.tier)];
    // The labels are the same for each job of a key, so they are simply written again; budget
    // keeps the last run's value and is not averaged.
    f.level = j.level;
    f.tier = j.tier + 1;
    f.kitchen = std::string(KitchenSceneName(pin->kitchen));
    f.goalKind = GoalKind(t);
    f.goal = t.goal;
    f.profile = j.profile;
    f.budget = out.budget;
    ++f.runs;
    f.wins += out.won ? 1 : 0;
    f.coins += out.coins;
    f.reached += out.reached;
    f.burnt += out.burnt;
    f.lost += out.lost;
    f.served += out.served;
  }
  report.tiers.clear();
  for (auto& [key, f] : figures) {
    if (f.runs > 0) {
      // Up to here the fields hold sums; dividing turns them into means, such as 100, 130 and 160
      // coins over 3 runs into 130.
      f.coins /= f.runs;
      f.reached /= f.runs;
      f.burnt /= f.runs;
      f.lost /= f.runs;
      f.served /= f.runs;
    }
    // Applies only when the expert profile was among those played. A single win in the tier is
    // enough to keep it off the list.
    if (f.profile == "expert" && f.wins == 0 && f.runs > 0) {
      char best[32];
      std::snprintf(best, sizeof best, "%.0f", f.reached * 100);
      errors.insert("content/" + std::string(LevelPinTable::kFile) + ": level " +
                    std::to_string(f.level) + " tier " + std::to_string(f.tier) +
                    ": field 'goal': " + std::to_string(f.goal) + " " + f.goalKind +
                    " is never reached by the expert bot in " + std::to_string(f.runs) +
                    " runs (it reaches " + best + " % on average)");
    }
    report.tiers.push_back(f);
  }
  // The set has already sorted the messages and dropped repeats, so an error met at several tiers
  // shows once.
  report.contentErrors.assign(errors.begin(), errors.end());
}

}  // namespace

// Each step stops the rest when it fails and leaves its reason in error. The report is filled only
// after all jobs have been played.
bool Simulate(const SimulateOptions& o, const std::string& contentDir, SimulateReport& report,
              std::string& error) {
  auto pins = LevelPinTable::Load(contentDir, error);
  if (!pins) return false;
  auto jobs = ListJobs(o, *pins, error);
  if (!jobs) return false;
  std::vector<ShiftOutcome> outcomes;
  if (!RunJobs(*jobs, o, contentDir, outcomes, error)) return false;
  Summarise(*jobs, outcomes, *pins, report);
  return true;
}

std::string ReportTable(const SimulateReport& r) {
  std::string out;
  char line[256];
  std::snprintf(line, sizeof line, "%5s %4s %-11s %-6s %5s %-10s %5s %6s %7s %6s %6s %6s\n",
                "level", "tier", "kitchen", "goal", "of", "profile", "runs", "win %", "coins",
                "target", "burnt", "lost");
  out += line;
  for (const TierFigures& f : r.tiers) {
    // The widths repeat those of the heading; the target share takes five places plus the percent
    // sign, six like its title.
    std::snprintf(line, sizeof line,
                  "%5d %4d %-11s %-6s %5d %-10s %5d %6.0f %7.1f %5.0f%% %6.2f %6.2f\n", f.level,
                  f.tier, f.kitchen.c_str(), f.goalKind.c_str(), f.goal, f.profile.c_str(), f.runs,
                  f.WinRate() * 100, f.coins, f.reached * 100, f.burnt, f.lost);
    out += line;
  }
  return out;
}

std::string CurveSvg(const SimulateReport& r) {
  // Win rate per level: the mean of its tiers.
  std::map<std::string, std::map<int, std::pair<double, int>>> lines;
  // Starting with lo above hi makes an empty report recognisable after the loop.
  int lo = 1 << 30, hi = 0;
  for (const TierFigures& f : r.tiers) {
    auto& p = lines[f.profile][f.level];
    p.first += f.WinRate();
    p.second += 1;
    lo = std::min(lo, f.level);
    hi = std::max(hi, f.level);
  }
  if (hi < lo) lo = hi = 1;
  constexpr double W = 900, H = 360, L = 50, R = 120, T = 20, B = 40;
  // The plot runs from x = 50 to 780. For levels 1 to 11, level 6 lies at 50 + 730 * 5 / 10 = 415;
  // a single level goes to the middle, which also avoids dividing by zero.
  auto x = [&](int level) {
    return hi == lo ? L + (W - L - R) / 2 : L + (W - L - R) * (level - lo) / double(hi - lo);
  };
  // SVG counts y downwards, so the rate is turned over: 100 % lies at 20, 50 % at 170 and 0 % at
  // 320.
  auto y = [&](double rate) { return T + (H - T - B) * (1 - rate); };
  std::string s;
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                "font-family=\"sans-serif\" font-size=\"12\">\n",
                W, H);
  s += buf;
  s += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  for (int pct = 0; pct <= 100; pct += 20) {
    std::snprintf(buf, sizeof buf,
                  "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#ddd\"/>"
                  "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\">%d %%</text>\n",
                  L, y(pct / 100.0), W - R, y(pct / 100.0), L - 6, y(pct / 100.0) + 4, pct);
    s += buf;
  }
  // The first level of each restaurant, marked on the axis.
  std::map<int, std::string> firsts;
  for (const TierFigures& f : r.tiers)
    if (!firsts.count(f.level)) firsts[f.level] = f.kitchen;
  std::string last;
  for (auto& [level, kitchen] : firsts) {
    // A mark is drawn only where the kitchen differs from that of the level before, so one that
    // comes back later is marked again.
    if (kitchen == last) continue;
    last = kitchen;
    std::snprintf(buf, sizeof buf,
                  "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#bbb\" "
                  "stroke-dasharray=\"4 3\"/><text x=\"%.1f\" y=\"%.1f\">%s</text>\n",
                  x(level), T, x(level), H - B, x(level) + 3, H - B + 28, kitchen.c_str());
    s += buf;
  }
  std::snprintf(buf, sizeof buf,
                "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">level (%d to %d)</text>\n",
                (L + W - R) / 2, H - 4, lo, hi);
  s += buf;
  const std::map<std::string, std::string> colours = {
      {"steady", "#1f77b4"}, {"distracted", "#d62728"}, {"expert", "#2ca02c"}};
  // Counts the legend entries, which stand 18 units apart: the first line at y = 30, the next at
  // 48.
  int row = 0;
  for (auto& [profile, points] : lines) {
    // A profile without a colour of its own is drawn in grey.
    const auto c = colours.count(profile) ? colours.at(profile) : std::string("#555");
    s += "<polyline fill=\"none\" stroke-width=\"2\" stroke=\"" + c + "\" points=\"";
    for (auto& [level, p] : points) {
      std::snprintf(buf, sizeof buf, "%.1f,%.1f ", x(level), y(p.first / p.second));
      s += buf;
    }
    s += "\"/>\n";
    std::snprintf(buf, sizeof buf,
                  "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" "
                  "stroke-width=\"2\"/><text x=\"%.1f\" y=\"%.1f\">%s</text>\n",
                  W - R + 10, T + 10 + 18.0 * row, W - R + 30, T + 10 + 18.0 * row, c.c_str(),
                  W - R + 35, T + 14 + 18.0 * row, profile.c_str());
    s += buf;
    ++row;
  }
  s += "</svg>\n";
  return s;
}

// Stops at the first file that cannot be written; those written before it stay in the folder.
bool WriteReport(const SimulateReport& r, const std::string& folder, std::string& error) {
  files::MakeFolders(folder);
  // The column names have to stay in the order of the row format below.
  std::string csv =
      "level,tier,kitchen,goal_kind,goal,profile,runs,wins,win_rate,mean_coins,"
      "mean_target_reached,mean_burnt,mean_lost,mean_served,coin_budget\n";
  json tiers = json::array();
  char line[256];
  for (const TierFigures& f : r.tiers) {
    std::snprintf(line, sizeof line, "%d,%d,%s,%s,%d,%s,%d,%d,%.4f,%.2f,%.4f,%.3f,%.3f,%.2f,%d\n",
                  f.level, f.tier, f.kitchen.c_str(), f.goalKind.c_str(), f.goal, f.profile.c_str(),
                  f.runs, f.wins, f.WinRate(), f.coins, f.reached, f.burnt, f.lost, f.served,
                  f.budget);
    csv += line;
    tiers.push_back({{"level", f.level},
                     {"tier", f.tier},
                     {"kitchen", f.kitchen},
                     {"goalKind", f.goalKind},
                     {"goal", f.goal},
                     {"profile", f.profile},
                     {"runs", f.runs},
                     {"wins", f.wins},
                     {"winRate", f.WinRate()},
                     {"meanCoins", f.coins},
                     {"meanTargetReached", f.reached},
                     {"meanBurnt", f.burnt},
                     {"meanLost", f.lost},
                     {"meanServed", f.served},
                     {"coinBudget", f.budget}});
  }
  json doc = {{"tiers", tiers}, {"contentErrors", r.contentErrors}, {"failures", r.failures}};
  // The first entry names the pair type, which the plain braces after it rely on. All three texts
  // are built before the first file is written.
  for (auto [name, text] : {std::pair<const char*, std::string>{"balance.csv", csv},
                            {"balance.json", doc.dump(1) + "\n"},
                            {"balance.svg", CurveSvg(r)}}) {
    const std::string path = files::Join(folder, name);
    if (!files::WriteAllAtomic(path, text)) {
      error = path + ": cannot write";
      return false;
    }
  }
  return true;
}

// The table is printed before the files are written, so the figures are not lost when the folder
// cannot be written to. Code 2 also covers level pins that do not load and processes that do not
// start.
int RunSimulateCommand(const SimulateOptions& o, const std::string& contentDir) {
  SimulateReport report;
  std::string error;
  if (!Simulate(o, contentDir, report, error)) {
    std::fprintf(stderr, "kitchen-shift --simulate: %s\n", error.c_str());
    return 2;
  }
  std::printf("%s", ReportTable(report).c_str());
  if (!WriteReport(report, o.out, error)) {
    std::fprintf(stderr, "kitchen-shift --simulate: %s\n", error.c_str());
    return 1;
  }
  std::printf("wrote %s/balance.csv, balance.json and balance.svg\n", o.out.c_str());
  // Problems go to stderr, so stdout can be redirected without them.
  for (const auto& f : report.failures)
    std::fprintf(stderr, "failed: %s\n", f.c_str());
  for (const auto& e : report.contentErrors)
    std::fprintf(stderr, "content error: %s\n", e.c_str());
  return report.failures.empty() && report.contentErrors.empty() ? 0 : 1;
}

// Plays in the calling process, so the log level set here stays in force afterwards, and the
// outcome still has the seconds and actions that the closing line prints.
int RunHeadlessDemo(const std::string& contentDir, uint64_t seed) {
  char folder[] = "/tmp/kitchen-shift-play-XXXXXX";
  if (!::mkdtemp(folder)) {
    std::fprintf(stderr, "kitchen-shift: no temporary folder for the headless shift\n");
    return 1;
  }
  const std::string dataDir = folder;
  log::SetLevel(log::Level::Warn);  // the account below is what the player reads
  std::printf(
      "No desktop display here, so the steady bot plays level 1 headless instead.\n"
      "For a window, run `make play` on a desktop (or with DISPLAY or WAYLAND_DISPLAY set).\n");
  ShiftSetup s;
  s.contentDir = contentDir;
  s.dataDir = dataDir;
  s.level = 1;
  s.tier = 0;
  s.seed = seed;
  s.upgrades = false;
  // Flushed line by line, so the account can be followed as it happens even when stdout is a pipe.
  s.account = [](const std::string& line) {
    std::printf("  %s\n", line.c_str());
    std::fflush(stdout);
  };
  const ShiftOutcome out = RunShift(s);
  std::error_code ec;
  // Comes before the error check, so the folder is removed whether or not the shift could be
  // played; a failed removal does not throw.
  std::filesystem::remove_all(dataDir, ec);
  if (!out.error.empty()) {
    std::fprintf(stderr, "kitchen-shift: %s\n", out.error.c_str());
    return 1;
  }
  std::printf("Level 1, first tier: %s with %d coins after %.0f s of play (%d taps).\n",
              out.won ? "won" : "lost", out.coins, out.seconds, out.actions);
  // A lost shift is a success too; only one that could not be played returns 1.
  return 0;
}

}  // namespace ks::sim
