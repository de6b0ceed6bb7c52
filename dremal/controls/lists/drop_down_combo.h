// DropDownCombo and DropDownList: a combo box (cmbComboBoxEx) filled from a "|"-delimited
// ListTexts, with item numbers from ItemDataNums; the value is the selected index. The two
// classes are one control: DropDownCombo's box has an edit field, DropDownList's box only lets
// the user pick an item. The control is always as high as its closed combo box.
//
//   DropDownList& dl = ...;
//   dl.SetListTexts(u"Small|Medium|Large");
//   dl.SetItemDataNums(u"10|20|30");
//   dl.Click.Connect([&] { size = dl.ItemData(dl.ListIndex()); });
//
// Saving writes every key of its Part, the items among them ("ItemData0", "List0" ...), but a
// load reads only the design: the items of ListTexts, their numbers and the DefaultValue
// selection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dremal/controls/lists/list_value_control.h"
#include "dremal/framework/class_registry.h"
#include "dremal/framework/standard_events.h"

namespace dremal {

class DropDownCombo : public ListValueControl, public StandardEvents {
 public:
  explicit DropDownCombo(ControlSite& site) : DropDownCombo(site, kComboDropDown) {}

  static const ControlClass& Class();
  static const MemberTable& Table();
  const MemberTable& Members() const override { return Table(); }

  // The combo box's own members; each set notifies the property's name.
  bool Locked() const { return combo_->Locked(); }
  void SetLocked(bool v);
  std::u16string Text() const { return combo_->Text(); }
  // A drop-down list takes only an item's text (Error 383 otherwise).
  void SetText(TextArg v);
  int32_t SelStart() const { return combo_->SelStart(); }
  void SetSelStart(int32_t v);
  int32_t SelLength() const { return combo_->SelLength(); }
  void SetSelLength(int32_t v);
  std::u16string SelText() const { return combo_->SelText(); }
  void SetSelText(TextArg v);

  // Locked, and the edit field's text and selection (hidden, never saved): drop_down_combo.cpp.
  static const Prop<DropDownCombo, bool> kLocked;
  static const TextEntryProps<DropDownCombo, ComboBox> kEntry;

  // Passed on to the combo box: an omitted Index appends; the box's Error 5 for a bad index.
  void AddItem(TextArg Item, Variant Index = Variant::Missing());
  void Clear();
  void RemoveItem(int16_t Index);

  void InitProperties() override;
  void ReadProperties(const PropertyBag& bag) override;
  void WriteProperties(PropertyBag& bag) override;
  // The control takes the box's height; the box takes the control's width.
  void Resize() override;

  Widget* FindWidget(std::u16string_view name, std::optional<int16_t> index) override;
  Widget* FirstWidget() override { return combo_.get(); }

  // Change (1) to MouseUp (9) are StandardEvents (the mouse events come from the surface).
  NumberedEvent<10> Scroll{*this};
  // InitProperties (11), ReadProperties (12) and WriteProperties (13) are declared, never raised.

 protected:
  DropDownCombo(ControlSite& site, int16_t style);

 private:
  DropDownCombo(ControlSite& site, std::unique_ptr<ComboBox> combo);
  ComboBox& combo() const { return *combo_; }

  std::unique_ptr<ComboBox> combo_;
};

class DropDownList : public DropDownCombo {
 public:
  explicit DropDownList(ControlSite& site) : DropDownCombo(site, kComboDropDownList) {}
  static const ControlClass& Class();
  static const MemberTable& Table();
  const MemberTable& Members() const override { return Table(); }
};

}  // namespace dremal
