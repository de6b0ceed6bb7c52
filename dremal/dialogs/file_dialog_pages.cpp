/*
 * Four property pages that edit the settings of a FileDialogBox. Load copies the control's
 * properties into the boxes, and Apply writes back those that differ. On the second and third
 * page, click rules repeat the control's interlocks among the boxes, so the user sees the
 * consequences before applying; while loading() is true they leave the values alone. Since setting
 * one flag can change others in the control, ApplyFlags writes in rounds, and a page whose boxes
 * still disagree afterwards is loaded again.
 */
#include "dremal/dialogs/file_dialog_pages.h"

#include "dremal/dialogs/file_dialog_box.h"
#include "dremal/framework/error.h"

namespace dremal {
namespace {

// Layout of the pages, in twips.
constexpr float kMargin = 240;
constexpr float kRowHeight = 300;
// 90 more than the row height, which is the gap between two rows.
constexpr float kRowStep = 390;
constexpr float kBoxWidth = FileDialogPage::kPageWidth - 2 * kMargin;
constexpr float kLabelWidth = 2400;
// 240 + 2400 + 120 = 2760, so the fields of all rows start in one column.
constexpr float kFieldLeft = kMargin + kLabelWidth + 120;
constexpr float kFieldWidth = FileDialogPage::kPageWidth - kFieldLeft - kMargin;
constexpr float kNumberWidth = 1200;
constexpr float kLabelDrop = 45;               // a label sits a little lower than its box's top
constexpr float kExampleLeft = kMargin + 720;  // the filter example, wider than the field

// Top of row i, counted from 0: Row(2) is 240 + 2 x 390 = 1020.
float Row(int i) { return kMargin + static_cast<float>(i) * kRowStep; }

int16_t Check(bool on) { return on ? kChecked : kUnchecked; }

}  // namespace

// --- FileDialogPage -----------------------------------------------------------------------

void FileDialogPage::LoadFlags(Object& control, std::span<const Flag> flags) {
  for (const Flag& f : flags) f.box->SetValue(CheckFor(GetMember(control, f.property)));
}

// Writes the boxes that differ from the control, in list order, until a round finds nothing to
// write. One round may not do: a set can change a flag already passed, or be corrected because a
// flag later in the list still has its old value. On the second page LongNames is corrected by
// AllowMultiselect, which is written after it, so LongNames may need a second round. The limit
// kRounds ends the loop when the control keeps undoing a combination. False means that the boxes
// do not show what the control holds.
bool FileDialogPage::ApplyFlags(Object& control, std::span<const Flag> flags) {
  for (int round = 0; round < kRounds; ++round) {
    bool wrote = false;
    for (const Flag& f : flags) {
      // An equal flag is not set again, because a set notifies and may run an interlock.
      if (CheckFor(GetMember(control, f.property)) == f.box->Value()) continue;
      LetMember(control, f.property, {}, Variant::Bool(f.box->Value() == kChecked));
      wrote = true;
    }
    if (!wrote) return true;
  }
  // Reached only when the last round still wrote something; that write may have settled the
  // matter, so the values decide.
  for (const Flag& f : flags) {
    if (CheckFor(GetMember(control, f.property)) != f.box->Value()) return false;
  }
  return true;
}

// Sets a property only when its value changes, which spares the control a needless notification.
void FileDialogPage::WriteIfDifferent(Object& control, std::u16string_view property,
                                      const Variant& value) {
  const Variant now = GetMember(control, property);
  // The new value's type picks the comparison. Texts are compared as text; otherwise both sides go
  // through double, which holds 16-bit and 32-bit integers exactly, so an Int16 1 equals an Int32
  // 1. A property that now holds text counts as different from a number and is never converted.
  const bool same = value.type() == Variant::Type::kText
                        ? now.ToText() == value.ToText()
                        : now.type() != Variant::Type::kText && now.ToDouble() == value.ToDouble();
  if (same) return;
  LetMember(control, property, {}, value);
}

// --- ppgFILEDLG1 --------------------------------------------------------------------------

ppgFILEDLG1::ppgFILEDLG1(ControlSite& site)
    : FileDialogPage(site),
      opt_mode_(AddOptionButtons(u"optMode", {u"ファイルを開く", u"ファイルを保存"},
                                 {{kMargin, Row(0), kLabelWidth, kRowHeight},
                                  {kFieldLeft, Row(0), kLabelWidth, kRowHeight}})),
      txt_file_name_(AddTextBox(u"txtFileName", {kFieldLeft, Row(1), kFieldWidth, kRowHeight})),
      txt_filter_(AddTextBox(u"txtFilter", {kFieldLeft, Row(2), kFieldWidth, kRowHeight})),
      txt_filter_index_(
          AddTextBox(u"txtFilterIndex", {kFieldLeft, Row(4), kNumberWidth, kRowHeight})),
      txt_init_dir_(AddTextBox(u"txtInitDir", {kFieldLeft, Row(5), kFieldWidth, kRowHeight})),
      txt_default_ext_(
          AddTextBox(u"txtDefaultExt", {kFieldLeft, Row(6), kNumberWidth, kRowHeight})),
      txt_max_file_size_(
          AddTextBox(u"txtMaxFileSize", {kFieldLeft, Row(7), kNumberWidth, kRowHeight})) {
  // The row numbers must match those given to the boxes in the initializer list, since nothing
  // else ties a label to its field.
  const auto label = [this](std::u16string name, std::u16string caption, int row) {
    AddLabel(std::move(name), std::move(caption),
             {kMargin, Row(row) + kLabelDrop, kLabelWidth, kRowHeight});
  };
  label(u"lblFileName", u"初期ファイル名", 1);
  label(u"lblFilter", u"フィルタ", 2);
  // Takes row 3 for itself, which is why the boxes above go from row 2 to row 4.
  AddLabel(u"Label1",
           u"（記述例)　テキスト ファイル (*.txt)|*.txt|ピクチャ (*.bmp;*.ico)|*.bmp;*.ico",
           {kExampleLeft, Row(3) + kLabelDrop, kPageWidth - kExampleLeft - kMargin, kRowHeight});
  label(u"lblFilterIndex", u"フィルタインデックス", 4);
  label(u"lblInitDir", u"初期フォルダ", 5);
  label(u"lblDefaultExt", u"デフォルト拡張子", 6);
  label(u"Label2", u"ファイル名の最大サイズ", 7);
  // Stands to the right of the short number box: 2760 + 1200 + 120 = 4080.
  AddLabel(u"Label3", u"(1Byte～32KB)",
           {kFieldLeft + kNumberWidth + 120, Row(7) + kLabelDrop, kLabelWidth, kRowHeight});
  DigitsOnly(txt_filter_index_);
  DigitsOnly(txt_max_file_size_);
}

// The class object is built on the first call and lives until the program ends, so the reference
// can be kept. The other pages do the same.
const ControlClass& ppgFILEDLG1::Class() {
  static const ControlClass c =
      PropertyPageClass<ppgFILEDLG1>(u"ppgFILEDLG1", kPageWidth, kPageHeight);
  return c;
}

std::u16string ppgFILEDLG1::Caption() const { return u"ファイルとフォルダの指定"; }

void ppgFILEDLG1::Load(Object& control) {
  // A Mode other than 0 and 1 (set by code) selects neither button.
  const int32_t mode = GetMember(control, FileDialogBox::kMode.name()).ToInt32();
  // Unchecks the buttons that do not match before the matching one is checked.
  for (int16_t i = 0; i < opt_mode_.Count(); ++i) {
    if (i != mode) opt_mode_.Item(i).SetValue(false);
  }
  if (opt_mode_.Has(static_cast<int16_t>(mode)))
    opt_mode_.Item(static_cast<int16_t>(mode)).SetValue(true);
  txt_init_dir_.SetText(GetMember(control, FileDialogBox::kInitDir.name()).ToText());
  txt_filter_index_.SetText(GetMember(control, FileDialogBox::kFilterIndex.name()).ToText());
  txt_filter_.SetText(GetMember(control, FileDialogBox::kFilter.name()).ToText());
  txt_file_name_.SetText(GetMember(control, FileDialogBox::kFileName.name()).ToText());
  txt_default_ext_.SetText(GetMember(control, FileDialogBox::kDefaultExt.name()).ToText());
  txt_max_file_size_.SetText(GetMember(control, FileDialogBox::kMaxFileSize.name()).ToText());
}

// Both numbers are converted before anything is written, so a refused entry returns false with the
// control unchanged.
bool ppgFILEDLG1::Apply(Object& control) {
  int16_t filter_index = 0;
  int32_t max_file_size = 0;
  try {
    // Digits alone do not make a valid index: 40000 is beyond the 16-bit maximum of 32767.
    filter_index = Variant::Text(txt_filter_index_.Text()).ToInt16();
  } catch (const Error& e) {
    ShowRefusal(u"フィルタインデックス", e);
    return false;
  }
  try {
    max_file_size = Variant::Text(txt_max_file_size_.Text()).ToInt32();
  } catch (const Error& e) {
    ShowRefusal(u"ファイル名の最大サイズ", e);
    return false;
  }
  // Neither button selected (a Mode set by code outside 0 and 1) keeps the Mode.
  if (opt_mode_.Item(0).Value()) {
    WriteIfDifferent(control, FileDialogBox::kMode.name(), Variant::Int32(0));
  } else if (opt_mode_.Item(1).Value()) {
    // Going to save mode makes the control clear ReadOnly and HideReadOnly, which ppgFILEDLG3
    // shows. With an unchanged Mode nothing is set, and those flags stay as they are.
    WriteIfDifferent(control, FileDialogBox::kMode.name(), Variant::Int32(1));
  }
  WriteIfDifferent(control, FileDialogBox::kInitDir.name(), Variant::Text(txt_init_dir_.Text()));
  WriteIfDifferent(control, FileDialogBox::kFilterIndex.name(), Variant::Int16(filter_index));
  WriteIfDifferent(control, FileDialogBox::kFilter.name(), Variant::Text(txt_filter_.Text()));
  WriteIfDifferent(control, FileDialogBox::kFileName.name(), Variant::Text(txt_file_name_.Text()));
  WriteIfDifferent(control, FileDialogBox::kDefaultExt.name(),
                   Variant::Text(txt_default_ext_.Text()));
  // The size is not checked against the range in the label; any 32-bit number is passed on, and
  // the dialog call refuses one it cannot use.
  WriteIfDifferent(control, FileDialogBox::kMaxFileSize.name(), Variant::Int32(max_file_size));
  return true;
}

// --- ppgFILEDLG2 --------------------------------------------------------------------------

ppgFILEDLG2::ppgFILEDLG2(ControlSite& site) : FileDialogPage(site) {
  int row = 0;
  // Adds a check box on the next free row, so the order of the calls below is the order on the
  // page.
  const auto box = [&](std::u16string name, std::u16string caption, void (ppgFILEDLG2::*rule)()) {
    std::function<void()> run;
    // The rule and the page pointer are copied into the function, which outlives this constructor;
    // the row counter is not captured. Without a rule the function stays empty, and Load tests for
    // that before calling it.
    if (rule != nullptr) run = [this, rule] { (this->*rule)(); };
    return &AddCheckBox(std::move(name), std::move(caption),
                        {kMargin, Row(row++), kBoxWidth, kRowHeight}, std::move(run));
  };
  explorer_ =
      box(u"chkExplorer", u"エクスプローラ形式の [ファイルを開く] ダイアログ ボックスを使用",
          &ppgFILEDLG2::ExplorerRule);
  no_read_only_return_ = box(u"chkNoReadOnlyReturn",
                             u"読み取り専用属性を持つファイル、または読み取り専用ディレクトリに存在"
                             u"するファイルを取得しない",
                             nullptr);
  no_validate_ =
      box(u"chkNoValidate",
          u"コモン ダイアログ ボックスによって取得されるファイル名に無効な文字が含まれることを許可",
          nullptr);
  allow_multiselect_ =
      box(u"chkAllowMultiselect", u"複数のファイルを選択可能", &ppgFILEDLG2::AllowMultiselectRule);
  // Uses up a row of its own, and is raised by 45 and indented to sit close under the multiselect
  // box it explains.
  AddLabel(u"Label1", u"(チェックしないと必ず長いファイル名使用、エクスプローラー形式になります)",
           {kMargin * 2, Row(row++) - kLabelDrop, kBoxWidth - kMargin, kRowHeight});
  create_prompt_ =
      box(u"chkCreatePrompt", u"存在しないファイルを新規に作成するかどうかをユーザーに確認する",
          &ppgFILEDLG2::CreatePromptRule);
  file_must_exist_ =
      box(u"chkFileMustExist", u"既存のファイル名のみ入力許可", &ppgFILEDLG2::FileMustExistRule);
  long_names_ = box(u"chkLongNames", u"長いファイル名を使用する", &ppgFILEDLG2::LongNamesRule);
  no_long_names_ =
      box(u"chkNoLongNames", u"長いファイル名は使用しない", &ppgFILEDLG2::NoLongNamesRule);
  overwrite_prompt_ =
      box(u"chkOverwritePrompt",
          u"選択されたファイルが既に存在している場合はメッセージ ボックスを表示", nullptr);
  path_must_exist_ =
      box(u"chkPathMustExist", u"有効なパス名のみ入力許可", &ppgFILEDLG2::PathMustExistRule);
  // Filled last because it needs the pointers of all the boxes. The order matters to Load, which
  // runs the rules in it: CreatePrompt must follow FileMustExist, and Explorer must follow
  // AllowMultiselect, because the later rule has the last word on the enabled states they share.
  flags_ = {{no_validate_, FileDialogBox::kNoValidate.name()},
            {no_read_only_return_, FileDialogBox::kNoReadOnlyReturn.name()},
            {long_names_, FileDialogBox::kLongNames.name()},
            {no_long_names_, FileDialogBox::kNoLongNames.name()},
            {overwrite_prompt_, FileDialogBox::kOverwritePrompt.name()},
            {file_must_exist_, FileDialogBox::kFileMustExist.name()},
            {path_must_exist_, FileDialogBox::kPathMustExist.name()},
            {create_prompt_, FileDialogBox::kCreatePrompt.name()},
            {allow_multiselect_, FileDialogBox::kAllowMultiselect.name()},
            {explorer_, FileDialogBox::kExplorer.name()}};
}

const ControlClass& ppgFILEDLG2::Class() {
  static const ControlClass c =
      PropertyPageClass<ppgFILEDLG2>(u"ppgFILEDLG2", kPageWidth, kPageHeight);
  return c;
}

std::u16string ppgFILEDLG2::Caption() const { return u"ファイル選択のオプション"; }

// Without multiselect the control holds LongNames and Explorer true and NoLongNames false, so the
// boxes take these values and are locked. Switching it on unlocks them.
void ppgFILEDLG2::AllowMultiselectRule() {
  const bool off = allow_multiselect_->Value() == kUnchecked;
  if (off && !loading()) {
    long_names_->SetValue(kChecked);
    no_long_names_->SetValue(kUnchecked);
    explorer_->SetValue(kChecked);
  } else if (!off && !loading() && explorer_->Value() == kUnchecked) {
    // Multiselect without Explorer does not go with long names.
    long_names_->SetValue(kUnchecked);
  }
  // Set while loading too, unlike the values. ExplorerRule, which comes later in Load, may lock
  // the two name boxes again.
  long_names_->SetEnabled(!off);
  no_long_names_->SetEnabled(!off);
  explorer_->SetEnabled(!off);
}

// A checked box forces and locks the two boxes it implies. Unchecking it leaves their values and
// only unlocks them.
void ppgFILEDLG2::CreatePromptRule() {
  if (create_prompt_->Value() == kChecked) {
    if (!loading()) {
      path_must_exist_->SetValue(kChecked);
      file_must_exist_->SetValue(kChecked);
    }
    path_must_exist_->SetEnabled(false);
    file_must_exist_->SetEnabled(false);
  } else {
    // FileMustExist alone still requires PathMustExist, so that box stays locked while
    // FileMustExist is checked.
    path_must_exist_->SetEnabled(file_must_exist_->Value() != kChecked);
    file_must_exist_->SetEnabled(true);
  }
}

void ppgFILEDLG2::ExplorerRule() {
  // With multiselect off, AllowMultiselectRule has already locked the boxes, and enabling them
  // here would undo that.
  if (allow_multiselect_->Value() != kChecked) return;
  const bool off = explorer_->Value() == kUnchecked;
  // Only LongNames is set here; bringing NoLongNames to the opposite is the work of LongNamesRule.
  if (off && !loading()) long_names_->SetValue(kUnchecked);
  long_names_->SetEnabled(!off);
  no_long_names_->SetEnabled(!off);
}

// Checking it also checks and locks PathMustExist; unchecking it unlocks that box but leaves it
// checked.
void ppgFILEDLG2::FileMustExistRule() {
  const bool on = file_must_exist_->Value() == kChecked;
  if (on && !loading()) path_must_exist_->SetValue(kChecked);
  path_must_exist_->SetEnabled(!on);
}

void ppgFILEDLG2::LongNamesRule() {
  // This rule sets values and no enabled state, so it has nothing to do during a load.
  if (loading()) return;
  if (long_names_->Value() == kUnchecked) {
    no_long_names_->SetValue(kChecked);
    return;
  }
  // With LongNames checked, either multiselect or Explorer is enough to make this false, and
  // NoLongNames is then unchecked.
  const bool plain = allow_multiselect_->Value() == kUnchecked && explorer_->Value() == kUnchecked;
  no_long_names_->SetValue(Check(plain));
}

void ppgFILEDLG2::NoLongNamesRule() {
  if (loading()) return;
  // Short names need multiselect, so a click on NoLongNames without it is turned back to long
  // names.
  if (allow_multiselect_->Value() == kUnchecked) {
    long_names_->SetValue(kChecked);
    no_long_names_->SetValue(kUnchecked);
    return;
  }
  // With multiselect on the two boxes are opposites: checking NoLongNames unchecks LongNames, and
  // the reverse.
  long_names_->SetValue(Check(no_long_names_->Value() == kUnchecked));
}

// Checks the box again when the user clears it while FileMustExist is checked, as the control's
// own setter would keep it true.
void ppgFILEDLG2::PathMustExistRule() {
  if (loading()) return;
  if (path_must_exist_->Value() == kUnchecked && file_must_exist_->Value() == kChecked)
    path_must_exist_->SetValue(kChecked);
}

void ppgFILEDLG2::Load(Object& control) {
  // The values are filled in first and the rules run afterwards, all while loading() is true. The
  // rules then read the complete set and adjust only what is enabled, so a combination held by the
  // control is shown unchanged.
  Loading([&] {
    LoadFlags(control, Flags());
    // The rules in the same order, so the enabled states match the values.
    for (const Flag& f : Flags()) {
      if (f.box->on_click) f.box->on_click();
    }
  });
}

bool ppgFILEDLG2::Apply(Object& control) {
  // When the control has settled on other values, the page is loaded again to show them. The
  // result is still true, since no entry was refused.
  if (!ApplyFlags(control, Flags())) Load(control);
  return true;
}

// --- ppgFILEDLG3 --------------------------------------------------------------------------

ppgFILEDLG3::ppgFILEDLG3(ControlSite& site) : FileDialogPage(site) {
  const auto place = [](int row) { return Place{kMargin, Row(row), kBoxWidth, kRowHeight}; };
  help_button_ =
      &AddCheckBox(u"chkHelpButton", u"ダイアログ ボックスに [ヘルプ] ボタンを表示する", place(0));
  AddLabel(u"lblDialogTitle", u"ダイアログタイトル",
           {kMargin, Row(1) + kLabelDrop, kLabelWidth, kRowHeight});
  dialog_title_ = &AddTextBox(u"txtDialogTitle", {kFieldLeft, Row(1), kFieldWidth, kRowHeight});
  // HideReadOnly and ReadOnly exclude each other, and each clears the other only when it becomes
  // checked, so both can be off. The function reaches read_only_ through the page at the time of
  // the click, so it does not matter that this box is created further down.
  hide_read_only_ = &AddCheckBox(u"chkHideReadOnly",
                                 u"[読み取り専用ファイルとして開く]チェック ボックスを表示しない",
                                 place(2), [this] {
                                   if (!loading() && hide_read_only_->Value() == kChecked)
                                     read_only_->SetValue(kUnchecked);
                                 });
  no_change_dir_ = &AddCheckBox(
      u"chkNoChangeDir",
      u"表示される現在のディレクトリをそのダイアログ ボックスが開かれた時点のディレクトリとする",
      place(3));
  read_only_ = &AddCheckBox(
      u"chkReadOnly", u"[読み取り専用ファイルとして開く] チェック ボックスを最初からオンにする",
      place(4), [this] {
        if (!loading() && read_only_->Value() == kChecked) hide_read_only_->SetValue(kUnchecked);
      });
}

const ControlClass& ppgFILEDLG3::Class() {
  static const ControlClass c =
      PropertyPageClass<ppgFILEDLG3>(u"ppgFILEDLG3", kPageWidth, kPageHeight);
  return c;
}

std::u16string ppgFILEDLG3::Caption() const { return u"入力と表示のオプション"; }

void ppgFILEDLG3::Load(Object& control) {
  // Keeps the two exclusion rules from changing values while the boxes are being filled.
  Loading([&] {
    const Flag flags[] = {{help_button_, FileDialogBox::kHelpButton.name()},
                          {no_change_dir_, FileDialogBox::kNoChangeDir.name()},
                          {read_only_, FileDialogBox::kReadOnly.name()},
                          {hide_read_only_, FileDialogBox::kHideReadOnly.name()}};
    LoadFlags(control, flags);
    dialog_title_->SetText(GetMember(control, FileDialogBox::kDialogTitle.name()).ToText());
  });
}

bool ppgFILEDLG3::Apply(Object& control) {
  // To go from ReadOnly to HideReadOnly, the first round clears one and sets the other, and the
  // second finds nothing left to write.
  const Flag first[] = {{read_only_, FileDialogBox::kReadOnly.name()},
                        {hide_read_only_, FileDialogBox::kHideReadOnly.name()},
                        {no_change_dir_, FileDialogBox::kNoChangeDir.name()}};
  const Flag last[] = {{help_button_, FileDialogBox::kHelpButton.name()}};
  bool shown = ApplyFlags(control, first);
  WriteIfDifferent(control, FileDialogBox::kDialogTitle.name(),
                   Variant::Text(dialog_title_->Text()));
  // ApplyFlags stands on the left of the && so that HelpButton is written even when the first list
  // did not settle.
  shown = ApplyFlags(control, last) && shown;
  // The title has been written by now, so loading the page again does not lose what the user
  // typed.
  if (!shown) Load(control);
  return true;
}

// --- ppgFILEDLG4 --------------------------------------------------------------------------

ppgFILEDLG4::ppgFILEDLG4(ControlSite& site) : FileDialogPage(site) {
  // Neither box on this page has a click rule, so Load fills them without the Loading wrapper.
  no_dereference_links_ = &AddCheckBox(
      u"chkNoDereferenceLinks", u"シェル リンク (ショートカット) を使用した間接参照を行わない",
      {kMargin, Row(0), kBoxWidth, kRowHeight});
  share_aware_ = &AddCheckBox(u"chkShareAware", u"共有違反エラーが無視されるように設定",
                              {kMargin, Row(1), kBoxWidth, kRowHeight});
}

const ControlClass& ppgFILEDLG4::Class() {
  static const ControlClass c =
      PropertyPageClass<ppgFILEDLG4>(u"ppgFILEDLG4", kPageWidth, kPageHeight);
  return c;
}

std::u16string ppgFILEDLG4::Caption() const { return u"その他のオプション"; }

void ppgFILEDLG4::Load(Object& control) {
  const Flag flags[] = {{no_dereference_links_, FileDialogBox::kNoDereferenceLinks.name()},
                        {share_aware_, FileDialogBox::kShareAware.name()}};
  LoadFlags(control, flags);
}

bool ppgFILEDLG4::Apply(Object& control) {
  // The control ties no other flag to these two, so the order of writing does not affect the
  // result.
  const Flag flags[] = {{share_aware_, FileDialogBox::kShareAware.name()},
                        {no_dereference_links_, FileDialogBox::kNoDereferenceLinks.name()}};
  if (!ApplyFlags(control, flags)) Load(control);
  return true;
}

}  // namespace dremal
