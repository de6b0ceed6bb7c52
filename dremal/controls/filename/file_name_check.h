// The name check of FileNameBox: whether a text is acceptable as a Windows file or folder name
// (the syntax check, a fixed sequence of rules on the text alone) and, by the check's mode,
// whether it names an existing file, folder, or either (the existence check, a lookup through
// the host's path mapping). Problems are explained in message boxes of the control's catalog
// (1001-1013) when a site to show them on is given; nothing is ever raised.
//
//   CheckFileName(u"C:\\Data\\report.txt", kCheckExistsFileOnly, paths, &site);  // true if found
//   CheckFileName(u"1abc", kCheckExistsNoCheck, paths, nullptr);  // false, silently (1013)
//   FindPathKind(u"C:\\Data", paths, nullptr);                    // kPathFolder
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "dremal/framework/enumerations.h"
#include "dremal/framework/message_catalog.h"

namespace dremal {

class ControlSite;
namespace platform {
class PathMapping;
}

// Values of CheckExistsMode (FileNameBox's Mode).
inline constexpr int32_t kCheckExistsNoCheck = EnumerationConstant(u"CheckExistsMode", u"NoCheck");
inline constexpr int32_t kCheckExistsFileOnly =
    EnumerationConstant(u"CheckExistsMode", u"FileOnly");
inline constexpr int32_t kCheckExistsFolderOnly =
    EnumerationConstant(u"CheckExistsMode", u"FolderOnly");
inline constexpr int32_t kCheckExistsFileAndFolder =
    EnumerationConstant(u"CheckExistsMode", u"FileAndFolder");

// Path kinds, the result of the existence check.
inline constexpr int16_t kPathNotFound = 0;  // not found, or the lookup failed
inline constexpr int16_t kPathFile = 1;
inline constexpr int16_t kPathFolder = 2;
inline constexpr int16_t kPathEmpty = 3;  // the text is empty

// The characters refused when typed and rejected by the syntax check, in this order.
inline constexpr std::u16string_view kIllegalFileNameCharacters = u"/<>?|*'\"";

// The longest name the syntax check accepts, in UTF-16 units.
inline constexpr size_t kMaxFileNameLength = 255;

// FileNameBox's message catalog: 1001-1013 and the shared ids.
const MessageCatalog& FileNameCatalog();

// The name check: the empty text passes; otherwise the syntax check, and then, for a mode of 1 or
// more, the existence check (mode 1 wants a file, 2 a folder, 3 and above either; 0 and negative
// modes look nothing up). `messages`: the site whose message boxes show the problems, in the
// language of its locale at each message; nullptr for silence. The result is the same either way.
bool CheckFileName(std::u16string_view text, int32_t mode, const platform::PathMapping& paths,
                   ControlSite* messages);

// The syntax check of a non-empty text. Rules 1 to 5 each report what they find (so one text
// may show several messages): more than 255 characters (1001, title 202), the first illegal
// character (1002 and 1003 with the list, one message), three backslashes in a row (1004), two or
// more colons (1005) or one that no backslash follows (1006), a folder name of blanks only
// (1007). Rule 6 then tests the first character: a letter ends the check; a UNC name passes
// unless it holds a colon (1012); another backslash fails (1006), anything else too (1013).
bool CheckFileNameSyntax(std::u16string_view text, ControlSite* messages);

// The existence check: kPathEmpty for the empty text; kPathFile or kPathFolder for a name the
// mapping finds (drives, components matched without regard to case, relative names against the
// working folder; symbolic links are followed). kPathNotFound otherwise, with message 1010 when
// nothing of that name is there (also for a name the mapping cannot take: a UNC name, an unmapped
// drive, a NUL, a lone surrogate) and 1011 when the entry is there but its kind cannot be read (a
// dangling symbolic link, a loop of links).
int16_t FindPathKind(std::u16string_view text, const platform::PathMapping& paths,
                     ControlSite* messages);

// What the mapping finds of a name, silently: the host path of the entry, spelled as its folder
// lists it, and its kind (kPathFile, kPathFolder, or kPathNotFound when the entry is there but
// its kind cannot be read). nullopt when nothing of that name is there. A name spelled as listed
// costs one stat; only when that spelling is absent are folders listed to match letter case.
struct FoundEntry {
  std::filesystem::path path;
  int16_t kind = kPathNotFound;
};
std::optional<FoundEntry> LookUpEntry(std::u16string_view name, const platform::PathMapping& paths);

}  // namespace dremal
