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

constexpr ChoiceKey kReadAppearance[] = {ChoiceKey::kBackColor, ChoiceKey::kCaption,
                                         ChoiceKey::kEnabled, ChoiceKey::kForeColor,
                                         ChoiceKey::kFont};
constexpr ChoiceKey kWriteAppearance[] = {ChoiceKey::kBackColor, ChoiceKey::kCaption,
                                          ChoiceKey::kEnabled, ChoiceKey::kFont,
                                          ChoiceKey::kForeColor};
constexpr ChoiceKey kStoredFields[] = {ChoiceKey::kDefaultValue, ChoiceKey::kKeyName,
                                       ChoiceKey::kSectionName};
const Bool16 kFirstAlwaysFalse{kFalse};

}  // namespace

BooleanBox::BooleanBox(ControlSite& host_site)
    : ChoiceBox(host_site, host_site.widgets().CreateCheckBox(u"chkBooleanBox"), kBoxDesignWidth,
                kBoxDesignHeight, u"chkBooleanBox") {}

const ControlClass& BooleanBox::Class() {
  static const ControlClass c =
      ClassOf<BooleanBox>(u"BooleanBox", kDesignWidth, kDesignHeight, kToolboxPicture);
  return c;
}

const MemberTable& BooleanBox::Table() {
  using T = BooleanBox;
  static const MemberTable table = [] {
    MemberTableBuilder<T> b(u"BooleanBox");
    b.Property(u"AlwaysFalseWhenNotEnabled", &T::AlwaysFalseWhenNotEnabled,
               &T::SetAlwaysFalseWhenNotEnabled);
    AddChoiceRows(b, &T::SetDefaultValue).Property(u"Value", &T::Value, &T::SetValue).Hidden();
    AddChoiceMethods(b);
    AddChoiceEvents(b).Event(u"Resize", &T::Resized).PersistenceEvents(10);
    return b.Build();
  }();
  return table;
}

void BooleanBox::SetAlwaysFalseWhenNotEnabled(Bool16 v) {
  always_false_when_not_enabled_ = v;
  Changed(u"AlwaysFalseWhenNotEnabled");
}

Bool16 BooleanBox::Value() const {
  if (always_false_when_not_enabled_.raw == kTrue && !widget().Enabled()) return Bool16{kFalse};
  return Bool16{widget().Value() == kChecked ? kTrue : kFalse};
}

void BooleanBox::SetValue(Bool16 v) {
  if (v.raw == kTrue) {
    widget().SetValue(kChecked);
  } else if (v.raw == kFalse) {
    widget().SetValue(kUnchecked);
  }
  Changed(u"Value");
}

void BooleanBox::SetDefaultValue(bool v) {
  KeepDefaultValue(v);
  RestoreDefault();
}

void BooleanBox::Cls() { SetValue(Bool16{kFalse}); }

void BooleanBox::Store() {
  stored_value_ = Variant::Text(std::u16string(1, static_cast<char16_t>(u'0' + widget().Value())));
}

void BooleanBox::Restore() {
  if (stored_value_ == Variant::Text(u"")) return;
  widget().SetValue(stored_value_.ToInt16());
}

void BooleanBox::RestoreDefault() { SetValue(Bool16{DefaultValue() ? kTrue : kFalse}); }

void BooleanBox::InitProperties() {
  InitSharedFields();
  always_false_when_not_enabled_ = kFirstAlwaysFalse;
}

void BooleanBox::ReadProperties(const PropertyBag& bag) {
  ReadKeys(bag, kReadAppearance);
  always_false_when_not_enabled_ = ReadSaved(bag, u"AlwaysFalseWhenNotEnabled", kFirstAlwaysFalse);
  ReadKeys(bag, kStoredFields);
  stored_value_ = Variant::Int16(kLoadedStoredValue);
  RestoreDefault();
}

void BooleanBox::WriteProperties(PropertyBag& bag) {
  WriteKeys(bag, kWriteAppearance);
  WriteSaved(bag, u"AlwaysFalseWhenNotEnabled", always_false_when_not_enabled_, kFirstAlwaysFalse);
  WriteKeys(bag, kStoredFields);
}

void BooleanBox::Resize() {
  widget().SetHeight(site().Height());
  widget().SetWidth(site().Width());
  Resized();
}

}  // namespace dremal
