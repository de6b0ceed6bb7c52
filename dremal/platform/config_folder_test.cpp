/*
 * Checks how the configuration folder is chosen from the environment, created, and used to resolve
 * INI names. The tests build on one another's subject: first the choice alone, then EnsureFolder
 * on real folders, then ResolveIniPath, which needs both a mapping and a creatable folder.
 * Environment variables are replaced within a scope and files live in a temporary folder, so
 * results do not hang on the settings of the user who runs them.
 */
#include "dremal/platform/config_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>

#include "dremal/framework/error.h"
#include "dremal/framework/text.h"
#include "tests/support/temp_folder.h"

namespace dremal::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Runs `action`, expecting an Error with `number` whose description holds `text`.
template <typename Action>
void ExpectError(Action action, int32_t number, const std::string& text) {
  // An error of another type is not caught here and fails the test by itself. The failure for a
  // missing error is non-fatal, so later calls in the same test still run.
  try {
    action();
    ADD_FAILURE() << "no error raised";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), number);
    EXPECT_THAT(ToUtf8(e.description()), HasSubstr(text));
  }
}

TEST(DefaultConfigFolderTest, FollowsTheEnvironment) {
  struct Row {
    const char* label;
    const char* dremal_config_home;  // nullptr: unset
    const char* xdg_config_home;
    const char* home;
    std::string expected;
  };
  // The rows go down the order of precedence. An empty variable counts as unset, and a relative
  // path is dropped for XDG_CONFIG_HOME but made absolute for DREMAL_CONFIG_HOME.
  const Row rows[] = {
      {"own variable first", "/opt/app/conf", "/x", "/home/ann", "/opt/app/conf"},
      {"empty own variable is unset", "", "/x/cfg", "/home/ann", "/x/cfg/dremal"},
      {"XDG folder", nullptr, "/x/cfg", "/home/ann", "/x/cfg/dremal"},
      {"relative XDG folder is ignored", nullptr, "rel", "/home/ann", "/home/ann/.config/dremal"},
      {"empty XDG folder", nullptr, "", "/home/ann", "/home/ann/.config/dremal"},
      {"home", nullptr, nullptr, "/home/ann", "/home/ann/.config/dremal"},
      {"relative own folder", "conf", nullptr, "/home/ann", (fs::current_path() / "conf").native()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    // All three variables are set or unset for every row, so a value from the surrounding
    // environment cannot decide a result.
    ScopedEnv own("DREMAL_CONFIG_HOME", row.dremal_config_home);
    ScopedEnv xdg("XDG_CONFIG_HOME", row.xdg_config_home);
    ScopedEnv home("HOME", row.home);
    // Compares the text, which is stricter than comparing paths: "/x//cfg" and "/x/cfg" are equal
    // as paths but not here.
    EXPECT_EQ(DefaultConfigFolder().native(), row.expected);
  }
}

TEST(DefaultConfigFolderTest, WithoutHomeAsksTheUserDatabase) {
  ScopedEnv own("DREMAL_CONFIG_HOME", nullptr);
  ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
  ScopedEnv home("HOME", nullptr);
  const fs::path folder = DefaultConfigFolder();
  // Both outcomes are right, since the user running the test may have no entry in the database.
  EXPECT_TRUE(folder.empty() || folder.native().ends_with("/.config/dremal")) << folder;
}

TEST(EnsureFolderTest, CreatesPrivateFoldersAndKeepsExistingOnes) {
  TempFolder temp;
  const fs::path folder = temp.path() / "a" / "b" / "c";
  EnsureFolder(folder / "");  // a trailing slash is the same folder
  ASSERT_TRUE(fs::is_directory(folder));
  // Looks at the outermost and innermost folder, because missing parents must be as private as the
  // last one.
  for (const fs::path& created : {temp.path() / "a", folder}) {
    struct stat st {};
    ASSERT_EQ(stat(created.c_str(), &st), 0);
    // Asks only that group and others have no rights; the umask may take further bits from 0700,
    // so the exact mode is not fixed.
    EXPECT_EQ(st.st_mode & 077, 0u) << created;
  }
  // The folder now has 0750. If the second call set the mode to 0700 again, the group's read bit
  // would be gone.
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EnsureFolder(folder);
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::group_read, fs::perms::group_read);
}

// Covers a file in place of the folder, a file in place of a parent, and an empty path, which is a
// different error (76).
TEST(EnsureFolderTest, SomethingInTheWayIsAnAccessError) {
  TempFolder temp;
  const fs::path file = temp.path() / "file";
  std::ofstream(file) << "x";
  ExpectError([&] { EnsureFolder(file); }, kErrFileAccess, file.native() + ": Not a directory");
  ExpectError([&] { EnsureFolder(file / "sub"); }, kErrFileAccess, "Not a directory");
  ExpectError([&] { EnsureFolder({}); }, kErrPathNotFound, "Path not found");
}

class ResolveIniPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Neither level of this folder exists yet, so a test can tell from its presence whether a call
    // created it.
    mapping_.SetConfigFolder(config());
    mapping_.SetDrive(u'D', temp_.path());
    mapping_.SetWorkingFolder(temp_.path());
    // The capital matters: it shows which kinds of name are matched without regard to case.
    fs::create_directories(temp_.path() / "Conf");
  }
  fs::path config() const { return temp_.path() / "cfg" / "dremal"; }

  TempFolder temp_;
  PathMapping mapping_;
};

TEST_F(ResolveIniPathTest, BareNamesLiveInTheConfigFolder) {
  EXPECT_EQ(ResolveIniPath(mapping_, u"app.ini"), config() / "app.ini");
  EXPECT_TRUE(fs::is_directory(config()));
  std::ofstream(config() / "Other.INI") << "";
  // The result has the spelling of the file found on disk, not the one asked for; otherwise a
  // second file would appear on a case-sensitive file system.
  EXPECT_EQ(ResolveIniPath(mapping_, u"other.ini"), config() / "Other.INI");
}

TEST_F(ResolveIniPathTest, NamesWithAFolder) {
  struct Row {
    const char* label;
    std::u16string name;
    fs::path expected;
  };
  // Names with a backslash find the existing "Conf" for "conf", while those with "/" are taken as
  // written and keep "conf".
  const Row rows[] = {
      {"Windows form", u"d:\\conf\\app.ini", temp_.path() / "Conf" / "app.ini"},
      {"relative Windows form", u"conf\\app.ini", temp_.path() / "Conf" / "app.ini"},
      {"host path", u"/etc/app.ini", "/etc/app.ini"},
      {"relative host path", u"conf/app.ini", temp_.path() / "conf" / "app.ini"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(ResolveIniPath(mapping_, row.name), row.expected);
  }
  // A name with a folder part has no use for the configuration folder, so none may be created.
  EXPECT_FALSE(fs::exists(config()));
}

TEST_F(ResolveIniPathTest, NamesThatMapNowhere) {
  ExpectError([&] { ResolveIniPath(mapping_, u"Q:\\app.ini"); }, kErrPathNotFound,
              "Path not found: Q:\\app.ini");
  ExpectError([&] { ResolveIniPath(mapping_, u"\\\\server\\share\\app.ini"); }, kErrPathNotFound,
              "Path not found");
  // The length 3 is given because a literal without it would end at the NUL and become the valid
  // name "a".
  for (std::u16string name : {std::u16string(), std::u16string(u"."), std::u16string(u".."),
                              std::u16string(u"a\0b", 3)}) {
    ExpectError([&] { ResolveIniPath(mapping_, name); }, kErrBadFileName, "Bad file name");
  }
  // Comes last, since it takes the configuration folder away from the mapping; a bare name then
  // has nowhere to live.
  mapping_.SetConfigFolder({});
  ExpectError([&] { ResolveIniPath(mapping_, u"app.ini"); }, kErrPathNotFound, "Path not found");
}

TEST_F(ResolveIniPathTest, UncreatableConfigFolderIsAnAccessError) {
  // A file named "cfg" blocks the parent of config(). The expected text is only the path up to
  // "cfg", so it matches whether the message names that or the folder below it.
  std::ofstream(temp_.path() / "cfg") << "x";
  ExpectError([&] { ResolveIniPath(mapping_, u"app.ini"); }, kErrFileAccess,
              (temp_.path() / "cfg").native());
}

}  // namespace
}  // namespace dremal::platform
