#include "dremal/controls/filename/file_name_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dremal/controls/filename/file_name_box.h"
#include "dremal/framework/text.h"
#include "dremal/host/headless/headless_host.h"
#include "tests/support/temp_folder.h"

namespace dremal {
namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}

// A FileNameBox on a headless form in run mode, whose working folder and drive D are a
// temporary folder; the message boxes it shows are kept as their trace lines.
class FileNameCheckTest : public ::testing::Test {
 protected:
  FileNameCheckTest() : host_(Paths(folder_.path())) {
    host_.SetUserMode(true);
    host_.SetTraceSink([this](const std::string& line) {
      if (line.starts_with("msgbox")) boxes_.push_back(line);
    });
    auto& form = host_.NewForm(u"Form1");
    box_ = &static_cast<FileNameBox&>(form.Place(FileNameBox::Class(), u"f1").control());
  }

  static platform::PathMapping Paths(const fs::path& folder) {
    platform::PathMapping paths;
    paths.SetWorkingFolder(folder);
    paths.SetConfigFolder(folder);
    paths.SetDrive(u'D', folder);
    return paths;
  }

  // The result of ValidateValue for `text` in `mode`, and the prompts it showed.
  std::pair<bool, std::vector<std::string>> Check(std::u16string text, int32_t mode) {
    boxes_.clear();
    box_->SetMode(mode);
    box_->SetText(std::move(text));
    const bool result = box_->ValidateValue();
    return {result, boxes_};
  }

  platform::TempFolder folder_;
  headless::HeadlessHost host_;
  FileNameBox* box_ = nullptr;
  std::vector<std::string> boxes_;
};

constexpr const char* kNotFound = "msgbox 16 \"Warning!!\" \"File or folder not found.\" -> 1";
constexpr const char* kInvalid =
    "msgbox 16 \"Warning!!\" \"Enter valid file or folder name.\" -> 1";
constexpr const char* kTooLong = "msgbox 16 \"Error\" \"Number of characters more than 255.\" -> 1";

// Names no host file can carry, and links that lead nowhere: the documented message and false,
// never a hang or a name that stands for another.
TEST_F(FileNameCheckTest, BadNamesGiveTheirMessage) {
  const fs::path& dir = folder_.path();
  Touch(dir / "a");
  Touch(dir / u8"\uFFFD.txt");  // what a careless conversion would turn a lone surrogate into
  fs::create_symlink("loop", dir / "loop");
  fs::create_symlink("nowhere", dir / "dangling");
  fs::create_symlink("Sub", dir / "link");
  fs::create_directory(dir / "Sub");
  struct Row {
    const char* name;
    std::u16string text;
    int32_t mode;
    bool result;
    std::vector<std::string> boxes;
  };
  const std::u16string nul_name = std::u16string(u"D:\\a") + u'\0' + u"b";
  const std::u16string lone_high = u"D:\\\xD800.txt";
  const std::u16string lone_low = u"D:\\\xDC00.txt";
  const Row rows[] = {
      {"32,767 characters", std::u16string(32767, u'a'), 1, false, {kTooLong}},
      {"255 characters pass the length rule", u"D:\\" + std::u16string(252, u'a'), 0, true, {}},
      {"a NUL inside", nul_name, 1, false, {kNotFound}},
      {"a NUL and nothing looked up", nul_name, 0, true, {}},
      {"a lone high surrogate", lone_high, 1, false, {kNotFound}},
      {"a lone low surrogate", lone_low, 3, false, {kNotFound}},
      {"a path through a loop of links", u"D:\\loop\\x", 1, false, {kNotFound}},
      {"the loop itself", u"D:\\loop", 3, false, {kInvalid}},
      {"a dangling link", u"dangling", 1, false, {kInvalid}},
      {"a link to a folder is a folder", u"D:\\LINK", 2, true, {}},
      {"a file as a folder", u"D:\\a\\b", 1, false, {kNotFound}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto [result, boxes] = Check(row.text, row.mode);
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(boxes, row.boxes);
  }
}

// Every part of a name too long for the check is empty but FileDrive, and reading it shows
// nothing with MessageShow false.
TEST_F(FileNameCheckTest, PartsOfAHugeNameAreEmpty) {
  box_->SetMessageShow(false);
  std::u16string huge = u"C:";
  while (huge.size() < 32767) huge += u"\\dir.x";
  box_->SetText(huge);
  FileNameBox& b = *box_;
  EXPECT_EQ(b.FilePath(), u"");
  EXPECT_EQ(b.FileTitle(), u"");
  EXPECT_EQ(b.FileExtension(), u"");
  EXPECT_EQ(b.FileName(), u"");
  EXPECT_EQ(b.FilePathBody(), u"");
  EXPECT_EQ(b.FileBody(), u"");
  EXPECT_EQ(b.ShortFileName(), u"");
  EXPECT_EQ(b.LongFileName(), u"");
  EXPECT_EQ(box_->FileDrive(), u"C");
  EXPECT_TRUE(boxes_.empty());
}

// The short form is the name itself only when its narrow form fits the 260-byte buffer of the
// short-name call; the long form has no such limit.
TEST_F(FileNameCheckTest, ShortFormFitsItsBuffer) {
  const std::u16string folder(80, u'日');  // 240 bytes in UTF-8
  const std::u16string file = u"本.txt";
  Touch(folder_.path() / ToUtf8(folder) / ToUtf8(file));
  const std::u16string name = u"D:\\" + folder + u"\\" + file;  // 251 bytes
  box_->SetText(name);
  EXPECT_EQ(box_->ShortFileName(), name);
  const std::u16string longer_file = u"本本本本.txt";
  Touch(folder_.path() / ToUtf8(folder) / ToUtf8(longer_file));
  const std::u16string longer =
      u"D:\\" + folder + u"\\" + longer_file;  // 260 bytes: no room for the NUL
  box_->SetText(longer);
  EXPECT_EQ(box_->ShortFileName(), u"");
  EXPECT_EQ(box_->LongFileName(), longer);
  EXPECT_TRUE(boxes_.empty());
}

// The lookup prefers the exact spelling, and otherwise comes back spelled as listed.
TEST_F(FileNameCheckTest, LookUpFindsTheListedSpelling) {
  const fs::path& dir = folder_.path();
  Touch(dir / "Data" / "report.txt");
  Touch(dir / "Data" / "REPORT.TXT");
  const platform::PathMapping& paths = host_.paths();
  struct Row {
    std::u16string name;
    std::optional<fs::path> path;
    int16_t kind;
  };
  const Row rows[] = {
      {u"D:\\Data\\REPORT.TXT", dir / "Data" / "REPORT.TXT", kPathFile},
      {u"d:\\data\\report.txt", dir / "Data" / "report.txt", kPathFile},
      {u"d:\\data\\Report.Txt", dir / "Data" / "REPORT.TXT", kPathFile},  // smallest in byte order
      {u"DATA", dir / "Data", kPathFolder},
      {u"data\\missing", std::nullopt, kPathNotFound},
      {u"", std::nullopt, kPathNotFound},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(ToUtf8(row.name));
    const std::optional<FoundEntry> found = LookUpEntry(row.name, paths);
    ASSERT_EQ(found.has_value(), row.path.has_value());
    if (!found) continue;
    EXPECT_EQ(found->path, *row.path);
    EXPECT_EQ(found->kind, row.kind);
  }
}

// The catalog holds 1001-1013 exactly; the blank after the backslash is ordinary in 1004 and
// full-width in 1006; an id outside it is "Undefined.".
TEST(FileNameCatalogTest, TextsAsWritten) {
  const MessageCatalog& c = FileNameCatalog();
  EXPECT_EQ(c.Get(1004, 1041), u"\\ が3つ以上連続しています");
  EXPECT_EQ(c.Get(1006, 1041), u"ドライブ名の直後が\\\u3000でありません");
  EXPECT_EQ(c.Get(1012, 1033), u"UNC name is given.Not give drive name.");
  EXPECT_EQ(c.Get(1000, 1033), u"Undefined.");
  EXPECT_EQ(c.Get(1014, 1041), u"未定義");
  EXPECT_EQ(c.Get(101, 1041), u"注意!!");
}

}  // namespace
}  // namespace dremal
