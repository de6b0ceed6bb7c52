// The host's own intrinsic controls, which a form holds beside the library's: Label,
// CommandButton, TextBox, CheckBox, OptionButton, ComboBox, ListBox, Frame and Line, the same
// in every backend. Each is one widget of its kind filling the control (a Line keeps its own
// points): the widget's members are the control's by name (`get c1.Value`, `call l1.AddItem
// "a"`), and the widget's events are raised to the host as the control's (`event c1.Click`).
// They have none of the value members, so SettingHandle passes them over.
//
// A control saves the widget members of its kind that differ from a new widget's, and loads
// them without raising Click or Change (Label:
// Caption, Alignment ...; see the table in intrinsic_controls.cpp). What a widget fixes when
// it is created is a property of the control, saved first and settable at design time only
// (Error 382 at run time), where it makes the widget again: ComboBox `Style`, ListBox `Sorted`,
// TextBox `MultiLine` and `ScrollBars`.
//
// A CommandButton also has `Default` and `Cancel` (saved after its widget's members): Enter
// clicks the form's default button and Escape its cancel button (FormBase::DialogKey); setting
// either true takes it from the form's other CommandButtons.
//
//   form.Place(*FindIntrinsicClass(u"CheckBox"), u"c1");
//   auto& ok = form.Place<IntrinsicCommandButton>(u"cmdOK", rect);
//   ok.widget().SetCaption(u"OK");
//   ok.Click.Connect([] { ... });
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/control.h"
#include "dremal/framework/standard_events.h"
#include "dremal/framework/widgets.h"

namespace dremal {

namespace intrinsic {
struct Kind;
struct Creation {
  int16_t style = kComboDropDown;
  bool sorted = false;
  bool multi_line = false;
  int32_t scroll_bars = kScrollNone;
  friend bool operator==(const Creation&, const Creation&) = default;
};
// The events a kind of intrinsic control raises (each kind declares those its widget raises).
struct Events {
  bool click = true;
  bool dbl_click = true;
  bool change = false;
  bool keys = true;
  bool mouse = true;
};
}  // namespace intrinsic

class IntrinsicControl : public Control,
                         public ClickEvents<1>,
                         public ChangeEvent<3>,
                         public KeyMouseEvents<4> {
 public:
  IntrinsicControl(ControlSite& site, const intrinsic::Kind& kind, const MemberTable& table);

  const MemberTable& Members() const override { return table_; }
  // Every name the control's table lacks is the widget's.
  Object* Delegate() override { return widget_.get(); }
  Widget* FirstWidget() override { return widget_.get(); }
  Widget& base_widget() { return *widget_; }

  void InitProperties() override;
  void ReadProperties(const PropertyBag& bag) override;
  void WriteProperties(PropertyBag& bag) override;
  void Resize() override;

  // --- what the widget fixes at creation (design time only)
  int16_t Style() const { return creation_.style; }
  void SetStyle(int16_t v);
  bool Sorted() const { return creation_.sorted; }
  void SetSorted(bool v);
  bool MultiLine() const { return creation_.multi_line; }
  void SetMultiLine(bool v);
  int32_t ScrollBars() const { return creation_.scroll_bars; }
  void SetScrollBars(int32_t v);

  // --- a CommandButton's role on its form (false for the other kinds; setting it on another
  // kind fails with Error 5)
  bool Default() const;
  void SetDefault(bool v);
  bool Cancel() const;
  void SetCancel(bool v);

  // The events are numbered once for every kind: Click 1, DblClick 2, Change 3, KeyDown 4 to
  // MouseUp 9 (the base classes); each kind's table lists those it raises.

 private:
  void MakeWidget();
  // Makes the widget again with other settings and what `held` saved of the old one; nothing
  // changes when the settings are refused.
  void Remake(const intrinsic::Creation& next, const PropertyBag* held);
  void ConnectEvents();
  // The notifications a set raises (Click, Change) stop until ConnectEvents.
  void DisconnectEvents();
  // The widget's saved members; a value it refuses names the control and the key.
  void ReadWidget(const PropertyBag& bag);
  // The one creation property whose value differs between `next` and the widget's own; empty
  // when none or several do.
  std::u16string_view ChangedCreationKey(const intrinsic::Creation& next) const;
  void WriteWidget(PropertyBag& bag) const;
  void ChangeCreation(const std::function<void(intrinsic::Creation&)>& change);
  CommandButton& Button() const;
  void SetRole(bool is_default, bool v);
  void ReadRoles(const PropertyBag& bag);

  const intrinsic::Kind& kind_;
  const MemberTable& table_;
  intrinsic::Creation creation_;
  std::unique_ptr<Widget> widget_;
  std::vector<Variant> defaults_;
};

// The intrinsic control of widget kind W, typed for an application's code.
template <class W>
class Intrinsic : public IntrinsicControl {
 public:
  using IntrinsicControl::IntrinsicControl;
  static const ControlClass& Class();
  W& widget() { return static_cast<W&>(base_widget()); }
};

using IntrinsicLabel = Intrinsic<Label>;
using IntrinsicCommandButton = Intrinsic<CommandButton>;
using IntrinsicTextBox = Intrinsic<TextBox>;
using IntrinsicCheckBox = Intrinsic<CheckBox>;
using IntrinsicOptionButton = Intrinsic<OptionButton>;
using IntrinsicComboBox = Intrinsic<ComboBox>;
using IntrinsicListBox = Intrinsic<ListBox>;
using IntrinsicFrame = Intrinsic<Frame>;
using IntrinsicLine = Intrinsic<Line>;

// The intrinsic class of that name (without regard to case), or nullptr.
const ControlClass* FindIntrinsicClass(std::u16string_view name);
std::span<const ControlClass> IntrinsicClasses();

}  // namespace dremal
