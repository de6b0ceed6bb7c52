// MessageBox: the settings of a message box (text, title, buttons, icon, default button,
// modality, help), shown on request through the host's message box. Invisible at run time.
//
// The style is the sum of the four enumerated settings, added as signed 32-bit numbers (so a
// value outside its enumeration changes the style arithmetically), plus 16384 for HelpButton,
// 65536 for SetForeGround and 524288 for TextRight when each is true (-1).
//
//   box.SetButtonType(kMsgBoxYesNo);
//   box.SetIconType(kMsgBoxQuestion);
//   box.SetPrompt(u"Save order?");
//   if (box.ShowBox() == kAnswerYes) ...   // the method Show
//   box.Value();    // the last answer, also saved with the form
//   box.Answer();   // shows the box again, as Show does
#pragma once

#include <cstdint>
#include <string>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/enumerations.h"
#include "dremal/framework/icon_control.h"
#include "dremal/framework/property.h"

namespace dremal {

// ButtonType (MsgBoxControlButtonType).
inline constexpr int32_t kMsgBoxOKOnly = EnumerationConstant(u"MsgBoxControlButtonType", u"OKOnly");
inline constexpr int32_t kMsgBoxOKCancel =
    EnumerationConstant(u"MsgBoxControlButtonType", u"OKCancel");
inline constexpr int32_t kMsgBoxAbortRetryIgnore =
    EnumerationConstant(u"MsgBoxControlButtonType", u"AbortRetryIgnore");
inline constexpr int32_t kMsgBoxYesNoCancel =
    EnumerationConstant(u"MsgBoxControlButtonType", u"YesNoCancel");
inline constexpr int32_t kMsgBoxYesNo = EnumerationConstant(u"MsgBoxControlButtonType", u"YesNo");
inline constexpr int32_t kMsgBoxRetryCancel =
    EnumerationConstant(u"MsgBoxControlButtonType", u"RetryCancel");
// IconType (MsgBoxControlIconType).
inline constexpr int32_t kMsgBoxNoIcon = EnumerationConstant(u"MsgBoxControlIconType", u"None");
inline constexpr int32_t kMsgBoxCritical =
    EnumerationConstant(u"MsgBoxControlIconType", u"Critical");
inline constexpr int32_t kMsgBoxQuestion =
    EnumerationConstant(u"MsgBoxControlIconType", u"Question");
inline constexpr int32_t kMsgBoxExclamation =
    EnumerationConstant(u"MsgBoxControlIconType", u"Exclamation");
inline constexpr int32_t kMsgBoxInformation =
    EnumerationConstant(u"MsgBoxControlIconType", u"Information");
// DefaultButtonType (MsgBoxControlDefaultButtonType).
inline constexpr int32_t kMsgBoxButton1 =
    EnumerationConstant(u"MsgBoxControlDefaultButtonType", u"Button1");
inline constexpr int32_t kMsgBoxButton2 =
    EnumerationConstant(u"MsgBoxControlDefaultButtonType", u"Button2");
inline constexpr int32_t kMsgBoxButton3 =
    EnumerationConstant(u"MsgBoxControlDefaultButtonType", u"Button3");
inline constexpr int32_t kMsgBoxButton4 =
    EnumerationConstant(u"MsgBoxControlDefaultButtonType", u"Button4");
// ModalType (MsgBoxControlModalType).
inline constexpr int32_t kMsgBoxApplicationModal =
    EnumerationConstant(u"MsgBoxControlModalType", u"ApplicationModal");
inline constexpr int32_t kMsgBoxSystemModal =
    EnumerationConstant(u"MsgBoxControlModalType", u"SystemModal");

class MessageBox : public IconControl {
 public:
  static constexpr int32_t kToolboxPicture = 30003;

  explicit MessageBox(ControlSite& site);

  static const ControlClass& Class();
  static const MemberTable& Table();
  const MemberTable& Members() const override { return Table(); }

  // Shows the box on every read (ShowBox).
  int32_t Answer() { return ShowBox(); }
  int32_t ButtonType() const { return button_type_; }
  void SetButtonType(int32_t v) { kButtonType.Set(*this, v); }
  int32_t DefaultButtonType() const { return default_button_type_; }
  void SetDefaultButtonType(int32_t v) { kDefaultButtonType.Set(*this, v); }
  Bool16 HelpButton() const { return help_button_; }
  void SetHelpButton(Bool16 v) { kHelpButton.Set(*this, v); }
  int32_t HelpContext() const { return help_context_; }
  void SetHelpContext(int32_t v) { kHelpContext.Set(*this, v); }
  std::u16string HelpFile() const { return help_file_; }
  void SetHelpFile(TextArg v) { kHelpFile.Set(*this, std::move(v)); }
  int32_t IconType() const { return icon_type_; }
  void SetIconType(int32_t v) { kIconType.Set(*this, v); }
  int32_t ModalType() const { return modal_type_; }
  void SetModalType(int32_t v) { kModalType.Set(*this, v); }
  std::u16string Prompt() const { return prompt_; }
  void SetPrompt(TextArg v) { kPrompt.Set(*this, std::move(v)); }
  Bool16 SetForeGround() const { return set_foreground_; }
  void SetSetForeGround(Bool16 v) { kSetForeGround.Set(*this, v); }
  Bool16 TextRight() const { return text_right_; }
  void SetTextRight(Bool16 v) { kTextRight.Set(*this, v); }
  std::u16string Title() const { return title_; }
  void SetTitle(TextArg v) { kTitle.Set(*this, std::move(v)); }
  // The answer of the last Show; after a load, the saved answer.
  int32_t Value() const { return value_; }

  // The properties; their first values are also the saved defaults (message_box.cpp).
  static const Prop<MessageBox, int32_t> kAnswer;  // the last answer, saved; read only, hidden
  static const Prop<MessageBox, int32_t> kButtonType;
  static const Prop<MessageBox, int32_t> kDefaultButtonType;
  static const Prop<MessageBox, Bool16> kHelpButton;
  static const Prop<MessageBox, int32_t> kHelpContext;
  static const Prop<MessageBox, std::u16string> kHelpFile;
  static const Prop<MessageBox, int32_t> kIconType;
  static const Prop<MessageBox, int32_t> kModalType;
  static const Prop<MessageBox, std::u16string> kPrompt;
  static const Prop<MessageBox, Bool16> kSetForeGround;
  static const Prop<MessageBox, Bool16> kTextRight;
  static const Prop<MessageBox, std::u16string> kTitle;
  static const Prop<MessageBox, int32_t> kValue;  // read only

  // The method Show (named apart from the host's Show notification of every control): shows the
  // box with the style of the settings and returns the answer, which becomes Value. Error 6, with
  // nothing shown and nothing changed, when the style leaves the 32-bit range; the host's errors
  // pass on.
  int32_t ShowBox();

  void InitProperties() override;
  void ReadProperties(const PropertyBag& bag) override;
  void WriteProperties(PropertyBag& bag) override;

 private:
  int32_t Style() const;

  int32_t button_type_ = kMsgBoxOKOnly;
  int32_t icon_type_ = kMsgBoxNoIcon;
  int32_t default_button_type_ = kMsgBoxButton1;
  int32_t modal_type_ = kMsgBoxApplicationModal;
  Bool16 help_button_ = kFalse16;
  Bool16 set_foreground_ = kFalse16;
  Bool16 text_right_ = kFalse16;
  std::u16string prompt_;
  std::u16string title_;
  std::u16string help_file_;
  int32_t help_context_ = 0;
  int32_t value_ = 0;
  int32_t last_answer_ = 0;  // saved as "Answer"
};

}  // namespace dremal
