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
constexpr int32_t kDesignMaxLength = 0;  // no limit
// The first values and saved defaults of the control's own fields.
const FileNameBoxFields kFirst;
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
  return FromUtf8(found->path.filename().native());
}

// The long form of a name that passed the check. A name with a drive or a UNC name: its first
// two characters, then a backslash and the listed name of each prefix that ends before a
// backslash from the fourth character on. A relative name: the listed names of its components
// joined by backslashes.
std::u16string LongNameOf(std::u16string_view text, const platform::PathMapping& paths) {
  const std::u16string s = std::u16string(text) + kBackslash;
  const bool rooted = (s.size() >= 2 && s[1] == u':') || s.starts_with(u"\\\\");
  std::u16string acc;
  for (size_t p = s.find(kBackslash, rooted ? 3 : 0); p != std::u16string::npos;
       p = s.find(kBackslash, p + 1)) {
    const std::optional<std::u16string> listed =
        ListedName(std::u16string_view(s).substr(0, p), paths);
    if (!listed) return u"";
    if (rooted || !acc.empty()) acc += kBackslash;
    acc += *listed;
  }
  return rooted ? s.substr(0, 2) + acc : acc;
}

MemberTable BuildTable() {
  using T = FileNameBox;
  MemberTableBuilder<T> b(u"FileNameBox");
  b.Property(u"BackColor", &T::BackColor, &T::SetBackColor)
      .Property(u"DefaultValue", &T::DefaultValue, &T::SetDefaultValue)
      .Property(u"Enabled", &T::Enabled, &T::SetEnabled)
      .Property(u"FileBody", &T::FileBody)
      .Property(u"FileDrive", &T::FileDrive)
      .Property(u"FileExtension", &T::FileExtension)
      .Property(u"FileName", &T::FileName)
      .Property(u"FilePath", &T::FilePath)
      .Property(u"FilePathBody", &T::FilePathBody)
      .Property(u"FileTitle", &T::FileTitle)
      .Property(u"Font", &T::Font, &T::SetFont)
      .Property(u"ForeColor", &T::ForeColor, &T::SetForeColor)
      .Property(u"IMEMode", &T::IMEMode, &T::SetIMEMode)
      .AsEnum(u"DremalIMEMode")
      .Property(u"KeyName", &T::KeyName, &T::SetKeyName)
      .Property(u"LongFileName", &T::LongFileName)
      .Property(u"MaxLength", &T::MaxLength, &T::SetMaxLength)
      .Property(u"MessageShow", &T::MessageShow, &T::SetMessageShow)
      .Property(u"Mode", &T::Mode, &T::SetMode)
      .AsEnum(u"CheckExistsMode")
      .Property(u"SectionName", &T::SectionName, &T::SetSectionName)
      .Property(u"SelLength", &T::SelLength, &T::SetSelLength)
      .Hidden()
      .Property(u"SelStart", &T::SelStart, &T::SetSelStart)
      .Hidden()
      .Property(u"SelText", &T::SelText, &T::SetSelText)
      .Hidden()
      .Property(u"ShortFileName", &T::ShortFileName)
      .Property(u"Text", &T::Text, &T::SetText)
      .Hidden()
      .Property(u"ValidateAtLostFocus", &T::ValidateAtLostFocus, &T::SetValidateAtLostFocus)
      .Property(u"Value", &T::Value, &T::SetValue)
      .Hidden();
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

void FileNameBox::SetValue(std::u16string v) {
  TextValueControl::SetValue(std::move(v));
  Changed(u"Text");
}

void FileNameBox::SetMaxLength(int32_t v) {
  box().SetMaxLength(v);
  Changed(u"MaxLength");
}

void FileNameBox::SetMessageShow(bool v) { SetField(fields_.message_show, v, u"MessageShow"); }
void FileNameBox::SetMode(int32_t v) { SetField(fields_.mode, v, u"Mode"); }

// --- decomposition --------------------------------------------------------------------

bool FileNameBox::CheckName() {
  return CheckFileName(box().Text(), fields_.mode, site().services().paths(),
                       fields_.message_show ? &site() : nullptr);
}

size_t FileNameBox::LastPosition(char16_t c) {
  if (!CheckName()) return 0;
  const std::u16string& t = box().Text();
  const size_t p = t.rfind(c);
  return p == std::u16string::npos ? 0 : p + 1;
}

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
  std::u16string title = box().Text().substr(p - 1);
  return title.size() == 1 ? u"" : title;
}

std::u16string FileNameBox::FileExtension() {
  const size_t p = LastPosition(u'.');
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
    key_ascii = 0;
  }
  KeyPress(key_ascii);
}

void FileNameBox::DropFiles(const std::vector<std::u16string>& files) {
  if (!files.empty()) box().SetText(files.front());
}

// --- lifecycle ------------------------------------------------------------------------

void FileNameBox::InitProperties() {
  fields_ = kFirst;
  InitTextValueFields();
}

void FileNameBox::ReadProperties(const PropertyBag& bag) {
  TextBox& b = box();
  ReadBoxAppearance(bag, kDesignIMEMode);
  b.SetMaxLength(ReadSaved(bag, u"MaxLength", kDesignMaxLength));
  b.SetFont(ReadFont(bag));
  fields_.message_show = ReadSaved(bag, u"MessageShow", kFirst.message_show);
  fields_.mode = ReadSaved(bag, u"Mode", kFirst.mode);
  default_value_ = ReadSaved(bag, u"DefaultValue", std::u16string());
  key_name_ = ReadSaved(bag, u"KeyName", std::u16string());
  section_name_ = ReadSaved(bag, u"SectionName", std::u16string());
  validate_at_lost_focus_ = ReadSaved(bag, u"ValidateAtLostFocus", kFirstValidateAtLostFocus);
  b.SetText(default_value_);
}

void FileNameBox::WriteProperties(PropertyBag& bag) {
  WriteBoxAppearance(bag, kDesignIMEMode);
  WriteSaved(bag, u"MaxLength", box().MaxLength(), kDesignMaxLength);
  WriteSaved(bag, u"MessageShow", fields_.message_show, kFirst.message_show);
  WriteSaved(bag, u"Mode", fields_.mode, kFirst.mode);
  WriteSaved(bag, u"DefaultValue", default_value_, std::u16string());
  WriteSaved(bag, u"KeyName", key_name_, std::u16string());
  WriteSaved(bag, u"SectionName", section_name_, std::u16string());
  WriteSaved(bag, u"ValidateAtLostFocus", validate_at_lost_focus_, kFirstValidateAtLostFocus);
}

void FileNameBox::Resize() { box().Move(0, 0, site().Width(), site().Height()); }

}  // namespace dremal
