// The mapping between file names in Windows form, as the controls speak of them, and host
// paths. A drive letter maps to a host folder ("C:" to "/" unless configured), backslashes
// become slashes, and each component that exists is matched without regard to letter case, as
// Windows does, and comes back spelled as the folder lists it.
//
//   PathMapping mapping = PathMapping::FromEnvironment();   // DREMAL_DRIVES="C=/;D=/mnt/data"
//   mapping.ToHostPath(u"d:\\REPORTS\\june.txt");  // "/mnt/data/Reports/june.txt"
//   mapping.ToHostPath(u"Q:\\x.txt");              // nullopt: drive Q is not mapped
//   mapping.ToWindowsName("/mnt/data/Reports");    // u"D:\\Reports"
//
// The rules of ToHostPath, in order:
//   - an empty name, a name holding a NUL, and a UNC or device name ("\\server\share\x",
//     "\\?\C:\x", "\\.\pipe\x") are not found: nullopt;
//   - "X:\a\b", "X:/a/b", "X:a\b" (the drive's current folder is its root) and "X:" map into the
//     folder of drive X; an unmapped drive gives nullopt;
//   - any other name holding a "/" is a host path and is used as it stands (a relative one is
//     taken relative to the working folder), without case matching;
//   - "\a\b" (root of the current drive) maps into the drive that holds the working folder;
//     nullopt when no drive holds it;
//   - any other name is relative to the working folder.
// Empty components and "." are dropped; ".." goes up one folder but never above a drive's
// folder: for a relative name, the folder of the drive that holds the working folder
// ("..\shared\x.ini" works inside that drive, "..\..\x.ini" stops at its folder). A component that
// does not exist is kept as given (so that a file can be created), and so is every component after
// it. When a folder lists several names that match a component without regard to case, the exact
// spelling wins, else the smallest name in byte order.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace dremal::platform {

class PathMapping {
 public:
  // Drive C maps to "/", the working folder is the current path, the configuration folder is
  // DefaultConfigFolder(). Reads no drive table from the environment.
  PathMapping();

  // As the default mapping, with the drives of DREMAL_DRIVES applied on top: entries separated
  // by ";", each "X=folder" ("C=/;D=/mnt/data"); "X=" unmaps drive X; an entry that is not a
  // single ASCII letter, "=" and a folder is ignored.
  static PathMapping FromEnvironment();

  // Maps drive `letter` (either case) to `folder`; an empty folder unmaps the drive. A relative
  // folder is taken relative to the working folder at each lookup. A letter that is not an ASCII
  // letter is ignored.
  void SetDrive(char16_t letter, std::filesystem::path folder);
  std::optional<std::filesystem::path> DriveFolder(char16_t letter) const;

  const std::filesystem::path& working_folder() const { return working_folder_; }
  void SetWorkingFolder(std::filesystem::path folder) { working_folder_ = std::move(folder); }

  // The per-user configuration folder (see config_folder.h).
  const std::filesystem::path& config_folder() const { return config_folder_; }
  void SetConfigFolder(std::filesystem::path folder) { config_folder_ = std::move(folder); }

  // The host path of a Windows-form name, by the rules above; nullopt when the name cannot name
  // a host file. Touches the file system only to list folders.
  std::optional<std::filesystem::path> ToHostPath(std::u16string_view name) const;
  // As ToHostPath, with every component as spelled: no folder is listed, so the mapping costs no
  // file-system access. A lookup that tries this first finds a name spelled as listed with one
  // stat of its own.
  std::optional<std::filesystem::path> ToHostPathAsSpelled(std::u16string_view name) const;

  // The Windows form of a host path: a relative path is first taken relative to the working
  // folder; the drive whose folder holds the path with the most components wins (the lowest
  // letter on a tie), "D:\Reports\june.txt". Purely lexical (symbolic links are not followed).
  // A path that no drive holds comes back in host form ("/srv/x"), which ToHostPath maps back
  // to the same path.
  std::u16string ToWindowsName(const std::filesystem::path& path) const;

 private:
  std::optional<std::filesystem::path> Map(std::u16string_view name, bool match) const;
  std::filesystem::path AbsoluteFolder(const std::filesystem::path& folder) const;
  std::optional<char16_t> CurrentDrive() const;
  // How many folders ".." may climb from the working folder: up to the folder of the drive
  // that holds it.
  size_t LevelsAboveWorkingFolder() const;

  std::map<char16_t, std::filesystem::path> drives_;  // key: upper-case letter
  std::filesystem::path working_folder_;
  std::filesystem::path config_folder_;
};

// `folder / name`, with `name` spelled as `folder` lists it when a listed name matches it
// without regard to case (the exact spelling first, else the smallest match in byte order);
// `folder / name` as given when none does or the folder cannot be listed.
std::filesystem::path MatchInFolder(const std::filesystem::path& folder, std::u16string_view name);

}  // namespace dremal::platform
