/*
 * Exercises the process-wide log through its three outlets: Capture objects in memory, the
 * terminal (stderr) and the file that Init opens. Lines are written with Info, Warn and the like,
 * then looked for in each outlet. The file and the terminal have separate levels, while a live
 * Capture receives lines of every level. Since levels and the open file are shared by the whole
 * process, the fixture puts them back after each test, and tests call Shutdown before they judge
 * the finished file.
 */
#include "platform/base/log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/base/engine_log.h"
#include "platform/base/files.h"
#include "test_world.h"

namespace {

using ks::log::Level;
using ks::test::TempDir;

// Restores the process log level and closes any log file a test opened.
class Log : public ::testing::Test {
 protected:
  // Runs even when an ASSERT ended the test early, so an open file or a changed level does not
  // leak into the next test.
  void TearDown() override {
    ks::log::Shutdown();
    ks::log::SetLevel(saved_);
    ks::log::SetTerminalLevel(savedTerminal_);
  }
  // The initialisers run when the fixture is built, before the test body, so they hold the levels
  // from before any change.
  Level saved_ = ks::log::GetLevel();
  Level savedTerminal_ = ks::log::GetTerminalLevel();
};

TEST_F(Log, CaptureKeepsTheMessageAndItsLevel) {
  ks::log::Capture capture;
  ks::log::Info("Loaded level {}", 7);
  ks::log::Warn("{} customers waiting", 3);
  ks::log::Error("Cannot read {}", "GameData.dat");
  ks::log::Info("{}", "braces {0} in an argument are text");
  // The engine's log feeds the same capture: this is the fifth line and the second warning, which
  // the size of 5 and the Warn count of 2 rely on.
  ks::engine_log::Warn("from the engine");

  const auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].level, Level::Info);
  EXPECT_EQ(lines[0].text, "Loaded level 7");
  EXPECT_EQ(lines[1].level, Level::Warn);
  EXPECT_EQ(lines[2].level, Level::Error);
  EXPECT_EQ(lines[2].text, "Cannot read GameData.dat");
  EXPECT_EQ(lines[3].text, "braces {0} in an argument are text");
  EXPECT_EQ(lines[4].level, Level::Warn);
  EXPECT_TRUE(capture.Contains(Level::Error, "GameData"));
  // The word was logged, but as an error, so a search by level must not find it under Info.
  EXPECT_FALSE(capture.Contains(Level::Info, "GameData"));
  EXPECT_EQ(capture.Count(Level::Warn), 2u);
  EXPECT_EQ(capture.Texts(Level::Info),
            (std::vector<std::string>{"Loaded level 7", "braces {0} in an argument are text"}));
  capture.Clear();
  EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(Log, CaptureSeesEveryLevelWhateverTheOutputLevel) {
  ks::log::SetLevel(Level::Off);
  ks::log::SetTerminalLevel(Level::Off);
  EXPECT_FALSE(ks::log::Enabled(Level::Error));
  ks::log::Capture capture;
  // Both levels are still Off, so the living capture alone turns Enabled from false to true. Code
  // that asks Enabled before building a message therefore still produces it for a capture.
  EXPECT_TRUE(ks::log::Enabled(Level::Trace));
  ks::log::Debug("detail {}", 1);
  ks::log::Trace("finer");
  EXPECT_EQ(capture.Count(Level::Debug), 1u);
  EXPECT_EQ(capture.Count(Level::Trace), 1u);
}

TEST_F(Log, CapturesOnlySeeLinesWrittenWhileTheyLive) {
  ks::log::Capture outer;
  ks::log::Info("one");
  {
    ks::log::Capture inner;
    ks::log::Info("two");
    // Captures nest without taking lines from each other: "two" reaches the inner and the outer
    // one, so the outer ends with three lines and the inner with one.
    EXPECT_EQ(inner.Lines().size(), 1u);
  }
  ks::log::Info("three");
  EXPECT_EQ(outer.Lines().size(), 3u);
}

TEST_F(Log, InitWritesAppendingLinesAtTheChosenLevelToTheFile) {
  TempDir dir;
  const std::string folder = dir.File("files");
  ASSERT_TRUE(ks::log::Init(folder, Level::Warn));
  EXPECT_EQ(ks::log::FilePath(), folder + "/kitchen-shift.log");
  ks::log::Info("quiet line");
  ks::log::Warn("loud line");
  ks::log::Shutdown();
  // The second Init opens the same file at a lower threshold. "loud line" from the first run must
  // still be there afterwards, next to "second run".
  ASSERT_TRUE(ks::log::Init(folder, Level::Info));
  ks::log::Info("second run");
  ks::log::Shutdown();

  const std::string text = ks::files::ReadAll(folder + "/kitchen-shift.log").value_or("");
  EXPECT_EQ(text.find("quiet line"), std::string::npos);
  EXPECT_NE(text.find("[warning] loud line"), std::string::npos) << text;
  EXPECT_NE(text.find("second run"), std::string::npos) << "the file is appended, not replaced";
  ks::log::Info("after shutdown goes to stderr only");
  // Compares the whole text with the copy read before the last Info, so even one byte written
  // after Shutdown would show.
  EXPECT_EQ(ks::files::ReadAll(folder + "/kitchen-shift.log"), text);
}

// Normal play writes information lines; they belong in the file, and the terminal shows only
// what needs a look.
TEST_F(Log, TheTerminalShowsWarningsAndErrorsWhileTheFileTakesInformation) {
  TempDir dir;
  const std::string folder = dir.File("files");
  EXPECT_EQ(ks::log::GetTerminalLevel(), Level::Warn) << "the terminal's level out of the box";
  ASSERT_TRUE(ks::log::Init(folder, Level::Info));
  ::testing::internal::CaptureStderr();
  ks::log::Info("an order of two burgers");
  ks::log::Warn("a loud warning");
  ks::log::Error("a real error");
  // Fetching the text also ends gtest's redirection of stderr, so the second half of the test has
  // to start a new one.
  const std::string terminal = ::testing::internal::GetCapturedStderr();
  ks::log::Shutdown();
  const std::string file = ks::files::ReadAll(folder + "/kitchen-shift.log").value_or("");
  EXPECT_EQ(terminal.find("an order of two burgers"), std::string::npos) << terminal;
  EXPECT_NE(terminal.find("a loud warning"), std::string::npos) << terminal;
  EXPECT_NE(terminal.find("a real error"), std::string::npos) << terminal;
  EXPECT_NE(file.find("an order of two burgers"), std::string::npos) << file;
  EXPECT_NE(file.find("a loud warning"), std::string::npos) << file;

  // Asked for, the terminal shows information too.
  ks::log::SetTerminalLevel(Level::Info);
  ::testing::internal::CaptureStderr();
  ks::log::Info("now shown");
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("now shown"), std::string::npos);
}

TEST_F(Log, KilledRunKeepsItsLastLinesInTheFile) {
  TempDir dir;
  const std::string folder = dir.File("files");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ks::log::Init(folder, Level::Info);
    ks::log::Info("Kitchen Shift starting");
    // The trailing space is deliberate: the check below looks for "Level Complete " followed
    // directly by the newline, so trimming the message would fail.
    ks::log::Info("Level Complete ");
    ks::log::Info("the last line before the kill");
    const char done = 'y';
    [[maybe_unused]] ssize_t n = ::write(ready[1], &done, 1);
    for (;;)
      ::pause();
  }
  char done = 0;
  // The byte comes only after the three Info calls have returned. SIGKILL leaves the child no
  // chance to flush or call Shutdown, so whatever the file holds must have left the process during
  // those calls.
  ASSERT_EQ(::read(ready[0], &done, 1), 1);
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  // Confirms that the signal ended the child; after an ordinary exit, buffers could have been
  // flushed on the way out and the test would prove nothing.
  ASSERT_TRUE(WIFSIGNALED(status));

  const std::string text = ks::files::ReadAll(folder + "/kitchen-shift.log").value_or("");
  EXPECT_NE(text.find("[info] Level Complete \n"), std::string::npos) << text;
  EXPECT_NE(text.find("[info] the last line before the kill\n"), std::string::npos) << text;
}

// A long-running player's log stays under the cap: the full file becomes the previous one
// (replacing the one before it) and the newest lines are always in the current file.
TEST_F(Log, TheFileRotatesAtItsCapKeepingOnePreviousFile) {
  TempDir dir;
  const std::string folder = dir.File("state");
  // The cap is small enough to force more than one turn. The messages alone, with newlines, take
  // 10 x 22 + 90 x 23 + 300 x 24 = 9490 bytes, while two files of 4096 hold 8192, so the oldest
  // lines have to be dropped.
  constexpr size_t kCap = 4096;
  ASSERT_TRUE(ks::log::Init(folder, Level::Info, kCap));
  for (int i = 0; i < 400; ++i)
    ks::log::Info("order number {} served", i);
  ks::log::Shutdown();
  const std::string current = ks::files::ReadAll(folder + "/kitchen-shift.log").value_or("");
  const std::string previous = ks::files::ReadAll(folder + "/kitchen-shift.1.log").value_or("");
  EXPECT_LE(current.size(), kCap);
  EXPECT_LE(previous.size(), kCap);
  EXPECT_GT(previous.size(), kCap / 2) << "the previous file was full when it was set aside";
  EXPECT_NE(current.find("order number 399 served\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder + "/kitchen-shift.2.log")) << "one previous file";
  // The lines run on from one file into the other, none lost at the turn.
  const size_t last = previous.rfind("order number ");
  ASSERT_NE(last, std::string::npos);
  // "order number " is 13 characters long, so the substring starts at the digits and stoi stops at
  // the space after them. If the previous file ends with number 250, the current one must contain
  // 251.
  const int lastBefore = std::stoi(previous.substr(last + 13));
  EXPECT_NE(current.find("order number " + std::to_string(lastBefore + 1) + " served"),
            std::string::npos);
}

TEST_F(Log, LogFileThatIsALinkIsRefused) {
  TempDir dir;
  const std::string folder = dir.File("files");
  ASSERT_TRUE(ks::files::WriteAllAtomic(dir.File("victim"), "precious"));
  ASSERT_TRUE(ks::files::MakeFolders(folder));
  std::filesystem::create_symlink(dir.File("victim"), folder + "/kitchen-shift.log");
  ks::log::Capture capture;
  EXPECT_FALSE(ks::log::Init(folder, Level::Info));
  EXPECT_TRUE(capture.Contains(Level::Error, "symbolic link"));
  // Init has failed, yet the log can still be called. The line must not find its way through the
  // link, which the unchanged "precious" shows.
  ks::log::Warn("a line that must not reach the link's target");
  ks::log::Shutdown();
  EXPECT_EQ(ks::files::ReadAll(dir.File("victim")), "precious");
}

TEST_F(Log, InitOnAnUnusableFolderReportsAndKeepsLogging) {
  TempDir dir;
  // A plain file stands where a parent folder is needed, so "plain/sub" cannot be created whatever
  // rights the test runs with.
  ASSERT_TRUE(ks::files::WriteAllAtomic(dir.File("plain"), "a file"));
  ks::log::Capture capture;
  EXPECT_FALSE(ks::log::Init(dir.File("plain/sub"), Level::Info));
  EXPECT_TRUE(capture.Contains(Level::Error, dir.File("plain/sub")));
  // An empty path is how callers can tell that no log file is open after the failure.
  EXPECT_TRUE(ks::log::FilePath().empty());
  ks::log::Info("still works");
  EXPECT_TRUE(capture.Contains("still works"));
}

TEST_F(Log, ParseLevelAcceptsTheCommandLineNames) {
  struct Case {
    const char* text;
    std::optional<Level> expected;
  };
  // "WARNING" and "Info" show that case is ignored and that a longer spelling of warn is accepted.
  // "info " with its space shows that the input is not trimmed, and unknown or empty text gives
  // nullopt instead of a default level.
  const Case cases[] = {
      {"trace", Level::Trace},   {"debug", Level::Debug},  {"info", Level::Info},
      {"warn", Level::Warn},     {"WARNING", Level::Warn}, {"error", Level::Error},
      {"off", Level::Off},       {"Info", Level::Info},    {"", std::nullopt},
      {"verbose", std::nullopt}, {"info ", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ks::log::ParseLevel(c.text), c.expected) << c.text;
  for (Level level :
       {Level::Trace, Level::Debug, Level::Info, Level::Warn, Level::Error, Level::Off}) {
    // Each name that LevelName gives out must parse back to the same level, so the two functions
    // have to change together.
    EXPECT_EQ(ks::log::ParseLevel(ks::log::LevelName(level)), level);
  }
}

}  // namespace
