/*
 * Finds the per-user configuration folder, creates folders, and turns INI names into host paths.
 * DefaultConfigFolder reads the environment afresh at each call and falls back to the user
 * database. ResolveIniPath does not call it: it takes the folder from the mapping, creates it
 * through EnsureFolder and looks for the name there, while names with a folder or drive go to the
 * mapping. The error builders cut long names through EchoedInput.
 */
#include "dremal/platform/config_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "dremal/framework/text.h"

namespace dremal::platform {

namespace fs = std::filesystem;

namespace {

// Unset and empty look the same to callers. The view points into the environment's own storage, so
// it must be used before the variable changes.
std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

fs::path HomeFolder() {
  if (std::string_view home = Environment("HOME"); !home.empty()) return fs::path(home);
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // ERANGE means the buffer is too small. It doubles until it reaches 1 MiB: from 16384 bytes that
  // is at most six times.
  while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
         buffer.size() < (1u << 20)) {
    buffer.resize(buffer.size() * 2);
  }
  if (found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] == '\0') return {};
  // pw_dir points into the local buffer; the path copies it before the buffer goes.
  return fs::path(found->pw_dir);
}

// Without a trailing slash, so that parent_path() goes up one folder.
fs::path WithoutTrailingSlash(fs::path folder) {
  // "/a/./b/" becomes "/a/b/" and then "/a/b". The root "/" has no relative part and stays as it
  // is.
  folder = folder.lexically_normal();
  if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
  return folder;
}

Error PathNotFound(std::u16string_view what) {
  return Error(kErrPathNotFound, u"", u"Path not found: " + EchoedInput(what));
}

// Works upwards to the nearest existing folder, then creates the missing ones on the way back,
// parents first. The recursion also stops at an empty parent (a relative name such as "conf") and
// at "/", which is its own parent.
void EnsureFolderExists(const fs::path& folder) {
  struct stat st {};
  if (stat(folder.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return;
    throw FileAccessError(folder, ENOTDIR);
  }
  if (errno != ENOENT) throw FileAccessError(folder, errno);
  const fs::path parent = folder.parent_path();
  if (!parent.empty() && parent != folder) EnsureFolderExists(parent);
  if (mkdir(folder.c_str(), 0700) == 0) return;
  // Kept because the stat below may change errno.
  const int error = errno;
  // Another process may create the folder between the stat and the mkdir; finding a folder there
  // is success.
  if (error == EEXIST && stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
  throw FileAccessError(folder, error);
}

// "app.ini" is bare; "d:app.ini" is not, because of the colon in second place. A UNC name already
// fails on its backslashes.
bool IsBareName(std::u16string_view name) {
  if (name.find_first_of(u"/\\") != std::u16string_view::npos) return false;
  return !(name.size() >= 2 && name[1] == u':');
}

}  // namespace

std::u16string EchoedInput(std::u16string_view text) {
  if (text.size() <= kMaxEchoedChars) return std::u16string(text);
  size_t cut = kMaxEchoedChars;
  // When the 200th unit is the first half of a pair, the cut moves to 199 and the whole pair is
  // left out.
  if (text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) --cut;  // keep a pair whole
  return std::u16string(text.substr(0, cut)) + u"...";
}

Error FileAccessError(const fs::path& path, std::string_view reason) {
  return Error(kErrFileAccess, u"",
               u"Path/File access error: " + EchoedInput(FromUtf8(path.native())) + u": " +
                   FromUtf8(reason));
}

Error FileAccessError(const fs::path& path, int errno_value) {
  return FileAccessError(path, std::system_category().message(errno_value));
}

fs::path DefaultConfigFolder() {
  if (std::string_view own = Environment("DREMAL_CONFIG_HOME"); !own.empty()) {
    std::error_code ec;
    fs::path absolute = fs::absolute(fs::path(own), ec);
    // When the current path cannot be determined, the name is used as given.
    return ec ? fs::path(own) : absolute;
  }
  // An unset or empty variable makes an empty path, which is not absolute, so it falls through
  // like a relative one.
  if (fs::path xdg(Environment("XDG_CONFIG_HOME")); xdg.is_absolute()) return xdg / "dremal";
  fs::path home = HomeFolder();
  // Without this check the result would be the relative path ".config/dremal", below whatever
  // folder is current.
  if (home.empty()) return {};
  return home / ".config" / "dremal";
}

void EnsureFolder(const fs::path& folder) {
  if (folder.empty()) throw PathNotFound(u"(empty folder name)");
  EnsureFolderExists(WithoutTrailingSlash(folder));
}

fs::path ResolveIniPath(const PathMapping& mapping, std::u16string_view ini_name) {
  // "." and ".." hold no slash and would otherwise pass as bare names; a NUL would cut the path
  // short in a system call.
  if (ini_name.empty() || ini_name == u"." || ini_name == u".." ||
      ini_name.find(u'\0') != std::u16string_view::npos) {
    throw Error(kErrBadFileName, u"", u"Bad file name or number");
  }
  if (IsBareName(ini_name)) {
    const fs::path& folder = mapping.config_folder();
    if (folder.empty())
      throw PathNotFound(u"(no configuration folder) " + std::u16string(ini_name));
    // Created before the search, so that MatchInFolder has a folder to look in.
    EnsureFolder(folder);
    return MatchInFolder(folder, ini_name);
  }
  std::optional<fs::path> host = mapping.ToHostPath(ini_name);
  if (!host) throw PathNotFound(ini_name);
  return *host;
}

}  // namespace dremal::platform
