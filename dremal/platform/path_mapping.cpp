/*
 * Translates names between the Windows form and host paths through a table of drive folders. Map
 * sorts a name by its form and either joins it to the working folder or hands it to Walk, which
 * adds components one at a time and, when matching is on, asks MatchInFolder for the listed
 * spelling. ToWindowsName goes the other way by comparing path elements, and the limit on ".." is
 * derived from its answer. Relative folders are resolved at each call, so a new working folder
 * changes later results.
 */
#include "dremal/platform/path_mapping.h"

#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

#include "dremal/framework/text.h"
#include "dremal/platform/config_folder.h"

namespace dremal::platform {

namespace fs = std::filesystem;

namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

char16_t UpperAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? c - u'a' + u'A' : c; }

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The elements of an absolute, lexically normal path without the empty one a trailing slash
// leaves: "/mnt/data/" -> {"/", "mnt", "data"}.
std::vector<fs::path> Elements(const fs::path& path) {
  std::vector<fs::path> elements;
  for (const fs::path& element : path) {
    // Callers compare and count these elements, so an empty one would make "/mnt/data/" longer
    // than "/mnt/data" and keep that drive from holding its own folder.
    if (!element.empty()) elements.push_back(element);
  }
  return elements;
}

// Splits the Windows-form rest of a name on both separators, dropping empty components.
std::vector<std::u16string_view> SplitComponents(std::u16string_view rest) {
  std::vector<std::u16string_view> components;
  size_t start = 0;
  // i runs one past the last character so that the final component is closed without a separator
  // after it: "a\b" gives "a" at i = 1 and "b" at i = 3.
  for (size_t i = 0; i <= rest.size(); ++i) {
    if (i == rest.size() || IsSeparator(rest[i])) {
      if (i > start) components.push_back(rest.substr(start, i - start));
      start = i + 1;
    }
  }
  return components;
}

// The folder above `folder`, lexically, as Windows goes up: "/a/b" -> "/a", "/" -> "/".
fs::path Up(const fs::path& folder) {
  fs::path up = (folder / "..").lexically_normal();
  // Normalizing "/a/b/.." leaves "/a/", and parent_path takes off the trailing slash; the root has
  // no relative part and must stay as it is.
  if (!up.has_filename() && up.has_relative_path()) up = up.parent_path();
  return up;
}

// Appends the components of `rest` to `base`, with `match` each matched without regard to case,
// without it as spelled. ".." goes up one folder, but never more than `levels_above` folders
// above `base` (a drive's folder).
fs::path Walk(fs::path base, std::u16string_view rest, size_t levels_above, bool match) {
  // With levels_above 1, "..\x\..\..\y" climbs once, enters and leaves x, ignores the third ".."
  // and ends at y in the parent of the starting folder.
  size_t depth = levels_above;  // how far ".." may still go up
  for (std::u16string_view component : SplitComponents(rest)) {
    if (component == u".") continue;
    if (component == u"..") {
      if (depth > 0) {
        base = Up(base);
        --depth;
      }
      continue;
    }
    base = match ? MatchInFolder(base, component) : base / ToUtf8(component);
    ++depth;
  }
  return base;
}

}  // namespace

fs::path MatchInFolder(const fs::path& folder, std::u16string_view name) {
  fs::path exact = folder / ToUtf8(name);
  std::error_code ec;
  // symlink_status does not follow a link, so a dangling one still counts as an existing name. A
  // hit also spares the listing.
  if (fs::exists(fs::symlink_status(exact, ec))) return exact;
  std::optional<std::string> best;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string listed = it->path().filename().native();
    // Listing order is unspecified, so keeping the smallest match makes the answer repeatable. The
    // byte comparison comes first and spares converting names that cannot win.
    if ((!best || listed < *best) && EqualsIgnoreCase(FromUtf8(listed), name)) {
      best = std::move(listed);
    }
  }
  return best ? folder / *best : exact;
}

PathMapping::PathMapping() : config_folder_(DefaultConfigFolder()) {
  drives_[u'C'] = "/";
  std::error_code ec;
  working_folder_ = fs::current_path(ec);
  if (ec) working_folder_ = "/";
}

PathMapping PathMapping::FromEnvironment() {
  PathMapping mapping;
  const char* list = std::getenv("DREMAL_DRIVES");
  if (list == nullptr) return mapping;
  std::string_view rest(list);
  while (!rest.empty()) {
    const size_t end = rest.find(';');
    const std::string_view entry = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const size_t equals = entry.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view letter = entry.substr(0, equals);
    while (!letter.empty() && IsBlank(letter.front())) letter.remove_prefix(1);
    while (!letter.empty() && IsBlank(letter.back())) letter.remove_suffix(1);
    if (letter.size() != 1 || !IsAsciiLetter(static_cast<char16_t>(letter[0]))) continue;
    // The folder is everything after the first "=", blanks included. An empty one makes SetDrive
    // unmap the letter, and a later entry for the same letter overrides an earlier one.
    mapping.SetDrive(static_cast<char16_t>(letter[0]), fs::path(entry.substr(equals + 1)));
  }
  return mapping;
}

void PathMapping::SetDrive(char16_t letter, fs::path folder) {
  if (!IsAsciiLetter(letter)) return;
  if (folder.empty()) {
    drives_.erase(UpperAscii(letter));
  } else {
    drives_[UpperAscii(letter)] = std::move(folder);
  }
}

std::optional<fs::path> PathMapping::DriveFolder(char16_t letter) const {
  auto it = drives_.find(UpperAscii(letter));
  if (it == drives_.end()) return std::nullopt;
  return AbsoluteFolder(it->second);
}

fs::path PathMapping::AbsoluteFolder(const fs::path& folder) const {
  return folder.is_absolute() ? folder : working_folder_ / folder;
}

std::optional<fs::path> PathMapping::ToHostPath(std::u16string_view name) const {
  return Map(name, /*match=*/true);
}

std::optional<fs::path> PathMapping::ToHostPathAsSpelled(std::u16string_view name) const {
  return Map(name, /*match=*/false);
}

std::optional<fs::path> PathMapping::Map(std::u16string_view name, bool match) const {
  if (name.empty() || name.find(u'\0') != std::u16string_view::npos) return std::nullopt;
  // At least one of the two must be a backslash: "//srv/x" passes on and is taken as a host path
  // below.
  if (name.size() >= 2 && IsSeparator(name[0]) && IsSeparator(name[1]) &&
      (name[0] == u'\\' || name[1] == u'\\')) {
    return std::nullopt;  // UNC or device name
  }
  // Tested before the search for "/", or "d:/x" would be taken as a host path.
  if (name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == u':') {
    std::optional<fs::path> folder = DriveFolder(name[0]);
    if (!folder) return std::nullopt;
    return Walk(*folder, name.substr(2), 0, match);
  }
  if (name.find(u'/') != std::u16string_view::npos) {
    // Joining drops the working folder when the right side is absolute, so "/etc/x" comes back as
    // it is.
    return working_folder_ / fs::path(ToUtf8(name));
  }
  if (name[0] == u'\\') {
    std::optional<char16_t> drive = CurrentDrive();
    if (!drive) return std::nullopt;
    return Walk(*DriveFolder(*drive), name, 0, match);
  }
  return Walk(working_folder_, name, LevelsAboveWorkingFolder(), match);
}

size_t PathMapping::LevelsAboveWorkingFolder() const {
  // A working folder "/t/w/Data" has four elements and a drive at "/t/w" three, so ".." may climb
  // one folder.
  const size_t depth = Elements(AbsoluteFolder(working_folder_).lexically_normal()).size();
  const std::optional<char16_t> drive = CurrentDrive();
  // Without a drive that holds it, only the root stops "..".
  const size_t floor = drive ? Elements(DriveFolder(*drive)->lexically_normal()).size() : 1;
  return depth > floor ? depth - floor : 0;
}

std::optional<char16_t> PathMapping::CurrentDrive() const {
  // The letter is read back from the name ToWindowsName builds, so nested drive folders are
  // settled by the same most-components rule.
  const std::u16string name = ToWindowsName(working_folder_);
  if (name.size() >= 2 && name[1] == u':') return name[0];
  return std::nullopt;
}

std::u16string PathMapping::ToWindowsName(const fs::path& path) const {
  const fs::path absolute = AbsoluteFolder(path).lexically_normal();
  const std::vector<fs::path> elements = Elements(absolute);
  std::optional<char16_t> best;
  size_t best_size = 0;
  for (const auto& [letter, folder] : drives_) {
    const std::vector<fs::path> prefix = Elements(AbsoluteFolder(folder).lexically_normal());
    // drives_ is visited in letter order and an equal length is skipped, so the lowest letter
    // keeps a tie.
    if (prefix.size() > elements.size() || (best && prefix.size() <= best_size)) continue;
    bool holds = true;
    // Whole elements are compared, so "/mnt/media" does not hold "/mnt/mediafiles".
    for (size_t i = 0; holds && i < prefix.size(); ++i) holds = prefix[i] == elements[i];
    if (holds) {
      best = letter;
      best_size = prefix.size();
    }
  }
  if (!best) return FromUtf8(absolute.native());
  std::u16string name{*best, u':', u'\\'};
  for (size_t i = best_size; i < elements.size(); ++i) {
    if (i > best_size) name += u'\\';
    name += FromUtf8(elements[i].native());
  }
  return name;
}

}  // namespace dremal::platform
