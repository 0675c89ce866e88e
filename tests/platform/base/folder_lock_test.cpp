/*
 * Checks that a FolderLock admits one holder per folder, between processes as well as between
 * objects of one process. A forked child or a second object plays the rival, and Acquire answers
 * Taken, Busy or Failed. The folder passes on when the holder is killed or calls Release, and an
 * object that was told Busy can simply ask again.
 */
#include "platform/base/folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/base/files.h"
#include "test_world.h"

namespace {

using ks::files::FolderLock;
using ks::test::TempDir;
namespace fs = std::filesystem;

// Another process holds the folder until it is killed: the lock ends with it, as it would with a
// crashed copy of the game.
TEST(FolderLock, SecondProcessIsToldWhoHoldsTheFolderUntilTheHolderDies) {
  TempDir dir;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    FolderLock lock;
    // A failed expectation in the child would not reach the parent's test result, so the outcome
    // travels as one byte through the pipe. The parent's read blocks until that byte arrives, so
    // its own Acquire cannot run before the child's.
    const char ok = lock.Acquire(dir.path()) == FolderLock::Result::Taken ? 'y' : 'n';
    [[maybe_unused]] ssize_t n = ::write(ready[1], &ok, 1);
    // The child must stay here: leaving the block would make it run the rest of the test as a
    // second parent.
    for (;;)
      ::pause();
  }
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  EXPECT_EQ(ok, 'y');

  FolderLock second;
  EXPECT_EQ(second.Acquire(dir.path()), FolderLock::Result::Busy);
  EXPECT_FALSE(second.held());
  EXPECT_EQ(second.holderPid(), pid);

  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  // waitpid has returned, so the holder is gone for certain before the same object tries again.
  EXPECT_EQ(second.Acquire(dir.path()), FolderLock::Result::Taken);
  EXPECT_TRUE(second.held());
  EXPECT_EQ(ks::files::ReadAll(second.path()), std::to_string(::getpid()) + "\n");
}

TEST(FolderLock, OneHolderPerFolderWithinAProcessTooAndReleaseHandsItOn) {
  TempDir dir;
  FolderLock first;
  ASSERT_EQ(first.Acquire(dir.path()), FolderLock::Result::Taken);
  FolderLock second;
  EXPECT_EQ(second.Acquire(dir.path()), FolderLock::Result::Busy);
  FolderLock moved = std::move(first);
  EXPECT_FALSE(first.held());
  EXPECT_EQ(second.Acquire(dir.path()), FolderLock::Result::Busy) << "the move keeps the lock";
  moved.Release();
  EXPECT_EQ(second.Acquire(dir.path()), FolderLock::Result::Taken);
}

TEST(FolderLock, MissingFolderOrALinkAsTheLockFileFails) {
  TempDir dir;
  FolderLock lock;
  EXPECT_EQ(lock.Acquire(dir.File("missing")), FolderLock::Result::Failed);
  EXPECT_NE(lock.error().find("missing"), std::string::npos) << lock.error();

  ASSERT_TRUE(ks::files::WriteAllAtomic(dir.File("victim"), "precious"));
  // The link leads to a real file, so an Acquire that followed it would write its pid line over
  // "precious".
  fs::create_symlink(dir.File("victim"), dir.File(FolderLock::kFileName));
  EXPECT_EQ(lock.Acquire(dir.path()), FolderLock::Result::Failed);
  EXPECT_EQ(ks::files::ReadAll(dir.File("victim")), "precious");
}

}  // namespace
