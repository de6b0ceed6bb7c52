#include "dremal/controls/choice/single_option.h"

namespace dremal {

namespace {

constexpr int32_t kToolboxPicture = 30007;
// The control's design surface, and optSingleOption's place on it.
constexpr float kDesignWidth = 3045, kDesignHeight = 690;
constexpr float kButtonDesignWidth = 2175, kButtonDesignHeight = 375;
// "Value" is read from a saved form that holds it, though it is never written.
constexpr bool kSavedValue = false;

constexpr ChoiceKey kReadAppearance[] = {ChoiceKey::kBackColor, ChoiceKey::kCaption,
                                         ChoiceKey::kEnabled, ChoiceKey::kFont,
                                         ChoiceKey::kForeColor};
constexpr ChoiceKey kStoredFields[] = {ChoiceKey::kDefaultValue, ChoiceKey::kKeyName,
                                       ChoiceKey::kSectionName};
constexpr ChoiceKey kWriteOrder[] = {ChoiceKey::kBackColor,    ChoiceKey::kCaption,
                                     ChoiceKey::kDefaultValue, ChoiceKey::kEnabled,
                                     ChoiceKey::kFont,         ChoiceKey::kForeColor,
                                     ChoiceKey::kKeyName,      ChoiceKey::kSectionName};

}  // namespace

SingleOption::SingleOption(ControlSite& host_site)
    : ChoiceBox(host_site, host_site.widgets().CreateOptionButton(u"optSingleOption"),
                kButtonDesignWidth, kButtonDesignHeight, u"") {}

const ControlClass& SingleOption::Class() {
  static const ControlClass c =
      ClassOf<SingleOption>(u"SingleOption", kDesignWidth, kDesignHeight, kToolboxPicture);
  return c;
}

const MemberTable& SingleOption::Table() {
  using T = SingleOption;
  static const MemberTable table = [] {
    MemberTableBuilder<T> b(u"SingleOption");
    AddChoiceRows(b, &T::SetDefaultValue).Property(u"Value", &T::Value, &T::SetValue).Hidden();
    AddChoiceMethods(b);
    AddChoiceEvents(b).PersistenceEvents(9);
    return b.Build();
  }();
  return table;
}

void SingleOption::SetValue(bool v) {
  widget().SetValue(v);
  Changed(u"Value");
}

void SingleOption::SetDefaultValue(bool v) {
  KeepDefaultValue(v);
  RestoreDefault();
}

void SingleOption::Cls() { widget().SetValue(false); }
void SingleOption::Store() { stored_value_ = Variant::Bool(widget().Value()); }
void SingleOption::Restore() { widget().SetValue(stored_value_.ToBool()); }
void SingleOption::RestoreDefault() { SetValue(DefaultValue()); }

void SingleOption::InitProperties() { InitSharedFields(); }

void SingleOption::ReadProperties(const PropertyBag& bag) {
  ReadKeys(bag, kReadAppearance);
  widget().SetValue(ReadSaved(bag, u"Value", kSavedValue));
  ReadKeys(bag, kStoredFields);
  RestoreDefault();
}

void SingleOption::WriteProperties(PropertyBag& bag) { WriteKeys(bag, kWriteOrder); }

void SingleOption::Resize() {
  widget().SetWidth(site().Width());
  widget().SetHeight(site().Height());
}

}  // namespace dremal
