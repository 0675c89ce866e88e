// The application service: links opened outside the game (the desktop opener runs its program
// without a shell; the headless one records), the device facts and quitting.
#include "platform/core/application.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/core/world.h"
#include "test_world.h"

namespace ks {
namespace {

using test::TempDir;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A stand-in for xdg-open that writes how many arguments it got and the first one, byte for
// byte, into `argsFile`.
std::string WriteArgumentRecorder(const TempDir& dir, const std::string& argsFile) {
  const std::string script = dir.File("fake-xdg-open");
  std::ofstream(script) << "#!/bin/sh\n{ printf '%s\\n' \"$#\"; printf '%s' \"$1\"; } > '"
                        << argsFile << "'\n";
  chmod(script.c_str(), 0755);
  return script;
}

TEST(DesktopUrlOpener, HandsAHostileUrlOverAsOneUntouchedArgument) {
  TempDir dir;
  const std::string argsFile = dir.File("args");
  const std::string script = WriteArgumentRecorder(dir, argsFile);
  const std::string marker = dir.File("ran");
  // Each of these would run `touch` or split the argument if a shell ever saw the url.
  const std::vector<std::string> urls = {
      "https://example.invalid/a b;touch " + marker + ";x",
      "https://example.invalid/$(touch " + marker + ")",
      "https://example.invalid/`touch " + marker + "`",
      "mailto:x@example.invalid?subject=Hi there&body='quoted' \"double\" | touch " + marker +
          " && echo $HOME",
  };
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    std::filesystem::remove(argsFile);
    DesktopUrlOpener opener(script);
    ASSERT_TRUE(opener.Open(url));
    opener.WaitForAll();
    EXPECT_EQ(ReadFile(argsFile), "1\n" + url);
    EXPECT_FALSE(std::filesystem::exists(marker));
  }
}

TEST(DesktopUrlOpener, TheOpenerInheritsNoneOfTheGamesFiles) {
  TempDir dir;
  // A file the game holds open without close-on-exec (as a library might).
  const int held = ::open(dir.File("held").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(held, 3);
  const std::string script = dir.File("fd-opener");
  const std::string answer = dir.File("answer");
  std::ofstream(script) << "#!/bin/sh\nif [ -e /proc/$$/fd/" << held << " ]; then echo open; else "
                        << "echo closed; fi > '" << answer << "'\n";
  chmod(script.c_str(), 0755);
  DesktopUrlOpener opener(script);
  ASSERT_TRUE(opener.Open("https://example.invalid/"));
  opener.WaitForAll();
  ::close(held);
  EXPECT_EQ(ReadFile(answer), "closed\n");
}

TEST(DesktopUrlOpener, RefusesWhatTheOpenerWouldReadAsAnOption) {
  TempDir dir;
  const std::string argsFile = dir.File("args");
  DesktopUrlOpener opener(WriteArgumentRecorder(dir, argsFile));
  log::Capture capture;
  for (const std::string url : {"", "--help", "-x https://example.invalid"}) {
    EXPECT_FALSE(opener.Open(url)) << url;
  }
  opener.WaitForAll();
  EXPECT_FALSE(std::filesystem::exists(argsFile));
  EXPECT_EQ(capture.Count(log::Level::Warn), 3u);
}

TEST(DesktopUrlOpener, AMissingProgramIsAWarningNotAFailure) {
  DesktopUrlOpener opener("kitchen-shift-no-such-opener");
  log::Capture capture;
  EXPECT_FALSE(opener.Open("https://example.invalid/"));
  EXPECT_TRUE(capture.Contains(log::Level::Warn, "kitchen-shift-no-such-opener"));
}

// xdg-open without a browser says so at length on stderr and exits with a status other than 0:
// the address comes back to be shown to the player, the child is reaped (no defunct process is
// left), and none of its lines reach the game's terminal.
TEST(DesktopUrlOpener, AFailedOpenComesBackReapedAndKeptOffTheTerminal) {
  TempDir dir;
  const std::string script = dir.File("failing-opener");
  std::ofstream(script) << "#!/bin/sh\necho 'xdg-open: no method available for opening' >&2\n"
                           "echo 'trying firefox'\nexit 3\n";
  chmod(script.c_str(), 0755);
  const std::string good = WriteArgumentRecorder(dir, dir.File("args"));
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  DesktopUrlOpener opener(script);
  ASSERT_TRUE(opener.Open("https://example.invalid/privacy"));
  std::vector<std::string> unopened;
  for (int i = 0; i < 500 && opener.running() > 0; ++i) {
    for (std::string& url : opener.TakeUnopened())
      unopened.push_back(std::move(url));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::string terminal =
      ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(unopened, (std::vector<std::string>{"https://example.invalid/privacy"}));
  EXPECT_EQ(opener.running(), 0u);
  int status = 0;
  EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1) << "a child was left unreaped";
  EXPECT_EQ(terminal.find("no method available"), std::string::npos) << terminal;
  EXPECT_EQ(terminal.find("trying firefox"), std::string::npos) << terminal;

  DesktopUrlOpener working(good);
  ASSERT_TRUE(working.Open("https://example.invalid/store"));
  working.WaitForAll();
  EXPECT_TRUE(working.TakeUnopened().empty()) << "an opener that worked reports nothing";
}

TEST(Application, AnAddressThatCouldNotBeOpenedIsKeptForThePlayer) {
  World world(1);
  Application& app = Application::Of(world);
  app.SetUrlOpener(std::make_shared<DesktopUrlOpener>("kitchen-shift-no-such-opener"));
  log::Capture capture;
  EXPECT_FALSE(app.OpenURL("mailto:support@example.invalid?subject=Hi"));
  EXPECT_FALSE(app.OpenURL("--help"));
  EXPECT_EQ(app.TakeUnopened(),
            (std::vector<std::string>{"mailto:support@example.invalid?subject=Hi"}));
  EXPECT_TRUE(app.TakeUnopened().empty()) << "each address is told once";
}

TEST(Application, WithoutAWindowLinksAreRecordedInOrder) {
  World world(1);
  Application& app = Application::Of(world);
  auto recorder = std::make_shared<RecordingUrlOpener>();
  app.SetUrlOpener(recorder);
  EXPECT_TRUE(app.OpenURL("https://example.invalid/store"));
  EXPECT_TRUE(app.OpenURL("mailto:support@example.invalid?subject=Bug&body=a%20b"));
  EXPECT_FALSE(app.OpenURL(""));
  EXPECT_EQ(recorder->opened(),
            (std::vector<std::string>{"https://example.invalid/store",
                                      "mailto:support@example.invalid?subject=Bug&body=a%20b"}));
  // A world starts with a recorder of its own: nothing opens a browser from a test.
  World other(2);
  EXPECT_NE(dynamic_cast<RecordingUrlOpener*>(&Application::Of(other).urlOpener()), nullptr);
  Application::Of(other).SetUrlOpener(nullptr);
  EXPECT_NE(dynamic_cast<RecordingUrlOpener*>(&Application::Of(other).urlOpener()), nullptr);
}

TEST(Application, QuitAndFrameRateAreRequestsTheProgramReads) {
  World world(1);
  Application& app = Application::Of(world);
  EXPECT_FALSE(app.quitRequested());
  EXPECT_EQ(app.targetFrameRate(), 0);
  app.SetTargetFrameRate(120);
  app.Quit();
  EXPECT_TRUE(app.quitRequested());
  EXPECT_EQ(Application::Of(world).targetFrameRate(), 120);
}

TEST(DeviceInfo, TheHostDescribesItselfAndTheHeadlessScreenHasItsMode) {
  const DeviceInfo host = HostDeviceInfo();
  EXPECT_FALSE(host.deviceName.empty());
  EXPECT_FALSE(host.model.empty());
  EXPECT_NE(host.operatingSystem.find("Linux"), std::string::npos) << host.operatingSystem;
  EXPECT_GT(host.memoryMb, 16);
  EXPECT_TRUE(host.resolution.empty());
  EXPECT_EQ(HeadlessDeviceInfo().resolution, "1920 x 1080 @ 60Hz");
  EXPECT_EQ(FormatResolution(1280, 720, 144), "1280 x 720 @ 144Hz");
}

}  // namespace
}  // namespace ks
