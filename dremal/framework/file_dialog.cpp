/*
 * Converts between the record's narrow UTF-8 buffers and the library's UTF-16 texts. A choice is
 * first checked for empty names, then composed in full in a local value, measured against both
 * limits, and only then moved into the buffers, so a refused choice leaves the record as it was.
 * Limits count UTF-16 units, while offsets count bytes. The readers differ in where they stop: at
 * the first NUL, at a limit, or at a pair of NULs.
 */
#include "dremal/framework/file_dialog.h"

#include <cstring>

#include "dremal/framework/text.h"

namespace dremal {

namespace {

// The offset of the name in a full name: past its last backslash, slash or drive colon.
size_t NameOffset(std::string_view full) {
  const size_t cut = full.find_last_of("\\/:");
  return cut == std::string_view::npos ? 0 : cut + 1;
}

// The offset of the extension after the name's last point; the end when there is none.
size_t ExtensionOffset(std::string_view full, size_t name_offset) {
  // A point before the name belongs to a folder: in "D:\v1.2\make" the last point is at 6 and the
  // name starts at 8, so the result is the end, 12.
  const size_t dot = full.find_last_of('.');
  return dot == std::string_view::npos || dot < name_offset ? full.size() : dot + 1;
}

std::string Joined(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string out(folder);
  // A root folder such as "C:\" already ends in its separator and gets no second one.
  if (out.back() != '\\' && out.back() != '/') out.push_back('\\');
  out += name;
  return out;
}

// What goes into the buffers: the file text (its NULs included) and the title.
struct Returned {
  std::string file;
  std::string title;
  size_t offset = 0;
  size_t extension = 0;
};

// Needs at least one name, since it reads names.front(); StoreChosenFiles checks that before
// calling.
Returned Compose(int32_t flags, const ChosenFiles& files) {
  Returned r;
  const std::string folder = ToUtf8(files.folder);
  const bool several = files.names.size() > 1 && (flags & kOfnAllowMultiselect) != 0;
  if (!several) {
    r.file = Joined(folder, ToUtf8(files.names.front()));
    r.offset = NameOffset(r.file);
    // Taken before the NUL is appended, so that a name without an extension gets the offset of
    // that NUL.
    r.extension = ExtensionOffset(r.file, r.offset);
    r.title = r.file.substr(r.offset);
    r.file.push_back('\0');
    return r;
  }
  const char separator = (flags & kOfnExplorer) != 0 ? '\0' : ' ';
  r.file = folder;
  // One separator follows the folder, whatever the folder ends with: "C:\Data" has 7 bytes, so the
  // first name starts at 8.
  r.offset = folder.size() + 1;
  for (const auto& name : files.names) {
    r.file.push_back(separator);
    r.file += ToUtf8(name);
  }
  r.title = ToUtf8(files.names.front());
  // The first NUL ends the last name and the second ends the list.
  r.file.append(2, '\0');
  if (separator == ' ') r.file.pop_back();  // old style: one NUL ends the list
  return r;
}

bool Fits(const std::string* buffer, int32_t limit, std::string_view text) {
  // The limit must be known to be positive before the cast, which would turn a negative one into a
  // huge size.
  return buffer != nullptr && limit > 0 && Utf16Units(text) <= static_cast<size_t>(limit);
}

}  // namespace

std::u16string RecordText(const char* block) {
  if (block == nullptr) return {};
  return FromUtf8(std::string_view(block, std::strlen(block)));
}

std::u16string RecordText(const char* block, int32_t limit) {
  if (block == nullptr || limit <= 0) return {};
  const auto size = static_cast<size_t>(limit);
  const void* nul = std::memchr(block, '\0', size);
  const size_t length = nul == nullptr ? size : static_cast<const char*>(nul) - block;
  return FromUtf8(std::string_view(block, length));
}

std::u16string BufferText(const std::string* buffer) {
  if (buffer == nullptr) return {};
  const std::string_view text(*buffer);
  // Without a NUL, find gives npos and substr takes the whole text.
  return FromUtf8(text.substr(0, text.find('\0')));
}

size_t Utf16Units(std::string_view utf8) {
  constexpr unsigned char kContinuationMask = 0xC0, kContinuation = 0x80;
  constexpr unsigned char kFourByteLead = 0xF0;
  size_t units = 0;
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    // Continuation bytes are skipped, so each character is counted once, at its lead byte.
    if ((c & kContinuationMask) == kContinuation) continue;
    units += c >= kFourByteLead ? 2 : 1;  // a character past U+FFFF is a surrogate pair
  }
  return units;
}

std::u16string FilterBlockText(const char* block) {
  if (block == nullptr) return {};
  // The scan stops at the first of two adjacent NULs, and nothing else ends it, so the block must
  // hold such a pair. For "A\0*\0\0" it stops at 3 and 5 bytes are decoded.
  size_t end = 0;
  while (block[end] != '\0' || block[end + 1] != '\0') ++end;
  return FromUtf8(std::string_view(block, end + 2));
}

std::vector<std::pair<std::u16string, std::u16string>> FilterPairs(const char* block) {
  std::vector<std::pair<std::u16string, std::u16string>> pairs;
  if (block == nullptr) return pairs;
  const char* p = block;
  while (*p != '\0') {
    const std::string_view description(p);
    // Steps over the text and its NUL, to the pattern or to the NUL that ends the block.
    p += description.size() + 1;
    if (*p == '\0') break;  // a description without a pattern
    const std::string_view pattern(p);
    p += pattern.size() + 1;
    pairs.emplace_back(FromUtf8(description), FromUtf8(pattern));
  }
  return pairs;
}

int32_t StoreChosenFiles(OpenFileName& record, const ChosenFiles& files) {
  if (files.names.empty()) return kCdlInvalidFileName;
  for (const auto& name : files.names) {
    if (name.empty()) return kCdlInvalidFileName;
  }
  Returned r = Compose(record.Flags, files);
  // Compose leaves the title without its NUL; it is added before the check so that the limit
  // counts it.
  r.title.push_back('\0');
  if (!Fits(record.lpstrFile, record.nMaxFile, r.file)) return kCdlBufferTooSmall;
  // Both buffers are checked before either is written, so a title that is too long leaves the name
  // buffer alone too.
  if (record.lpstrFileTitle != nullptr &&
      !Fits(record.lpstrFileTitle, record.nMaxFileTitle, r.title)) {
    return kCdlBufferTooSmall;
  }
  *record.lpstrFile = std::move(r.file);
  if (record.lpstrFileTitle != nullptr) *record.lpstrFileTitle = std::move(r.title);
  // The offsets are 16-bit fields: a name past 32767 bytes wraps, as the classic record does.
  record.nFileOffset = static_cast<int16_t>(r.offset);
  record.nFileExtension = static_cast<int16_t>(r.extension);
  return 0;
}

}  // namespace dremal
