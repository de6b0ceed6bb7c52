#include "dremal/dialogs/message_box.h"

#include "dremal/dialogs/message_box_page.h"
#include "dremal/framework/error.h"

namespace dremal {

namespace {

int32_t AddStyle(int32_t a, int32_t b) {
  int32_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) throw Error::Standard(kErrOverflow);
  return sum;
}

}  // namespace

MessageBox::MessageBox(ControlSite& site) : IconControl(site, kToolboxPicture) {}

const ControlClass& MessageBox::Class() {
  static const ControlClass c = [] {
    ControlClass cls = IconControlClass<MessageBox>(u"MessageBox");
    cls.property_pages = {&ppgMSGBOX::Class};
    return cls;
  }();
  return c;
}

const MemberTable& MessageBox::Table() {
  using T = MessageBox;
  static const MemberTable table =
      MemberTableBuilder<T>(u"MessageBox")
          .Property(u"Answer", &T::Answer)
          .AsEnum(u"MsgBoxControlAnswer")
          .Hidden()
          .Property(u"ButtonType", &T::ButtonType, &T::SetButtonType)
          .AsEnum(u"MsgBoxControlButtonType")
          .Property(u"DefaultButtonType", &T::DefaultButtonType, &T::SetDefaultButtonType)
          .AsEnum(u"MsgBoxControlDefaultButtonType")
          .Property(u"HelpButton", &T::HelpButton, &T::SetHelpButton)
          .Property(u"HelpContext", &T::HelpContext, &T::SetHelpContext)
          .Property(u"HelpFile", &T::HelpFile, &T::SetHelpFile)
          .Property(u"IconType", &T::IconType, &T::SetIconType)
          .AsEnum(u"MsgBoxControlIconType")
          .Property(u"ModalType", &T::ModalType, &T::SetModalType)
          .AsEnum(u"MsgBoxControlModalType")
          .Property(u"Prompt", &T::Prompt, &T::SetPrompt)
          .Property(u"SetForeGround", &T::SetForeGround, &T::SetSetForeGround)
          .Property(u"TextRight", &T::TextRight, &T::SetTextRight)
          .Property(u"Title", &T::Title, &T::SetTitle)
          .Property(u"Value", &T::Value)
          .AsEnum(u"MsgBoxControlAnswer")
          .Method(u"Show", &T::ShowBox)
          .AsEnum(u"MsgBoxControlAnswer")
          .PersistenceEvents(1)
          .Build();
  return table;
}

// Every saved key, in the order of loading and saving.
const PersistedFields<MessageBox>& MessageBox::Saved() {
  using T = MessageBox;
  static const PersistedFields<T> fields =
      PersistedFields<T>()
          .Field(u"ButtonType", &T::button_type_, kMsgBoxOKOnly)
          .Field(u"IconType", &T::icon_type_, kMsgBoxNoIcon)
          .Field(u"DefaultButtonType", &T::default_button_type_, kMsgBoxButton1)
          .Field(u"ModalType", &T::modal_type_, kMsgBoxApplicationModal)
          .Field(u"HelpButton", &T::help_button_, kFalse16)
          .Field(u"SetForeGround", &T::set_foreground_, kFalse16)
          .Field(u"TextRight", &T::text_right_, kFalse16)
          .Field(u"Value", &T::value_, int32_t{0})
          .Field(u"Prompt", &T::prompt_, std::u16string())
          .Field(u"Title", &T::title_, std::u16string())
          .Field(u"HelpFile", &T::help_file_, std::u16string())
          .Field(u"HelpContext", &T::help_context_, int32_t{0})
          .Field(u"Answer", &T::last_answer_, int32_t{0});
  return fields;
}

void MessageBox::SetButtonType(int32_t v) { SetStored(button_type_, std::move(v), u"ButtonType"); }

void MessageBox::SetDefaultButtonType(int32_t v) {
  SetStored(default_button_type_, std::move(v), u"DefaultButtonType");
}

void MessageBox::SetHelpButton(Bool16 v) { SetStored(help_button_, std::move(v), u"HelpButton"); }

void MessageBox::SetHelpContext(int32_t v) {
  SetStored(help_context_, std::move(v), u"HelpContext");
}

void MessageBox::SetHelpFile(std::u16string v) { SetStored(help_file_, std::move(v), u"HelpFile"); }

void MessageBox::SetIconType(int32_t v) { SetStored(icon_type_, std::move(v), u"IconType"); }

void MessageBox::SetModalType(int32_t v) { SetStored(modal_type_, std::move(v), u"ModalType"); }

void MessageBox::SetPrompt(std::u16string v) { SetStored(prompt_, std::move(v), u"Prompt"); }

void MessageBox::SetSetForeGround(Bool16 v) {
  SetStored(set_foreground_, std::move(v), u"SetForeGround");
}

void MessageBox::SetTextRight(Bool16 v) { SetStored(text_right_, std::move(v), u"TextRight"); }

void MessageBox::SetTitle(std::u16string v) { SetStored(title_, std::move(v), u"Title"); }

int32_t MessageBox::Style() const {
  int32_t style =
      AddStyle(AddStyle(AddStyle(icon_type_, button_type_), default_button_type_), modal_type_);
  // Only true itself (-1) adds its bit.
  if (help_button_ == kTrue16) style = AddStyle(style, kMsgBoxStyleHelpButton);
  if (set_foreground_ == kTrue16) style = AddStyle(style, kMsgBoxStyleSetForeground);
  if (text_right_ == kTrue16) style = AddStyle(style, kMsgBoxStyleRight);
  return style;
}

int32_t MessageBox::ShowBox() {
  const int32_t answer =
      site().services().MsgBox(prompt_, Style(), title_, help_file_, help_context_);
  last_answer_ = answer;
  value_ = answer;
  return answer;
}

void MessageBox::InitProperties() { Saved().Init(*this); }

void MessageBox::ReadProperties(const PropertyBag& bag) { Saved().Read(*this, bag); }

void MessageBox::WriteProperties(PropertyBag& bag) { Saved().Write(*this, bag); }

}  // namespace dremal
