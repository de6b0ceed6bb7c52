/*
 * Checks, on real files in a temporary folder, how a file is locked, read and replaced: which
 * failures raise Error 75, what reason they give and what stays on disk. The INI calls drive much
 * of it, since a write there takes the lock, reads the old bytes and only then replaces the file,
 * while a read takes no lock. AccessError turns a raised error into text to match, and refused
 * writes are followed by a look at the file they should have left alone. Child processes serve
 * where a second lock holder or another user is needed.
 */
#include "dremal/platform/atomic_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "dremal/framework/error.h"
#include "dremal/framework/text.h"
#include "dremal/platform/ini_file.h"
#include "tests/support/child_processes.h"
#include "tests/support/temp_folder.h"

namespace dremal::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Clock = std::chrono::steady_clock;

// Follows symbolic links, as stat does. The mask drops the file type bits and keeps the
// permission, setuid, setgid and sticky bits, so the result compares directly with values such as
// 0600.
mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// The description of the Error 75 that `write` raises; empty when it raises nothing.
template <typename Write>
std::string AccessError(Write write) {
  try {
    write();
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrFileAccess);
    return ToUtf8(e.description());
  }
  // A non-fatal failure: the test goes on with an empty text, which then fails the caller's match
  // on the reason too.
  ADD_FAILURE() << "no error raised";
  return {};
}

class AtomicFileTest : public ::testing::Test {
 protected:
  // Only builds the path; the test decides whether a file, link, FIFO or folder stands there.
  fs::path File(const char* name = "a.ini") const { return temp_.path() / name; }
  TempFolder temp_;
};

// The accepted form is a leading point, a name, a point, three numbers joined by "-" and ".tmp";
// the first number is the process. For the size limit, 999999999 is read while 1234567890 is
// refused, although it would still fit a signed 32-bit integer.
TEST(UniqueTempOwnerTest, ReadsTheProcessOfAUniqueTemporaryName) {
  const struct {
    const char* name;
    std::optional<pid_t> owner;
  } rows[] = {
      {".a.form.json.4242-0-123456.tmp", 4242},
      {".a.b.c.1-22-3.tmp", 1},
      {".x.999999999-0-0.tmp", 999999999},
      {".a.form.json.tmp", std::nullopt},          // the locked writers' one name
      {"a.form.json.4242-0-1.tmp", std::nullopt},  // no leading point
      {"..4242-0-1.tmp", std::nullopt},            // no name
      {".a.4242-0.tmp", std::nullopt},             // two fields
      {".a.4242-0-1-2.tmp", std::nullopt},         // four fields
      {".a.4242--1.tmp", std::nullopt},
      {".a.-0-1.tmp", std::nullopt},
      {".a.0-0-1.tmp", std::nullopt},  // no process 0
      {".a.12a-0-1.tmp", std::nullopt},
      {".a.1234567890-0-1.tmp", std::nullopt},  // beyond a process id
      {".a.4242-0-1.tmpx", std::nullopt},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(UniqueTempOwner(r.name), r.owner);
  }
}

TEST_F(AtomicFileTest, ALockFileThatIsNoRegularFileFailsAtOnceAndReadsStillWork) {
  WriteFile(File(), "[A]\nk=old\n");
  // Opening a FIFO normally blocks until its other end is opened, so a lock taken by a plain open
  // would hang here.
  ASSERT_EQ(mkfifo(WriteLock::LockPath(File()).c_str(), 0600), 0);
  fs::create_directory(WriteLock::LockPath(File("b.ini")));
  for (auto [name, reason] :
       {std::pair{"a.ini", ": not a regular file"}, std::pair{"b.ini", ": Is a directory"}}) {
    SCOPED_TRACE(name);
    const auto started = Clock::now();
    const std::string error =
        AccessError([&] { WriteProfileString(File(name), u"A", u"k", u"new"); });
    // The message names the lock file, not the INI file; b.ini itself does not even exist.
    EXPECT_THAT(error, HasSubstr(WriteLock::LockPath(File(name)).native() + reason));
    // Far below the lock deadline, so this also shows that an unusable lock file is not retried
    // until the deadline runs out.
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(1));
  }
  EXPECT_EQ(ReadProfileString(File(), u"A", u"k", u""), u"old");  // reads take no lock
  EXPECT_EQ(ReadFile(File()), "[A]\nk=old\n");
}

// A read takes any status but kOk for an empty document and so gives the default. A write must not
// do the same, or it would replace the FIFO with a new file; it raises the reason instead.
TEST_F(AtomicFileTest, ADataFileThatIsAFifoIsNeitherReadNorReplaced) {
  ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
  EXPECT_EQ(ReadProfileString(File(), u"A", u"k", u"dflt"), u"dflt");
  EXPECT_THAT(AccessError([&] { WriteProfileString(File(), u"A", u"k", u"v"); }),
              HasSubstr(File().native() + ": not a regular file"));
  EXPECT_TRUE(fs::is_fifo(File()));
}

// A process holding the lock for longer than the deadline: the writer gives up after the
// deadline, not before and not much after, and leaves the file as it was.
TEST_F(AtomicFileTest, ALockHeldByAnotherProcessFailsAfterTheDeadline) {
  WriteFile(File(), "[A]\nk=old\n");
  // The child sends one byte through this pipe once it holds the lock, so the timing below cannot
  // start too early.
  int locked[2];
  ASSERT_EQ(pipe(locked), 0);
  ChildProcesses holder;
  StartGate release;
  holder.Start([&] {
    const int fd = open(WriteLock::LockPath(File()).c_str(), O_RDONLY | O_CREAT, 0666);
    // The conditions run in order: the byte goes out only after open and flock have succeeded. The
    // descriptor stays open, which keeps the lock for as long as the child waits at the gate.
    const bool ok = fd >= 0 && flock(fd, LOCK_EX) == 0 && write(locked[1], "x", 1) == 1;
    release.Wait();
    return ok;
  });
  char c;
  ASSERT_EQ(read(locked[0], &c, 1), 1);
  const auto started = Clock::now();
  const std::string error = AccessError([&] { WriteProfileString(File(), u"A", u"k", u"new"); });
  const auto waited = Clock::now() - started;
  // Must come before WaitAll, since the child ends only after the gate opens.
  release.Open();
  EXPECT_TRUE(holder.WaitAll());
  close(locked[0]);
  close(locked[1]);
  EXPECT_THAT(error, HasSubstr(WriteLock::LockPath(File()).native() +
                               ": locked by another process for more than 5 s"));
  // The message speaks of 5 s; with that deadline a wait of 5.3 s passes, while 4.9 s or 6 s
  // fails.
  EXPECT_GE(waited, kLockDeadline);
  EXPECT_LT(waited, kLockDeadline + std::chrono::seconds(1));
  EXPECT_EQ(ReadFile(File()), "[A]\nk=old\n");
  WriteProfileString(File(), u"A", u"k", u"new");  // the lock went with its process
  EXPECT_EQ(ReadFile(File()), "[A]\nk=new\n");
}

TEST_F(AtomicFileTest, SymbolicLinksStayAndDanglingOnesGetTheirFile) {
  fs::create_directory(File("real"));
  // A relative link target counts from the folder of the link. Writing to chain.ini thus goes
  // through dangling.ini to real/target.ini, which the write has to create.
  fs::create_symlink("real/target.ini", File("dangling.ini"));
  fs::create_symlink("dangling.ini", File("chain.ini"));
  WriteProfileString(File("chain.ini"), u"A", u"k", u"v");
  EXPECT_TRUE(fs::is_symlink(File("chain.ini")));
  EXPECT_TRUE(fs::is_symlink(File("dangling.ini")));
  EXPECT_EQ(ReadFile(File("real") / "target.ini"), "[A]\nk=v\n");
  // Section and key are found without regard to case: "a" and "K" reach [A] and k.
  EXPECT_EQ(ReadProfileString(File("chain.ini"), u"a", u"K", u""), u"v");

  // Two links that point at each other never reach a file: the write reports the system's reason,
  // the read falls back to its default.
  fs::create_symlink("loop2.ini", File("loop1.ini"));
  fs::create_symlink("loop1.ini", File("loop2.ini"));
  EXPECT_THAT(AccessError([&] { WriteProfileString(File("loop1.ini"), u"A", u"k", u"v"); }),
              HasSubstr("Too many levels of symbolic links"));
  EXPECT_TRUE(fs::is_symlink(File("loop1.ini")));
  EXPECT_EQ(ReadProfileString(File("loop1.ini"), u"A", u"k", u"dflt"), u"dflt");
}

// Replacing puts a new file under the old name, so mode and owner survive only when they are
// carried over. A new file under a umask of 022 would typically get 0644, not the 0600 expected
// here.
TEST_F(AtomicFileTest, AReplacedFileKeepsItsModeAndOwner) {
  WriteFile(File(), "[A]\nk=1\n");
  fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
  // Giving a file to another owner takes root, so the owner part runs only then.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(File().c_str(), 65534, 65534), 0);
  }
  WriteProfileString(File(), u"A", u"k", u"2");
  EXPECT_EQ(ReadFile(File()), "[A]\nk=2\n");
  EXPECT_EQ(ModeOf(File()), 0600u);
  if (geteuid() == 0) {
    struct stat st {};
    ASSERT_EQ(stat(File().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
  }
}

// A file without any write bit is read-only for every writer, root included, as the classic
// read-only attribute is.
TEST_F(AtomicFileTest, AFileWithoutWriteBitsIsRefusedAndUntouched) {
  WriteFile(File(), "[A]\nk=1\n");
  fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_THAT(AccessError([&] { WriteProfileString(File(), u"A", u"k", u"2"); }),
              HasSubstr(File().native() + ": Permission denied"));
  EXPECT_EQ(ReadFile(File()), "[A]\nk=1\n");
  EXPECT_EQ(ModeOf(File()), 0444u);
  // This is the fixed temporary name of the locked writers for a.ini; a refusal must leave none
  // behind.
  EXPECT_FALSE(fs::exists(File(".a.ini.tmp")));
}

// Runs `body` in a child as the unprivileged user "nobody" when this process is root (as in CI),
// else as this user; the child's result comes back through its exit status.
template <typename Body>
bool AsUnprivilegedUser(Body body) {
  // A child is needed because setuid by root cannot be undone, and the later tests must keep their
  // rights.
  ChildProcesses child;
  child.Start([&] {
    if (geteuid() == 0) {
      const passwd* nobody = getpwnam("nobody");
      // The order matters: after setuid the process may no longer change its groups. A failed step
      // returns false, so the test fails rather than running the body as root.
      if (nobody == nullptr || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
          setuid(nobody->pw_uid) != 0) {
        return false;
      }
    }
    return body();
  });
  return child.WaitAll();
}

TEST_F(AtomicFileTest, AFileTheUserMayNotWriteIsRefusedInAFolderTheUserMayWrite) {
  fs::permissions(temp_.path(), fs::perms::all);  // 0777: the rename alone would succeed
  WriteFile(File(), "[A]\nk=1\n");
  fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
  // Without root the child is the file's owner, and 0644 would let it write. Mode 0400 takes that
  // right away; under root, "nobody" falls under the read-only bits for others.
  if (geteuid() != 0) fs::permissions(File(), fs::perms::owner_read);
  // The outcome travels as a bool, since a failed expectation inside the child would not be
  // recorded in this process.
  const bool refused = AsUnprivilegedUser([&] {
    try {
      WriteProfileString(File(), u"A", u"k", u"2");
    } catch (const Error& e) {
      return e.number() == kErrFileAccess &&
             ToUtf8(e.description()).ends_with(File().native() + ": Permission denied");
    }
    return false;
  });
  EXPECT_TRUE(refused);
  EXPECT_EQ(ReadFile(File()), "[A]\nk=1\n");
  EXPECT_FALSE(fs::exists(File(".a.ini.tmp")));
}

// The message must name the path the caller asked for, not a temporary file beside it.
TEST_F(AtomicFileTest, FailuresGiveTheSystemsReason) {
  const fs::path nowhere = File("no-such-folder") / "x.json";
  EXPECT_THAT(AccessError([&] { ReplaceFile(ReplaceTarget(nowhere), "{}"); }),
              HasSubstr(nowhere.native() + ": No such file or directory"));
  fs::create_directory(File("folder"));
  EXPECT_THAT(AccessError([&] { ReplaceFile(File("folder"), "{}"); }),
              HasSubstr(File("folder").native() + ": Is a directory"));
}

// The limit is inclusive: 5 bytes pass with a limit of 5 and fail with 4. A missing file has its
// own status, so that callers can start from an empty document there and still report real
// failures.
TEST_F(AtomicFileTest, ReadWholeFileRefusesWhatIsNoFileOrTooLarge) {
  WriteFile(File(), "12345");
  const FileRead ok = ReadWholeFile(File(), 5);
  EXPECT_EQ(ok.status, FileRead::Status::kOk);
  EXPECT_EQ(ok.bytes, "12345");
  const FileRead large = ReadWholeFile(File(), 4);
  EXPECT_EQ(large.status, FileRead::Status::kFailed);
  EXPECT_EQ(large.reason, "file too large");
  EXPECT_EQ(ReadWholeFile(File("missing"), 4).status, FileRead::Status::kMissing);
  ASSERT_EQ(mkfifo(File("fifo").c_str(), 0600), 0);
  EXPECT_EQ(ReadWholeFile(File("fifo"), 4).reason, "not a regular file");
}

}  // namespace
}  // namespace dremal::platform
