/*
 * Implements a boolean option button whose selection lives in the button widget and is read back
 * from there. Two kinds of write reach that widget: SetValue and RestoreDefault go through the
 * Value property and notify, while Cls and Restore set the widget directly and stay silent.
 * Loading a form reads the saved properties and then applies the default value, so the default
 * decides which selection the form opens with.
 */
#include "dremal/controls/choice/single_option.h"

namespace dremal {

namespace {

constexpr int32_t kToolboxPicture = 30007;
// The control's design surface, and optSingleOption's place on it.
constexpr float kDesignWidth = 3045, kDesignHeight = 690;
constexpr float kButtonDesignWidth = 2175, kButtonDesignHeight = 375;
// "Value" is read from a saved form that holds it, though it is never written.
constexpr bool kSavedValue = false;

}  // namespace

using S = SingleOption;
const Prop<S::ChoiceBox, std::u16string> S::kCaption{u"Caption", &S::widget, &OptionButton::Caption,
                                                     &OptionButton::SetCaption, u""};
const Prop<S, bool> S::kValue{u"Value",
                              &S::widget,
                              &OptionButton::Value,
                              &OptionButton::SetValue,
                              kSavedValue,
                              {.flags = kPropHidden}};

namespace {

// The saved properties, in the order ReadProperties reads them (Value among them) ...
const SavedProps<SingleOption>& ReadOrder() {
  // Value is read before DefaultValue, and ReadProperties ends with RestoreDefault, so a saved
  // Value of true with a DefaultValue of false leaves the button cleared.
  static const SavedProps<SingleOption> order{S::kBackColor,    S::kCaption,   S::kEnabled,
                                              S::kFont,         S::kForeColor, S::kValue,
                                              S::kDefaultValue, S::kKeyName,   S::kSectionName};
  return order;
}

// ... and in the order WriteProperties writes them.
const SavedProps<SingleOption>& WriteOrder() {
  static const SavedProps<SingleOption> order{S::kBackColor, S::kCaption,    S::kDefaultValue,
                                              S::kEnabled,   S::kFont,       S::kForeColor,
                                              S::kKeyName,   S::kSectionName};
  return order;
}

}  // namespace

SingleOption::SingleOption(ControlSite& host_site)
    : ChoiceBox(host_site, host_site.widgets().CreateOptionButton(u"optSingleOption"),
                kButtonDesignWidth, kButtonDesignHeight, kCaption) {}

const ControlClass& SingleOption::Class() {
  static const ControlClass c =
      ClassOf<SingleOption>(u"SingleOption", kDesignWidth, kDesignHeight, kToolboxPicture);
  return c;
}

const MemberTable& SingleOption::Table() {
  using T = SingleOption;
  // The lambda runs once, on the first call; later calls return the same table.
  static const MemberTable table = [] {
    MemberTableBuilder<T> b(u"SingleOption");
    AddChoiceRows(b, &T::SetDefaultValue);
    AddProperty(b, T::kValue, &T::Value, &T::SetValue);
    AddChoiceMethods(b);
    AddChoiceEvents(b).PersistenceEvents(9);
    return b.Build();
  }();
  return table;
}

void SingleOption::SetValue(bool v) { kValue.Set(*this, v); }

void SingleOption::SetDefaultValue(bool v) {
  // This step has to come first: at run time it raises Error 382, so RestoreDefault is not reached
  // and the selection stays as it was.
  KeepDefaultValue(v);
  RestoreDefault();
}

void SingleOption::Cls() { widget().SetValue(false); }
void SingleOption::Store() { stored_value_ = Variant::Bool(widget().Value()); }
void SingleOption::Restore() { widget().SetValue(stored_value_.ToBool()); }
void SingleOption::RestoreDefault() { SetValue(DefaultValue()); }

void SingleOption::InitProperties() { InitSharedFields(); }

void SingleOption::ReadProperties(const PropertyBag& bag) {
  ReadOrder().Read(*this, bag);
  RestoreDefault();
}

void SingleOption::WriteProperties(PropertyBag& bag) { WriteOrder().Write(*this, bag); }

void SingleOption::Resize() {
  // The button takes the site's whole area: on a site of 3045 by 690 it grows from its design size
  // of 2175 by 375 to 3045 by 690.
  widget().SetWidth(site().Width());
  widget().SetHeight(site().Height());
}

}  // namespace dremal
