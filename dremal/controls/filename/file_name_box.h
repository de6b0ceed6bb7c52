// FileNameBox: a single-line text box that holds the name of a file or folder in Windows form.
// Typed characters that a file name cannot hold are refused, a file dropped onto the box fills it
// with that file's full name, the text can be checked as a name and for existence (the name
// check, file_name_check.h; Mode says which existence test), and the text splits into drive,
// folder path, title, body and extension. Its value is the text itself.
//
//   box.SetMode(kCheckExistsFileOnly);
//   box.SetValue(u"C:\\Data\\report.final.txt");
//   box.FileExtension();   // u"txt" (runs the name check, which must pass)
//   box.FileTitle();       // u"\\report.final.txt", with its leading backslash
//   box.FileDrive();       // u"C" (no check)
//   box.ValidateValue();   // false, and "File or folder not found." when it is not there
#pragma once

#include <cstdint>
#include <string>

#include "dremal/controls/filename/file_name_check.h"
#include "dremal/framework/class_registry.h"
#include "dremal/framework/value_control.h"

namespace dremal {

// FileNameBox's own saved fields. Their initialisers are the first values InitProperties sets
// and the defaults ReadProperties and WriteProperties give the property bag.
class FileNameBox : public TextValueControl {
 public:
  explicit FileNameBox(ControlSite& site);

  static const ControlClass& Class();
  static const MemberTable& Table();
  const MemberTable& Members() const override { return Table(); }
  static const MessageCatalog& Catalog() { return FileNameCatalog(); }

  // The value is the text; setting it notifies "Value", then "Text", and checks nothing.
  // DefaultValue (design time only) and ValidateAtLostFocus are the text controls' own.
  void SetValue(TextArg v) override;
  // 0 = no limit; Error 380 for a negative value (the box's own).
  int32_t MaxLength() const { return box().MaxLength(); }
  void SetMaxLength(int32_t v) { kMaxLength.Set(*this, v); }
  bool MessageShow() const { return message_show_; }
  void SetMessageShow(bool v) { kMessageShow.Set(*this, v); }
  // CheckExistsMode, stored as set: no range check.
  int32_t Mode() const { return mode_; }
  void SetMode(int32_t v) { kMode.Set(*this, v); }

  // The control's own properties (file_name_box.cpp); its MaxLength is a 32-bit one.
  static const Prop<FileNameBox, int32_t> kMaxLength;
  static const Prop<FileNameBox, bool> kMessageShow;
  static const Prop<FileNameBox, int32_t> kMode;

  // The parts of the text, cut by plain text positions. Each but FileDrive runs the name check
  // first and is empty when it fails; FileBody runs it twice, passed or not (once itself, once
  // through FileTitle), so a failing text shows its messages twice.
  std::u16string FileDrive();      // before the first colon
  std::u16string FilePath();       // before the last backslash
  std::u16string FileTitle();      // from the last backslash on, the backslash included
  std::u16string FileExtension();  // after the last period
  std::u16string FileName();       // the whole text
  std::u16string FilePathBody();   // the text without its extension
  std::u16string FileBody();       // FileTitle without its extension
  // This host has no 8.3 names: the text itself when it names an entry that exists, else empty.
  std::u16string ShortFileName();
  // Each component as its folder lists it: after a drive's first two characters as given, or,
  // for a relative name, relative as given; empty when a component is not found.
  std::u16string LongFileName();

  // Cls, Refresh, Store, Restore, Cancel and ValidateValue are the text controls' own
  // (TextValueControl); the last two run the name check.
  void RestoreDefault();

  void InitProperties() override;
  void ReadProperties(const PropertyBag& bag) override;
  void WriteProperties(PropertyBag& bag) override;
  void Resize() override;

 private:
  bool Validate() override { return CheckName(); }
  bool CheckName();
  // The 1-based position of the last `c` in the text, after a name check that passed; 0 when
  // the check fails, the text is empty or holds no `c`.
  size_t LastPosition(char16_t c);
  void FilterKeyPress(int16_t& key_ascii);
  void DropFiles(const std::vector<std::u16string>& files);

  bool message_show_ = true;
  int32_t mode_ = kCheckExistsNoCheck;
};

}  // namespace dremal
