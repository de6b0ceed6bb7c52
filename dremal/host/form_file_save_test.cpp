// Saving form files: the file is replaced whole, keeps its mode and links, and a failure says
// why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "dremal/framework/error.h"
#include "dremal/framework/text.h"
#include "dremal/host/form_file.h"
#include "tests/support/temp_folder.h"

namespace dremal {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

FormRecord SmallForm() {
  FormRecord form;
  form.name = u"frmSaved";
  return form;
}

class FormFileSaveTest : public ::testing::Test {
 protected:
  fs::path File(const char* name) const { return temp_.path() / name; }
  platform::TempFolder temp_;
};

TEST_F(FormFileSaveTest, LinksStayAndTheModeIsKept) {
  platform::WriteFile(File("real.json"), "old");
  fs::permissions(File("real.json"), fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("real.json", File("link.json"));
  fs::create_symlink("new/target.json", File("dangling.json"));
  fs::create_directory(File("new"));

  WriteFormFile(File("link.json"), SmallForm());
  WriteFormFile(File("dangling.json"), SmallForm());
  const std::string saved = SerializeFormFile(SmallForm());
  EXPECT_TRUE(fs::is_symlink(File("link.json")));
  EXPECT_TRUE(fs::is_symlink(File("dangling.json")));
  EXPECT_EQ(platform::ReadFile(File("real.json")), saved);
  EXPECT_EQ(platform::ReadFile(File("new") / "target.json"), saved);
  EXPECT_EQ(fs::status(File("real.json")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  for (const auto& entry : fs::directory_iterator(temp_.path())) {
    EXPECT_FALSE(entry.path().filename().native().ends_with(".tmp")) << entry.path();
  }
}

TEST_F(FormFileSaveTest, AFailureGivesTheSystemsReasonAndLeavesTheFile) {
  const fs::path nowhere = File("no-such-folder") / "f.json";
  try {
    WriteFormFile(nowhere, SmallForm());
    ADD_FAILURE() << "no error raised";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrFileAccess);
    EXPECT_THAT(ToUtf8(e.description()),
                HasSubstr(nowhere.native() + ": No such file or directory"));
  }
  platform::WriteFile(File("read-only.json"), "old");
  fs::permissions(File("read-only.json"), fs::perms::owner_read);
  try {
    WriteFormFile(File("read-only.json"), SmallForm());
    ADD_FAILURE() << "no error raised";
  } catch (const Error& e) {
    EXPECT_THAT(ToUtf8(e.description()), HasSubstr("read-only.json: Permission denied"));
  }
  EXPECT_EQ(platform::ReadFile(File("read-only.json")), "old");
}

}  // namespace
}  // namespace dremal
