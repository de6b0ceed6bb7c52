#include "dremal/dialogs/file_dialog_box.h"

#include <algorithm>

#include "dremal/dialogs/file_dialog_pages.h"
#include "dremal/dialogs/flag_notes_form.h"
#include "dremal/framework/text.h"
#include "dremal/platform/narrow_text.h"

namespace dremal {

namespace {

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

constexpr std::u16string_view kGenericErrorJapanese =
    u"コモンダイアログAPIでエラーが起きました。(CommDlgExtendedError()=";
constexpr std::u16string_view kGenericErrorEnglish =
    u"CommonDialog API error.(CommDlgExtendedError()=";

bool IsTrue(Bool16 v) { return v == kTrue16; }

// The narrow (UTF-8) form of a property's text: Error 5 naming the property for a text that
// UTF-8 cannot hold (an unpaired surrogate), which is never silently changed.
std::string Narrow(std::u16string_view text, std::u16string_view property) {
  std::string out;
  if (!platform::AppendNarrow(out, text)) platform::CheckNarrow(text, property);
  return out;
}

// A text as the narrow block handed to the dialog: null for an empty text.
const char* Block(std::string& storage, std::u16string_view text, std::u16string_view property) {
  if (text.empty()) return nullptr;
  storage = Narrow(text, property);
  return storage.c_str();
}

// The filter's items, each NUL-ended, and one more NUL after them.
const char* FilterBlock(std::string& storage, std::u16string_view filter) {
  if (Block(storage, filter, u"Filter") == nullptr) return nullptr;
  std::replace(storage.begin(), storage.end(), '|', '\0');
  storage.push_back('\0');  // with the block's own NUL, two NULs end it
  return storage.c_str();
}

// 2 x MaxFileSize + 1 characters; Error 6 when the double leaves the 32-bit range.
int32_t BufferSize(int32_t max_file_size) {
  int32_t doubled = 0;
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
  const size_t first = std::min(all.find('\0'), all.size());
  if ((flags & kOfnAllowMultiselect) != 0 && static_cast<int64_t>(first) < file_offset) {
    const size_t end = std::min(all.find(std::string_view("\0\0", 2)), all.size());
    return FromUtf8(all.substr(0, end));
  }
  return FromUtf8(all.substr(0, first));
}

// The flag properties and the dialogs they are composed for.
enum class ComposedFor { kOpen, kSave, kBoth };
struct FlagBit {
  Bool16 FileDialogBox::*field;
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

const MemberTable& FileDialogBox::Table() {
  using T = FileDialogBox;
  static const MemberTable table =
      MemberTableBuilder<T>(u"FileDialogBox")
          .Property(u"AllowMultiselect", &T::AllowMultiselect, &T::SetAllowMultiselect)
          .Property(u"CancelSelected", &T::CancelSelected, &T::SetCancelSelected)
          .Hidden()
          .Property(u"CreatePrompt", &T::CreatePrompt, &T::SetCreatePrompt)
          .Property(u"DefaultExt", &T::DefaultExt, &T::SetDefaultExt)
          .Property(u"DialogTitle", &T::DialogTitle, &T::SetDialogTitle)
          .Property(u"Explorer", &T::Explorer, &T::SetExplorer)
          .Property(u"FileMustExist", &T::FileMustExist, &T::SetFileMustExist)
          .Property(u"FileName", &T::FileName, &T::SetFileName)
          .Property(u"FileTitle", &T::FileTitle)
          .Property(u"Filter", &T::Filter, &T::SetFilter)
          .Property(u"FilterIndex", &T::FilterIndex, &T::SetFilterIndex)
          .Property(u"Flags", &T::Flags, &T::SetFlags)
          .Property(u"hDC", &T::hDC)
          .Hidden()
          .Property(u"HelpButton", &T::HelpButton, &T::SetHelpButton)
          .Property(u"HideReadOnly", &T::HideReadOnly, &T::SetHideReadOnly)
          .Property(u"hwnd", &T::hwnd, &T::Sethwnd)
          .Hidden()
          .Property(u"InitDir", &T::InitDir, &T::SetInitDir)
          .Property(u"LongNames", &T::LongNames, &T::SetLongNames)
          .Property(u"MaxFileSize", &T::MaxFileSize, &T::SetMaxFileSize)
          .Property(u"Mode", &T::Mode, &T::SetMode)
          .AsEnum(u"OpenOrSaveMode")
          .Property(u"NoChangeDir", &T::NoChangeDir, &T::SetNoChangeDir)
          .Property(u"NoDereferenceLinks", &T::NoDereferenceLinks, &T::SetNoDereferenceLinks)
          .Property(u"NoLongNames", &T::NoLongNames, &T::SetNoLongNames)
          .Property(u"NoReadOnlyReturn", &T::NoReadOnlyReturn, &T::SetNoReadOnlyReturn)
          .Property(u"NoValidate", &T::NoValidate, &T::SetNoValidate)
          .Property(u"OverwritePrompt", &T::OverwritePrompt, &T::SetOverwritePrompt)
          .Property(u"PathMustExist", &T::PathMustExist, &T::SetPathMustExist)
          .Property(u"ReadOnly", &T::ReadOnly, &T::SetReadOnly)
          .Property(u"ShareAware", &T::ShareAware, &T::SetShareAware)
          .Method(u"ShowOpen", &T::ShowOpen)
          .Method(u"ShowSave", &T::ShowSave)
          .Method(u"FileOpen", &T::FileOpen)
          .Method(u"FileSave", &T::FileSave)
          .Method(u"Cls", &T::Cls)
          .Method(u"ShowAbout", &T::ShowAbout)
          .AboutBox()
          .PersistenceEvents(1)
          .Build();
  return table;
}

// Every saved key, in the order of loading and saving.
const PersistedFields<FileDialogBox>& FileDialogBox::Saved() {
  using T = FileDialogBox;
  static const PersistedFields<T> fields =
      PersistedFields<T>()
          .Field(u"CancelError", &T::cancel_error_, false)
          .Field(u"FileName", &T::file_name_, std::u16string())
          .Field(u"Flags", &T::flags_, int32_t{0})
          .Field(u"AllowMultiselect", &T::allow_multiselect_, kFalse16)
          .Field(u"CreatePrompt", &T::create_prompt_, kFalse16)
          .Field(u"DefaultExt", &T::default_ext_, std::u16string())
          .Field(u"DialogTitle", &T::dialog_title_, std::u16string())
          .Field(u"Explorer", &T::explorer_, kTrue16)
          .Field(u"FileMustExist", &T::file_must_exist_, kFalse16)
          .Field(u"Filter", &T::filter_, std::u16string())
          .Field(u"FilterIndex", &T::filter_index_, int16_t{0})
          .Field(u"HelpButton", &T::help_button_, kFalse16)
          .Field(u"HideReadOnly", &T::hide_read_only_, kFalse16)
          .Field(u"InitDir", &T::init_dir_, std::u16string())
          .Field(u"LongNames", &T::long_names_, kTrue16)
          .Field(u"MaxFileSize", &T::max_file_size_, kDefaultMaxFileSize)
          .Field(u"Mode", &T::mode_, kOpenMode)
          .Field(u"NoChangeDir", &T::no_change_dir_, kFalse16)
          .Field(u"NoDereferenceLinks", &T::no_dereference_links_, kFalse16)
          .Field(u"NoLongNames", &T::no_long_names_, kFalse16)
          .Field(u"NoReadOnlyReturn", &T::no_read_only_return_, kFalse16)
          .Field(u"NoValidate", &T::no_validate_, kFalse16)
          .Field(u"OverwritePrompt", &T::overwrite_prompt_, kFalse16)
          .Field(u"PathMustExist", &T::path_must_exist_, kFalse16)
          .Field(u"ReadOnly", &T::read_only_, kFalse16)
          .Field(u"ShareAware", &T::share_aware_, kFalse16);
  return fields;
}

// --- settings ---------------------------------------------------------------------------

void FileDialogBox::SetCancelSelected(bool v) {
  SetStored(cancel_selected_, std::move(v), u"CancelSelected");
}

void FileDialogBox::SetDefaultExt(std::u16string v) {
  SetStored(default_ext_, std::move(v), u"DefaultExt");
}

void FileDialogBox::SetDialogTitle(std::u16string v) {
  SetStored(dialog_title_, std::move(v), u"DialogTitle");
}

void FileDialogBox::SetFileName(std::u16string v) {
  SetStored(file_name_, std::move(v), u"FileName");
}

void FileDialogBox::SetFilter(std::u16string v) { SetStored(filter_, std::move(v), u"Filter"); }

void FileDialogBox::SetFilterIndex(int16_t v) {
  SetStored(filter_index_, std::move(v), u"FilterIndex");
}

void FileDialogBox::SetFlags(int32_t v) { SetStored(flags_, std::move(v), u"Flags"); }

void FileDialogBox::Sethwnd(int32_t v) { SetStored(hwnd_, std::move(v), u"hWnd"); }

void FileDialogBox::SetInitDir(std::u16string v) { SetStored(init_dir_, std::move(v), u"InitDir"); }

void FileDialogBox::SetMaxFileSize(int32_t v) {
  SetStored(max_file_size_, std::move(v), u"MaxFileSize");
}

void FileDialogBox::SetMode(int32_t v) {
  mode_ = v;
  if (v == kSaveMode) {
    read_only_ = kFalse16;
    hide_read_only_ = kFalse16;
    Changed(u"ReadOnly");
    Changed(u"HideReadOnly");
  }
  Changed(u"Mode");
}

// --- flag properties and their interlocks -------------------------------------------------

void FileDialogBox::SetAllowMultiselect(Bool16 v) {
  allow_multiselect_ = v;
  if (v == kFalse16) {
    no_long_names_ = kFalse16;
    long_names_ = kTrue16;
    explorer_ = kTrue16;
    Changed(u"LongNames");
    Changed(u"NoLongNames");
    Changed(u"Explorer");
  }
  Changed(u"AllowMultiselect");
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
  Changed(u"LongNames");
  Changed(u"NoLongNames");
  Changed(u"Explorer");
}

// Without multi-selection long names are always on; with it and without Explorer always off.
void FileDialogBox::CorrectLongNames() {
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
  Changed(u"LongNames");
  Changed(u"NoLongNames");
}

void FileDialogBox::SetNoLongNames(Bool16 v) {
  no_long_names_ = v;
  long_names_ = IsTrue(v) ? kFalse16 : kTrue16;
  CorrectLongNames();
  Changed(u"NoLongNames");
  Changed(u"LongNames");
}

void FileDialogBox::SetCreatePrompt(Bool16 v) {
  create_prompt_ = v;
  if (IsTrue(v)) {
    path_must_exist_ = kTrue16;
    file_must_exist_ = kTrue16;
    Changed(u"PathMustExist");
    Changed(u"FileMustExist");
  }
  Changed(u"CreatePrompt");
}

void FileDialogBox::SetFileMustExist(Bool16 v) {
  file_must_exist_ = v;
  if (IsTrue(v)) {
    path_must_exist_ = kTrue16;
    Changed(u"PathMustExist");
  }
  Changed(u"FileMustExist");
}

void FileDialogBox::SetPathMustExist(Bool16 v) {
  path_must_exist_ = IsTrue(file_must_exist_) ? kTrue16 : v;
  Changed(u"PathMustExist");
}

void FileDialogBox::SetHideReadOnly(Bool16 v) {
  hide_read_only_ = v;
  if (IsTrue(v)) {
    read_only_ = kFalse16;
    Changed(u"ReadOnly");
  }
  Changed(u"HideReadOnly");
}

void FileDialogBox::SetReadOnly(Bool16 v) {
  read_only_ = v;
  if (IsTrue(v)) {
    hide_read_only_ = kFalse16;
    Changed(u"HideReadOnly");
  }
  Changed(u"ReadOnly");
}

void FileDialogBox::SetHelpButton(Bool16 v) {
  SetStored(help_button_, std::move(v), u"HelpButton");
}

void FileDialogBox::SetNoChangeDir(Bool16 v) {
  SetStored(no_change_dir_, std::move(v), u"NoChangeDir");
}

void FileDialogBox::SetNoDereferenceLinks(Bool16 v) {
  SetStored(no_dereference_links_, std::move(v), u"NoDereferenceLinks");
}

void FileDialogBox::SetNoReadOnlyReturn(Bool16 v) {
  SetStored(no_read_only_return_, std::move(v), u"NoReadOnlyReturn");
}

void FileDialogBox::SetNoValidate(Bool16 v) {
  SetStored(no_validate_, std::move(v), u"NoValidate");
}

void FileDialogBox::SetOverwritePrompt(Bool16 v) {
  SetStored(overwrite_prompt_, std::move(v), u"OverwritePrompt");
}

void FileDialogBox::SetShareAware(Bool16 v) {
  SetStored(share_aware_, std::move(v), u"ShareAware");
}

// The bits of the non-zero flag properties that the dialog of `mode` is composed from.
int32_t FileDialogBox::ComposeFlags(FileDialogMode mode) const {
  using T = FileDialogBox;
  static constexpr FlagBit kBits[] = {
      {&T::read_only_, kOfnReadOnly, ComposedFor::kOpen},
      {&T::overwrite_prompt_, kOfnOverwritePrompt, ComposedFor::kSave},
      {&T::hide_read_only_, kOfnHideReadOnly, ComposedFor::kOpen},
      {&T::no_change_dir_, kOfnNoChangeDir, ComposedFor::kBoth},
      {&T::help_button_, kOfnHelpButton, ComposedFor::kBoth},
      {&T::no_validate_, kOfnNoValidate, ComposedFor::kBoth},
      {&T::allow_multiselect_, kOfnAllowMultiselect, ComposedFor::kBoth},
      {&T::path_must_exist_, kOfnPathMustExist, ComposedFor::kBoth},
      {&T::file_must_exist_, kOfnFileMustExist, ComposedFor::kBoth},
      {&T::create_prompt_, kOfnCreatePrompt, ComposedFor::kBoth},
      {&T::share_aware_, kOfnShareAware, ComposedFor::kBoth},
      {&T::no_read_only_return_, kOfnNoReadOnlyReturn, ComposedFor::kBoth},
      {&T::no_long_names_, kOfnNoLongNames, ComposedFor::kBoth},
      {&T::explorer_, kOfnExplorer, ComposedFor::kOpen},
      {&T::no_dereference_links_, kOfnNoDereferenceLinks, ComposedFor::kBoth},
      {&T::long_names_, kOfnLongNames, ComposedFor::kBoth},
  };
  const ComposedFor own = mode == FileDialogMode::kOpen ? ComposedFor::kOpen : ComposedFor::kSave;
  int32_t flags = 0;
  for (const FlagBit& b : kBits) {
    if ((this->*b.field).raw != 0 &&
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
    const int32_t e = site().services().file_dialog().ExtendedError();
    if (e != 0) throw Error(e, u"", ErrorText(e, locale));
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
    Changed(u"FileName");
    return {};
  }
  Changed(u"FileTitle");
  return file_name_;
}

std::u16string FileDialogBox::FileOpen() { return FileDialog(FileDialogMode::kOpen); }

std::u16string FileDialogBox::FileSave() { return FileDialog(FileDialogMode::kSave); }

void FileDialogBox::Cls() { file_name_.clear(); }

void FileDialogBox::ShowAbout() {
  site().services().ShowLibraryForm(frmFILEDLG::Class(), frmFILEDLG::kCaption);
}

// --- lifecycle --------------------------------------------------------------------------

void FileDialogBox::InitProperties() { Saved().Init(*this); }

void FileDialogBox::ReadProperties(const PropertyBag& bag) {
  Saved().Read(*this, bag);
  ParentForm* form = site().Form();
  hwnd_ = form != nullptr ? form->hWnd() : 0;
}

void FileDialogBox::WriteProperties(PropertyBag& bag) { Saved().Write(*this, bag); }

}  // namespace dremal
