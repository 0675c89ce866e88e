#pragma once
// The game log: lines go to stderr and, once Init has run, to "kitchen-shift.log" in the
// state folder (files::DataFolders::state). The file is kept under a size cap: a full file
// becomes "kitchen-shift.1.log" (replacing the one before) and a fresh file is begun. Safe to use
// before Init (stderr only). Tests collect lines with Capture. The terminal and the file have
// levels of their own: by default the file takes information lines and the terminal only warnings
// and errors, so normal play leaves the terminal quiet.
#include <fmt/format.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ks::log {

enum class Level { Trace, Debug, Info, Warn, Error, Off };

/// "trace", "debug", "info", "warn", "error" or "off" (as given to --log-level); also accepts
/// "warning" and any letter case. nullopt for anything else.
std::optional<Level> ParseLevel(std::string_view text);

/// The lower-case name of a level ("info", "warn", ...).
std::string_view LevelName(Level level);

/// The log file's name, and the name its previous part gets when the file reaches the cap.
inline constexpr const char* kFileName = "kitchen-shift.log";
inline constexpr const char* kPreviousFileName = "kitchen-shift.1.log";
/// The size at which the log file is set aside and a fresh one begun.
inline constexpr size_t kFileSizeCap = size_t{2} << 20;

/// Opens (appending) "kitchen-shift.log" in `folder`, creating the folder, and sets the level of
/// the file output (the terminal keeps its own, `SetTerminalLevel`). Every line reaches the file
/// as it is written, so a run that is killed keeps its last lines. Calling it again moves the
/// file output to the new folder. Returns false when the file cannot be opened (or is a
/// symbolic link); logging then continues on stderr only.
bool Init(const std::string& folder, Level level = Level::Info, size_t sizeCap = kFileSizeCap);

/// Flushes and closes the log file; stderr output continues.
void Shutdown();

/// The level below which lines are not written to the file.
void SetLevel(Level level);
Level GetLevel();

/// The level below which lines are not written to stderr; `Level::Warn` until set.
void SetTerminalLevel(Level level);
Level GetTerminalLevel();

/// The path of the open log file, or empty before Init.
std::string FilePath();

/// Writes one finished line.
void Write(Level level, std::string_view message);

/// True when a line at `level` would reach any output (including an active Capture).
bool Enabled(Level level);

template <typename... Args>
void Trace(fmt::format_string<Args...> format, Args&&... args) {
  if (Enabled(Level::Trace)) Write(Level::Trace, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Debug(fmt::format_string<Args...> format, Args&&... args) {
  if (Enabled(Level::Debug)) Write(Level::Debug, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
  if (Enabled(Level::Info)) Write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Warn(fmt::format_string<Args...> format, Args&&... args) {
  if (Enabled(Level::Warn)) Write(Level::Warn, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
  if (Enabled(Level::Error)) Write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

/// Collects every line written while it lives (all levels, whatever SetLevel says), for tests.
/// Several may be active at once; each sees the lines written during its own lifetime.
class Capture {
 public:
  struct Line {
    Level level;
    std::string text;  ///< the message as written, without time stamp or level
  };

  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  std::vector<Line> Lines() const;
  /// Lines at `level` only.
  std::vector<std::string> Texts(Level level) const;
  /// True when some line (at `level`, if given) contains `fragment`.
  bool Contains(std::string_view fragment) const;
  bool Contains(Level level, std::string_view fragment) const;
  size_t Count(Level level) const;
  void Clear();

 private:
  struct Sink;
  std::shared_ptr<Sink> sink_;
};

}  // namespace ks::log
