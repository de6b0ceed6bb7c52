// Files that are replaced whole, never rewritten in place, and the lock that orders their
// writers. A reader needs no lock: it sees the old file or the new one, whole, whenever it
// reads and however a writer ends (even killed mid-write).
//
//   const std::filesystem::path target = ReplaceTarget(path);  // through symbolic links
//   WriteLock lock(target);                                    // "<target>.lock", 5 s at most
//   FileRead old = ReadWholeFile(target, kMaxIniFileSize);
//   ReplaceFile(target, new_bytes, {.temp = TempName::kLocked, .existing = &old.info});
//
// Every failure is Error 75 (Path/File access error) naming the file concerned (the lock
// file for a lock failure) and the system's reason: "Path/File access error: /x/a.ini:
// Permission denied".
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dremal::platform {

// How long a writer waits for another process's lock, and the store for another process's
// transaction, in all; then the call fails with Error 75.
inline constexpr std::chrono::milliseconds kLockDeadline{5000};

// A point in time after which waiting stops.
class Deadline {
 public:
  using Clock = std::chrono::steady_clock;
  static Deadline After(std::chrono::milliseconds wait) { return Deadline(Clock::now() + wait); }
  bool Passed() const { return Clock::now() >= at_; }
  // Rounded up: a wait of Remaining() never ends before the deadline.
  std::chrono::milliseconds Remaining() const {
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::ceil<std::chrono::milliseconds>(at_ - Clock::now()));
  }

 private:
  explicit Deadline(Clock::time_point at) : at_(at) {}
  Clock::time_point at_;
};

// A file descriptor closed when the object goes.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int Release();
  // Closes now; 0, or -1 with errno set, as close().
  int Close();

 private:
  int fd_;
};

// The exclusive advisory lock (flock) on "<file>.lock", held while the object lives and
// released when its process ends, however it ends. The lock file is created when needed and
// never removed (removing it would let two writers lock two different files).
class WriteLock {
 public:
  // Opens the lock file without blocking (a FIFO put there cannot hang the writer), refuses
  // anything that is not a regular file, and waits for the lock until `deadline`.
  // Throws Error 75 naming the lock file: the system's reason when it cannot be opened,
  // "not a regular file", or "locked by another process for more than 5 s".
  explicit WriteLock(const std::filesystem::path& file,
                     Deadline deadline = Deadline::After(kLockDeadline));

  static std::filesystem::path LockPath(const std::filesystem::path& file);

 private:
  FileDescriptor fd_;
};

// What a writer must know of the file it replaces.
struct FileInfo {
  bool exists = false;
  mode_t mode = 0;  // permission bits
  uid_t owner = 0;
  gid_t group = 0;
};

struct FileRead {
  enum class Status { kOk, kMissing, kFailed };
  Status status = Status::kMissing;
  std::string bytes;   // kOk: the whole file
  std::string reason;  // kFailed: the system's reason, "not a regular file", "file too large"
  FileInfo info;       // kOk
};

// Reads a regular file whole in one pass, without a lock. Opening never waits (a FIFO is
// refused, not read), and a file larger than `max_size` is refused before it is read.
// Never throws for a file-system error: the status and reason say what happened.
FileRead ReadWholeFile(const std::filesystem::path& path, size_t max_size);

// The file a replace writes: `path` itself, or, when it is a symbolic link, the file at the
// end of its chain of links (which need not exist yet), so that the links stay. Throws Error 75
// for a loop of links.
std::filesystem::path ReplaceTarget(const std::filesystem::path& path);

enum class TempName {
  kLocked,  // ".<name>.tmp": the caller holds WriteLock(target), so one name is enough
  kUnique,  // ".<name>.<random>.tmp": writers that take no lock
};

struct ReplaceOptions {
  TempName temp = TempName::kUnique;
  // What the caller already knows of the file (from ReadWholeFile); null: looked up here.
  const FileInfo* existing = nullptr;
};

// How old a writer's temporary file must be before another writer may take it for litter.
inline constexpr std::chrono::seconds kStaleTempAge{60};

// The process that made a unique temporary file (TempName::kUnique), from its name
// ".<name>.<pid>-<n>-<random>.tmp"; nullopt for any other name.
//   UniqueTempOwner(".a.form.json.4242-0-123456.tmp")   // 4242
std::optional<pid_t> UniqueTempOwner(std::string_view file_name);

// Removes the litter of writers killed in mid-write from `folder`: the regular files named as
// unique temporaries whose process is not running on this machine and that were last changed
// more than `age` ago. A temporary of a running process, a young one and anything else stay.
// Best effort: a file it cannot look at or remove is left, and nothing is raised.
void RemoveStaleTemporaries(const std::filesystem::path& folder,
                            std::chrono::seconds age = kStaleTempAge);

// Replaces `target` (a ReplaceTarget result) by `bytes`: written to a temporary file in the
// same folder, flushed with fsync, renamed over the target, then the folder is synced.
// An existing file must be writable by this process: one without any write bit is refused
// even for root, as a read-only file; the refusal leaves it untouched. The new file keeps the
// old one's permission bits and, where the process may set them, its owner and group; a new
// file gets 0666 less the umask. Throws Error 75 with the system's reason; on failure the
// temporary file is removed and the target is as it was.
void ReplaceFile(const std::filesystem::path& target, std::string_view bytes,
                 const ReplaceOptions& options = {});

}  // namespace dremal::platform
