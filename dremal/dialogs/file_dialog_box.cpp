#include "dremal/dialogs/file_dialog_box.h"

#include <algorithm>

#include "dremal/dialogs/file_dialog_pages.h"
#include "dremal/dialogs/flag_notes_form.h"
#include "dremal/framework/text.h"
#include "dremal/platform/narrow_text.h"

namespace dremal {

namespace {

// In characters as the property counts them; BufferSize turns 260 into a buffer of 521 bytes.
constexpr int32_t kDefaultMaxFileSize = 260;
constexpr int32_t kMsgNotOpenMode = 10001;
constexpr int32_t kMsgNotSaveMode = 10002;

constexpr CatalogEntry kTexts[] = {
    {kMsgNotOpenMode, u"「ファイルを開く」モードではありません", u"Not 'File Open' mode. "},
    {kMsgNotSaveMode, u"「ファイルを保存」モードではありません", u"Not 'File Save' mode. "},
};

// Its text for a number outside the catalog lacks the period.
constexpr MessageCatalog kCatalog(kTexts, false);

// The descriptions of the dialog error numbers.
constexpr CatalogEntry kErrorTexts[] = {
    {kCdlDialogFailure, u"コモン ダイアログの表示に失敗しました。",
     u"The function failed to load the dialog box"},
    {kCdlBufferTooSmall, u"メンバ LpstrFile が指しているバッファは小さすぎます。",
     u"The buffer at which the member lpstrFile points is too small"},
    {kCdlInvalidFileName, u"ファイル名が不正です。", u"Filename is invalid"},
    {kCdlSubclassFailure, u"メモリ不足のため、リスト ボックスのサブクラス化ができませんでした。",
     u"An attempt to subclass a list box failed due to insufficient memory"},
    {kCdlNoFonts, u"フォントがありません｡", u"No fonts exist"},
    {kCdlPrinterNotFound, u"プリンタが指定されていません｡",
     u"The [devices] section of Win.ini doesn't contain an entry for the requested printer"},
    {kCdlCreateICFailure, u"PrintDlg 関数が情報内容の作成に失敗しました。",
     u"The PrintDlg function failed when it attempted to create an information context "},
    {kCdlDndmMismatch, u"DevMode と DevNames データ構造で 2 つの異なるプリンタが記述されています。",
     u"Data in the DevMode and DevNames data structures describe two different printers"},
    {kCdlNoDefaultPrn, u"通常使うプリンタがありません｡", u"A default printer doesn't exist"},
    {kCdlNoDevices, u"プリンタのデバイス ドライバが見つかりません。",
     u"No printer device drivers were found"},
    {kCdlInitFailure, u" 初期化中に、PrintDlg 関数の実行に失敗しました。",
     u"The PrintDlg function failed during initialization"},
    {kCdlGetDevModeFail,
     u"プリンタのデバイス ドライバは DEVMODE データ構造の初期化に失敗しました。",
     u"The printer device driver failed to initialize a DevMode data structure"},
    {kCdlLoadDrvFailure,
     u"PrintDlg 関数は指定されたプリンタのデバイス ドライバの読み込みに失敗しました。",
     u"The PrintDlg function failed to load the specified printer's device driver"},
    {kCdlRetDefFailure,
     u"PDReturnDefault フラグﾞが設定されていますが、hDevMode または hDevNames フィールドが 0 "
     u"ではありません。",
     u"The PDReturnDefault flag was set, but either the hDevMode or hDevNames field was nonzero"},
    {kCdlParseFailure, u"CommonDialog 関数がレジストリ内の文字列の解析に失敗しました。",
     u"The CommonDialog function failed to parse the strings in the [devices] section of registry"},
    {kCdlHelp, u"Windows ヘルプの呼び出しに失敗しました。", u"Call to Windows Help failed"},
    {kCdlAlloc, u"FileName または Filter にメモリを割り当てることができませんでした。",
     u"Couldn't allocate memory for FileName or Filter property"},
    {kCdlCancel, u"[キャンセル] ボタンが選択されました。", u"Cancel was selected "},
    {kCdlMemLockFailure, u"関数は､ハンドルに関連付けられたメモリをロックできませんでした｡",
     u"The function was unable to lock the memory associated with a handle"},
    {kCdlMemAllocFailure, u"関数は､内部データ構造にメモリを割り当てることができませんでした｡",
     u"The function was unable to allocate memory for internal data structures"},
    {kCdlLockResFailure, u"関数は､指定したリソースを見つけられませんでした｡",
     u"The function failed to lock a specified resource"},
    {kCdlLoadResFailure, u"関数が､指定したリソースのロードに失敗しました｡",
     u"The function failed to load a specified string"},
    {kCdlFindResFailure, u"関数が､指定したリソースのロードに失敗しました｡",
     u"The function failed to load a specified resource"},
    {kCdlLoadStrFailure, u"関数が、指定した文字列のロードに失敗しました。",
     u"The function failed to load a specified string. "},
    {kCdlInitialization, u"関数が初期化に失敗しました｡",
     u"The function failed during initialization"},
};

// ErrorText appends the number and the closing parenthesis, so both prefixes must end just before
// the number.
constexpr std::u16string_view kGenericErrorJapanese =
    u"コモンダイアログAPIでエラーが起きました。(CommDlgExtendedError()=";
constexpr std::u16string_view kGenericErrorEnglish =
    u"CommonDialog API error.(CommDlgExtendedError()=";

// Only the exact kTrue16 counts as true here. ComposeFlags tests the raw value against zero
// instead, so the two tests agree for kTrue16 and kFalse16 but need not for another raw value.
bool IsTrue(Bool16 v) { return v == kTrue16; }

// The narrow (UTF-8) form of a property's text: Error 5 naming the property for a text that
// UTF-8 cannot hold (an unpaired surrogate), which is never silently changed.
std::string Narrow(std::u16string_view text, std::u16string_view property) {
  std::string out;
  // CheckNarrow runs only after the conversion has failed; it is there to raise the error that
  // names the property.
  if (!platform::AppendNarrow(out, text)) platform::CheckNarrow(text, property);
  return out;
}

// A text as the narrow block handed to the dialog: null for an empty text.
const char* Block(std::string& storage, std::u16string_view text, std::u16string_view property) {
  // The result points into `storage`, so the caller must keep that string alive and unchanged for
  // as long as the pointer is used.
  if (text.empty()) return nullptr;
  storage = Narrow(text, property);
  return storage.c_str();
}

// The filter's items, each NUL-ended, and one more NUL after them.
const char* FilterBlock(std::string& storage, std::u16string_view filter) {
  if (Block(storage, filter, u"Filter") == nullptr) return nullptr;
  // Replacing single bytes cannot damage a character: in UTF-8 the byte of '|' occurs only as that
  // character. "Text|*.txt" becomes "Text", NUL, "*.txt".
  std::replace(storage.begin(), storage.end(), '|', '\0');
  storage.push_back('\0');  // with the block's own NUL, two NULs end it
  // The pointer is taken again here because push_back may have moved the characters since Block
  // returned its own.
  return storage.c_str();
}

// 2 x MaxFileSize + 1 characters; Error 6 when the double leaves the 32-bit range.
int32_t BufferSize(int32_t max_file_size) {
  int32_t doubled = 0;
  // The largest accepted value is 1073741823: doubled it is 2147483646, and the added 1 still fits
  // 32 bits. 1073741824 overflows in the doubling. Negative values down to -1073741824 pass and
  // give a negative size, which FileBuffer refuses.
  if (__builtin_mul_overflow(max_file_size, 2, &doubled)) throw Error::Standard(kErrOverflow);
  return doubled + 1;
}

// The name buffer as the dialog gets it: the FileName's narrow text and a NUL. Error 5 when the
// FileName has more than size - 1 characters (UTF-16 units; a negative size included). The
// buffer holds no more than that: the dialog's answer takes what room it needs up to `size`.
std::string FileBuffer(std::u16string_view file_name, int32_t size) {
  std::string buffer = Narrow(file_name, u"FileName");
  if (static_cast<int64_t>(file_name.size()) > static_cast<int64_t>(size) - 1)
    throw Error::Standard(kErrInvalidCall);
  buffer.push_back('\0');
  return buffer;
}

// The chosen names as the Part's forms give them: with several names in Explorer form (the
// first text shorter than the offset of the first name), up to the first pair of NULs;
// otherwise up to the first NUL.
std::u16string ChosenName(const std::string& buffer, int32_t flags, int16_t file_offset) {
  const std::string_view all(buffer);
  // `find` gives npos when there is no NUL; `min` turns that into the whole buffer.
  const size_t first = std::min(all.find('\0'), all.size());
  // For the directory "C:\dir" followed by NUL and "a.txt", the first NUL is at 6 and the first
  // name at offset 7, so 6 < 7 selects the several-names form. For the single name "C:\dir\a.txt"
  // the offset is also 7 but the first NUL is at 12, so the name ends there.
  if ((flags & kOfnAllowMultiselect) != 0 && static_cast<int64_t>(first) < file_offset) {
    // The length 2 has to be given: built from the literal alone, the view would stop at its first
    // NUL and be empty. The returned text keeps the single NULs between directory and names, so
    // callers can split on them.
    const size_t end = std::min(all.find(std::string_view("\0\0", 2)), all.size());
    return FromUtf8(all.substr(0, end));
  }
  return FromUtf8(all.substr(0, first));
}

// The flag properties and the dialogs they are composed for.
enum class ComposedFor { kOpen, kSave, kBoth };
struct FlagBit {
  const Prop<FileDialogBox, Bool16>* prop;
  int32_t bit;
  ComposedFor composed_for;
};

}  // namespace

FileDialogBox::FileDialogBox(ControlSite& site) : IconControl(site, kToolboxPicture) {}

const ControlClass& FileDialogBox::Class() {
  static const ControlClass c = [] {
    ControlClass cls = IconControlClass<FileDialogBox>(u"FileDialogBox");
    cls.property_pages = {&ppgFILEDLG1::Class, &ppgFILEDLG2::Class, &ppgFILEDLG3::Class,
                          &ppgFILEDLG4::Class};
    return cls;
  }();
  return c;
}

const MessageCatalog& FileDialogBox::Catalog() { return kCatalog; }

// Looks the number up in kErrorTexts, in Japanese for the Japanese locale and in English for every
// other. A number without an entry gets the generic text: 5 gives "CommonDialog API
// error.(CommDlgExtendedError()=5)".
std::u16string FileDialogBox::ErrorText(int32_t number, int32_t locale_id) {
  const bool japanese = locale_id == kLocaleJapanese;
  for (const auto& e : kErrorTexts) {
    if (e.id == number) return std::u16string(japanese ? e.japanese : e.english);
  }
  std::u16string text(japanese ? kGenericErrorJapanese : kGenericErrorEnglish);
  text += FromUtf8(std::to_string(number));
  text += u")";
  return text;
}

using T = FileDialogBox;

const Prop<T, bool> T::kCancelError{u"CancelError", &T::cancel_error_, false};
const Prop<T, bool> T::kCancelSelected{
    u"CancelSelected", &T::cancel_selected_, false, {.flags = kPropHidden | kPropRunTimeOnly}};
const Prop<T, std::u16string> T::kDefaultExt{u"DefaultExt", &T::default_ext_, u""};
const Prop<T, std::u16string> T::kDialogTitle{u"DialogTitle", &T::dialog_title_, u""};
const Prop<T, std::u16string> T::kFileName{u"FileName", &T::file_name_, u""};
const Prop<T, std::u16string> T::kFileTitle{
    u"FileTitle", &T::file_title_, u"", {.flags = kPropReadOnly | kPropRunTimeOnly}};
const Prop<T, std::u16string> T::kFilter{u"Filter", &T::filter_, u""};
const Prop<T, int16_t> T::kFilterIndex{u"FilterIndex", &T::filter_index_, 0};
const Prop<T, int32_t> T::kFlags{u"Flags", &T::flags_, 0};
// Notified as "hWnd".
const Prop<T, int32_t> T::kHwnd{
    u"hwnd", &T::hwnd_, 0, {.flags = kPropHidden | kPropRunTimeOnly, .notify = u"hWnd"}};
const Prop<T, std::u16string> T::kInitDir{u"InitDir", &T::init_dir_, u""};
const Prop<T, int32_t> T::kMaxFileSize{u"MaxFileSize", &T::max_file_size_, kDefaultMaxFileSize};
const Prop<T, int32_t> T::kMode{u"Mode", &T::mode_, kOpenMode, {.enumeration = u"OpenOrSaveMode"}};
const Prop<T, Bool16> T::kAllowMultiselect{u"AllowMultiselect", &T::allow_multiselect_, kFalse16};
const Prop<T, Bool16> T::kCreatePrompt{u"CreatePrompt", &T::create_prompt_, kFalse16};
const Prop<T, Bool16> T::kExplorer{u"Explorer", &T::explorer_, kTrue16};
const Prop<T, Bool16> T::kFileMustExist{u"FileMustExist", &T::file_must_exist_, kFalse16};
const Prop<T, Bool16> T::kHelpButton{u"HelpButton", &T::help_button_, kFalse16};
const Prop<T, Bool16> T::kHideReadOnly{u"HideReadOnly", &T::hide_read_only_, kFalse16};
const Prop<T, Bool16> T::kLongNames{u"LongNames", &T::long_names_, kTrue16};
const Prop<T, Bool16> T::kNoChangeDir{u"NoChangeDir", &T::no_change_dir_, kFalse16};
const Prop<T, Bool16> T::kNoDereferenceLinks{u"NoDereferenceLinks", &T::no_dereference_links_,
                                             kFalse16};
const Prop<T, Bool16> T::kNoLongNames{u"NoLongNames", &T::no_long_names_, kFalse16};
const Prop<T, Bool16> T::kNoReadOnlyReturn{u"NoReadOnlyReturn", &T::no_read_only_return_, kFalse16};
const Prop<T, Bool16> T::kNoValidate{u"NoValidate", &T::no_validate_, kFalse16};
const Prop<T, Bool16> T::kOverwritePrompt{u"OverwritePrompt", &T::overwrite_prompt_, kFalse16};
const Prop<T, Bool16> T::kPathMustExist{u"PathMustExist", &T::path_must_exist_, kFalse16};
const Prop<T, Bool16> T::kReadOnly{u"ReadOnly", &T::read_only_, kFalse16};
const Prop<T, Bool16> T::kShareAware{u"ShareAware", &T::share_aware_, kFalse16};

const MemberTable& FileDialogBox::Table() {
  static const MemberTable table = [] {
    MemberTableBuilder<T> b(u"FileDialogBox");
    AddProperty(b, kAllowMultiselect, &T::AllowMultiselect, &T::SetAllowMultiselect);
    AddProperty(b, kCancelSelected, &T::CancelSelected, &T::SetCancelSelected);
    AddProperty(b, kCreatePrompt, &T::CreatePrompt, &T::SetCreatePrompt);
    AddProperty(b, kDefaultExt, &T::DefaultExt, &T::SetDefaultExt);
    AddProperty(b, kDialogTitle, &T::DialogTitle, &T::SetDialogTitle);
    AddProperty(b, kExplorer, &T::Explorer, &T::SetExplorer);
    AddProperty(b, kFileMustExist, &T::FileMustExist, &T::SetFileMustExist);
    AddProperty(b, kFileName, &T::FileName, &T::SetFileName);
    AddProperty(b, kFileTitle, &T::FileTitle);
    AddProperty(b, kFilter, &T::Filter, &T::SetFilter);
    AddProperty(b, kFilterIndex, &T::FilterIndex, &T::SetFilterIndex);
    AddProperty(b, kFlags, &T::Flags, &T::SetFlags);
    b.Property(u"hDC", &T::hDC).Hidden();  // always 0: nothing kept, nothing saved
    AddProperty(b, kHelpButton, &T::HelpButton, &T::SetHelpButton);
    AddProperty(b, kHideReadOnly, &T::HideReadOnly, &T::SetHideReadOnly);
    AddProperty(b, kHwnd, &T::hwnd, &T::Sethwnd);
    AddProperty(b, kInitDir, &T::InitDir, &T::SetInitDir);
    AddProperty(b, kLongNames, &T::LongNames, &T::SetLongNames);
    AddProperty(b, kMaxFileSize, &T::MaxFileSize, &T::SetMaxFileSize);
    AddProperty(b, kMode, &T::Mode, &T::SetMode);
    AddProperty(b, kNoChangeDir, &T::NoChangeDir, &T::SetNoChangeDir);
    AddProperty(b, kNoDereferenceLinks, &T::NoDereferenceLinks, &T::SetNoDereferenceLinks);
    AddProperty(b, kNoLongNames, &T::NoLongNames, &T::SetNoLongNames);
    AddProperty(b, kNoReadOnlyReturn, &T::NoReadOnlyReturn, &T::SetNoReadOnlyReturn);
    AddProperty(b, kNoValidate, &T::NoValidate, &T::SetNoValidate);
    AddProperty(b, kOverwritePrompt, &T::OverwritePrompt, &T::SetOverwritePrompt);
    AddProperty(b, kPathMustExist, &T::PathMustExist, &T::SetPathMustExist);
    AddProperty(b, kReadOnly, &T::ReadOnly, &T::SetReadOnly);
    AddProperty(b, kShareAware, &T::ShareAware, &T::SetShareAware);
    b.Method(u"ShowOpen", &T::ShowOpen)
        .Method(u"ShowSave", &T::ShowSave)
        .Method(u"FileOpen", &T::FileOpen)
        .Method(u"FileSave", &T::FileSave)
        .Method(u"Cls", &T::Cls)
        .Method(u"ShowAbout", &T::ShowAbout)
        .AboutBox()
        .PersistenceEvents(1);
    return b.Build();
  }();
  return table;
}

namespace {

// Every saved key, in the order of loading and saving.
const SavedProps<T>& Saved() {
  static const SavedProps<T> saved{T::kCancelError,
                                   T::kFileName,
                                   T::kFlags,
                                   T::kAllowMultiselect,
                                   T::kCreatePrompt,
                                   T::kDefaultExt,
                                   T::kDialogTitle,
                                   T::kExplorer,
                                   T::kFileMustExist,
                                   T::kFilter,
                                   T::kFilterIndex,
                                   T::kHelpButton,
                                   T::kHideReadOnly,
                                   T::kInitDir,
                                   T::kLongNames,
                                   T::kMaxFileSize,
                                   T::kMode,
                                   T::kNoChangeDir,
                                   T::kNoDereferenceLinks,
                                   T::kNoLongNames,
                                   T::kNoReadOnlyReturn,
                                   T::kNoValidate,
                                   T::kOverwritePrompt,
                                   T::kPathMustExist,
                                   T::kReadOnly,
                                   T::kShareAware};
  return saved;
}

}  // namespace

// --- settings ---------------------------------------------------------------------------

void FileDialogBox::SetCancelSelected(bool v) { kCancelSelected.Set(*this, v); }

void FileDialogBox::SetDefaultExt(TextArg v) { kDefaultExt.Set(*this, std::move(v)); }

void FileDialogBox::SetDialogTitle(TextArg v) { kDialogTitle.Set(*this, std::move(v)); }

void FileDialogBox::SetFileName(TextArg v) { kFileName.Set(*this, std::move(v)); }

void FileDialogBox::SetFilter(TextArg v) { kFilter.Set(*this, std::move(v)); }

void FileDialogBox::SetFilterIndex(int16_t v) { kFilterIndex.Set(*this, v); }

void FileDialogBox::SetFlags(int32_t v) { kFlags.Set(*this, v); }

void FileDialogBox::Sethwnd(int32_t v) { kHwnd.Set(*this, v); }

void FileDialogBox::SetInitDir(TextArg v) { kInitDir.Set(*this, std::move(v)); }

void FileDialogBox::SetMaxFileSize(int32_t v) { kMaxFileSize.Set(*this, v); }

void FileDialogBox::SetMode(int32_t v) {
  mode_ = v;
  if (v == kSaveMode) {
    read_only_ = kFalse16;
    hide_read_only_ = kFalse16;
    kReadOnly.Notify(*this);
    kHideReadOnly.Notify(*this);
  }
  kMode.Notify(*this);
}

// --- flag properties and their interlocks -------------------------------------------------

void FileDialogBox::SetAllowMultiselect(Bool16 v) {
  allow_multiselect_ = v;
  if (v == kFalse16) {
    no_long_names_ = kFalse16;
    long_names_ = kTrue16;
    explorer_ = kTrue16;
    kLongNames.Notify(*this);
    kNoLongNames.Notify(*this);
    kExplorer.Notify(*this);
  }
  kAllowMultiselect.Notify(*this);
}

void FileDialogBox::SetExplorer(Bool16 v) {
  explorer_ = v;
  if (!IsTrue(allow_multiselect_)) {
    explorer_ = kTrue16;
    long_names_ = kTrue16;
    no_long_names_ = kFalse16;
  } else if (v == kFalse16) {
    long_names_ = kFalse16;
    no_long_names_ = kTrue16;
  }
  kLongNames.Notify(*this);
  kNoLongNames.Notify(*this);
  kExplorer.Notify(*this);
}

// Without multi-selection long names are always on; with it and without Explorer always off.
void FileDialogBox::CorrectLongNames() {
  // With both multi-selection and Explorer on, neither branch applies and the pair keeps the
  // values just requested.
  if (!IsTrue(allow_multiselect_)) {
    long_names_ = kTrue16;
    no_long_names_ = kFalse16;
  } else if (explorer_ == kFalse16) {
    long_names_ = kFalse16;
    no_long_names_ = kTrue16;
  }
}

void FileDialogBox::SetLongNames(Bool16 v) {
  long_names_ = v;
  no_long_names_ = IsTrue(v) ? kFalse16 : kTrue16;
  CorrectLongNames();
  kLongNames.Notify(*this);
  kNoLongNames.Notify(*this);
}

void FileDialogBox::SetNoLongNames(Bool16 v) {
  no_long_names_ = v;
  long_names_ = IsTrue(v) ? kFalse16 : kTrue16;
  CorrectLongNames();
  kNoLongNames.Notify(*this);
  kLongNames.Notify(*this);
}

void FileDialogBox::SetCreatePrompt(Bool16 v) {
  create_prompt_ = v;
  if (IsTrue(v)) {
    path_must_exist_ = kTrue16;
    file_must_exist_ = kTrue16;
    kPathMustExist.Notify(*this);
    kFileMustExist.Notify(*this);
  }
  kCreatePrompt.Notify(*this);
}

void FileDialogBox::SetFileMustExist(Bool16 v) {
  file_must_exist_ = v;
  if (IsTrue(v)) {
    path_must_exist_ = kTrue16;
    kPathMustExist.Notify(*this);
  }
  kFileMustExist.Notify(*this);
}

void FileDialogBox::SetPathMustExist(Bool16 v) {
  path_must_exist_ = IsTrue(file_must_exist_) ? kTrue16 : v;
  kPathMustExist.Notify(*this);
}

void FileDialogBox::SetHideReadOnly(Bool16 v) {
  hide_read_only_ = v;
  if (IsTrue(v)) {
    read_only_ = kFalse16;
    kReadOnly.Notify(*this);
  }
  kHideReadOnly.Notify(*this);
}

void FileDialogBox::SetReadOnly(Bool16 v) {
  read_only_ = v;
  if (IsTrue(v)) {
    hide_read_only_ = kFalse16;
    kHideReadOnly.Notify(*this);
  }
  kReadOnly.Notify(*this);
}

void FileDialogBox::SetHelpButton(Bool16 v) { kHelpButton.Set(*this, v); }

void FileDialogBox::SetNoChangeDir(Bool16 v) { kNoChangeDir.Set(*this, v); }

void FileDialogBox::SetNoDereferenceLinks(Bool16 v) { kNoDereferenceLinks.Set(*this, v); }

void FileDialogBox::SetNoReadOnlyReturn(Bool16 v) { kNoReadOnlyReturn.Set(*this, v); }

void FileDialogBox::SetNoValidate(Bool16 v) { kNoValidate.Set(*this, v); }

void FileDialogBox::SetOverwritePrompt(Bool16 v) { kOverwritePrompt.Set(*this, v); }

void FileDialogBox::SetShareAware(Bool16 v) { kShareAware.Set(*this, v); }

// The bits of the non-zero flag properties that the dialog of `mode` is composed from.
int32_t FileDialogBox::ComposeFlags(FileDialogMode mode) const {
  static constexpr FlagBit kBits[] = {
      {&T::kReadOnly, kOfnReadOnly, ComposedFor::kOpen},
      {&T::kOverwritePrompt, kOfnOverwritePrompt, ComposedFor::kSave},
      {&T::kHideReadOnly, kOfnHideReadOnly, ComposedFor::kOpen},
      {&T::kNoChangeDir, kOfnNoChangeDir, ComposedFor::kBoth},
      {&T::kHelpButton, kOfnHelpButton, ComposedFor::kBoth},
      {&T::kNoValidate, kOfnNoValidate, ComposedFor::kBoth},
      {&T::kAllowMultiselect, kOfnAllowMultiselect, ComposedFor::kBoth},
      {&T::kPathMustExist, kOfnPathMustExist, ComposedFor::kBoth},
      {&T::kFileMustExist, kOfnFileMustExist, ComposedFor::kBoth},
      {&T::kCreatePrompt, kOfnCreatePrompt, ComposedFor::kBoth},
      {&T::kShareAware, kOfnShareAware, ComposedFor::kBoth},
      {&T::kNoReadOnlyReturn, kOfnNoReadOnlyReturn, ComposedFor::kBoth},
      {&T::kNoLongNames, kOfnNoLongNames, ComposedFor::kBoth},
      {&T::kExplorer, kOfnExplorer, ComposedFor::kOpen},
      {&T::kNoDereferenceLinks, kOfnNoDereferenceLinks, ComposedFor::kBoth},
      {&T::kLongNames, kOfnLongNames, ComposedFor::kBoth},
  };
  const ComposedFor own = mode == FileDialogMode::kOpen ? ComposedFor::kOpen : ComposedFor::kSave;
  int32_t flags = 0;
  for (const FlagBit& b : kBits) {
    if (b.prop->Load(*this).raw != 0 &&
        (b.composed_for == ComposedFor::kBoth || b.composed_for == own))
      flags |= b.bit;
  }
  return flags;
}

// --- the dialog -------------------------------------------------------------------------

void FileDialogBox::RunDialog(FileDialogMode mode) {
  // The blocks and buffers live until the end of the call.
  std::string filter, file_text, init_dir, title, def_ext;
  OpenFileName ofn;
  ofn.hwndOwner = hwnd_;
  ofn.lpstrFilter = FilterBlock(filter, filter_);
  ofn.nFilterIndex = filter_index_;
  const int32_t size = BufferSize(max_file_size_);
  std::string file = FileBuffer(file_name_, size);
  std::string file_title;
  ofn.lpstrFile = &file;
  ofn.nMaxFile = size;
  ofn.lpstrFileTitle = &file_title;
  ofn.nMaxFileTitle = size;
  ofn.lpstrInitialDir = Block(init_dir, init_dir_, u"InitDir");
  ofn.lpstrTitle = Block(title, dialog_title_, u"DialogTitle");
  ofn.Flags = flags_;
  ofn.lpstrDefExt = Block(def_ext, default_ext_, u"DefaultExt");

  no_file_ = false;
  const int32_t chosen = site().services().file_dialog().Run(mode, ofn);
  filter_index_ = Variant::Int32(ofn.nFilterIndex).ToInt16();
  if (chosen != 0) {
    file_name_ = ChosenName(file, flags_, ofn.nFileOffset);
    file_title_ = BufferText(&file_title);
  } else {
    file_title_.clear();
  }
  cancel_selected_ = false;
  if (chosen == 0) no_file_ = true;
}

Variant FileDialogBox::Show(FileDialogMode mode) {
  RunDialog(mode);
  if (no_file_) {
    const int32_t locale = site().ambient().LocaleID();
    // The dialog returns zero both for a cancel and for a failure. An extended error of 0 means
    // the user cancelled; any other number is raised as the error, and cancel_selected_ then stays
    // false.
    const int32_t e = site().services().file_dialog().ExtendedError();
    if (e != 0) throw Error(e, u"", ErrorText(e, locale));
    // Set before the throw, so a caller that catches the cancel error can still read
    // CancelSelected. With cancel_error_ false this property is the only sign of the cancel, as
    // Show returns normally.
    cancel_selected_ = true;
    if (cancel_error_) throw Error(kCdlCancel, u"", ErrorText(kCdlCancel, locale));
  }
  return Variant();
}

Variant FileDialogBox::ShowOpen() { return Show(FileDialogMode::kOpen); }

Variant FileDialogBox::ShowSave() { return Show(FileDialogMode::kSave); }

std::u16string FileDialogBox::FileDialog(FileDialogMode mode) {
  const bool open = mode == FileDialogMode::kOpen;
  if (mode_ != (open ? kOpenMode : kSaveMode)) {
    ShowErrorBox(site(), kCatalog, kCatalog.Get(open ? kMsgNotOpenMode : kMsgNotSaveMode, site()));
    return {};
  }
  const int32_t composed = ComposeFlags(mode);
  SetDefaultExt(default_ext_);
  SetDialogTitle(dialog_title_);
  SetFilter(filter_);
  SetFilterIndex(filter_index_);
  SetInitDir(init_dir_);
  flags_ = composed;
  cancel_error_ = true;
  try {
    Show(mode);
  } catch (const Error& e) {
    if (e.number() != kCdlCancel) throw;
    file_name_.clear();
    kFileName.Notify(*this);
    return {};
  }
  kFileTitle.Notify(*this);
  return file_name_;
}

std::u16string FileDialogBox::FileOpen() { return FileDialog(FileDialogMode::kOpen); }

std::u16string FileDialogBox::FileSave() { return FileDialog(FileDialogMode::kSave); }

// Empties the name directly and notifies nothing; the file title and all other settings stay.
void FileDialogBox::Cls() { file_name_.clear(); }

void FileDialogBox::ShowAbout() {
  site().services().ShowLibraryForm(frmFILEDLG::Class(), frmFILEDLG::kCaption);
}

// --- lifecycle --------------------------------------------------------------------------

void FileDialogBox::InitProperties() { Saved().Init(*this); }

void FileDialogBox::ReadProperties(const PropertyBag& bag) {
  // Loads straight into the fields without the setters, so the interlocks are not applied and a
  // saved combination of flags is taken as it is.
  Saved().Read(*this, bag);
  ParentForm* form = site().Form();
  // A window handle means nothing beyond the life of its window, so it is taken afresh from the
  // parent form at each load. Without a form it is 0, and the dialog has no owner window.
  hwnd_ = form != nullptr ? form->hWnd() : 0;
}

void FileDialogBox::WriteProperties(PropertyBag& bag) { Saved().Write(*this, bag); }

}  // namespace dremal
