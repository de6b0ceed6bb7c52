// FileDialogBox: the settings of the open and save dialogs, run on request through the host's
// file dialog service, and what the user chose. Invisible at run time.
//
// ShowOpen and ShowSave hand Flags to the dialog as it stands; FileOpen and FileSave first
// compose Flags from the boolean flag properties, and turn a cancel into an empty result.
// Setting some flag properties changes others (the interlocks), so that contradictory
// combinations cannot be set; each set notifies the names it changed, in a fixed order.
//
//   dlg.SetFilter(u"Text (*.txt)|*.txt|All (*.*)|*.*");
//   dlg.SetAllowMultiselect(kTrue16);
//   std::u16string chosen = dlg.FileOpen();   // u"" when the user cancelled
//   dlg.ShowOpen();   // raises the dialog's failure code, or 32755 on a cancel when
//                     // CancelError is on (FileOpen and FileSave turn it on for good)
#pragma once

#include <cstdint>
#include <string>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/enumerations.h"
#include "dremal/framework/file_dialog.h"
#include "dremal/framework/icon_control.h"
#include "dremal/framework/message_catalog.h"
#include "dremal/framework/property.h"

namespace dremal {

// Values of Mode (OpenOrSaveMode).
inline constexpr int32_t kOpenMode = EnumerationConstant(u"OpenOrSaveMode", u"OpenMode");
inline constexpr int32_t kSaveMode = EnumerationConstant(u"OpenOrSaveMode", u"SaveMode");

class FileDialogBox : public IconControl {
 public:
  static constexpr int32_t kToolboxPicture = 30004;

  explicit FileDialogBox(ControlSite& site);

  static const ControlClass& Class();
  static const MemberTable& Table();
  const MemberTable& Members() const override { return Table(); }
  static const MessageCatalog& Catalog();
  // The description of a dialog error number (a DremalComDlg error constant), in the language of
  // `locale_id`; a number without a text of its own gets the generic text with the number.
  static std::u16string ErrorText(int32_t number, int32_t locale_id);

  // --- settings (each set notifies its own name)
  bool CancelSelected() const { return cancel_selected_; }
  void SetCancelSelected(bool v);
  std::u16string DefaultExt() const { return default_ext_; }
  void SetDefaultExt(TextArg v);
  std::u16string DialogTitle() const { return dialog_title_; }
  void SetDialogTitle(TextArg v);
  std::u16string FileName() const { return file_name_; }
  void SetFileName(TextArg v);
  std::u16string FileTitle() const { return file_title_; }
  std::u16string Filter() const { return filter_; }
  void SetFilter(TextArg v);
  int16_t FilterIndex() const { return filter_index_; }
  void SetFilterIndex(int16_t v);
  // Changes no flag property.
  int32_t Flags() const { return flags_; }
  void SetFlags(int32_t v);
  int32_t hDC() const { return 0; }
  int32_t hwnd() const { return hwnd_; }
  // Notifies "hWnd".
  void Sethwnd(int32_t v);
  std::u16string InitDir() const { return init_dir_; }
  void SetInitDir(TextArg v);
  // Not checked: the dialog call refuses a size it cannot use (Error 5 or 6).
  int32_t MaxFileSize() const { return max_file_size_; }
  void SetMaxFileSize(int32_t v);
  int32_t Mode() const { return mode_; }
  // SaveMode clears ReadOnly and HideReadOnly (notified before "Mode").
  void SetMode(int32_t v);

  // --- flag properties; "true" in the interlocks is -1 only
  Bool16 AllowMultiselect() const { return allow_multiselect_; }
  // False makes Explorer and LongNames true and NoLongNames false.
  void SetAllowMultiselect(Bool16 v);
  Bool16 CreatePrompt() const { return create_prompt_; }
  // True makes PathMustExist and FileMustExist true.
  void SetCreatePrompt(Bool16 v);
  Bool16 Explorer() const { return explorer_; }
  // Stays true without AllowMultiselect; false with it makes NoLongNames true.
  void SetExplorer(Bool16 v);
  Bool16 FileMustExist() const { return file_must_exist_; }
  // True makes PathMustExist true.
  void SetFileMustExist(Bool16 v);
  Bool16 HelpButton() const { return help_button_; }
  void SetHelpButton(Bool16 v);
  Bool16 HideReadOnly() const { return hide_read_only_; }
  // True clears ReadOnly.
  void SetHideReadOnly(Bool16 v);
  Bool16 LongNames() const { return long_names_; }
  // NoLongNames becomes its opposite, then both are corrected by AllowMultiselect and Explorer.
  void SetLongNames(Bool16 v);
  Bool16 NoChangeDir() const { return no_change_dir_; }
  void SetNoChangeDir(Bool16 v);
  Bool16 NoDereferenceLinks() const { return no_dereference_links_; }
  void SetNoDereferenceLinks(Bool16 v);
  Bool16 NoLongNames() const { return no_long_names_; }
  // LongNames becomes its opposite, then both are corrected as by SetLongNames.
  void SetNoLongNames(Bool16 v);
  Bool16 NoReadOnlyReturn() const { return no_read_only_return_; }
  void SetNoReadOnlyReturn(Bool16 v);
  Bool16 NoValidate() const { return no_validate_; }
  void SetNoValidate(Bool16 v);
  Bool16 OverwritePrompt() const { return overwrite_prompt_; }
  void SetOverwritePrompt(Bool16 v);
  Bool16 PathMustExist() const { return path_must_exist_; }
  // Stays true while FileMustExist is true.
  void SetPathMustExist(Bool16 v);
  Bool16 ReadOnly() const { return read_only_; }
  // True clears HideReadOnly.
  void SetReadOnly(Bool16 v);
  Bool16 ShareAware() const { return share_aware_; }
  void SetShareAware(Bool16 v);

  // --- methods
  // Run the dialog with Flags as it stands and return the empty variant. A failure raises its
  // extended error code with the text of ErrorText; a cancel sets CancelSelected and, when
  // CancelError is on, raises 32755. A FileName longer than 2 x MaxFileSize characters (UTF-16
  // units), a negative buffer size or a text with an unpaired surrogate raises Error 5, a
  // MaxFileSize whose double leaves the 32-bit range Error 6, all before the dialog opens. The
  // dialog's name buffers take the room of what is chosen, never of MaxFileSize: a choice of
  // more than 2 x MaxFileSize characters fails with 20476.
  Variant ShowOpen();
  Variant ShowSave();
  // In the wrong Mode: an error box (text 10001 / 10002) and the empty text. Otherwise the
  // composed flags replace Flags, CancelError goes on, and the dialog runs: the chosen name, or
  // the empty text (and an empty FileName) when the user cancelled. Failures pass on.
  std::u16string FileOpen();
  std::u16string FileSave();
  // Empties FileName without a notification.
  void Cls();
  // The About entry: shows the flag notes form frmFILEDLG without waiting for it (the host's
  // library form; a second call while it is open brings it to the front).
  void ShowAbout();

  void InitProperties() override;
  void ReadProperties(const PropertyBag& bag) override;
  void WriteProperties(PropertyBag& bag) override;

  // --- the properties (file_dialog_box.cpp); CancelError is saved only
  static const Prop<FileDialogBox, bool> kCancelError;
  static const Prop<FileDialogBox, bool> kCancelSelected;
  static const Prop<FileDialogBox, std::u16string> kDefaultExt;
  static const Prop<FileDialogBox, std::u16string> kDialogTitle;
  static const Prop<FileDialogBox, std::u16string> kFileName;
  static const Prop<FileDialogBox, std::u16string> kFileTitle;
  static const Prop<FileDialogBox, std::u16string> kFilter;
  static const Prop<FileDialogBox, int16_t> kFilterIndex;
  static const Prop<FileDialogBox, int32_t> kFlags;
  static const Prop<FileDialogBox, int32_t> kHwnd;
  static const Prop<FileDialogBox, std::u16string> kInitDir;
  static const Prop<FileDialogBox, int32_t> kMaxFileSize;
  static const Prop<FileDialogBox, int32_t> kMode;
  static const Prop<FileDialogBox, Bool16> kAllowMultiselect;
  static const Prop<FileDialogBox, Bool16> kCreatePrompt;
  static const Prop<FileDialogBox, Bool16> kExplorer;
  static const Prop<FileDialogBox, Bool16> kFileMustExist;
  static const Prop<FileDialogBox, Bool16> kHelpButton;
  static const Prop<FileDialogBox, Bool16> kHideReadOnly;
  static const Prop<FileDialogBox, Bool16> kLongNames;
  static const Prop<FileDialogBox, Bool16> kNoChangeDir;
  static const Prop<FileDialogBox, Bool16> kNoDereferenceLinks;
  static const Prop<FileDialogBox, Bool16> kNoLongNames;
  static const Prop<FileDialogBox, Bool16> kNoReadOnlyReturn;
  static const Prop<FileDialogBox, Bool16> kNoValidate;
  static const Prop<FileDialogBox, Bool16> kOverwritePrompt;
  static const Prop<FileDialogBox, Bool16> kPathMustExist;
  static const Prop<FileDialogBox, Bool16> kReadOnly;
  static const Prop<FileDialogBox, Bool16> kShareAware;

 private:
  void CorrectLongNames();
  int32_t ComposeFlags(FileDialogMode mode) const;
  void RunDialog(FileDialogMode mode);
  Variant Show(FileDialogMode mode);
  std::u16string FileDialog(FileDialogMode mode);

  std::u16string file_name_;
  std::u16string file_title_;
  std::u16string filter_;
  int16_t filter_index_ = 0;
  std::u16string init_dir_;
  std::u16string default_ext_;
  std::u16string dialog_title_;
  int32_t max_file_size_ = 260;
  int32_t mode_ = kOpenMode;
  int32_t flags_ = 0;
  int32_t hwnd_ = 0;
  bool cancel_selected_ = false;
  bool cancel_error_ = false;
  bool no_file_ = false;  // the last dialog call returned without a file

  Bool16 allow_multiselect_ = kFalse16;
  Bool16 create_prompt_ = kFalse16;
  Bool16 explorer_ = kTrue16;
  Bool16 file_must_exist_ = kFalse16;
  Bool16 help_button_ = kFalse16;
  Bool16 hide_read_only_ = kFalse16;
  Bool16 long_names_ = kTrue16;
  Bool16 no_change_dir_ = kFalse16;
  Bool16 no_dereference_links_ = kFalse16;
  Bool16 no_long_names_ = kFalse16;
  Bool16 no_read_only_return_ = kFalse16;
  Bool16 no_validate_ = kFalse16;
  Bool16 overwrite_prompt_ = kFalse16;
  Bool16 path_must_exist_ = kFalse16;
  Bool16 read_only_ = kFalse16;
  Bool16 share_aware_ = kFalse16;
};

}  // namespace dremal
