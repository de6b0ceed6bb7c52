// The per-user configuration folder, where the settings store and INI files named without a
// folder live, and the resolution of INI file names.
//
//   DREMAL_CONFIG_HOME=/opt/app/conf     -> /opt/app/conf
//   XDG_CONFIG_HOME=/home/ann/.cfg       -> /home/ann/.cfg/dremal
//   (neither; HOME=/home/ann)            -> /home/ann/.config/dremal
//
//   ResolveIniPath(mapping, u"app.ini")            // <config folder>/app.ini (folder created)
//   ResolveIniPath(mapping, u"D:\\conf\\app.ini")  // through mapping.ToHostPath
//   ResolveIniPath(mapping, u"/etc/app.ini")       // a host path as it stands
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "dremal/framework/error.h"
#include "dremal/platform/path_mapping.h"

namespace dremal::platform {

inline constexpr int32_t kErrPathNotFound = 76;

// How much of a name or value given by a caller an error message repeats.
inline constexpr size_t kMaxEchoedChars = 200;

// `text` as an error message repeats it: its first kMaxEchoedChars characters, then "..." when
// it is longer (a surrogate pair is never split).
std::u16string EchoedInput(std::u16string_view text);

// Error 75 about `path`, its description "Path/File access error: <path>: <reason>" with the
// path echoed as EchoedInput does; the second form takes the reason from an errno value
// ("Permission denied").
Error FileAccessError(const std::filesystem::path& path, std::string_view reason);
Error FileAccessError(const std::filesystem::path& path, int errno_value);

// The configuration folder the environment names: DREMAL_CONFIG_HOME when set and not empty
// (a relative one taken relative to the current path), else $XDG_CONFIG_HOME/dremal when that
// is an absolute path, else <home>/.config/dremal with <home> from HOME or, when HOME is unset
// or empty, the user database. Empty when no home folder can be found.
std::filesystem::path DefaultConfigFolder();

// Creates `folder` and its missing parents, each with mode 0700 (less the umask); an existing
// folder is left as it is. Throws Error 75 (Path/File access error, with the path and the
// system's reason) when a folder cannot be created or something else is in the way, and Error
// 76 (Path not found) for an empty path.
void EnsureFolder(const std::filesystem::path& folder);

// The host path of an INI file name. A bare name (no "/", "\", drive or UNC part) lives in
// mapping.config_folder(), which is created when needed, and matches a listed file there
// without regard to case. Any other name goes through mapping.ToHostPath.
// Throws Error 52 (Bad file name or number) for an empty name, ".", ".." or a name with a NUL;
// Error 76 (Path not found, with the name) when the name maps to no host path (unmapped drive, UNC
// name) or the configuration folder is unknown; Error 75 when the configuration folder cannot be
// created.
std::filesystem::path ResolveIniPath(const PathMapping& mapping, std::u16string_view ini_name);

}  // namespace dremal::platform
