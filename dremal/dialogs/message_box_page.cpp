/*
 * Edits the settings of a message box control on a property page with two columns. The constructor
 * creates the lists, check boxes and text boxes, Load fills them from the control's properties,
 * and Apply writes them back. Both reach the control by property name, taken from the property
 * objects of MessageBox. List items carry the property's number beside their text, so selections
 * are matched by number and not by position. Apply converts the help context before it writes
 * anything, as that is the one entry it can refuse.
 */
#include "dremal/dialogs/message_box_page.h"

#include <span>

#include "dremal/dialogs/message_box.h"
#include "dremal/framework/error.h"

namespace dremal {
namespace {

// Layout, in twips: the lists and check boxes on the left, the texts on the right.
constexpr float kMargin = 240;
constexpr float kRowHeight = 300;
constexpr float kListHeight = 315;
constexpr float kColumnWidth = 3480;
// The right column starts at 240 + 3480 + 240 = 3960 and takes what the page width leaves after
// the right margin, so a wider page widens only this column.
constexpr float kRightLeft = kMargin + kColumnWidth + 240;
constexpr float kRightWidth = ppgMSGBOX::kPageWidth - kRightLeft - kMargin;
// The prompt box starts in row 1 at 570 and ends at 2070, above the title label in row 6 at 2220.
// It covers rows 2 to 5 of the right column, which must stay free.
constexpr float kPromptHeight = 1500;

// Rows are 330 apart, which leaves 30 below a normal field and 15 below a list. Row 0 is at 240
// and row 11 at 3870.
float Row(int i) { return kMargin + static_cast<float>(i) * 330; }
ppgMSGBOX::Place Left(int row, float height = kRowHeight) {
  return {kMargin, Row(row), kColumnWidth, height};
}
ppgMSGBOX::Place Right(int row, float height = kRowHeight) {
  return {kRightLeft, Row(row), kRightWidth, height};
}

void Let(Object& control, std::u16string_view name, const Variant& v) {
  LetMember(control, name, {}, v);
}

// Selects the first item whose item value equals `value`; none matching leaves the list as it is.
void SelectValue(ComboBox& list, int32_t value) {
  // In the default button list, 256 matches the second item and selects index 1.
  for (int16_t i = 0; i < list.ListCount(); ++i) {
    if (list.ItemData(i) == value) {
      list.SetListIndex(i);
      return;
    }
  }
}

// The selected item's value; nothing is written for a list without a selection.
void LetSelected(Object& control, std::u16string_view name, const ComboBox& list) {
  // A negative index means no selection and has no item to read. Returning here leaves the
  // control's property at its present value.
  if (list.ListIndex() < 0) return;
  Let(control, name, Variant::Int32(list.ItemData(list.ListIndex())));
}

}  // namespace

// The number beside each text is what Apply writes to the property, so it has to agree with the
// enumeration behind that property. The four lists use separate ranges (0 to 5, 16 to 64, 256 to
// 768, and 4096), so one choice from each can be added into a style without overlapping. Changing
// an item's text or position is harmless to saved values, but changing its number is not.
ppgMSGBOX::ppgMSGBOX(ControlSite& site)
    : PropertyPage(site),
      cmb_button_type_(AddList(u"cmbButtonType", Left(1, kListHeight),
                               {{u"OK ", 0},
                                {u"OK/キャンセル", 1},
                                {u"中止/再試行/無視 ", 2},
                                {u"はい/いいえ/キャンセル", 3},
                                {u"はい/いいえ", 4},
                                {u"再試行/キャンセル", 5}})),
      cmb_icon_type_(AddList(
          u"cmbIconType", Left(3, kListHeight),
          {{u"(なし）", 0}, {u"警告", 16}, {u"問い合わせ", 32}, {u"注意", 48}, {u"情報", 64}})),
      cmb_default_button_(
          AddList(u"cmbDefaultButton", Left(5, kListHeight),
                  {{u"Button1", 0}, {u"Button2", 256}, {u"Button3", 512}, {u"Button4", 768}})),
      cmb_modal_type_(AddList(u"cmbModalType", Left(7, kListHeight),
                              {{u"アプリケーション モーダル", 0}, {u"システム モーダル", 4096}})),
      chk_help_button_(AddCheckBox(u"chkHelpButton", u"ヘルプボタンを追加", Left(9))),
      chk_text_right_(AddCheckBox(u"chkTextRight", u"テキストを右寄せで表示", Left(10))),
      chk_set_foreground_(
          AddCheckBox(u"chkSetForeGround", u"最前面のウィンドウとして表示", Left(11))),
      txt_prompt_(AddTextBox(u"txtPrompt", Right(1, kPromptHeight),
                             TextBoxStyle{.multi_line = true, .scroll_bars = kScrollVertical})),
      txt_title_(AddTextBox(u"txtTitle", Right(7))),
      txt_help_file_(AddTextBox(u"txtHelpFile", Right(9))),
      txt_help_context_(AddTextBox(u"txtHelpContext", Right(11))) {
  // Each label takes the row directly above its field: row 0 labels the list in row 1, and row 10
  // labels the help context in row 11. Moving a field means moving its label too.
  AddLabel(u"Label1", u"ボタンタイプ", Left(0));
  AddLabel(u"Label2", u"アイコンタイプ", Left(2));
  AddLabel(u"Label3", u"デフォルトボタン", Left(4));
  AddLabel(u"Label4", u"モーダルタイプ", Left(6));
  AddLabel(u"lblPrompt", u"プロンプト(改行はCtrl+Returnで入力してください）", Right(0));
  AddLabel(u"lblTitle", u"タイトル", Right(6));
  AddLabel(u"lblHelpFile", u"ヘルプファイル", Right(8));
  AddLabel(u"lblHelpContext", u"トピックコンテキスト", Right(10));
  // Apply still has to convert the text itself, since digits alone can exceed the 32-bit range, as
  // 9999999999 does.
  DigitsOnly(txt_help_context_);
}

const ControlClass& ppgMSGBOX::Class() {
  static const ControlClass c = PropertyPageClass<ppgMSGBOX>(u"ppgMSGBOX", kPageWidth, kPageHeight);
  return c;
}

void ppgMSGBOX::Load(Object& control) {
  // The number is shown as text here and turned back into a number by Apply.
  txt_help_context_.SetText(GetMember(control, MessageBox::kHelpContext.name()).ToText());
  txt_help_file_.SetText(GetMember(control, MessageBox::kHelpFile.name()).ToText());
  txt_title_.SetText(GetMember(control, MessageBox::kTitle.name()).ToText());
  txt_prompt_.SetText(GetMember(control, MessageBox::kPrompt.name()).ToText());
  chk_help_button_.SetValue(CheckFor(GetMember(control, MessageBox::kHelpButton.name())));
  chk_text_right_.SetValue(CheckFor(GetMember(control, MessageBox::kTextRight.name())));
  chk_set_foreground_.SetValue(CheckFor(GetMember(control, MessageBox::kSetForeGround.name())));
  SelectValue(cmb_button_type_, GetMember(control, MessageBox::kButtonType.name()).ToInt32());
  SelectValue(cmb_default_button_,
              GetMember(control, MessageBox::kDefaultButtonType.name()).ToInt32());
  SelectValue(cmb_icon_type_, GetMember(control, MessageBox::kIconType.name()).ToInt32());
  SelectValue(cmb_modal_type_, GetMember(control, MessageBox::kModalType.name()).ToInt32());
}

bool ppgMSGBOX::Apply(Object& control) {
  int32_t help_context = 0;
  // The conversion comes before the first write, so a refused help context leaves the whole
  // control unchanged. Only this step is inside the try block: an error raised by a later write
  // passes to the caller, with the earlier writes already made.
  try {
    help_context = Variant::Text(txt_help_context_.Text()).ToInt32();
  } catch (const Error& e) {
    ShowRefusal(u"トピックコンテキスト", e);
    return false;
  }
  // The text and check box values are written without comparing them with the control's current
  // ones, so an apply sets these properties even when nothing was edited.
  Let(control, MessageBox::kHelpContext.name(), Variant::Int32(help_context));
  Let(control, MessageBox::kHelpFile.name(), Variant::Text(txt_help_file_.Text()));
  Let(control, MessageBox::kTitle.name(), Variant::Text(txt_title_.Text()));
  Let(control, MessageBox::kPrompt.name(), Variant::Text(txt_prompt_.Text()));
  // Any state of the box other than checked is written as false.
  Let(control, MessageBox::kHelpButton.name(), Variant::Bool(chk_help_button_.Value() == kChecked));
  Let(control, MessageBox::kTextRight.name(), Variant::Bool(chk_text_right_.Value() == kChecked));
  Let(control, MessageBox::kSetForeGround.name(),
      Variant::Bool(chk_set_foreground_.Value() == kChecked));
  LetSelected(control, MessageBox::kButtonType.name(), cmb_button_type_);
  LetSelected(control, MessageBox::kDefaultButtonType.name(), cmb_default_button_);
  LetSelected(control, MessageBox::kIconType.name(), cmb_icon_type_);
  LetSelected(control, MessageBox::kModalType.name(), cmb_modal_type_);
  return true;
}

}  // namespace dremal
