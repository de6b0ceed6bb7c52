#include "dremal/platform/ini_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "dremal/framework/error.h"
#include "dremal/framework/text.h"
#include "dremal/platform/config_folder.h"

namespace dremal::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kLf = "\n";
constexpr std::string_view kCr = "\r";
// Larger files are not INI files: they read as empty and are not rewritten.
constexpr size_t kMaxFileSize = size_t{64} << 20;

template <typename Char>
bool IsBlank(Char c) {
  return c == ' ' || c == '\t';
}

template <typename Char>
std::basic_string_view<Char> Trim(std::basic_string_view<Char> s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::u16string_view Trim16(std::u16string_view s) { return Trim(s); }

// The text of an escaped value between @" and the closing quote; nullopt when it is not a valid
// escape (an unknown escape, a lone backslash at the end, an unescaped quote).
std::optional<std::u16string> Unescape(std::u16string_view inner) {
  std::u16string out;
  out.reserve(inner.size());
  for (size_t i = 0; i < inner.size(); ++i) {
    const char16_t c = inner[i];
    if (c == u'"') return std::nullopt;
    if (c != u'\\') {
      out += c;
      continue;
    }
    if (++i == inner.size()) return std::nullopt;
    switch (inner[i]) {
      case u'\\':
        out += u'\\';
        break;
      case u'"':
        out += u'"';
        break;
      case u'r':
        out += u'\r';
        break;
      case u'n':
        out += u'\n';
        break;
      case u'0':
        out += u'\0';
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

std::u16string DecodeValue(std::u16string_view raw) {
  const std::u16string_view t = Trim16(raw);
  if (t.size() >= 3 && t.starts_with(u"@\"") && t.back() == u'"') {
    if (std::optional<std::u16string> text = Unescape(t.substr(2, t.size() - 3))) return *text;
  }
  if (t.size() >= 2 && t.front() == u'"' && t.back() == u'"') {
    return std::u16string(t.substr(1, t.size() - 2));
  }
  return std::u16string(t);
}

std::u16string EncodeValue(std::u16string_view value) {
  if (value.find_first_of(std::u16string_view(u"\r\n\0", 3)) != std::u16string_view::npos ||
      value.starts_with(u"@\"")) {
    std::u16string out = u"@\"";
    for (char16_t c : value) {
      switch (c) {
        case u'\\':
          out += u"\\\\";
          break;
        case u'"':
          out += u"\\\"";
          break;
        case u'\r':
          out += u"\\r";
          break;
        case u'\n':
          out += u"\\n";
          break;
        case u'\0':
          out += u"\\0";
          break;
        default:
          out += c;
      }
    }
    out += u'"';
    return out;
  }
  if ((!value.empty() && (IsBlank(value.front()) || IsBlank(value.back()))) ||
      (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')) {
    return u"\"" + std::u16string(value) + u"\"";
  }
  return std::u16string(value);
}

[[noreturn]] void ThrowBadName(std::u16string_view what, std::u16string_view name) {
  throw Error(kErrInvalidCall, u"",
              u"Invalid procedure call or argument: the INI " + std::u16string(what) + u" \"" +
                  std::u16string(name) + u"\" cannot be stored");
}

void CheckNames(std::u16string_view section, std::u16string_view key) {
  constexpr std::u16string_view kLineBreaks(u"\r\n\0", 3);
  if (section.find_first_of(kLineBreaks) != std::u16string_view::npos ||
      section.find(u']') != std::u16string_view::npos) {
    ThrowBadName(u"section name", section);
  }
  if (key.find_first_of(kLineBreaks) != std::u16string_view::npos ||
      key.find(u'=') != std::u16string_view::npos || key.starts_with(u'[') ||
      key.starts_with(u';')) {
    ThrowBadName(u"key name", key);
  }
}

// A file descriptor closed on scope exit.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, reporting the error of close (-1, errno).
  int Close() {
    const int fd = std::exchange(fd_, -1);
    return fd >= 0 ? close(fd) : 0;
  }

 private:
  int fd_;
};

// The flock on "<data file>.lock", released when the object goes. The lock file is never
// removed: removing it would let two writers hold locks on different files.
class FileLock {
 public:
  enum class Mode { kShared, kExclusive };

  // Exclusive: creates the lock file when needed; throws Error 75 when it cannot be created or
  // locked. Shared: best effort; a missing lock file or a failing flock leaves the read
  // unlocked, which the atomic replace of writers makes safe (the lock only orders a read
  // after a running write).
  FileLock(const fs::path& data, Mode mode) {
    const fs::path lock_path = data.native() + ".lock";
    const bool exclusive = mode == Mode::kExclusive;
    fd_ =
        open(lock_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (exclusive ? O_CREAT : 0), 0666);
    if (fd_ < 0) {
      if (exclusive) throw FileAccessError(data, errno);
      return;
    }
    while (flock(fd_, exclusive ? LOCK_EX : LOCK_SH) != 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      close(fd_);
      if (exclusive) throw FileAccessError(data, error);
      fd_ = -1;
      return;
    }
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() {
    if (fd_ >= 0) close(fd_);
  }

 private:
  int fd_ = -1;
};

enum class ReadStatus { kOk, kMissing, kFailed };

struct FileContent {
  ReadStatus status = ReadStatus::kMissing;
  std::string bytes;
  std::string reason;  // kFailed
  mode_t mode = 0;     // kOk
};

FileContent ReadWhole(const fs::path& path) {
  FileContent content;
  auto fail = [&content](std::string reason) {
    content.status = ReadStatus::kFailed;
    content.reason = std::move(reason);
    content.bytes.clear();
    return std::move(content);
  };
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) {
    if (errno == ENOENT) return content;
    return fail(std::system_category().message(errno));
  }
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) return fail(std::system_category().message(errno));
  if (S_ISDIR(st.st_mode)) return fail(std::system_category().message(EISDIR));
  if (!S_ISREG(st.st_mode)) return fail("not a regular file");
  if (static_cast<uintmax_t>(st.st_size) > kMaxFileSize) return fail("file too large");
  content.bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd.get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(std::system_category().message(errno));
    }
    content.bytes.append(buffer, static_cast<size_t>(n));
    if (content.bytes.size() > kMaxFileSize) return fail("file too large");
  }
  content.status = ReadStatus::kOk;
  content.mode = st.st_mode & 07777;
  return content;
}

// The file a write replaces: the target of a symbolic link, so that the link stays.
fs::path DataPath(const fs::path& path) {
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(path, ec))) {
    fs::path target = fs::weakly_canonical(path, ec);
    if (!ec) return target;
  }
  return path;
}

// False with errno set when a write fails.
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

// Writes `bytes` to a temporary file beside `data`, flushes it to disk and renames it over
// `data`. The caller holds the exclusive lock, so one fixed temporary name is enough, and a
// leftover of a writer that died is simply replaced.
void ReplaceFile(const fs::path& data, std::string_view bytes, std::optional<mode_t> mode) {
  const fs::path folder = data.parent_path();
  const fs::path temp = folder / ("." + data.filename().native() + ".tmp");
  unlink(temp.c_str());
  Fd fd(open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
  if (fd.get() < 0) throw FileAccessError(data, errno);
  if (mode) fchmod(fd.get(), *mode);  // a failure leaves the default mode, nothing worse
  if (!WriteAll(fd.get(), bytes) || fsync(fd.get()) != 0 || fd.Close() != 0 ||
      rename(temp.c_str(), data.c_str()) != 0) {
    const int error = errno;
    unlink(temp.c_str());
    throw FileAccessError(data, error);
  }
  // Makes the rename itself durable; the file is already whole either way.
  Fd dir(open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) fsync(dir.get());
}

}  // namespace

IniDocument::Line IniDocument::ParseLine(std::string text, std::string_view end) {
  Line line;
  line.text = std::move(text);
  line.end = end;
  const std::string_view t = line.text;
  size_t begin = 0;
  while (begin < t.size() && IsBlank(t[begin])) ++begin;
  if (begin == t.size() || t[begin] == ';') return line;
  if (t[begin] == '[') {
    const size_t close = t.find(']', begin + 1);
    const size_t count =
        close == std::string_view::npos ? std::string_view::npos : close - begin - 1;
    line.kind = Kind::kSection;
    line.name = FromUtf8(Trim(t.substr(begin + 1, count)));
    return line;
  }
  const size_t equals = t.find('=', begin);
  if (equals == std::string_view::npos) return line;
  line.kind = Kind::kKey;
  line.name = FromUtf8(Trim(t.substr(begin, equals - begin)));
  line.value_pos = equals + 1;
  while (line.value_pos < t.size() && IsBlank(t[line.value_pos])) ++line.value_pos;
  return line;
}

IniDocument IniDocument::Parse(std::string_view bytes) {
  IniDocument doc;
  if (bytes.starts_with(kBom)) {
    doc.bom_ = true;
    bytes.remove_prefix(kBom.size());
  }
  doc.lines_.reserve(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
  bool first_end = true;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t at = bytes.find_first_of("\r\n", start);
    if (at == std::string_view::npos) {
      doc.lines_.push_back(ParseLine(std::string(bytes.substr(start)), {}));
      break;
    }
    const bool crlf = bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n';
    const std::string_view end = crlf ? kCrLf : bytes[at] == '\r' ? kCr : kLf;
    if (first_end) {
      doc.line_end_ = end;
      first_end = false;
    }
    doc.lines_.push_back(ParseLine(std::string(bytes.substr(start, at - start)), end));
    start = at + end.size();
  }
  return doc;
}

std::string IniDocument::Serialize() const {
  size_t size = bom_ ? kBom.size() : 0;
  for (const Line& line : lines_) size += line.text.size() + line.end.size();
  std::string bytes;
  bytes.reserve(size);
  if (bom_) bytes += kBom;
  for (const Line& line : lines_) {
    bytes += line.text;
    bytes += line.end;
  }
  return bytes;
}

void IniDocument::BuildIndex() const {
  if (indexed_) return;
  sections_.clear();
  SectionIndex* current = nullptr;
  bool in_first = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (line.kind == Kind::kSection) {
      auto [it, added] = sections_.try_emplace(line.name);
      current = &it->second;
      in_first = added;
      if (added) current->insert_after = i;
    } else if (line.kind == Kind::kKey && current != nullptr) {
      current->keys.try_emplace(line.name, i);  // the first occurrence wins
      if (in_first) current->insert_after = i;
    }
  }
  indexed_ = true;
}

std::optional<std::u16string> IniDocument::Get(std::u16string_view section,
                                               std::u16string_view key) const {
  BuildIndex();
  const auto s = sections_.find(Trim16(section));
  if (s == sections_.end()) return std::nullopt;
  const auto k = s->second.keys.find(Trim16(key));
  if (k == s->second.keys.end()) return std::nullopt;
  const Line& line = lines_[k->second];
  return DecodeValue(FromUtf8(std::string_view(line.text).substr(line.value_pos)));
}

void IniDocument::Set(std::u16string_view section, std::u16string_view key,
                      std::u16string_view value) {
  section = Trim16(section);
  key = Trim16(key);
  CheckNames(section, key);
  BuildIndex();
  auto s = sections_.find(section);
  if (s != sections_.end()) {
    if (const auto k = s->second.keys.find(key); k != s->second.keys.end()) {
      Line& line = lines_[k->second];
      const std::string_view old_value = std::string_view(line.text).substr(line.value_pos);
      if (DecodeValue(FromUtf8(old_value)) == value) return;
      // The line is written anew as the classic functions write it: name=value.
      std::string text = ToUtf8(line.name) + "=";
      const size_t value_pos = text.size();
      text += ToUtf8(EncodeValue(value));
      line.text = std::move(text);
      line.value_pos = value_pos;
      return;
    }
  }
  const std::string key_line = ToUtf8(key) + "=" + ToUtf8(EncodeValue(value));
  if (s == sections_.end()) {
    InsertLine(lines_.size(), "[" + ToUtf8(section) + "]");
    s = sections_.try_emplace(std::u16string(section)).first;
    s->second.insert_after = lines_.size() - 1;
  }
  const size_t at = s->second.insert_after + 1;
  InsertLine(at, key_line);
  s->second.keys.try_emplace(std::u16string(key), at);
  s->second.insert_after = at;
}

void IniDocument::InsertLine(size_t index, std::string text) {
  if (index > 0 && lines_[index - 1].end.empty()) lines_[index - 1].end = line_end_;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index),
                ParseLine(std::move(text), line_end_));
  if (indexed_ && index + 1 < lines_.size()) {
    // Lines after the new one moved down.
    for (auto& [name, section] : sections_) {
      if (section.insert_after >= index) ++section.insert_after;
      for (auto& [k, line] : section.keys) {
        if (line >= index) ++line;
      }
    }
  }
}

IniDocument LoadIni(const fs::path& path) {
  const fs::path data = DataPath(path);
  const FileLock lock(data, FileLock::Mode::kShared);
  const FileContent content = ReadWhole(data);
  if (content.status != ReadStatus::kOk) return IniDocument();
  return IniDocument::Parse(content.bytes);
}

void UpdateIni(const fs::path& path, const std::function<void(IniDocument&)>& change) {
  const fs::path data = DataPath(path);
  if (!data.has_filename()) throw FileAccessError(data, EISDIR);
  const FileLock lock(data, FileLock::Mode::kExclusive);
  const FileContent old = ReadWhole(data);
  if (old.status == ReadStatus::kFailed) throw FileAccessError(data, old.reason);
  IniDocument doc = IniDocument::Parse(old.bytes);
  change(doc);
  const std::string bytes = doc.Serialize();
  if (bytes == old.bytes) return;  // unchanged, or nothing to create
  ReplaceFile(data, bytes, old.status == ReadStatus::kOk ? std::optional(old.mode) : std::nullopt);
}

std::u16string ReadProfileString(const fs::path& path, std::u16string_view section,
                                 std::u16string_view key, std::u16string_view default_value) {
  std::optional<std::u16string> value = LoadIni(path).Get(section, key);
  return value ? std::move(*value) : std::u16string(default_value);
}

void WriteProfileString(const fs::path& path, std::u16string_view section, std::u16string_view key,
                        std::u16string_view value) {
  UpdateIni(path, [&](IniDocument& ini) { ini.Set(section, key, value); });
}

}  // namespace dremal::platform
