#include "dremal/utilities/setting_handle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "dremal/controls/numeric/num_input_box.h"
#include "dremal/host/headless/headless_host.h"
#include "dremal/module/classes.h"
#include "dremal/platform/ini_file.h"
#include "dremal/platform/settings_store.h"
#include "tests/support/temp_folder.h"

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

  // Another NumInputBox on the form, with its names and DefaultValue.
  NumInputBox& Place(const char16_t* name, std::u16string section, std::u16string key,
                     std::u16string default_value = u"") {
    auto& box = static_cast<NumInputBox&>(
        host_.current_form()->Place(*FindControlClass(u"NumInputBox"), name).control());
    host_.SetUserMode(false);
    box.SetSectionName(std::move(section));
    box.SetKeyName(std::move(key));
    box.SetDefaultValue(std::move(default_value));
    host_.SetUserMode(true);
    return box;
  }

  static platform::PathMapping Paths(const std::filesystem::path& folder) {
    platform::PathMapping paths;
    paths.SetWorkingFolder(folder);
    paths.SetConfigFolder(folder);
    return paths;
  }

  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_.path() / name, std::ios::binary) << bytes;
  }

  // Must stay declared before host_, whose constructor argument uses its path; the host is then
  // also destroyed first, while the folder still exists.
  platform::TempFolder folder_;
  headless::HeadlessHost host_;
  NumInputBox* box_ = nullptr;
  SettingHandle* handle_ = nullptr;
};

TEST_F(SettingHandleTest, LongAndMultiLineValuesComeBackWhole) {
  // Text that a plain INI line could lose: great length, line breaks, outer spaces, quotes, and a
  // leading mark that looks like an escape.
  const std::u16string values[] = {std::u16string(1500, u'7'), u"line 1\r\nline 2\r\n",
                                   u"  padded  ", u"\"quoted\"", u"@\"not an escape"};
  for (const auto& value : values) {
    SCOPED_TRACE(ToUtf8(value.substr(0, 20)));
    box_->SetValue(value);
    handle_->SaveControlsToIni(Variant::Text(u"memo.ini"));
    // Emptied so that the value compared below can come only from the file.
    box_->SetValue(u"");
    handle_->GetControlsFromIni(Variant::Text(u"memo.ini"));
    EXPECT_EQ(box_->Value(), value);
    EXPECT_EQ(handle_->GetIni(u"Memo", u"Text", Variant(), u"memo.ini"), Variant::Text(value));
  }
}

TEST_F(SettingHandleTest, FormWideSaveIsOneWriteWithTheSameResultAsKeyByKey) {
  box_->SetValue(u"120");
  handle_->SaveControlsToIni(Variant::Text(u"a.ini"));
  // The empty shared_ptr makes this a pointer that owns nothing: the form keeps the control.
  handle_->SaveAControlToIni(ObjectPtr(std::shared_ptr<void>(), host_.current_form()->Find(u"n1")),
                             u"b.ini");
  EXPECT_EQ(platform::LoadIni(folder_.path() / "a.ini").Serialize(),
            platform::LoadIni(folder_.path() / "b.ini").Serialize());
  // Two empty results would also be equal, so the exact text is checked too.
  EXPECT_EQ(platform::LoadIni(folder_.path() / "a.ini").Serialize(), "[Memo]\nText=120\n");
}

TEST_F(SettingHandleTest, AFileThatCannotBeWrittenFailsOnlyTheSingleKeyCall) {
  // A folder stands where the file would be.
  const std::filesystem::path blocked = folder_.path() / "sub" / "x.ini";
  std::filesystem::create_directories(blocked);
  const std::u16string name = FromUtf8(blocked.string());
  // A value other than the default, so the last check shows that the failed load replaced it.
  box_->SetValue(u"5");
  EXPECT_NO_THROW(handle_->SaveControlsToIni(Variant::Text(name)));
  EXPECT_THROW(handle_->SaveIni(u"S", u"K", Variant::Text(u"v"), name), Error);
  EXPECT_NO_THROW(handle_->GetControlsFromIni(Variant::Text(name)));
  EXPECT_EQ(box_->Value(), u"");  // nothing could be read: the default, which is empty
}

// One control whose names or value the file or the store cannot hold is skipped; every other
// control is saved.
TEST_F(SettingHandleTest, AControlThatCannotBeSavedIsSkippedAndTheOthersAreSaved) {
  auto& form = *host_.current_form();
  const auto place = [&](const char16_t* name, std::u16string section, std::u16string key,
                         std::u16string value) {
    auto& box =
        static_cast<NumInputBox&>(form.Place(*FindControlClass(u"NumInputBox"), name).control());
    host_.SetUserMode(false);
    box.SetSectionName(std::move(section));
    box.SetKeyName(std::move(key));
    host_.SetUserMode(true);
    box.SetValue(std::move(value));
  };
  box_->SetValue(u"first");
  // Read back, "a=b" would split at its first equals sign, and the bracket in the next section
  // name would end its header early.
  place(u"bad", u"Memo", u"a=b", u"x");
  place(u"bad2", u"Me]mo", u"k", u"x");
  // The length 3 keeps the null character and the "l"; without it the key would be just "n".
  place(u"bad3", u"Memo", std::u16string(u"n\0l", 3), u"x");
  // A lone surrogate has no valid UTF-8 form.
  place(u"bad4", u"Memo", u"Surrogate", std::u16string(1, char16_t{0xD800}));
  // Placed after the bad ones, so its entry shows that saving went on past them.
  place(u"last", u"Memo", u"Last", u"last");

  handle_->SaveControlsToIni(Variant::Text(u"skip.ini"));
  EXPECT_EQ(platform::LoadIni(folder_.path() / "skip.ini").Serialize(),
            "[Memo]\nText=first\nLast=last\n");

  handle_->SaveControlsToRegistry(Variant::Text(u"App"));
  auto& store = host_.settings();
  EXPECT_EQ(store.Get(u"App", u"Memo", u"Text"), u"first");
  EXPECT_EQ(store.Get(u"App", u"Memo", u"Last"), u"last");
  EXPECT_EQ(store.Get(u"App", u"Memo", u"a=b"), u"x");  // the store can hold that name
  EXPECT_EQ(store.Get(u"App", u"Memo", u"Surrogate"), std::nullopt);
}

TEST_F(SettingHandleTest, FormWideRegistryLoadMatchesNamesAsTheStoreDoes) {
  // Section, key and, below, application name differ from those used to load only in case.
  host_.settings().Set(u"App", u"MEMO", u"text", u"stored");
  box_->SetValue(u"");
  handle_->GetControlsFromRegistry(Variant::Text(u"app"));
  EXPECT_EQ(box_->Value(), u"stored");
  handle_->GetControlsFromRegistry(Variant::Text(u"Other"));
  EXPECT_EQ(box_->Value(), u"");  // the DefaultValue
}

// A form whose controls come in another order than the file's keys, with sections in turn, a
// key two controls share, one the file lacks and one in a later header of its section: each
// control gets what a lookup of its own names gives.
TEST_F(SettingHandleTest, FormWideIniLoadGivesEachControlItsOwnKeyInAnyOrder) {
  WriteFile("order.ini",
            "[A]\nk1=a1\nk2=a2\n[B]\nk1=b1\n[a]\nk3=a3\n[B]\nk2=b2\nk1=not the first\n");
  NumInputBox* boxes[] = {&Place(u"x1", u"B", u"K2"), &Place(u"x2", u"a", u"k1"),
                          &Place(u"x3", u"B", u"k1"), &Place(u"x4", u"A", u"K3"),
                          &Place(u"x5", u"A", u"k1"), &Place(u"x6", u" b ", u"missing", u"d"),
                          &Place(u"x7", u"A", u"k2")};
  handle_->GetControlsFromIni(Variant::Text(u"order.ini"));
  const std::u16string expected[] = {u"b2", u"a1", u"b1", u"a3", u"a1", u"d", u"a2"};
  for (size_t i = 0; i < std::size(boxes); ++i) EXPECT_EQ(boxes[i]->Value(), expected[i]) << i;
}

// The store load: stored values, DefaultValue for a missing key (names match only the ASCII
// letters without regard to case), the empty value for an empty name, and for every control
// when the store cannot be read.
TEST_F(SettingHandleTest, FormWideRegistryLoadOfSeveralControls) {
  auto& store = host_.settings();
  store.Set(u"App", u"Ma\u00DF", u"K\u00E4se", u"cheese");
  store.Set(u"App", u"Memo", u"Text", u"memo");
  NumInputBox& same_letters = Place(u"s1", u"MA\u00DF", u"k\u00E4SE", u"d1");
  NumInputBox& other_umlaut = Place(u"s2", u"Ma\u00DF", u"K\u00C4se", u"d2");
  NumInputBox& no_key = Place(u"s3", u"Memo", u"", u"d3");
  box_->SetValue(u"old");
  no_key.SetValue(u"old");
  handle_->GetControlsFromRegistry(Variant::Text(u"app"));
  EXPECT_EQ(box_->Value(), u"memo");
  EXPECT_EQ(same_letters.Value(), u"cheese");
  EXPECT_EQ(other_umlaut.Value(), u"d2");
  EXPECT_EQ(no_key.Value(), u"");

  // A store that is not a database: every control gets the empty value.
  headless::HeadlessHost broken_host(Paths(folder_.path() / "broken"));
  std::filesystem::create_directories(folder_.path() / "broken");
  WriteFile("broken/settings.sqlite3", "not a database");
  auto& form = broken_host.NewForm(u"Form1");
  auto& box =
      static_cast<NumInputBox&>(form.Place(*FindControlClass(u"NumInputBox"), u"b").control());
  auto& handle =
      static_cast<SettingHandle&>(form.Place(*FindControlClass(u"SettingHandle"), u"h").control());
  box.SetSectionName(u"Memo");
  box.SetKeyName(u"Text");
  broken_host.SetUserMode(true);
  box.SetValue(u"old");
  handle.GetControlsFromRegistry(Variant::Text(u"App"));
  EXPECT_EQ(box.Value(), u"");
}

// A settings server that cannot be reached (settings-server.conf in the configuration folder):
// the store's operations stay silent as with a broken file, the loads give the empty value, and
// no SQLite file appears in its place.
TEST_F(SettingHandleTest, AServerThatCannotBeReachedIsSilent) {
  platform::ScopedEnv unset(platform::kSettingsServerVariable, nullptr);
  const std::filesystem::path config = folder_.path() / "away";
  std::filesystem::create_directories(config);
  WriteFile("away/settings-server.conf", "host=" + (config / "no-server").native() +
                                             " dbname=settings connect_timeout=2\n");
  headless::HeadlessHost away_host(Paths(config));
  auto& form = away_host.NewForm(u"Form1");
  auto& box =
      static_cast<NumInputBox&>(form.Place(*FindControlClass(u"NumInputBox"), u"b").control());
  auto& handle =
      static_cast<SettingHandle&>(form.Place(*FindControlClass(u"SettingHandle"), u"h").control());
  box.SetSectionName(u"Memo");
  box.SetKeyName(u"Text");
  away_host.SetUserMode(true);
  box.SetValue(u"old");
  handle.SaveControlsToRegistry(Variant::Text(u"App"));
  handle.SaveRegistry(u"Memo", u"Text", Variant::Text(u"v"), u"App");
  EXPECT_TRUE(handle.GetRegistry(u"Memo", u"Text", Variant::Text(u"d"), u"App").IsEmpty());
  EXPECT_EQ(box.Value(), u"old");
  handle.GetControlsFromRegistry(Variant::Text(u"App"));
  EXPECT_EQ(box.Value(), u"");
  EXPECT_FALSE(std::filesystem::exists(config / platform::kSettingsFileName));
}

}  // namespace
}  // namespace dremal
