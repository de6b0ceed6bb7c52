// The text parameters of the typed C++ API, across the kinds of class that have them: each takes
// UTF-16 and UTF-8 (TextArg) and holds the same UTF-16 text either way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dremal/controls/choice/boolean_box.h"
#include "dremal/controls/choice/multi_option.h"
#include "dremal/controls/filename/file_name_box.h"
#include "dremal/controls/lists/drop_down_combo.h"
#include "dremal/controls/lists/list_box_ex.h"
#include "dremal/controls/lists/move_list.h"
#include "dremal/controls/numeric/num_input_box.h"
#include "dremal/controls/text/memo_box.h"
#include "dremal/dialogs/file_dialog_box.h"
#include "dremal/dialogs/message_box.h"
#include "dremal/framework/font.h"
#include "dremal/framework/text.h"
#include "dremal/host/headless/headless_host.h"
#include "dremal/host/intrinsic_controls.h"
#include "dremal/module/classes.h"
#include "dremal/utilities/setting_handle.h"
#include "tests/support/temp_folder.h"

namespace dremal {
namespace {

// A form holding one control of each kind whose text members the table below sets, its files in
// a temporary folder.
class TypedTextTest : public ::testing::Test {
 public:
  // Members are initialized in the order of their declaration, whatever the order here: the folder
  // must exist before the host gets its path, the host before it makes the form, and the form
  // before controls are placed on it. Keep the declarations below in that order.
  TypedTextTest()
      : host_(Paths(folder_.path())),
        form_(host_.NewForm("Form1")),
        number_(form_.Place<NumInputBox>("txtNumber")),
        memo_(form_.Place<MemoBox>("txtMemo")),
        file_name_(form_.Place<FileNameBox>("txtFile")),
        boolean_(form_.Place<BooleanBox>("chkBoolean")),
        options_(form_.Place<MultiOption>("optChoice")),
        combo_(form_.Place<DropDownCombo>("cmbCombo")),
        list_(form_.Place<DropDownList>("cmbList")),
        list_box_(form_.Place<ListBoxEx>("lstItems")),
        move_list_(form_.Place<MoveList>("mlsItems")),
        dialog_(form_.Place<FileDialogBox>("dlgFile")),
        message_(form_.Place<MessageBox>("msgBox")),
        settings_(form_.Place<SettingHandle>("setForm")),
        label_(form_.Place<IntrinsicLabel>("lblCaption")),
        text_box_(form_.Place<IntrinsicTextBox>("txtPlain")),
        list_widget_(form_.Place<IntrinsicListBox>("lstPlain")) {}

  // Static because it runs while the fixture is still being built. Both folders are the temporary
  // one, so a file saved under a bare name, as "texts.ini" is, can be found there.
  static platform::PathMapping Paths(const std::filesystem::path& folder) {
    platform::PathMapping paths;
    paths.SetWorkingFolder(folder);
    paths.SetConfigFolder(folder);
    return paths;
  }

  // Declared first and so destroyed last, after the host that works in it.
  platform::TempFolder folder_;
  headless::HeadlessHost host_;
  // This and the controls below are references: the fixture does not own them, and they must not
  // be used once the host is gone.
  headless::HeadlessForm& form_;
  NumInputBox& number_;
  MemoBox& memo_;
  FileNameBox& file_name_;
  BooleanBox& boolean_;
  MultiOption& options_;
  DropDownCombo& combo_;
  DropDownList& list_;
  ListBoxEx& list_box_;
  MoveList& move_list_;
  FileDialogBox& dialog_;
  MessageBox& message_;
  SettingHandle& settings_;
  IntrinsicLabel& label_;
  IntrinsicTextBox& text_box_;
  IntrinsicListBox& list_widget_;
};

// Each text setter and method, given UTF-8 (Latin, Japanese, beyond U+FFFF, invalid) and UTF-16,
// holds the UTF-16 text: an invalid UTF-8 sequence is held as U+FFFD, as Variant::Text holds it.
TEST_F(TypedTextTest, TextSettersAndMethodsTakeUtf8AndUtf16Alike) {
  using Texts = std::vector<std::u16string>;
  // Sets the text and gives back each place that then holds it.
  using Use = std::function<Texts(TypedTextTest&, TextArg)>;
  // One row for each setter or method under test. A function gets its own TextArg by value and may
  // move from it. All rows run on the same fixture, once per text, so each must cope with what
  // earlier rounds left in the control.
  const struct {
    const char* what;
    Use use;
  } members[] = {
      {"NumInputBox SetText",
       [](TypedTextTest& t, TextArg v) {
         t.number_.SetText(std::move(v));
         return Texts{t.number_.Text()};
       }},
      {"NumInputBox SetKeyName",
       [](TypedTextTest& t, TextArg v) {
         t.number_.SetKeyName(std::move(v));
         return Texts{t.number_.KeyName()};
       }},
      {"MemoBox SetValue",
       [](TypedTextTest& t, TextArg v) {
         t.memo_.SetValue(std::move(v));
         // Set as a value but read as text, so the step from one to the other is covered as well.
         return Texts{t.memo_.Text()};
       }},
      {"MemoBox SetDefaultValue",
       [](TypedTextTest& t, TextArg v) {
         t.memo_.SetDefaultValue(std::move(v));
         // At design time the default also becomes the current value, so both must hold the text.
         return Texts{t.memo_.DefaultValue(), t.memo_.Value()};
       }},
      {"MemoBox SetSelText",
       [](TypedTextTest& t, TextArg v) {
         // SetSelText puts its text in place of the selection only; in a text that was not emptied
         // first, the remains of an earlier round could stand beside it.
         t.memo_.SetText(u"");
         t.memo_.SetSelText(std::move(v));
         return Texts{t.memo_.Text()};
       }},
      {"FileNameBox SetValue",
       [](TypedTextTest& t, TextArg v) {
         t.file_name_.SetValue(std::move(v));
         return Texts{t.file_name_.Value()};
       }},
      {"BooleanBox SetCaption",
       [](TypedTextTest& t, TextArg v) {
         t.boolean_.SetCaption(std::move(v));
         return Texts{t.boolean_.Caption()};
       }},
      {"MultiOption SetOptionCaptions",
       [](TypedTextTest& t, TextArg v) {
         t.options_.SetOptionCaptions(std::move(v));
         return Texts{t.options_.OptionCaptions()};
       }},
      {"DropDownCombo SetText",
       [](TypedTextTest& t, TextArg v) {
         t.combo_.SetText(std::move(v));
         return Texts{t.combo_.Text()};
       }},
      {"DropDownCombo AddItem",
       [](TypedTextTest& t, TextArg v) {
         // Index 0 puts the item in front, so List(0) is the new one even though earlier rounds
         // left theirs behind.
         t.combo_.AddItem(std::move(v), Variant::Int16(0));
         return Texts{t.combo_.List(0)};
       }},
      {"DropDownList SetListTexts",
       [](TypedTextTest& t, TextArg v) {
         t.list_.SetListTexts(std::move(v));
         // None of the texts splits into several items, so the whole list and its first item are
         // the same text.
         return Texts{t.list_.ListTexts(), t.list_.List(0)};
       }},
      {"ListBoxEx AddItem, then SetList",
       [](TypedTextTest& t, TextArg v) {
         // Passed as a copy because the text is needed again below; only the last use moves it.
         t.list_box_.AddItem(v);
         // Earlier rounds leave their items in the list, so the place of the new one is asked for
         // instead of assumed.
         const int16_t added = t.list_box_.NewIndex();
         Texts held{t.list_box_.List(added)};
         // Overwrites the item first. Otherwise the text from AddItem would still be there, and
         // the check would pass even if SetList stored nothing.
         t.list_box_.SetList(added, u"-");
         t.list_box_.SetList(added, std::move(v));
         held.push_back(t.list_box_.List(added));
         return held;
       }},
      {"MoveList LAddItem, then SetRList",
       [](TypedTextTest& t, TextArg v) {
         // Emptying both sides makes index 0 this round's item on each.
         t.move_list_.Clear();
         t.move_list_.LAddItem(v);
         // A placeholder, so that SetRList has an item to replace.
         t.move_list_.RAddItem(u"-");
         t.move_list_.SetRList(0, std::move(v));
         return Texts{t.move_list_.LList(0), t.move_list_.RList(0)};
       }},
      {"FileDialogBox SetDialogTitle",
       [](TypedTextTest& t, TextArg v) {
         t.dialog_.SetDialogTitle(std::move(v));
         return Texts{t.dialog_.DialogTitle()};
       }},
      {"MessageBox SetPrompt",
       [](TypedTextTest& t, TextArg v) {
         t.message_.SetPrompt(std::move(v));
         return Texts{t.message_.Prompt()};
       }},
      {"SettingHandle SetAppName",
       [](TypedTextTest& t, TextArg v) {
         t.settings_.SetAppName(std::move(v));
         return Texts{t.settings_.AppName()};
       }},
      {"SettingHandle SaveIni under the text, GetIni of it",
       [](TypedTextTest& t, TextArg v) {
         // The text is section, key and value at once, so reading it back needs all three to be
         // held alike. The file name is given in UTF-16 here and in UTF-8 on the next line, and
         // both must reach the same file.
         t.settings_.SaveIni(v, v, Variant::Text(v.text()), u"texts.ini");
         return Texts{t.settings_.GetIni(v, v, Variant(), "texts.ini").ToText()};
       }},
      {"form SetCaption",
       [](TypedTextTest& t, TextArg v) {
         t.form_.SetCaption(std::move(v));
         return Texts{t.form_.Caption()};
       }},
      {"Font Make, then SetName",
       [](TypedTextTest&, TextArg v) {
         const FontPtr font = Font::Make(v, 9);
         Texts held{font->Name()};
         // The placeholder proves that SetName stores the text, as the name from Make would
         // otherwise still match.
         font->SetName(u"-");
         font->SetName(std::move(v));
         held.push_back(font->Name());
         return held;
       }},
      {"intrinsic Label SetCaption",
       [](TypedTextTest& t, TextArg v) {
         t.label_.widget().SetCaption(std::move(v));
         return Texts{t.label_.widget().Caption()};
       }},
      {"intrinsic TextBox SetText",
       [](TypedTextTest& t, TextArg v) {
         t.text_box_.widget().SetText(std::move(v));
         return Texts{t.text_box_.widget().Text()};
       }},
      {"intrinsic ListBox AddItem",
       [](TypedTextTest& t, TextArg v) {
         t.list_widget_.widget().AddItem(std::move(v), 0);
         return Texts{t.list_widget_.widget().List(0)};
       }},
  };
  // The UTF-8 rows also differ in their C++ type: a literal, a std::string and a std::string_view.
  // The four bytes of the third row become one surrogate pair, that is two units, and the byte FF,
  // which UTF-8 never uses, becomes a single U+FFFD.
  const struct {
    const char* what;
    TextArg text;
    std::u16string_view held;
  } texts[] = {
      {"UTF-8, Latin", "Größe", u"Größe"},
      {"UTF-8, Japanese", std::string("警告 入力欄"), u"警告 入力欄"},
      {"UTF-8, beyond U+FFFF", std::string_view("\xF0\xA0\xAE\xB7"), u"\U00020BB7"},
      {"UTF-8, invalid byte", "a\xFF", u"a\uFFFD"},
      {"UTF-16", u"警告 Größe", u"警告 Größe"},
  };
  host_.SetUserMode(false);  // DefaultValue and ListTexts are design-time values
  for (const auto& m : members) {
    for (const auto& t : texts) {
      SCOPED_TRACE(std::string(m.what) + ", " + t.what);
      // The text is copied for each call, since the member may move from its argument and the row
      // is needed for the members that follow.
      for (const std::u16string& held : m.use(*this, t.text)) EXPECT_EQ(held, t.held);
    }
  }
}

// UTF-8 and UTF-16 spellings of a SettingHandle's names and files reach the same entries.
TEST_F(TypedTextTest, SettingNamesInUtf8MeetTheirUtf16Spelling) {
  settings_.SaveIni("区分", "キー", Variant::Text("値"), "設定.ini");
  EXPECT_EQ(settings_.GetIni(u"区分", u"キー", Variant(), u"設定.ini"), Variant::Text(u"値"));
  // Reads the file itself, because a save and a load could agree with each other and still have
  // written the names wrongly.
  std::ifstream file(folder_.path() / "設定.ini", std::ios::binary);
  // The `{}` is a default-made iterator, which marks the end of the stream, so this takes in the
  // whole file.
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  EXPECT_NE(bytes.find("[区分]"), std::string::npos);
  EXPECT_NE(bytes.find("キー=値"), std::string::npos);

  settings_.SaveRegistry(u"区分", u"キー", Variant::Text(u"登録"), "受注");
  EXPECT_EQ(settings_.GetRegistry("区分", "キー", Variant(), u"受注"), Variant::Text(u"登録"));
  // With the application name set on the handle, the next call can leave it out and must reach the
  // entry saved under the name given explicitly.
  settings_.SetAppName(std::string("受注"));
  EXPECT_EQ(settings_.GetRegistry("区分", "キー"), Variant::Text(u"登録"));
}

// A std::u16string handed to a setter, or to a by-name let, arrives with its own buffer: the
// text is moved all the way to where the control keeps it.
TEST_F(TypedTextTest, AHandedOverTextIsMovedNotCopied) {
  // Long enough to lie outside the string object. A short text can be kept inside it, and then
  // even a move copies the units and the buffer differs.
  std::u16string section(300, u's');
  // Taken before the move, since afterwards the content of `section` is unspecified.
  const char16_t* buffer = section.data();
  number_.SetSectionName(std::move(section));
  // Holds only while the getter gives access to the stored text itself; a copy would have a buffer
  // of its own.
  EXPECT_EQ(number_.SectionName().data(), buffer);

  // Looks the property up by name, so the second half follows the text through the by-name let
  // instead of the typed setter.
  MembersByName<1> key({u"KeyName"});
  std::u16string name(300, u'k');
  buffer = name.data();
  key.Resolve(number_)[0].LetText(std::move(name));
  EXPECT_EQ(number_.KeyName().data(), buffer);
}

// Every text property that a by-name let can set, of every class and of the widgets of the
// host's own controls, takes the let's text without a Variant in between.
TEST_F(TypedTextTest, EveryTextPropertyTakesTheByNameTextShortcut) {
  // Checks one member table. Left out are members that are no text property, those without a let
  // and those that take parameters.
  auto check = [](const MemberTable& table) {
    for (const MemberInfo& m : table.members()) {
      if (m.kind != MemberKind::kProperty || m.type != ValueType::kText || !m.let ||
          !m.params.empty()) {
        continue;
      }
      SCOPED_TRACE(ToUtf8(table.class_name() + u"." + m.name));
      // Only the presence of the two is checked here; that a text really arrives without a copy is
      // shown for KeyName in the test above.
      EXPECT_TRUE(m.let_text);
      EXPECT_TRUE(m.let_move);
    }
  };
  // For these classes the table can be had from the class itself, so no control is made.
  for (const ControlClass& c : ControlClasses()) check(c.members());
  // Here a control is placed for each class, because the table of its widget is reached only
  // through a live object. The name is built from the class name to give each control its own.
  for (const ControlClass& c : IntrinsicClasses()) {
    Object& control = form_.Place(c, u"x" + c.name).control();
    check(control.Members());
    // Not every control need have a widget behind it; a null one has no further table to check.
    if (Object* widget = control.Delegate()) check(widget->Members());
  }
  check(form_.Members());
  // The temporary font lives until the end of the statement, so its table stays valid during the
  // check.
  check(Font::Make(u"Arial", 9)->Members());
}

}  // namespace
}  // namespace dremal
