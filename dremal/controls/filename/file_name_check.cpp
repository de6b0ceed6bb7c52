/*
 * Judges a text as a Windows name in two stages: rules on the text alone, then a lookup on the
 * host that runs only when those rules pass and the mode asks for it. CheckFileName drives both;
 * FindPathKind turns what LookUpEntry reports into a kind and, where needed, a message, while
 * LookUpEntry itself shows nothing. The site pointer travels down with the text and decides only
 * whether message boxes appear. No state is kept between calls.
 */
#include "dremal/controls/filename/file_name_check.h"

#include <exception>
#include <string>
#include <system_error>

#include "dremal/framework/host.h"
#include "dremal/platform/narrow_text.h"
#include "dremal/platform/path_mapping.h"

namespace dremal {

namespace fs = std::filesystem;

namespace {

constexpr int32_t kMsgTooLong = 1001;
constexpr int32_t kMsgIllegalCharacter = 1002;
constexpr int32_t kMsgNotAllowedForWindows = 1003;
constexpr int32_t kMsgBackslashRun = 1004;
constexpr int32_t kMsgSeveralColons = 1005;
constexpr int32_t kMsgNoBackslashAfterDrive = 1006;
constexpr int32_t kMsgBlankFolderName = 1007;
constexpr int32_t kMsgSelectFolder = 1008;
constexpr int32_t kMsgSelectFile = 1009;
constexpr int32_t kMsgNotFound = 1010;
constexpr int32_t kMsgInvalidName = 1011;
constexpr int32_t kMsgUncWithDrive = 1012;
constexpr int32_t kMsgDriveNotLetter = 1013;

constexpr CatalogEntry kTexts[] = {
    {kMsgTooLong, u"文字数が255を越えています", u"Number of characters more than 255."},
    {kMsgIllegalCharacter, u"ファイル名として不正な文字が含まれています",
     u"Irregal character included in file name."},
    {kMsgNotAllowedForWindows, u"Windowsで使用できない文字", u"Not allowed characters for Windows"},
    {kMsgBackslashRun, u"\\ が3つ以上連続しています", u"More than two '\\' connect."},
    {kMsgSeveralColons, u":が2つ以上含まれています", u"Included more than one ':'."},
    {kMsgNoBackslashAfterDrive, u"ドライブ名の直後が\\\u3000でありません",
     u"Tha character just after drive name is not '\\'."},
    {kMsgBlankFolderName, u"ファイル名に不正な空白が含まれています",
     u"Irregal spaces included in file name."},
    {kMsgSelectFolder, u"フォルダを選択して下さい", u"Select a folder."},
    {kMsgSelectFile, u"ファイルを選択して下さい", u"Select a file."},
    {kMsgNotFound, u"ファイルまたはフォルダが存在しません", u"File or folder not found."},
    {kMsgInvalidName, u"有効なファイルまたはフォルダ名を指定して下さい",
     u"Enter valid file or folder name."},
    {kMsgUncWithDrive, u"UNC名が指定されています。ドライブ名は含めないで下さい",
     u"UNC name is given.Not give drive name."},
    {kMsgDriveNotLetter, u"ドライブ名がアルファベットでありません",
     u"Drive name is not alphabetical."},
};

// The box titles, such as kMsgWarningTitle, have no row in kTexts: Get resolves those shared ids
// too.
constexpr MessageCatalog kCatalog(kTexts);

constexpr char16_t kCR = u'\r';
constexpr char16_t kBackslash = u'\\';
constexpr char16_t kColon = u':';
constexpr char16_t kBlank = u' ';

// Shows one message of the check in an OK-only box: the icon is the whole style.
void Show(ControlSite* site, std::u16string_view message, int32_t icon, int32_t title_id) {
  if (site != nullptr) site->services().MsgBox(message, icon, kCatalog.Get(title_id, *site));
}

void ShowId(ControlSite* site, int32_t message_id, int32_t icon, int32_t title_id) {
  // The test is needed here as well as in Show, because the message text is fetched through *site
  // before Show is entered.
  if (site != nullptr) Show(site, kCatalog.Get(message_id, *site), icon, title_id);
}

// Whether a backslash, one or more blanks and a backslash follow each other (the text with its
// runs of blanks folded holds "\ \").
bool HasBlankComponent(std::u16string_view t) {
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] != kBackslash) continue;
    size_t j = i + 1;
    while (j < t.size() && t[j] == kBlank) ++j;
    // j > i + 1 demands at least one blank, so the two adjacent backslashes that open a UNC name
    // do not count. Blanks that run to the end of the text do not count either, since no backslash
    // closes them.
    if (j > i + 1 && j < t.size() && t[j] == kBackslash) return true;
    i = j - 1;
  }
  return false;
}

// Rule 6, the first character; ends the check with `r` or false.
bool CheckFirstCharacter(std::u16string_view t, bool r, ControlSite* messages) {
  // Needs a non-empty text; CheckFileName keeps the empty one away from the syntax check.
  char16_t first = t[0];
  if (first >= u'a' && first <= u'z') first = static_cast<char16_t>(first - u'a' + u'A');
  if (first >= u'A' && first <= u'Z') return r;
  if (first != kBackslash) {
    ShowId(messages, kMsgDriveNotLetter, kStyleCritical, kMsgWarningTitle);
    return false;
  }
  // At least one character must follow the two backslashes: "\\s" gets through, while "\\" alone
  // and "\dir" fall to the message below.
  if (t.size() >= 3 && t[1] == kBackslash) {
    if (t.find(kColon) == std::u16string_view::npos) return r;
    ShowId(messages, kMsgUncWithDrive, kStyleCritical, kMsgWarningTitle);
    return false;
  }
  ShowId(messages, kMsgNoBackslashAfterDrive, kStyleCritical, kMsgWarningTitle);
  return false;
}

// Follows links, and gives nullopt both for an absent entry and for one whose status cannot be
// read; LookUpEntry tells these apart afterwards. Whatever exists and is not a folder counts as a
// file.
std::optional<int16_t> KindAt(const fs::path& path) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st)) return std::nullopt;
  return fs::is_directory(st) ? kPathFolder : kPathFile;
}

}  // namespace

const MessageCatalog& FileNameCatalog() { return kCatalog; }

bool CheckFileNameSyntax(std::u16string_view t, ControlSite* messages) {
  bool r = true;
  if (t.size() > kMaxFileNameLength) {
    ShowId(messages, kMsgTooLong, kStyleCritical, kMsgError);
    r = false;
  }
  if (t.find_first_of(kIllegalFileNameCharacters) != std::u16string_view::npos) {
    if (messages != nullptr) {
      const std::u16string prompt =
          std::u16string(kCatalog.Get(kMsgIllegalCharacter, *messages)) + kCR +
          std::u16string(kCatalog.Get(kMsgNotAllowedForWindows, *messages)) + u"   " +
          std::u16string(kIllegalFileNameCharacters);
      Show(messages, prompt, kStyleCritical, kMsgWarningTitle);
    }
    r = false;
  }
  // The escaped literal is three backslashes, so the two that start a UNC name pass this rule.
  if (t.find(u"\\\\\\") != std::u16string_view::npos) {
    ShowId(messages, kMsgBackslashRun, kStyleCritical, kMsgWarningTitle);
    r = false;
  }
  size_t colons = 0;
  for (char16_t c : t) colons += c == kColon ? 1 : 0;
  if (colons >= 2) {
    ShowId(messages, kMsgSeveralColons, kStyleCritical, kMsgWarningTitle);
    // Being an else branch, this adds no second message when there are several colons: "C:a:b"
    // reports only 1005, "C:a" only 1006.
    r = false;
  } else if (colons == 1 && t.find(u":\\") == std::u16string_view::npos) {
    ShowId(messages, kMsgNoBackslashAfterDrive, kStyleCritical, kMsgWarningTitle);
    r = false;
  }
  if (HasBlankComponent(t)) {
    ShowId(messages, kMsgBlankFolderName, kStyleCritical, kMsgWarningTitle);
    r = false;
  }
  // r goes along so that a good first letter cannot hide an earlier failure: "a?b" arrives with r
  // false, and its letter returns that false.
  return CheckFirstCharacter(t, r, messages);
}

std::optional<FoundEntry> LookUpEntry(std::u16string_view name,
                                      const platform::PathMapping& paths) {
  // A lone surrogate has no narrow form: no host name can hold it.
  std::string narrow;
  // Only the success of the conversion matters; the mapping below is given the original UTF-16
  // name.
  if (name.empty() || !platform::AppendNarrow(narrow, name)) return std::nullopt;
  try {
    const std::optional<fs::path> spelled = paths.ToHostPathAsSpelled(name);
    if (!spelled) return std::nullopt;
    if (auto kind = KindAt(*spelled)) return FoundEntry{*spelled, *kind};
    fs::path candidate = *spelled;
    // A match equal to the typed spelling is skipped, since its status has just been tried. A
    // different one that has no readable kind becomes the candidate for the link test below.
    if (std::optional<fs::path> matched = paths.ToHostPath(name); matched && *matched != *spelled) {
      if (auto kind = KindAt(*matched)) return FoundEntry{*matched, *kind};
      candidate = *matched;
    }
    // The entry itself may be there with a kind that cannot be read (a link that leads nowhere).
    std::error_code ec;
    // symlink_status looks at the link itself, not its target, so a dangling link is found here
    // although KindAt gave nothing. ec need not be read: a failed call yields a status that
    // exists() takes as absent.
    if (fs::exists(fs::symlink_status(candidate, ec))) return FoundEntry{candidate, kPathNotFound};
  } catch (const std::exception&) {
    // A lookup that fails in any way finds nothing.
  }
  return std::nullopt;
}

int16_t FindPathKind(std::u16string_view text, const platform::PathMapping& paths,
                     ControlSite* messages) {
  // Must come before the lookup, which finds nothing for an empty name and would lead to message
  // 1010.
  if (text.empty()) return kPathEmpty;
  const std::optional<FoundEntry> found = LookUpEntry(text, paths);
  if (!found) {
    ShowId(messages, kMsgNotFound, kStyleCritical, kMsgWarningTitle);
    return kPathNotFound;
  }
  if (found->kind == kPathNotFound)
    ShowId(messages, kMsgInvalidName, kStyleCritical, kMsgWarningTitle);
  return found->kind;
}

bool CheckFileName(std::u16string_view text, int32_t mode, const platform::PathMapping& paths,
                   ControlSite* messages) {
  bool r = true;
  if (!text.empty()) r = CheckFileNameSyntax(text, messages);
  // A text that breaks a syntax rule is never looked up, so it gets no "not found" message on top.
  if (!r || mode < kCheckExistsFileOnly) return r;
  const int16_t kind = FindPathKind(text, paths, messages);
  // FindPathKind has already shown the reason, so no message is added.
  if (kind == kPathNotFound) return false;
  if (kind == kPathFile && mode == kCheckExistsFolderOnly) {
    ShowId(messages, kMsgSelectFolder, kStyleExclamation, kMsgCautionTitle);
    return false;
  }
  if (kind == kPathFolder && mode == kCheckExistsFileOnly) {
    ShowId(messages, kMsgSelectFile, kStyleExclamation, kMsgCautionTitle);
    return false;
  }
  // kPathEmpty matches none of the tests above, so the empty text passes in the modes that look
  // names up as well.
  return true;
}

}  // namespace dremal
