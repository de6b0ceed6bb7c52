// The library's identity (name, description, versions, locale, file names) and the one table of
// its public classes in the order the library declares them, with their kinds and their fixed
// class and interface identifiers. The identifiers never change: hosts keep them in their
// registries and saved forms, and a test holds them against a checked-in list.
//
//   const ClassIdentity* id = FindClassIdentity(u"NumInputBox");
//   id->class_id;                    // "{...}", upper-case hexadecimal in braces
//   DefaultInterfaceName(*id);       // u"_NumInputBox"
//   EventInterfaceName(*id);         // u"__NumInputBox"
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace dremal {

inline constexpr std::u16string_view kLibraryName = u"Dremal";
inline constexpr std::u16string_view kLibraryDescription = u"Dremal Custom Controls Library 1.04";
inline constexpr std::string_view kLibraryId = "{6786F7B2-1C53-4180-8F10-A64CFAFF8E14}";
inline constexpr int32_t kLibraryMajorVersion = 1;
inline constexpr int32_t kLibraryMinorVersion = 3;
inline constexpr int32_t kLibraryLocale = 1033;
inline constexpr std::u16string_view kFileVersion = u"1.0.0.4";
inline constexpr std::u16string_view kFileVersionShown = u"1.00.0004";
inline constexpr std::u16string_view kModuleFileName = u"Dremal.ocx";
inline constexpr std::u16string_view kInternalName = u"Dremal";

// What a public class is: the class that carries the enumerations, a control, or a property
// page of a control.
enum class ClassKind { kClass, kControl, kPropertyPage };

struct ClassIdentity {
  std::u16string_view name;
  ClassKind kind = ClassKind::kControl;
  std::string_view class_id;
  std::string_view default_interface_id;
  std::string_view event_interface_id;
};

// Every public class, also those the module does not carry yet, in declaration order.
std::span<const ClassIdentity> ClassIdentities();
// Exact name; nullptr when the library declares no such class.
const ClassIdentity* FindClassIdentity(std::u16string_view name);
// By class identifier, without regard to the case of its hexadecimal digits, with or without
// braces; nullptr when none has it.
const ClassIdentity* FindClassIdentityById(std::string_view class_id);

std::u16string DefaultInterfaceName(const ClassIdentity& c);  // "_" + name
std::u16string EventInterfaceName(const ClassIdentity& c);    // "__" + name
// "class", "control" or "property-page".
std::string_view KindName(ClassKind kind);

}  // namespace dremal
