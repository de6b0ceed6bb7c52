#include "dremal/controls/filename/file_name_box.h"

#include <optional>
#include <vector>

#include "dremal/framework/text.h"
#include "dremal/platform/narrow_text.h"
#include "dremal/platform/path_mapping.h"

namespace dremal {

namespace {

constexpr float kDesignWidth = 3675, kDesignHeight = 735;        // the control
constexpr float kDesignBoxWidth = 3495, kDesignBoxHeight = 495;  // txtInput
constexpr int32_t kToolboxPicture = 30012;
constexpr int32_t kDesignIMEMode = 0;
constexpr int16_t kKeyAsciiEnter = 13;
constexpr char16_t kBackslash = u'\\';
// The buffer the short form is read into: its narrow form and a NUL must fit.
constexpr size_t kShortNameBuffer = 260;

// The part of t before its last period; t itself when it holds none.
std::u16string StripExtension(const std::u16string& t) {
  const size_t p = t.rfind(u'.');
  return p == std::u16string::npos ? t : t.substr(0, p);
}

// The name under which the folder lists the entry that `prefix` names; nullopt when the lookup
// finds nothing. A prefix ending in a backslash (an empty component, a drive's root) is not
// found, as a directory search does not find it; "." and ".." stand as given.
std::optional<std::u16string> ListedName(std::u16string_view prefix,
                                         const platform::PathMapping& paths) {
  const size_t slash = prefix.rfind(kBackslash);
  const std::u16string_view last =
      slash == std::u16string_view::npos ? prefix : prefix.substr(slash + 1);
  if (last.empty()) return std::nullopt;
  const std::optional<FoundEntry> found = LookUpEntry(prefix, paths);
  if (!found) return std::nullopt;
  if (last == u"." || last == u"..") return std::u16string(last);
  // Takes the spelling from the entry found, not from the prefix, so the result can differ from
  // what was typed.
  return FromUtf8(found->path.filename().native());
}

// The long form of a name that passed the check. A name with a drive or a UNC name: its first
// two characters, then a backslash and the listed name of each prefix that ends before a
// backslash from the fourth character on. A relative name: the listed names of its components
// joined by backslashes.
std::u16string LongNameOf(std::u16string_view text, const platform::PathMapping& paths) {
  // The added backslash gives the last component an end to search for, so the loop needs no
  // separate step for it.
  const std::u16string s = std::u16string(text) + kBackslash;
  const bool rooted = (s.size() >= 2 && s[1] == u':') || s.starts_with(u"\\\\");
  std::u16string acc;
  // For "C:\docs\a.txt" the search starts at index 3, past the root's backslash, and stops at 7
  // and 13. The prefixes "C:\docs" and "C:\docs\a.txt" add "\docs" and "\a.txt" to acc, and the
  // return puts "C:" in front. A relative name is searched from 0 and gets no leading backslash,
  // because acc is still empty at its first component.
  for (size_t p = s.find(kBackslash, rooted ? 3 : 0); p != std::u16string::npos;
       p = s.find(kBackslash, p + 1)) {
    const std::optional<std::u16string> listed =
        ListedName(std::u16string_view(s).substr(0, p), paths);
    // One component that is not found empties the whole result; no partly converted name is
    // returned.
    if (!listed) return u"";
    if (rooted || !acc.empty()) acc += kBackslash;
    acc += *listed;
  }
  return rooted ? s.substr(0, 2) + acc : acc;
}

MemberTable BuildTable() {
  using T = FileNameBox;
  MemberTableBuilder<T> b(u"FileNameBox");
  AddProperty(b, T::kBackColor, &T::BackColor, &T::SetBackColor);
  AddProperty(b, T::kDefaultValue, &T::DefaultValue, &T::SetDefaultValue);
  AddProperty(b, T::kEnabled, &T::Enabled, &T::SetEnabled)
      .Property(u"FileBody", &T::FileBody)
      .Property(u"FileDrive", &T::FileDrive)
      .Property(u"FileExtension", &T::FileExtension)
      .Property(u"FileName", &T::FileName)
      .Property(u"FilePath", &T::FilePath)
      .Property(u"FilePathBody", &T::FilePathBody)
      .Property(u"FileTitle", &T::FileTitle);
  AddProperty(b, T::kFont, &T::Font, &T::SetFont);
  AddProperty(b, T::kForeColor, &T::ForeColor, &T::SetForeColor);
  AddProperty(b, T::kIMEMode, &T::IMEMode, &T::SetIMEMode);
  AddProperty(b, T::kKeyName, &T::KeyName, &T::SetKeyName)
      .Property(u"LongFileName", &T::LongFileName);
  AddProperty(b, T::kMaxLength, &T::MaxLength, &T::SetMaxLength);
  AddProperty(b, T::kMessageShow, &T::MessageShow, &T::SetMessageShow);
  AddProperty(b, T::kMode, &T::Mode, &T::SetMode);
  AddProperty(b, T::kSectionName, &T::SectionName, &T::SetSectionName);
  AddProperty(b, T::kEntry.sel_length, &T::SelLength, &T::SetSelLength);
  AddProperty(b, T::kEntry.sel_start, &T::SelStart, &T::SetSelStart);
  AddProperty(b, T::kEntry.sel_text, &T::SelText, &T::SetSelText)
      .Property(u"ShortFileName", &T::ShortFileName);
  AddProperty(b, T::kEntry.text, &T::Text, &T::SetText);
  AddProperty(b, T::kValidateAtLostFocus, &T::ValidateAtLostFocus, &T::SetValidateAtLostFocus);
  AddProperty(b, T::kValue, &T::Value, &T::SetValue);
  AddTextValueMethods(b, &T::RestoreDefault);
  // OLEDragDrop and the persistence events are declared and never raised.
  AddTextBoxEvents(b)
      .Event(u"OLEDragDrop", 10,
             {RefArg(u"Data", ValueType::kObject), RefArg(u"Effect", ValueType::kInt32),
              RefArg(u"Button", ValueType::kInt16), RefArg(u"Shift", ValueType::kInt16),
              RefArg(u"X", ValueType::kSingle), RefArg(u"Y", ValueType::kSingle)})
      .PersistenceEvents(11);
  return b.Build();
}

}  // namespace

using F = FileNameBox;
const Prop<F, int32_t> F::kMaxLength{u"MaxLength", &F::box, &TextBox::MaxLength,
                                     &TextBox::SetMaxLength, 0};
const Prop<F, bool> F::kMessageShow{u"MessageShow", &F::message_show_, true};
const Prop<F, int32_t> F::kMode{
    u"Mode", &F::mode_, kCheckExistsNoCheck, {.enumeration = u"CheckExistsMode"}};

namespace {

// The saved properties after MaxLength and the font, in the order the control reads and
// writes them.
const SavedProps<FileNameBox>& SavedAfterFont() {
  static const SavedProps<FileNameBox> order{F::kMessageShow,  F::kMode,
                                             F::kDefaultValue, F::kKeyName,
                                             F::kSectionName,  F::kValidateAtLostFocus};
  return order;
}

}  // namespace

FileNameBox::FileNameBox(ControlSite& host_site)
    : TextValueControl(host_site, u"txtInput", /*refresh_on_appearance=*/false) {
  TextBox& b = box();
  b.Move(0, 0, kDesignBoxWidth, kDesignBoxHeight);
  b.on_key_press = [this](int16_t& key_ascii) { FilterKeyPress(key_ascii); };
  b.on_files_dropped = [this](const std::vector<std::u16string>& files) { DropFiles(files); };
}

const ControlClass& FileNameBox::Class() {
  static const ControlClass c =
      ClassOf<FileNameBox>(u"FileNameBox", kDesignWidth, kDesignHeight, kToolboxPicture);
  return c;
}

const MemberTable& FileNameBox::Table() {
  static const MemberTable table = BuildTable();
  return table;
}

// --- properties -----------------------------------------------------------------------

void FileNameBox::SetValue(TextArg v) {
  TextValueControl::SetValue(std::move(v));
  kEntry.text.Notify(*this);
}

// --- decomposition --------------------------------------------------------------------

bool FileNameBox::CheckName() {
  return CheckFileName(box().Text(), mode_, site().services().paths(),
                       message_show_ ? &site() : nullptr);
}

// Returns a position counted from 1, which leaves 0 to mean either a failed check or an absent
// character. In "C:\dir\a.txt" the last backslash has index 6, so the result is 7. Callers
// subtract 1 to reach the character itself, or use the result unchanged to start just after it.
size_t FileNameBox::LastPosition(char16_t c) {
  if (!CheckName()) return 0;
  const std::u16string& t = box().Text();
  const size_t p = t.rfind(c);
  return p == std::u16string::npos ? 0 : p + 1;
}

// Takes what stands before the first colon, "C" for "C:\dir\a.txt". It does not run the check, so
// it can answer for a name that the check refuses.
std::u16string FileNameBox::FileDrive() {
  const std::u16string& t = box().Text();
  const size_t p = t.find(u':');
  return p == std::u16string::npos ? u"" : t.substr(0, p);
}

std::u16string FileNameBox::FilePath() {
  const size_t p = LastPosition(kBackslash);
  return p > 0 ? box().Text().substr(0, p - 1) : u"";
}

std::u16string FileNameBox::FileTitle() {
  const size_t p = LastPosition(kBackslash);
  if (p == 0) return u"";
  // The title keeps its leading backslash: "C:\dir\a.txt" gives "\a.txt". A text ending in a
  // backslash leaves just that character, which counts as no title.
  std::u16string title = box().Text().substr(p - 1);
  return title.size() == 1 ? u"" : title;
}

std::u16string FileNameBox::FileExtension() {
  const size_t p = LastPosition(u'.');
  // Since p counts from 1, substr(p) starts just after the period: "C:\dir\a.txt" gives "txt". A
  // text ending in a period gives an empty string.
  return p > 0 ? box().Text().substr(p) : u"";
}

std::u16string FileNameBox::FileName() { return CheckName() ? box().Text() : u""; }

std::u16string FileNameBox::FilePathBody() {
  return CheckName() ? StripExtension(box().Text()) : u"";
}

std::u16string FileNameBox::FileBody() {
  // FileTitle runs the check again, also when this check failed: its messages show twice.
  const bool passed = CheckName();
  const std::u16string title = FileTitle();
  return passed ? StripExtension(title) : u"";
}

std::u16string FileNameBox::ShortFileName() {
  if (!CheckName()) return u"";
  const std::u16string& t = box().Text();
  std::string narrow;
  // The narrow text serves only to test that the name converts and fits: 259 bytes and the NUL
  // fill the buffer, 260 are too many. The result is the text itself, returned when the lookup
  // finds an entry.
  if (t.empty() || !platform::AppendNarrow(narrow, t) || narrow.size() >= kShortNameBuffer) {
    return u"";
  }
  return LookUpEntry(t, site().services().paths()) ? t : u"";
}

std::u16string FileNameBox::LongFileName() {
  if (!CheckName()) return u"";
  const std::u16string& t = box().Text();
  return t.empty() ? u"" : LongNameOf(t, site().services().paths());
}

// --- methods --------------------------------------------------------------------------

void FileNameBox::RestoreDefault() { box().SetText(default_value_); }

// --- user input -----------------------------------------------------------------------

void FileNameBox::FilterKeyPress(int16_t& key_ascii) {
  const auto c = static_cast<char16_t>(key_ascii);
  if (key_ascii == kKeyAsciiEnter ||
      kIllegalFileNameCharacters.find(c) != std::u16string_view::npos) {
    // Zeroed before KeyPress is raised, so the event is given 0 for a refused key, not the key
    // pressed.
    key_ascii = 0;
  }
  KeyPress(key_ascii);
}

void FileNameBox::DropFiles(const std::vector<std::u16string>& files) {
  // The first file replaces the whole text and the others are ignored. The test is needed because
  // front() on an empty vector is undefined.
  if (!files.empty()) box().SetText(files.front());
}

// --- lifecycle ------------------------------------------------------------------------

void FileNameBox::InitProperties() {
  kMessageShow.Init(*this);
  kMode.Init(*this);
  InitTextValueFields();
}

void FileNameBox::ReadProperties(const PropertyBag& bag) {
  ReadBoxAppearance(bag, kDesignIMEMode);
  kMaxLength.Read(*this, bag);
  kFont.Read(*this, bag);
  SavedAfterFont().Read(*this, bag);
  box().SetText(default_value_);
}

void FileNameBox::WriteProperties(PropertyBag& bag) {
  WriteBoxAppearance(bag, kDesignIMEMode);
  kMaxLength.Write(*this, bag);
  SavedAfterFont().Write(*this, bag);
}

void FileNameBox::Resize() { box().Move(0, 0, site().Width(), site().Height()); }

}  // namespace dremal
