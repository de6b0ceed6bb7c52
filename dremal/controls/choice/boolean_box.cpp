#include "dremal/controls/choice/boolean_box.h"

#include <string>

namespace dremal {

namespace {

constexpr int32_t kToolboxPicture = 30015;
// The control's design surface, and chkBooleanBox's place on it.
constexpr float kDesignWidth = 3090, kDesignHeight = 720;
constexpr float kBoxDesignWidth = 2175, kBoxDesignHeight = 375;
constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;
// What the stored value holds at the end of every load.
constexpr int16_t kLoadedStoredValue = 0;

const Bool16 kFirstAlwaysFalse{kFalse};

}  // namespace

using B = BooleanBox;
const Prop<B::ChoiceBox, std::u16string> B::kCaption{u"Caption", &B::widget, &CheckBox::Caption,
                                                     &CheckBox::SetCaption, u"chkBooleanBox"};
const Prop<B, Bool16> B::kAlwaysFalseWhenNotEnabled{
    u"AlwaysFalseWhenNotEnabled", &B::always_false_when_not_enabled_, kFirstAlwaysFalse};
const Prop<B, Bool16> B::kValue{u"Value",       kOwnAccessors,
                                &B::Value,      &B::ShowValue,
                                Bool16{kFalse}, {.flags = kPropHidden | kPropRunTimeOnly}};

namespace {

// The saved properties, in the order ReadProperties reads them ...
const SavedProps<BooleanBox>& ReadOrder() {
  static const SavedProps<BooleanBox> order{
      B::kBackColor,    B::kCaption, B::kEnabled,
      B::kForeColor,    B::kFont,    B::kAlwaysFalseWhenNotEnabled,
      B::kDefaultValue, B::kKeyName, B::kSectionName};
  return order;
}

// ... and in the order WriteProperties writes them.
const SavedProps<BooleanBox>& WriteOrder() {
  static const SavedProps<BooleanBox> order{
      B::kBackColor,    B::kCaption,   B::kEnabled,
      B::kFont,         B::kForeColor, B::kAlwaysFalseWhenNotEnabled,
      B::kDefaultValue, B::kKeyName,   B::kSectionName};
  return order;
}

}  // namespace

BooleanBox::BooleanBox(ControlSite& host_site)
    : ChoiceBox(host_site, host_site.widgets().CreateCheckBox(u"chkBooleanBox"), kBoxDesignWidth,
                kBoxDesignHeight, kCaption) {}

const ControlClass& BooleanBox::Class() {
  static const ControlClass c =
      ClassOf<BooleanBox>(u"BooleanBox", kDesignWidth, kDesignHeight, kToolboxPicture);
  return c;
}

const MemberTable& BooleanBox::Table() {
  using T = BooleanBox;
  static const MemberTable table = [] {
    MemberTableBuilder<T> b(u"BooleanBox");
    AddProperty(b, T::kAlwaysFalseWhenNotEnabled, &T::AlwaysFalseWhenNotEnabled,
                &T::SetAlwaysFalseWhenNotEnabled);
    AddChoiceRows(b, &T::SetDefaultValue);
    AddProperty(b, T::kValue, &T::Value, &T::SetValue);
    AddChoiceMethods(b);
    AddChoiceEvents(b).Event(u"Resize", &T::Resized).PersistenceEvents(10);
    return b.Build();
  }();
  return table;
}

void BooleanBox::SetAlwaysFalseWhenNotEnabled(Bool16 v) {
  kAlwaysFalseWhenNotEnabled.Set(*this, v);
}

Bool16 BooleanBox::Value() const {
  // The test is for exactly -1: with the field at 1, a disabled checked box still reads true.
  if (always_false_when_not_enabled_.raw == kTrue && !widget().Enabled()) return Bool16{kFalse};
  return Bool16{widget().Value() == kChecked ? kTrue : kFalse};
}

void BooleanBox::SetValue(Bool16 v) { kValue.Set(*this, v); }

void BooleanBox::ShowValue(Bool16 v) {
  if (v.raw == kTrue) {
    widget().SetValue(kChecked);
  } else if (v.raw == kFalse) {
    widget().SetValue(kUnchecked);
  }
}

void BooleanBox::SetDefaultValue(bool v) {
  // Throws at run time, before RestoreDefault is reached, so a refused set leaves the box as it
  // was.
  KeepDefaultValue(v);
  RestoreDefault();
}

void BooleanBox::Cls() { SetValue(Bool16{kFalse}); }

void BooleanBox::Store() {
  // One digit is enough for states 0 to 2: a grayed box gives u'0' + 2, the text "2", which
  // Restore turns back into 2.
  stored_value_ = Variant::Text(std::u16string(1, static_cast<char16_t>(u'0' + widget().Value())));
}

void BooleanBox::Restore() {
  if (stored_value_ == Variant::Text(u"")) return;
  // Goes past SetValue, which acts only on -1 and 0 and so could not bring back state 2.
  widget().SetValue(stored_value_.ToInt16());
}

void BooleanBox::RestoreDefault() { SetValue(Bool16{DefaultValue() ? kTrue : kFalse}); }

void BooleanBox::InitProperties() {
  InitSharedFields();
  kAlwaysFalseWhenNotEnabled.Init(*this);
}

void BooleanBox::ReadProperties(const PropertyBag& bag) {
  ReadOrder().Read(*this, bag);
  stored_value_ = Variant::Int16(kLoadedStoredValue);
  RestoreDefault();
}

void BooleanBox::WriteProperties(PropertyBag& bag) { WriteOrder().Write(*this, bag); }

void BooleanBox::Resize() {
  widget().SetHeight(site().Height());
  widget().SetWidth(site().Width());
  // Raised after both sizes are set, so a handler finds the widget already at its new size.
  Resized();
}

}  // namespace dremal
