// The open/save dialog record that a control fills and a host's file dialog service runs, the
// dialog's option bits and extended error codes, and what every backend's dialog does with the
// record: read its narrow texts and filter pairs, and write the chosen names back.
//
// Narrow texts are UTF-8 and every text block ends with a NUL byte. The limits of the name
// buffers (nMaxFile, nMaxFileTitle) count characters, UTF-16 units as every length of the
// library, NULs included; the buffers themselves are texts that hold what is written into them,
// so a large limit costs no memory. The record's pointers belong to whoever filled it; a
// service writes only into lpstrFile and lpstrFileTitle.
//
//   std::string file = "report.txt";    // the name offered
//   file.push_back('\0');
//   std::string title;
//   OpenFileName ofn;
//   ofn.lpstrFile = &file;
//   ofn.nMaxFile = 2 * 260 + 1;          // characters, the NULs included
//   ofn.lpstrFileTitle = &title;
//   ofn.nMaxFileTitle = 2 * 260 + 1;
//   ofn.Flags = kOfnAllowMultiselect | kOfnExplorer;
//   if (site.services().file_dialog().Run(FileDialogMode::kOpen, ofn) != 0) ...   // host.h
//
//   ChosenFiles picked{u"C:\\Data", {u"a.txt", u"b.txt"}};
//   StoreChosenFiles(ofn, picked);   // "C:\Data\0a.txt\0b.txt\0\0", nFileOffset 8
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dremal/framework/enumerations.h"

namespace dremal {

// A constant of DremalComDlg by name (the values are written once, in enumerations.h).
consteval int32_t ComDlg(std::u16string_view name) {
  return EnumerationConstant(u"DremalComDlg", name);
}

// Option bits of the open and save dialogs (the cdlOFN constants of DremalComDlg).
inline constexpr int32_t kOfnReadOnly = ComDlg(u"cdlOFNReadOnly");
inline constexpr int32_t kOfnOverwritePrompt = ComDlg(u"cdlOFNOverwritePrompt");
inline constexpr int32_t kOfnHideReadOnly = ComDlg(u"cdlOFNHideReadOnly");
inline constexpr int32_t kOfnNoChangeDir = ComDlg(u"cdlOFNNoChangeDir");
inline constexpr int32_t kOfnHelpButton = ComDlg(u"cdlOFNHelpButton");
inline constexpr int32_t kOfnNoValidate = ComDlg(u"cdlOFNNoValidate");
inline constexpr int32_t kOfnAllowMultiselect = ComDlg(u"cdlOFNAllowMultiselect");
inline constexpr int32_t kOfnExtensionDifferent = ComDlg(u"cdlOFNExtensionDifferentt");
inline constexpr int32_t kOfnPathMustExist = ComDlg(u"cdlOFNPathMustExist");
inline constexpr int32_t kOfnFileMustExist = ComDlg(u"cdlOFNFileMustExist");
inline constexpr int32_t kOfnCreatePrompt = ComDlg(u"cdlOFNCreatePrompt");
inline constexpr int32_t kOfnShareAware = ComDlg(u"cdlOFNShareAware");
inline constexpr int32_t kOfnNoReadOnlyReturn = ComDlg(u"cdlOFNNoReadOnlyReturn");
inline constexpr int32_t kOfnNoLongNames = ComDlg(u"cdlOFNNoLongNames");
inline constexpr int32_t kOfnExplorer = ComDlg(u"cdlOFNExplorer");
inline constexpr int32_t kOfnNoDereferenceLinks = ComDlg(u"cdlOFNNoDereferenceLinks");
inline constexpr int32_t kOfnLongNames = ComDlg(u"cdlOFNLongNames");

// Extended error codes of the common dialogs (the error constants of DremalComDlg).
inline constexpr int32_t kCdlDialogFailure = ComDlg(u"cdlDialogFailure");
inline constexpr int32_t kCdlBufferTooSmall = ComDlg(u"cdlBufferTooSmall");
inline constexpr int32_t kCdlInvalidFileName = ComDlg(u"cdlInvalidFileName");
inline constexpr int32_t kCdlSubclassFailure = ComDlg(u"cdlSubclassFailure");
inline constexpr int32_t kCdlNoFonts = ComDlg(u"cdlNoFonts");
inline constexpr int32_t kCdlPrinterNotFound = ComDlg(u"cdlPrinterNotFound");
inline constexpr int32_t kCdlCreateICFailure = ComDlg(u"cdlCreateICFailure");
inline constexpr int32_t kCdlDndmMismatch = ComDlg(u"cdlDndmMismatch");
inline constexpr int32_t kCdlNoDefaultPrn = ComDlg(u"cdlNoDefaultPrn");
inline constexpr int32_t kCdlNoDevices = ComDlg(u"cdlNoDevices");
inline constexpr int32_t kCdlInitFailure = ComDlg(u"cdlInitFailure");
inline constexpr int32_t kCdlGetDevModeFail = ComDlg(u"cdlGetDevModeFail");
inline constexpr int32_t kCdlLoadDrvFailure = ComDlg(u"cdlLoadDrvFailure");
inline constexpr int32_t kCdlRetDefFailure = ComDlg(u"cdlRetDefFailure");
inline constexpr int32_t kCdlParseFailure = ComDlg(u"cdlParseFailure");
inline constexpr int32_t kCdlHelp = ComDlg(u"cdlHelp");
inline constexpr int32_t kCdlAlloc = ComDlg(u"cdlAlloc");
inline constexpr int32_t kCdlCancel = ComDlg(u"cdlCancel");
inline constexpr int32_t kCdlMemLockFailure = ComDlg(u"cdlMemLockFailure");
inline constexpr int32_t kCdlMemAllocFailure = ComDlg(u"cdlMemAllocFailure");
inline constexpr int32_t kCdlLockResFailure = ComDlg(u"cdlLockResFailure");
inline constexpr int32_t kCdlLoadResFailure = ComDlg(u"cdlLoadResFailure");
inline constexpr int32_t kCdlFindResFailure = ComDlg(u"cdlFindResFailure");
inline constexpr int32_t kCdlLoadStrFailure = ComDlg(u"cdlLoadStrFailure");
inline constexpr int32_t kCdlInitialization = ComDlg(u"cdlInitialization");

// The size the classic record declares in lStructSize.
inline constexpr int32_t kOpenFileNameSize = 76;

// The dialog record, field by field in the classic order. Text pointers are null or point at a
// NUL-ended UTF-8 block; lpstrFilter's block holds (description, pattern) pairs, each text
// NUL-ended, and ends with a second NUL.
struct OpenFileName {
  int32_t lStructSize = kOpenFileNameSize;
  int32_t hwndOwner = 0;
  int32_t hInstance = 0;
  const char* lpstrFilter = nullptr;
  char* lpstrCustomFilter = nullptr;
  int32_t nMaxCustFilter = 0;
  // The filter offered first, counted from 1 (0 or out of range: the first); the dialog leaves
  // the filter the user last picked, also when the user cancels.
  int32_t nFilterIndex = 0;
  // In: the name offered (up to its first NUL). Out: the chosen name or names with their
  // NULs, in place of what it held. nMaxFile: the characters (UTF-16 units, NULs included)
  // that the chosen names may take.
  std::string* lpstrFile = nullptr;
  int32_t nMaxFile = 0;
  // Out: the chosen file's name without its folder, NUL-ended; nMaxFileTitle counts as nMaxFile.
  std::string* lpstrFileTitle = nullptr;
  int32_t nMaxFileTitle = 0;
  const char* lpstrInitialDir = nullptr;
  const char* lpstrTitle = nullptr;
  // kOfn... bits. Out: kOfnReadOnly tells whether the read-only box was checked.
  int32_t Flags = 0;
  // Out: the byte offset of the (first) name in lpstrFile, and of the extension after its
  // point (the offset of the ending NUL for a name without one; 0 for several names).
  int16_t nFileOffset = 0;
  int16_t nFileExtension = 0;
  const char* lpstrDefExt = nullptr;
  intptr_t lCustData = 0;
  void* lpfnHook = nullptr;
  const char* lpTemplateName = nullptr;
};

enum class FileDialogMode { kOpen, kSave };

// A text block of the record up to its first NUL, decoded; empty for a null pointer. With a
// limit, no byte at or past it is read (a buffer without a NUL gives its `limit` bytes).
std::u16string RecordText(const char* block);
std::u16string RecordText(const char* block, int32_t limit);
// A name buffer's text up to its first NUL, decoded; empty for a null pointer.
std::u16string BufferText(const std::string* buffer);
// The UTF-16 units of a UTF-8 text (one per character, two past U+FFFF): how the record's
// limits count. Utf16Units("データ") is 3.
size_t Utf16Units(std::string_view utf8);
// The whole filter block with its NULs, up to and including the final pair of NULs.
std::u16string FilterBlockText(const char* block);
// The (description, pattern) pairs of the filter block in order; a last description without a
// pattern is dropped. Empty for a null block.
std::vector<std::pair<std::u16string, std::u16string>> FilterPairs(const char* block);

// What the user chose, in Windows form: one name (`names` holds the full name, or a name in
// `folder`), or several names in `folder`.
struct ChosenFiles {
  std::u16string folder;
  std::vector<std::u16string> names;
};

// Writes a choice into the record as the dialog returns it, by the record's Flags:
//   - one name, or several without kOfnAllowMultiselect (then the first counts): the full name
//     in lpstrFile, the name in lpstrFileTitle, its offsets;
//   - several with kOfnAllowMultiselect: the folder and the names, each NUL-ended and a final
//     NUL after them (kOfnExplorer), or separated by blanks and NUL-ended (old style);
//     nFileOffset is the offset of the first name, lpstrFileTitle holds the first name.
// The offsets count bytes of the UTF-8 text. Returns 0, or kCdlBufferTooSmall when the names
// with their NULs take more than nMaxFile characters (or the title and its NUL more than
// nMaxFileTitle), kCdlInvalidFileName when there is no name or an empty one; then neither
// buffer is touched.
int32_t StoreChosenFiles(OpenFileName& record, const ChosenFiles& files);

}  // namespace dremal
