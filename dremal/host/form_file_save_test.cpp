// Saving form files: the file is replaced whole, keeps its mode and links, and a failure says
// why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "dremal/framework/error.h"
#include "dremal/framework/text.h"
#include "dremal/host/form_file.h"
#include "tests/support/temp_folder.h"

namespace dremal {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A form with no controls and every field but the name at its default. Two calls give equal
// records, so a test can save one and compare the file with the serialized text of another.
FormRecord SmallForm() {
  FormRecord form;
  form.name = u"frmSaved";
  return form;
}

// gtest builds a new fixture object for each test, so the files of one test are not seen by the
// next.
class FormFileSaveTest : public ::testing::Test {
 protected:
  fs::path File(const char* name) const { return temp_.path() / name; }
  platform::TempFolder temp_;
};

TEST_F(FormFileSaveTest, LinksStayAndTheModeIsKept) {
  platform::WriteFile(File("real.json"), "old");
  fs::permissions(File("real.json"), fs::perms::owner_read | fs::perms::owner_write);
  // A relative target is resolved from the folder of the link, not from the working directory, so
  // this one leads to the real.json beside it.
  fs::create_symlink("real.json", File("link.json"));
  // The link dangles because target.json does not exist yet. Its folder is made on the next line,
  // since the save puts its temporary file there and does not create folders.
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

// The id of a process that has ended.
pid_t EndedProcess() {
  // The child leaves through _exit, so it runs none of the exit handlers and flushes none of the
  // buffers it copied from the test process. The wait matters too: an ended child that nobody has
  // waited for still holds its process id and would look alive.
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  int status = 0;
  waitpid(pid, &status, 0);
  return pid;
}

// A save removes the temporaries that killed saves left in its folder: those of a process that
// no longer runs, older than a minute. A running writer's, a young one, an INI writer's locked
// temporary, other names and folders stay.
TEST_F(FormFileSaveTest, ASaveRemovesTheLitterOfKilledSaves) {
  const std::string dead = std::to_string(EndedProcess());
  const std::string alive = std::to_string(getpid());
  // Two minutes is past the one-minute age from which a temporary counts as litter.
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(2);
  struct Entry {
    std::string name;
    bool is_old, folder, removed;
  };
  // The first two rows meet every condition for removal. Each later row breaks one: a fresh file,
  // a running process, another name pattern, no leading dot, a letter in place of a number, and a
  // folder.
  const Entry entries[] = {
      {".a.form.json." + dead + "-0-123456.tmp", true, false, true},
      {".other.json." + dead + "-17-9.tmp", true, false, true},
      {".b.form.json." + dead + "-1-5.tmp", false, false, false},
      {".c.form.json." + alive + "-2-7.tmp", true, false, false},
      {".d.ini.tmp", true, false, false},
      {"e." + dead + "-0-1.tmp", true, false, false},
      {".f.form.json." + dead + "-x-1.tmp", true, false, false},
      {".g.form.json." + dead + "-0-1.tmp", true, true, false},
  };
  for (const Entry& e : entries) {
    if (e.folder) {
      fs::create_directory(File(e.name.c_str()));
    } else {
      platform::WriteFile(File(e.name.c_str()), "half a form");
    }
    // The age is set after the write, because writing sets the modification time to now.
    if (e.is_old) fs::last_write_time(File(e.name.c_str()), old);
  }
  WriteFormFile(File("saved.form.json"), SmallForm());
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(fs::exists(File(e.name.c_str())), !e.removed);
  }
  EXPECT_TRUE(fs::exists(File("saved.form.json")));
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
  // A rename needs write permission on the folder and not on the file it replaces, so the refusal
  // has to come from looking at the file's own permissions.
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
