/*
 * Passes log lines through one spdlog logger into a fan-out sink, which hands them to stderr, to
 * the log file once Init has opened one, and to each live Capture. A line is tested first against
 * the logger's level and then against the level of each sink behind the fan-out. ApplyLevels keeps
 * these in step, so code that changes a level, the file sink or the number of captures calls it
 * afterwards while holding the state's mutex. Write and Enabled do without that mutex, because the
 * logger pointer is set once and never replaced.
 */
#include "platform/base/log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <mutex>

#include "platform/base/engine_log.h"
#include "platform/base/files.h"

namespace ks::log {
namespace {

constexpr const char* kPattern = "[%Y-%m-%d %H:%M:%S.%e] [%l] %v";

spdlog::level::level_enum ToSpd(Level level) {
  switch (level) {
    case Level::Trace:
      return spdlog::level::trace;
    case Level::Debug:
      return spdlog::level::debug;
    case Level::Info:
      return spdlog::level::info;
    case Level::Warn:
      return spdlog::level::warn;
    case Level::Error:
      return spdlog::level::err;
    case Level::Off:
      return spdlog::level::off;
  }
  return spdlog::level::info;
}

Level FromSpd(spdlog::level::level_enum level) {
  switch (level) {
    case spdlog::level::trace:
      return Level::Trace;
    case spdlog::level::debug:
      return Level::Debug;
    case spdlog::level::info:
      return Level::Info;
    case spdlog::level::warn:
      return Level::Warn;
    // Level has no critical of its own, so a critical line counts as an error.
    case spdlog::level::err:
    case spdlog::level::critical:
      return Level::Error;
    default:
      return Level::Off;
  }
}

// One logger for the process. The output sinks (stderr, file) carry the chosen level; the logger
// itself drops to trace while a Capture is active so captures see everything.
struct State {
  // Taken by the callers of ApplyLevels, which does not lock by itself. It is not recursive, so
  // code that holds it must not call SetLevel, GetLevel or FilePath.
  std::mutex mutex;
  std::shared_ptr<spdlog::sinks::dist_sink_mt> dist;
  std::shared_ptr<spdlog::sinks::sink> stderrSink;
  std::shared_ptr<spdlog::sinks::sink> fileSink;
  std::shared_ptr<spdlog::logger> logger;
  std::string filePath;
  Level level = Level::Info;
  Level terminalLevel = Level::Warn;
  int captures = 0;

  State() {
    dist = std::make_shared<spdlog::sinks::dist_sink_mt>();
    stderrSink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    stderrSink->set_pattern(kPattern);
    stderrSink->set_level(ToSpd(terminalLevel));
    dist->add_sink(stderrSink);
    logger = std::make_shared<spdlog::logger>("kitchen-shift", dist);
    logger->set_level(spdlog::level::trace);
    // Each line is flushed as it is written, so the file sink's buffer never holds a line a
    // killed run would lose; stderr is unbuffered anyway.
    logger->flush_on(spdlog::level::trace);
  }

  // Sets the logger to the lowest level an output still wants, which relies on Level being
  // declared from Trace up to Off. With the file at Info and the terminal at Warn the logger
  // passes Info: the file takes an information line and the stderr sink drops it. A live Capture
  // lowers only the logger, so the two outputs show no more than before.
  void ApplyLevels() {
    stderrSink->set_level(ToSpd(terminalLevel));
    if (fileSink) fileSink->set_level(ToSpd(level));
    // Without a file only the terminal decides what is worth formatting.
    const Level lowest = fileSink ? std::min(level, terminalLevel) : terminalLevel;
    logger->set_level(captures > 0 ? spdlog::level::trace : ToSpd(lowest));
  }
};

State& GetState() {
  // Never destroyed, so lines written from static destructors still have somewhere to go.
  static State* state = new State();
  return *state;
}

}  // namespace

// Keeps the bare message, before a pattern adds time or level. Readers do not go through the base
// class and its mutex, so the lines have a mutex of their own. The payload is only a view, hence
// the copy into a string.
struct Capture::Sink : spdlog::sinks::base_sink<std::mutex> {
  std::vector<Line> lines;
  std::mutex linesMutex;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    std::lock_guard lock(linesMutex);
    lines.push_back({FromSpd(msg.level), std::string(msg.payload.data(), msg.payload.size())});
  }
  void flush_() override {}
};

std::optional<Level> ParseLevel(std::string_view text) {
  std::string lower(text);
  // tolower is undefined for a negative char, so each byte goes in as unsigned.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "trace") return Level::Trace;
  if (lower == "debug") return Level::Debug;
  if (lower == "info") return Level::Info;
  if (lower == "warn" || lower == "warning") return Level::Warn;
  if (lower == "error") return Level::Error;
  if (lower == "off") return Level::Off;
  return std::nullopt;
}

std::string_view LevelName(Level level) {
  switch (level) {
    case Level::Trace:
      return "trace";
    case Level::Debug:
      return "debug";
    case Level::Info:
      return "info";
    case Level::Warn:
      return "warn";
    case Level::Error:
      return "error";
    case Level::Off:
      return "off";
  }
  return "info";
}

// Tries the folder, the file type and the opening in turn, and swaps the sink only when all three
// succeeded. The level is stored in either case.
bool Init(const std::string& folder, Level level, size_t sizeCap) {
  State& s = GetState();
  std::string path = files::Join(folder, kFileName);
  std::shared_ptr<spdlog::sinks::sink> newSink;
  std::string failure;
  // lstat looks at the name itself, where stat would follow a link. A missing file makes it fail,
  // which is fine: the sink then creates the file.
  struct stat st {};
  if (!files::MakeFolders(folder)) {
    failure = "cannot create the log folder " + folder;
  } else if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    // The sink opens the name as it is; a link there would send the lines somewhere else.
    failure = "cannot open the log file " + path + " (" +
              (S_ISLNK(st.st_mode) ? "a symbolic link" : "not a regular file") + ")";
  } else {
    try {
      // The 1 is the number of older files kept. The sink builds that file's name itself by
      // putting the index before the extension, and kPreviousFileName has to match it.
      auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, sizeCap, 1);
      sink->set_pattern(kPattern);
      newSink = std::move(sink);
    } catch (const spdlog::spdlog_ex& e) {
      failure = "cannot open the log file " + path + " (" + e.what() + ")";
    }
  }
  {
    std::lock_guard lock(s.mutex);
    s.level = level;
    if (newSink) {
      // The old sink leaves before the new one joins; with both attached, each line would go to
      // two files.
      if (s.fileSink) s.dist->remove_sink(s.fileSink);
      s.fileSink = newSink;
      s.filePath = path;
      s.dist->add_sink(newSink);
    }
    s.ApplyLevels();
  }
  if (!failure.empty()) {
    // Reported after the swap, so the line is already judged by the new levels.
    Write(Level::Error, failure + "; logging to stderr only");
    return false;
  }
  return true;
}

// The fan-out and fileSink share the sink, so both must let go before the file closes. ApplyLevels
// comes last because it looks at fileSink: with the file gone, the terminal's level alone decides.
void Shutdown() {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  s.logger->flush();
  if (s.fileSink) {
    s.dist->remove_sink(s.fileSink);
    s.fileSink.reset();
    s.filePath.clear();
  }
  s.ApplyLevels();
}

void SetLevel(Level level) {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  s.level = level;
  s.ApplyLevels();
}

Level GetLevel() {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  return s.level;
}

void SetTerminalLevel(Level level) {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  s.terminalLevel = level;
  s.ApplyLevels();
}

Level GetTerminalLevel() {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  return s.terminalLevel;
}

std::string FilePath() {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  return s.filePath;
}

// spdlog passes a line whose level is at or above the logger's. Off is the highest value and would
// pass every time, so it is turned away first, here and in Write.
bool Enabled(Level level) {
  if (level == Level::Off) return false;
  return GetState().logger->should_log(ToSpd(level));
}

void Write(Level level, std::string_view message) {
  if (level == Level::Off) return;
  // Handed over as a finished string, not as a format, so braces in a message are left as they
  // are.
  GetState().logger->log(ToSpd(level), spdlog::string_view_t(message.data(), message.size()));
}

Capture::Capture() : sink_(std::make_shared<Sink>()) {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  sink_->set_level(spdlog::level::trace);
  s.dist->add_sink(sink_);
  // A count and not a flag, since captures may overlap: the logger leaves trace only when the last
  // one ends.
  ++s.captures;
  s.ApplyLevels();
}

Capture::~Capture() {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  s.dist->remove_sink(sink_);
  --s.captures;
  s.ApplyLevels();
}

// Returns a copy made under the lock. The searches below work on such a copy, so lines logged
// meanwhile neither disturb them nor wait for them.
std::vector<Capture::Line> Capture::Lines() const {
  std::lock_guard lock(sink_->linesMutex);
  return sink_->lines;
}

std::vector<std::string> Capture::Texts(Level level) const {
  std::vector<std::string> out;
  for (const Line& line : Lines()) {
    if (line.level == level) out.push_back(line.text);
  }
  return out;
}

bool Capture::Contains(std::string_view fragment) const {
  for (const Line& line : Lines()) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

bool Capture::Contains(Level level, std::string_view fragment) const {
  for (const Line& line : Lines()) {
    if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

size_t Capture::Count(Level level) const {
  size_t n = 0;
  for (const Line& line : Lines())
    n += line.level == level ? 1 : 0;
  return n;
}

void Capture::Clear() {
  std::lock_guard lock(sink_->linesMutex);
  sink_->lines.clear();
}

}  // namespace ks::log

// The engine's own lines share the game log.
namespace ks::engine_log {
void Info(const std::string& line) {
  ks::log::Write(ks::log::Level::Info, line);
}
void Warn(const std::string& line) {
  ks::log::Write(ks::log::Level::Warn, line);
}
void Error(const std::string& line) {
  ks::log::Write(ks::log::Level::Error, line);
}
}  // namespace ks::engine_log
