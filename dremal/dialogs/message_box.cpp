/*
 * Keeps the settings of a message box as properties, adds them up to one style number and hands
 * that to the host, whose answer it stores. Each property object ties a name to a field and a
 * default. The member table uses these objects to offer the settings by name, and the saved list
 * uses them to initialise, load and save. Showing the box goes from ShowBox through Style to the
 * host and back into the two answer fields.
 */
#include "dremal/dialogs/message_box.h"

#include "dremal/dialogs/message_box_page.h"
#include "dremal/framework/error.h"

namespace dremal {

namespace {

// Signed overflow is undefined in C++, so the builtin does the addition and reports whether the
// result fits. 2147483647 plus 1 raises the overflow error instead of wrapping to a negative
// style.
int32_t AddStyle(int32_t a, int32_t b) {
  int32_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) throw Error::Standard(kErrOverflow);
  return sum;
}

}  // namespace

MessageBox::MessageBox(ControlSite& site) : IconControl(site, kToolboxPicture) {}

const ControlClass& MessageBox::Class() {
  // The lambda lets the class description be completed with its page before it becomes const. The
  // page is listed as a function, so its own class is not built here.
  static const ControlClass c = [] {
    ControlClass cls = IconControlClass<MessageBox>(u"MessageBox");
    cls.property_pages = {&ppgMSGBOX::Class};
    return cls;
  }();
  return c;
}

using M = MessageBox;

// This names the stored field, while the member table pairs the property with the getter Answer,
// which shows the box. The saved list receives only this object, so saving does not go through
// that getter.
const Prop<M, int32_t> M::kAnswer{
    u"Answer",
    &M::last_answer_,
    0,
    {.flags = kPropHidden | kPropReadOnly, .enumeration = u"MsgBoxControlAnswer"}};
const Prop<M, int32_t> M::kButtonType{
    u"ButtonType", &M::button_type_, kMsgBoxOKOnly, {.enumeration = u"MsgBoxControlButtonType"}};
const Prop<M, int32_t> M::kDefaultButtonType{u"DefaultButtonType",
                                             &M::default_button_type_,
                                             kMsgBoxButton1,
                                             {.enumeration = u"MsgBoxControlDefaultButtonType"}};
const Prop<M, Bool16> M::kHelpButton{u"HelpButton", &M::help_button_, kFalse16};
const Prop<M, int32_t> M::kHelpContext{u"HelpContext", &M::help_context_, 0};
const Prop<M, std::u16string> M::kHelpFile{u"HelpFile", &M::help_file_, u""};
const Prop<M, int32_t> M::kIconType{
    u"IconType", &M::icon_type_, kMsgBoxNoIcon, {.enumeration = u"MsgBoxControlIconType"}};
const Prop<M, int32_t> M::kModalType{u"ModalType",
                                     &M::modal_type_,
                                     kMsgBoxApplicationModal,
                                     {.enumeration = u"MsgBoxControlModalType"}};
const Prop<M, std::u16string> M::kPrompt{u"Prompt", &M::prompt_, u""};
const Prop<M, Bool16> M::kSetForeGround{u"SetForeGround", &M::set_foreground_, kFalse16};
const Prop<M, Bool16> M::kTextRight{u"TextRight", &M::text_right_, kFalse16};
const Prop<M, std::u16string> M::kTitle{u"Title", &M::title_, u""};
const Prop<M, int32_t> M::kValue{
    u"Value", &M::value_, 0, {.flags = kPropReadOnly, .enumeration = u"MsgBoxControlAnswer"}};

const MemberTable& MessageBox::Table() {
  static const MemberTable table = [] {
    MemberTableBuilder<M> b(u"MessageBox");
    AddProperty(b, kAnswer, &M::Answer);
    AddProperty(b, kButtonType, &M::ButtonType, &M::SetButtonType);
    AddProperty(b, kDefaultButtonType, &M::DefaultButtonType, &M::SetDefaultButtonType);
    AddProperty(b, kHelpButton, &M::HelpButton, &M::SetHelpButton);
    AddProperty(b, kHelpContext, &M::HelpContext, &M::SetHelpContext);
    AddProperty(b, kHelpFile, &M::HelpFile, &M::SetHelpFile);
    AddProperty(b, kIconType, &M::IconType, &M::SetIconType);
    AddProperty(b, kModalType, &M::ModalType, &M::SetModalType);
    AddProperty(b, kPrompt, &M::Prompt, &M::SetPrompt);
    AddProperty(b, kSetForeGround, &M::SetForeGround, &M::SetSetForeGround);
    AddProperty(b, kTextRight, &M::TextRight, &M::SetTextRight);
    AddProperty(b, kTitle, &M::Title, &M::SetTitle);
    AddProperty(b, kValue, &M::Value);
    b.Method(u"Show", &M::ShowBox).AsEnum(u"MsgBoxControlAnswer").PersistenceEvents(1);
    return b.Build();
  }();
  return table;
}

namespace {

// Every saved key, in the order of loading and saving.
const SavedProps<M>& Saved() {
  // InitProperties, ReadProperties and WriteProperties all work from this list, so a property left
  // out of it would be neither initialised, loaded nor saved. Value and Answer are separate
  // entries with separate fields, although ShowBox gives both the same number.
  static const SavedProps<M> saved{M::kButtonType, M::kIconType,   M::kDefaultButtonType,
                                   M::kModalType,  M::kHelpButton, M::kSetForeGround,
                                   M::kTextRight,  M::kValue,      M::kPrompt,
                                   M::kTitle,      M::kHelpFile,   M::kHelpContext,
                                   M::kAnswer};
  return saved;
}

}  // namespace

int32_t MessageBox::Style() const {
  // With icon 32, buttons 4, default button 256 and modality 0 the sum is 292, and HelpButton
  // raises it to 16676. Each step is checked, so a partial sum outside the range throws even if a
  // later negative setting would bring it back. The terms are added, not combined as bits: a
  // setting that already contains a flag's bit carries into the next one.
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
  // Both fields are set only after the host has returned, so an error from Style or from the host
  // leaves the previous answer in place.
  last_answer_ = answer;
  value_ = answer;
  return answer;
}

// The defaults used here come from the property objects. The field initialisers in the class
// repeat them, so a changed default has to be changed in both places.
void MessageBox::InitProperties() { Saved().Init(*this); }

void MessageBox::ReadProperties(const PropertyBag& bag) { Saved().Read(*this, bag); }

void MessageBox::WriteProperties(PropertyBag& bag) { Saved().Write(*this, bag); }

}  // namespace dremal
