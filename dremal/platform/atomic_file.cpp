#include "dremal/platform/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <random>
#include <thread>
#include <utility>

#include "dremal/platform/config_folder.h"

namespace dremal::platform {

namespace fs = std::filesystem;

namespace {

// Linux's own limit on the links followed in one lookup.
constexpr int kMaxLinks = 40;
// Tries at a fresh unique temporary name before giving up.
constexpr int kUniqueNameTries = 100;
// The pause between two tries at a busy lock grows from the first to the last.
constexpr std::chrono::milliseconds kFirstPause{1};
constexpr std::chrono::milliseconds kLongestPause{5};
constexpr mode_t kNewFileMode = 0666;  // less the umask
constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

constexpr std::string_view kNotRegular = "not a regular file";

// Error 75 with the reason of an errno value, which the caller passes before anything can
// change errno.
[[noreturn]] void Fail(const fs::path& path, int error) { throw FileAccessError(path, error); }

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

FileInfo InfoOf(const struct stat& st) {
  return FileInfo{true, st.st_mode & 07777, st.st_uid, st.st_gid};
}

// The permission a replace needs: write access to the file itself, so that the rename in a
// writable folder does not by-pass a file the user may not change. 0 or an errno value.
int WriteAccess(const fs::path& target, const FileInfo& info) {
  if ((info.mode & kAnyWriteBit) == 0) return EACCES;  // read-only, for root too
  if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  return 0;
}

std::string UniqueSuffix() {
  static std::atomic<unsigned> counter{0};
  thread_local std::mt19937 random(std::random_device{}());
  return std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(random() % 1000000);
}

// Creates the temporary file beside `target`; its path comes back in `temp`.
FileDescriptor CreateTemp(const fs::path& target, TempName naming, fs::path& temp) {
  const fs::path folder = target.parent_path();
  const std::string name = "." + target.filename().native();
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY;
  if (naming == TempName::kLocked) {
    temp = folder / (name + ".tmp");
    unlink(temp.c_str());  // a leftover of a writer that died
    FileDescriptor fd(open(temp.c_str(), kFlags, kNewFileMode));
    if (!fd.valid()) Fail(target, errno);
    return fd;
  }
  for (int attempt = 0; attempt < kUniqueNameTries; ++attempt) {
    temp = folder / (name + "." + UniqueSuffix() + ".tmp");
    FileDescriptor fd(open(temp.c_str(), kFlags, kNewFileMode));
    if (fd.valid()) return fd;
    if (errno != EEXIST) Fail(target, errno);
  }
  Fail(target, EEXIST);
}

// The old file's owner, group and permission bits on the new one. Owner and group first:
// changing them may clear set-id bits that the mode then sets again. A process that may not
// give the file away keeps its own ownership; that is no failure.
void CopyOwnershipAndMode(int fd, const FileInfo& info) {
  if ((info.owner != geteuid() || info.group != getegid()) &&
      fchown(fd, info.owner, info.group) != 0 && info.group != getegid()) {
    // Not allowed to give the file away: keep at least the group, which an owner may set to
    // any group of its own; failing that, the writer's group stays.
    static_cast<void>(fchown(fd, static_cast<uid_t>(-1), info.group) == 0);
  }
  fchmod(fd, info.mode);  // a failure leaves 0666 less the umask, nothing worse
}

// Makes the rename itself durable; the file is already whole either way.
void SyncFolder(const fs::path& folder) {
  FileDescriptor dir(
      open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) fsync(dir.get());
}

}  // namespace

// --- FileDescriptor --------------------------------------------------------------------

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.Release();
  }
  return *this;
}

FileDescriptor::~FileDescriptor() { Close(); }

int FileDescriptor::Release() { return std::exchange(fd_, -1); }

int FileDescriptor::Close() {
  const int fd = Release();
  return fd >= 0 ? close(fd) : 0;
}

// --- WriteLock -------------------------------------------------------------------------

fs::path WriteLock::LockPath(const fs::path& file) { return file.native() + ".lock"; }

WriteLock::WriteLock(const fs::path& file, Deadline deadline) {
  const fs::path lock_path = LockPath(file);
  fd_ = FileDescriptor(
      open(lock_path.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666));
  if (!fd_.valid()) Fail(lock_path, errno);
  struct stat st {};
  if (fstat(fd_.get(), &st) != 0) Fail(lock_path, errno);
  if (!S_ISREG(st.st_mode)) throw FileAccessError(lock_path, kNotRegular);
  std::chrono::milliseconds pause = kFirstPause;
  while (flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) Fail(lock_path, errno);
    if (deadline.Passed()) {
      throw FileAccessError(lock_path, "locked by another process for more than " +
                                           std::to_string(kLockDeadline.count() / 1000) + " s");
    }
    std::this_thread::sleep_for(std::min(pause, deadline.Remaining()));
    pause = std::min(pause * 2, kLongestPause);
  }
}

// --- reading ---------------------------------------------------------------------------

FileRead ReadWholeFile(const fs::path& path, size_t max_size) {
  FileRead result;
  auto fail = [&result](std::string reason) {
    result.status = FileRead::Status::kFailed;
    result.reason = std::move(reason);
    std::string().swap(result.bytes);
    return std::move(result);
  };
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.valid()) {
    if (errno == ENOENT) return result;
    return fail(std::system_category().message(errno));
  }
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) return fail(std::system_category().message(errno));
  if (S_ISDIR(st.st_mode)) return fail(std::system_category().message(EISDIR));
  if (!S_ISREG(st.st_mode)) return fail(std::string(kNotRegular));
  if (static_cast<uintmax_t>(st.st_size) > max_size) return fail("file too large");
  // One byte more than the size, so that a file that grew shows at once.
  result.bytes.resize(static_cast<size_t>(st.st_size) + 1);
  size_t used = 0;
  for (;;) {
    if (used == result.bytes.size()) {
      if (used > max_size) return fail("file too large");
      result.bytes.resize(std::min(max_size + 1, used * 2));
    }
    const ssize_t n = read(fd.get(), result.bytes.data() + used, result.bytes.size() - used);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(std::system_category().message(errno));
    }
    used += static_cast<size_t>(n);
  }
  if (used > max_size) return fail("file too large");
  result.bytes.resize(used);
  result.status = FileRead::Status::kOk;
  result.info = InfoOf(st);
  return result;
}

// --- replacing -------------------------------------------------------------------------

fs::path ReplaceTarget(const fs::path& path) {
  fs::path current = path;
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    std::string target(PATH_MAX, '\0');
    const ssize_t n = readlink(current.c_str(), target.data(), target.size());
    if (n < 0) return current;  // not a link (or not there): the file itself
    target.resize(static_cast<size_t>(n));
    const fs::path next(target);
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  Fail(path, ELOOP);
}

// --- litter of killed writers ----------------------------------------------------------

std::optional<pid_t> UniqueTempOwner(std::string_view file_name) {
  constexpr std::string_view kSuffix = ".tmp";
  if (!file_name.starts_with('.') || !file_name.ends_with(kSuffix)) return std::nullopt;
  std::string_view rest = file_name.substr(0, file_name.size() - kSuffix.size());
  const size_t dot = rest.rfind('.');
  if (dot == std::string_view::npos || dot < 2) return std::nullopt;  // ".NAME" must remain
  const std::string_view stamp = rest.substr(dot + 1);                // <pid>-<n>-<random>
  int fields = 0;
  bool digit_seen = false;
  for (const char c : stamp) {
    if (c == '-') {
      if (!digit_seen) return std::nullopt;
      ++fields;
      digit_seen = false;
    } else if (c >= '0' && c <= '9') {
      digit_seen = true;
    } else {
      return std::nullopt;
    }
  }
  if (fields != 2 || !digit_seen) return std::nullopt;
  const std::string_view pid_text = stamp.substr(0, stamp.find('-'));
  constexpr size_t kMaxPidDigits = 9;  // below INT32_MAX
  if (pid_text.size() > kMaxPidDigits) return std::nullopt;
  pid_t pid = 0;
  for (const char c : pid_text) pid = pid * 10 + (c - '0');
  if (pid <= 0) return std::nullopt;
  return pid;
}

namespace {

// Whether a process of that id runs on this machine (one we may not signal runs too).
bool ProcessRuns(pid_t pid) { return kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

void RemoveStaleTemporaries(const fs::path& folder, std::chrono::seconds age) {
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
  const auto now = std::chrono::system_clock::now();
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path& path = it->path();
    const std::optional<pid_t> owner = UniqueTempOwner(path.filename().native());
    if (!owner || ProcessRuns(*owner)) continue;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const auto changed = std::chrono::system_clock::from_time_t(st.st_mtim.tv_sec);
    if (now - changed <= age) continue;
    unlink(path.c_str());
  }
}

void ReplaceFile(const fs::path& target, std::string_view bytes, const ReplaceOptions& options) {
  if (!target.has_filename()) Fail(target, EISDIR);
  FileInfo existing;
  if (options.existing != nullptr) {
    existing = *options.existing;
  } else if (struct stat st{}; stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) Fail(target, EISDIR);
    if (!S_ISREG(st.st_mode)) throw FileAccessError(target, kNotRegular);
    existing = InfoOf(st);
  } else if (errno != ENOENT) {
    Fail(target, errno);
  }
  if (existing.exists) {
    if (const int refused = WriteAccess(target, existing); refused != 0) Fail(target, refused);
  }
  fs::path temp;
  FileDescriptor fd = CreateTemp(target, options.temp, temp);
  if (existing.exists) CopyOwnershipAndMode(fd.get(), existing);
  if (!WriteAll(fd.get(), bytes) || fsync(fd.get()) != 0 || fd.Close() != 0 ||
      rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    unlink(temp.c_str());
    Fail(target, error);
  }
  SyncFolder(target.parent_path());
}

}  // namespace dremal::platform
