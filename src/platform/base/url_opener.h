#pragma once
// Opening a link or a "mailto:" address outside the game: in the system's browser or mail
// program on a desktop, recorded (and logged) in a run without a window.
#include <sys/types.h>
#include <string>
#include <vector>

namespace ks {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  /// Hands `url` to whatever opens links here. True when it was handed over (not whether a
  /// browser showed it: the game never waits for that). An empty url, or one starting with "-"
  /// (which the opener would read as an option), is refused with a warning.
  virtual bool Open(const std::string& url) = 0;
  /// The addresses handed over since the last call whose opener has since said it could not
  /// open them (no browser or mail program), oldest first. Reaps what has ended.
  virtual std::vector<std::string> TakeUnopened() { return {}; }
};

/// The desktop's opener: runs `program` (xdg-open by default, found on PATH) with the url as
/// its one argument, without a shell, so nothing in the url is ever interpreted: ";", "$(...)",
/// quotes and blanks reach the opener as they are. The program inherits none of the game's open
/// files but stdin (a browser it starts may outlive the game and must not hold the data folder's
/// lock); its output and error output go to /dev/null, so its complaints never reach the
/// game's terminal. The game does not wait for the program: it is reaped by TakeUnopened (which
/// the game asks every frame), at a later Open and when the opener goes away; an exit status
/// other than 0 means the address was not opened.
class DesktopUrlOpener : public UrlOpener {
 public:
  explicit DesktopUrlOpener(std::string program = "xdg-open");
  ~DesktopUrlOpener() override;
  DesktopUrlOpener(const DesktopUrlOpener&) = delete;
  DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;

  bool Open(const std::string& url) override;
  std::vector<std::string> TakeUnopened() override;
  /// Waits until every program started so far has ended (tests; the destructor only reaps
  /// those that already have).
  void WaitForAll();
  /// How many programs started here have not been reaped yet.
  size_t running() const { return running_.size(); }

 private:
  struct Child {
    pid_t pid;
    std::string url;
  };
  void Ended(const Child& child, int status);
  void ReapEnded();
  std::string program_;
  std::vector<Child> running_;
  std::vector<std::string> unopened_;
};

/// A run without a window: remembers each url, in order, and logs it; opens nothing.
class RecordingUrlOpener : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

/// The check both openers make: false (with a warning naming the url) when it must not be
/// handed over.
bool UrlMayBeOpened(const std::string& url);

}  // namespace ks
