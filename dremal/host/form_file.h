// Form files: a form and its controls saved as JSON (docs/form-file.md). Both hosts read and
// write them through these functions; a control's properties travel as the PropertyBag its
// WriteProperties filled.
//
//   FormRecord form = ReadFormFile("order.form.json");   // throws Error kErrFormFile
//   WriteFormFile("copy.form.json", form);
//
// A malformed file, an unknown class or a value of the wrong type for its property is refused
// with a message naming the file, the control and the key, before anything is created.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/property_bag.h"

namespace dremal {

inline constexpr int32_t kErrFormFile = 31037;

struct ControlRecord {
  std::u16string class_name;
  std::u16string name;
  float left = 0, top = 0, width = 0, height = 0;
  PropertyBag properties;
};

struct FormRecord {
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
std::string SerializeFormFile(const FormRecord& form);

FormRecord ReadFormFile(const std::filesystem::path& file, const ClassLookup& lookup);
// Replaces the file atomically with platform::ReplaceFile (a temporary file in the same folder,
// fsync, rename, fsync of the folder): a symbolic link is followed, also a dangling one, and
// stays; the file keeps its permission bits and, where the process may, its owner and group.
// Throws Error 75 with the file and the system's reason ("Permission denied").
void WriteFormFile(const std::filesystem::path& file, const FormRecord& form);

}  // namespace dremal
