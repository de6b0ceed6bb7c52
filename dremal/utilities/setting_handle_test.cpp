#include "dremal/utilities/setting_handle.h"

#include <gtest/gtest.h>

#include "dremal/controls/numeric/num_input_box.h"
#include "dremal/host/headless/headless_host.h"
#include "dremal/module/classes.h"
#include "dremal/platform/ini_file.h"
#include "dremal/platform/temp_folder_test_util.h"

namespace dremal {
namespace {

// A form with one NumInputBox and a SettingHandle, its INI files in a temporary folder.
class SettingHandleTest : public ::testing::Test {
 protected:
  SettingHandleTest() : host_(Paths(folder_.path())) {
    auto& form = host_.NewForm(u"Form1");
    box_ =
        &static_cast<NumInputBox&>(form.Place(*FindControlClass(u"NumInputBox"), u"n1").control());
    handle_ = &static_cast<SettingHandle&>(
        form.Place(*FindControlClass(u"SettingHandle"), u"sh").control());
    box_->SetSectionName(u"Memo");
    box_->SetKeyName(u"Text");
    host_.SetUserMode(true);
  }

  static platform::PathMapping Paths(const std::filesystem::path& folder) {
    platform::PathMapping paths;
    paths.SetWorkingFolder(folder);
    paths.SetConfigFolder(folder);
    return paths;
  }

  platform::TempFolder folder_;
  headless::HeadlessHost host_;
  NumInputBox* box_ = nullptr;
  SettingHandle* handle_ = nullptr;
};

TEST_F(SettingHandleTest, LongAndMultiLineValuesComeBackWhole) {
  const std::u16string values[] = {std::u16string(1500, u'7'), u"line 1\r\nline 2\r\n",
                                   u"  padded  ", u"\"quoted\"", u"@\"not an escape"};
  for (const auto& value : values) {
    SCOPED_TRACE(ToUtf8(value.substr(0, 20)));
    box_->SetValue(value);
    handle_->SaveControlsToIni(Variant::Text(u"memo.ini"));
    box_->SetValue(u"");
    handle_->GetControlsFromIni(Variant::Text(u"memo.ini"));
    EXPECT_EQ(box_->Value(), value);
    EXPECT_EQ(handle_->GetIni(u"Memo", u"Text", Variant(), u"memo.ini"), Variant::Text(value));
  }
}

TEST_F(SettingHandleTest, FormWideSaveIsOneWriteWithTheSameResultAsKeyByKey) {
  box_->SetValue(u"120");
  handle_->SaveControlsToIni(Variant::Text(u"a.ini"));
  handle_->SaveAControlToIni(ObjectPtr(std::shared_ptr<void>(), host_.current_form()->Find(u"n1")),
                             u"b.ini");
  EXPECT_EQ(platform::LoadIni(folder_.path() / "a.ini").Serialize(),
            platform::LoadIni(folder_.path() / "b.ini").Serialize());
  EXPECT_EQ(platform::LoadIni(folder_.path() / "a.ini").Serialize(), "[Memo]\nText=120\n");
}

TEST_F(SettingHandleTest, AFileThatCannotBeWrittenFailsOnlyTheSingleKeyCall) {
  // A folder stands where the file would be.
  const std::filesystem::path blocked = folder_.path() / "sub" / "x.ini";
  std::filesystem::create_directories(blocked);
  const std::u16string name = FromUtf8(blocked.string());
  box_->SetValue(u"5");
  EXPECT_NO_THROW(handle_->SaveControlsToIni(Variant::Text(name)));
  EXPECT_THROW(handle_->SaveIni(u"S", u"K", Variant::Text(u"v"), name), Error);
  EXPECT_NO_THROW(handle_->GetControlsFromIni(Variant::Text(name)));
  EXPECT_EQ(box_->Value(), u"");  // nothing could be read: the default, which is empty
}

}  // namespace
}  // namespace dremal
