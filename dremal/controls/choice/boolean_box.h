// BooleanBox: a check box whose value is a boolean. Value true checks the box (state 1), false
// unchecks it (state 0); a grayed box (state 2, which only Restore brings back) reads false.
// With AlwaysFalseWhenNotEnabled set, a disabled box reads false whatever it shows.
//
//   box.SetValue(Bool16{-1});              // checks the box; Click follows, "Value" notified
//   box.SetAlwaysFalseWhenNotEnabled(Bool16{-1});
//   box.SetEnabled(false);                 // Value() now reads false; the box stays checked
//   box.Store();                           // keeps the check state as "0", "1" or "2"
#pragma once

#include <cstdint>

#include "dremal/controls/choice/choice_box.h"
#include "dremal/framework/class_registry.h"

namespace dremal {

class BooleanBox : public ChoiceBox<CheckBox, 2, 1> {
 public:
  explicit BooleanBox(ControlSite& site);

  static const ControlClass& Class();
  static const MemberTable& Table();
  const MemberTable& Members() const override { return Table(); }

  // Only -1 counts as true here: a set to another non-zero value is kept as it is.
  Bool16 AlwaysFalseWhenNotEnabled() const { return always_false_when_not_enabled_; }
  void SetAlwaysFalseWhenNotEnabled(Bool16 v);
  // False for a disabled box when AlwaysFalseWhenNotEnabled is -1; otherwise whether the
  // box is checked (state 1).
  Bool16 Value() const;
  // -1 checks the box, 0 unchecks it, any other value leaves it; "Value" is notified always.
  void SetValue(Bool16 v);
  // Design time only (Error 382 at run time, nothing changes); also sets Value.
  void SetDefaultValue(bool v);

  // Caption (first value "chkBooleanBox"), AlwaysFalseWhenNotEnabled (0 at first) and Value
  // (hidden, never saved; shown on the box by ShowValue).
  static const Prop<ChoiceBox, std::u16string> kCaption;
  static const Prop<BooleanBox, Bool16> kAlwaysFalseWhenNotEnabled;
  static const Prop<BooleanBox, Bool16> kValue;

  // Sets Value false (notified).
  void Cls();
  // Keeps the check state as decimal text.
  void Store();
  // Puts a stored state back on the box, without notifying; does nothing while the stored
  // value equals the empty text. After a load the slot holds the integer 0, so a Restore
  // before any Store unchecks the box.
  void Restore();
  // Sets Value to DefaultValue (notified).
  void RestoreDefault();

  void InitProperties() override;
  void ReadProperties(const PropertyBag& bag) override;
  void WriteProperties(PropertyBag& bag) override;
  // Stretches the box over the control (height, then width), then raises Resize.
  void Resize() override;

  // The control's Resize event (the name Resize is the host's notification).
  NumberedEvent<9> Resized{*this};
  // InitProperties (10), ReadProperties (11) and WriteProperties (12) are declared, never raised.

 private:
  void ShowValue(Bool16 v);

  Bool16 always_false_when_not_enabled_;
};

}  // namespace dremal
