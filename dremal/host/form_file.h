// Form files: a form and its controls saved as JSON (docs/form-file.md). Both hosts read and
// write them through these functions; a control's properties travel as the PropertyBag its
// WriteProperties filled.
//
//   FormRecord form = ReadFormFile("order.form.json");   // throws Error kErrFormFile
//   WriteFormFile("copy.form.json", form);
//
// A malformed file, an unknown class or a value of the wrong type for its property is refused
// with a message naming the file, the control and the key, before anything is created. So are
// a file that is not a regular file or is larger than kMaxFormFileBytes (refused before it is
// read), a key given twice in one object, a name that is not an identifier, and a position or
// size that is not a finite number (sizes must not be negative either).
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/error.h"
#include "dremal/framework/property_bag.h"

namespace dremal {

inline constexpr int32_t kErrFormFile = 31037;
// The largest form file read: 64 MB.
inline constexpr size_t kMaxFormFileBytes = size_t{64} * 1024 * 1024;
// The longest control or form name.
inline constexpr size_t kMaxObjectNameLength = 40;
// Inputs echoed in error messages are cut after this many characters.
inline constexpr size_t kMaxEchoedCharacters = 200;

// Whether a control or form name is an identifier: ASCII letters, digits and `_`, starting
// with a letter, at most kMaxObjectNameLength characters. Form files, the runner and the
// trace rely on names being such identifiers.
bool IsObjectName(std::u16string_view name);
// The rule of IsObjectName, for messages: "letters, digits and _, ...".
std::string ObjectNameRule();
// An input as error messages echo it (UTF-8): cut after kMaxEchoedCharacters characters,
// with "..." added where it was cut.
std::string EchoInput(std::string_view utf8);

struct ControlRecord {
  std::u16string class_name;
  std::u16string name;
  float left = 0, top = 0, width = 0, height = 0;
  PropertyBag properties;
};

struct FormRecord {
  // The file it was read from, as messages name it (ParseFormFile's label); not saved.
  std::string file;
  std::u16string name = u"Form1";
  std::u16string caption;
  float left = 0, top = 0, width = 6000, height = 4500;
  std::vector<ControlRecord> controls;
};

// The class of a name as the host knows it (library or plain host class); nullptr if none.
using ClassLookup = std::function<const ControlClass*(std::u16string_view)>;

// `label` names the file in messages. Each control's class must be known to `lookup`, and
// every saved key that names a property of the class must hold a value of its type.
FormRecord ParseFormFile(std::string_view json, std::string_view label, const ClassLookup& lookup);
// The form in the library's own layout: keys in a fixed order, two spaces of indent, numbers
// without a fraction as integers (1200, not 1200.0), a single as the shortest decimal that
// reads back as it (0.1).
std::string SerializeFormFile(const FormRecord& form);

// A form file's text and the form that a designer opened from it, as the form was when the text
// was read (or last written): FormSource{text, form.Record(), form.RecordEveryKey()}.
struct FormSource {
  std::string text;
  FormRecord saved;      // FormBase::Record
  FormRecord every_key;  // FormBase::RecordEveryKey: also the keys equal to their defaults
};
// The form saved over the file it was opened from, keeping what the user wrote. `form` is the
// form as FormBase::Record gives it now, `every_key` as FormBase::RecordEveryKey does.
//
// A value the form holds as it did when the text was read stays as the file has it: as the file
// spells it (1200.0), or absent, whatever the control made of it when it loaded. When nothing
// changed, that is the file's own text (the same bytes). Otherwise the file's keys in the file's
// order, each changed value written anew, also one that went back to its default, since the file
// held its key; a key the file did not hold is added after them when its value changed and is not
// its default; a key the control does not save stays. Controls follow the form's order, a new one
// in the library's layout, a removed one gone. The text is in the library's layout
// (SerializeFormFile), so a file written by the library and changed in one control differs in
// that control's lines only. A text that is not a JSON object is replaced by SerializeFormFile's.
std::string SerializeFormFile(const FormRecord& form, const FormRecord& every_key,
                              const FormSource& source);

// The whole text of a form file. Refuses (kErrFormFile, naming `label`) a file that cannot be
// opened, is not a regular file (a FIFO, a device, a folder: it is opened without blocking and
// never read) or is larger than kMaxFormFileBytes; nothing is read from a refused file.
std::string ReadFormText(const std::filesystem::path& file, std::string_view label);
// ReadFormText, then ParseFormFile. `label` names the file in messages (the path when empty).
FormRecord ReadFormFile(const std::filesystem::path& file, const ClassLookup& lookup,
                        std::string_view label = {});
// The error of a control that could not be loaded (`e`) while a form file was being loaded:
// kErrFormFile naming the file, the control and the key the error names after the control
// (Error::MemberOf: "MaxLength" for "n1.MaxLength"), that key left out when it names none.
Error LoadError(std::string_view label, const ControlRecord& control, const Error& e);
// Replaces the file atomically with platform::ReplaceFile (a temporary file in the same folder,
// fsync, rename, fsync of the folder): a symbolic link is followed, also a dangling one, and
// stays; the file keeps its permission bits and, where the process may, its owner and group.
// Throws Error 75 with the file and the system's reason ("Permission denied"). A save that
// succeeds then removes from that folder the temporary files of form-file saves that were
// killed in mid-write (platform::RemoveStaleTemporaries: their process is gone, and they are
// older than a minute).
void WriteFormFile(const std::filesystem::path& file, const FormRecord& form);
// WriteFormFile of the text of SerializeFormFile(form, every_key, source), which it returns.
std::string WriteFormFile(const std::filesystem::path& file, const FormRecord& form,
                          const FormRecord& every_key, const FormSource& source);

}  // namespace dremal
