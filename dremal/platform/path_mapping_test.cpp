/*
 * Checks the name mapping in both directions, and the drive table that feeds it, against a real
 * folder tree and against paths that need not exist. The fixture builds the tree and points drive
 * D and the working folder into it. Table-driven tests then run one name per row and compare the
 * result as text, with "$" in a row standing for the temporary folder, whose path is known only at
 * run time. The remaining tests change drives or the working folder between lookups, or build the
 * mapping from the environment.
 */
#include "dremal/platform/path_mapping.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <string>

#include "dremal/framework/text.h"
#include "tests/support/temp_folder.h"

namespace dremal::platform {
namespace {

namespace fs = std::filesystem;

// A fresh folder, removed with everything in it at the end of the test.

void Touch(const fs::path& file) { std::ofstream(file) << "x"; }

// GoogleTest makes a new fixture for each test, so drives changed in one test do not reach the
// next. The tree holds case.txt beside CASE.txt and therefore needs a case-sensitive file system:
// elsewhere both names would be one file and the rows about spelling would fail.
class PathMappingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root() / "Data" / "Sub");
    Touch(root() / "Data" / "Sub" / "File.TXT");
    Touch(root() / "Data" / "readme.md");
    Touch(root() / "Data" / "\xC3\x84rger.txt");  // "Ärger.txt"
    Touch(root() / "Data" / "case.txt");
    Touch(root() / "Data" / "CASE.txt");
    // Drive C keeps its default folder "/", so C and D both hold the tree; D has to win by its
    // longer folder.
    mapping_.SetDrive(u'd', root());
    // One level below drive D's folder, so a single ".." stays inside the drive and a second one
    // is already stopped.
    mapping_.SetWorkingFolder(root() / "Data");
  }
  const fs::path& root() const { return temp_.path(); }

  TempFolder temp_;
  PathMapping mapping_;
};

TEST_F(PathMappingTest, ToHostPath) {
  struct Row {
    const char* label;
    std::u16string name;
    std::optional<std::string> expected;  // "$" stands for the temporary folder (drive D)
  };
  // Two rows need care. "Case.Txt" matches both case.txt and CASE.txt, and 'A' (0x41) sorts before
  // 'a' (0x61), so CASE.txt is expected. The NUL row passes its length, 6, because a string built
  // from the bare literal would end at the NUL and become the valid name "D:\a".
  const Row rows[] = {
      {"components matched without case", u"D:\\data\\sub\\file.txt", "$/Data/Sub/File.TXT"},
      {"slashes after a drive, a new file", u"d:/DATA/SUB/new.txt", "$/Data/Sub/new.txt"},
      {"missing folder keeps the rest", u"D:\\Nope\\sub\\x.txt", "$/Nope/sub/x.txt"},
      {"drive alone", u"D:", "$"},
      {"drive root", u"D:\\", "$"},
      {"drive-relative", u"D:data\\sub", "$/Data/Sub"},
      {"dot-dot stops at the drive", u"D:\\..\\..\\data", "$/Data"},
      {"dot and dot-dot", u"D:\\data\\.\\sub\\..\\README.MD", "$/Data/readme.md"},
      {"empty components", u"D:\\\\data\\\\sub\\", "$/Data/Sub"},
      {"Latin letters fold", u"D:\\data\\\u00E4RGER.TXT", "$/Data/\xC3\x84rger.txt"},
      {"exact spelling wins", u"D:\\data\\case.txt", "$/Data/case.txt"},
      {"else the smallest match", u"D:\\data\\Case.Txt", "$/Data/CASE.txt"},
      {"unmapped drive", u"E:\\x.txt", std::nullopt},
      {"UNC name", u"\\\\server\\share\\x.txt", std::nullopt},
      {"device name", u"\\\\?\\D:\\data", std::nullopt},
      {"empty name", u"", std::nullopt},
      {"NUL in the name", std::u16string(u"D:\\a\0b", 6), std::nullopt},
      {"relative to the working folder", u"sub\\file.txt", "$/Data/Sub/File.TXT"},
      {"relative, going up", u"..\\DATA\\Sub", "$/Data/Sub"},
      {"relative dot-dot stops at the drive", u"..\\..\\..\\x.ini", "$/x.ini"},
      {"relative dot-dot up and down inside the drive", u"..\\data\\..\\..\\Data\\sub",
       "$/Data/Sub"},
      {"root of the current drive", u"\\data\\sub", "$/Data/Sub"},
      {"relative host path, no case matching", u"sub/file.txt", "$/Data/sub/file.txt"},
      {"absolute host path", u"/etc/hostname", "/etc/hostname"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    std::optional<fs::path> host = mapping_.ToHostPath(row.name);
    if (!row.expected) {
      EXPECT_EQ(host, std::nullopt);
      continue;
    }
    std::string expected = *row.expected;
    if (expected.starts_with("$")) expected = root().native() + expected.substr(1);
    // Stops the whole test, not just this row, since the next line dereferences the optional.
    ASSERT_TRUE(host.has_value());
    // Compared as strings because path equality would overlook a doubled slash.
    EXPECT_EQ(host->native(), expected);
  }
}

TEST_F(PathMappingTest, ToWindowsName) {
  mapping_.SetDrive(u'M', "/mnt/media");
  struct Row {
    const char* label;
    std::string path;  // "$" stands for the temporary folder (drive D)
    std::u16string expected;
  };
  // "/mnt/mediafiles" starts with the text "/mnt/media", but its second component differs, so it
  // falls to drive C.
  const Row rows[] = {
      {"inside drive D", "$/Data/Sub/File.TXT", u"D:\\Data\\Sub\\File.TXT"},
      {"drive D's folder", "$", u"D:\\"},
      {"not normal", "$/Data/../Data/./Sub/", u"D:\\Data\\Sub"},
      {"relative to the working folder", "Sub/x", u"D:\\Data\\Sub\\x"},
      {"drive C holds the rest", "/usr/lib", u"C:\\usr\\lib"},
      {"root", "/", u"C:\\"},
      {"longest folder wins", "/mnt/media/a", u"M:\\a"},
      {"a prefix by text only is not a folder", "/mnt/mediafiles", u"C:\\mnt\\mediafiles"},
      {"UTF-8 names", "/caf\xC3\xA9", u"C:\\caf\u00E9"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    std::string path = row.path;
    if (path.starts_with("$")) path = root().native() + path.substr(1);
    EXPECT_EQ(mapping_.ToWindowsName(path), row.expected);
  }
}

TEST_F(PathMappingTest, NamesRoundTripThroughBothDirections) {
  const fs::path file = root() / "Data" / "Sub" / "File.TXT";
  EXPECT_EQ(mapping_.ToHostPath(mapping_.ToWindowsName(file)), file);

  // Without a drive holding it, a host path stays in host form and maps back to itself.
  mapping_.SetDrive(u'C', {});
  EXPECT_EQ(mapping_.ToWindowsName("/usr/lib"), u"/usr/lib");
  EXPECT_EQ(mapping_.ToHostPath(u"/usr/lib"), fs::path("/usr/lib"));
  EXPECT_EQ(mapping_.ToHostPath(u"C:\\usr"), std::nullopt);
}

TEST_F(PathMappingTest, RelativeDriveFolderFollowsTheWorkingFolder) {
  mapping_.SetDrive(u'R', "Sub");
  EXPECT_EQ(mapping_.ToHostPath(u"r:\\FILE.txt"), root() / "Data" / "Sub" / "File.TXT");
  mapping_.SetWorkingFolder(root());
  // The folder is joined at lookup, so "Sub" has moved from Data/Sub to a folder that does not
  // exist, and is still returned.
  EXPECT_EQ(mapping_.DriveFolder(u'R'), root() / "Sub");
}

// Sets an environment variable for the scope of a test, restoring the old value after.

TEST(PathMappingEnvironmentTest, DrivesFromTheEnvironment) {
  // Covers a lower-case letter, blanks around a letter, an entry without "=", two letters, a
  // digit, a drive unmapped by a later entry (F), and a replaced default (C).
  ScopedEnv drives("DREMAL_DRIVES", "d=/mnt/data; E =rel;bad;XY=/x;1=/one;F=/f;F=;C=/srv/c");
  const PathMapping mapping = PathMapping::FromEnvironment();
  EXPECT_EQ(mapping.DriveFolder(u'D'), fs::path("/mnt/data"));
  EXPECT_EQ(mapping.DriveFolder(u'e'), fs::current_path() / "rel");
  EXPECT_EQ(mapping.DriveFolder(u'F'), std::nullopt);
  EXPECT_EQ(mapping.DriveFolder(u'X'), std::nullopt);
  EXPECT_EQ(mapping.DriveFolder(u'C'), fs::path("/srv/c"));
  EXPECT_EQ(mapping.ToWindowsName("/mnt/data/x"), u"D:\\x");
}

TEST(PathMappingEnvironmentTest, DefaultsWithoutTheVariable) {
  // Keeps a value set in the shell that runs the tests from adding drives.
  ScopedEnv drives("DREMAL_DRIVES", nullptr);
  const PathMapping mapping = PathMapping::FromEnvironment();
  EXPECT_EQ(mapping.DriveFolder(u'C'), fs::path("/"));
  EXPECT_EQ(mapping.DriveFolder(u'D'), std::nullopt);
  EXPECT_EQ(mapping.working_folder(), fs::current_path());
}

}  // namespace
}  // namespace dremal::platform
