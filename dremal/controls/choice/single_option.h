// SingleOption: one option button whose value is a boolean, alone in its own group: the user
// selects it by a click or Space and cannot clear it; code clears it (Value false, Cls,
// Restore, RestoreDefault). Two SingleOptions on a form can both be selected.
//
//   opt.SetValue(true);    // selects the button; Click follows, "Value" notified
//   opt.Store();           // keeps the selection
//   opt.Cls();             // clears the button, notifying nothing
//   opt.Restore();         // the kept selection again (cleared when nothing was kept)
#pragma once

#include "dremal/controls/choice/choice_box.h"
#include "dremal/framework/class_registry.h"

namespace dremal {

class SingleOption : public ChoiceBox<OptionButton, 1, 2> {
 public:
  explicit SingleOption(ControlSite& site);

  static const ControlClass& Class();
  static const MemberTable& Table();
  const MemberTable& Members() const override { return Table(); }

  // The button's own Value, as it is.
  bool Value() const { return widget().Value(); }
  // Sets the button's Value and notifies "Value".
  void SetValue(bool v);
  // Design time only (Error 382 at run time, nothing changes); also sets Value.
  void SetDefaultValue(bool v);

  // Caption (empty at first) and Value (hidden; read from a saved form that holds it, though it
  // is never written).
  static const Prop<ChoiceBox, std::u16string> kCaption;
  static const Prop<SingleOption, bool> kValue;

  // Clears the button, notifying nothing.
  void Cls();
  // Keeps the selection.
  void Store();
  // Sets the button to what Store kept (cleared when nothing was kept), notifying nothing.
  void Restore();
  // Sets Value to DefaultValue (notified).
  void RestoreDefault();

  void InitProperties() override;
  void ReadProperties(const PropertyBag& bag) override;
  void WriteProperties(PropertyBag& bag) override;
  // Stretches the button over the control (width, then height); raises nothing.
  void Resize() override;
  // InitProperties (9), ReadProperties (10) and WriteProperties (11) are declared, never raised.
};

}  // namespace dremal
