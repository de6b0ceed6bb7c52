// ListValueControl: what the list controls filled from delimited texts share (DropDownCombo,
// DropDownList, and the list box control that follows them). The items come from ListTexts (item
// texts) and ItemDataNums (item numbers), both "|"-delimited (DelimitedSplit); the value is the
// selected index of the list widget (-1: none) under the stored-value contract.
//
//   combo.SetListTexts(u"Tokyo|Osaka");   // two items, item numbers 0, no selection
//   combo.SetItemDataNums(u"13|27");       // ItemData(0) 13, ItemData(1) 27
//   combo.SetValue(1);                     // selects "Osaka" (Click from the widget)
//
// ListTexts and ItemDataNums always return the text last assigned or loaded; AddItem,
// RemoveItem, List, ItemData and Clear change the widget only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dremal/framework/keys_and_colors.h"
#include "dremal/framework/message_catalog.h"
#include "dremal/framework/property.h"
#include "dremal/framework/value_control.h"
#include "dremal/framework/widgets.h"

namespace dremal {

// The saved fields of a list control; the initialisers are the first values and the defaults
// given to the property bag.
struct ListValueFields {
  int16_t default_value = -1;  // no selection
  std::u16string item_data_nums;
  std::u16string list_texts;
};

// Messages of the list controls' catalog.
inline constexpr int32_t kMsgIrregularString = 3001;
inline constexpr int32_t kMsgDefaultBelowMinusOne = 3002;
inline constexpr int32_t kMsgDefaultBeyondLastItem = 3003;

class ListValueControl : public ValueControl {
 public:
  static const MessageCatalog& Catalog();

  // Appearance of the list widget; each set notifies the property's name.
  Color BackColor() const { return list_->BackColor(); }
  void SetBackColor(Color c);
  Color ForeColor() const { return list_->ForeColor(); }
  void SetForeColor(Color c);
  FontPtr Font() const { return list_->Font(); }
  // Error 380 for no font.
  void SetFont(FontPtr f);
  bool Enabled() const { return list_->Enabled(); }
  void SetEnabled(bool v);
  int32_t IMEMode() const { return list_->IMEMode(); }
  // Error 6 for a value that does not fit 16 bits.
  void SetIMEMode(int32_t v);

  // The widget's items; a bad index fails with the widget's error (381 for List and ItemData).
  int32_t ItemData(int16_t index) const { return list_->ItemData(index); }
  void SetItemData(int16_t index, int32_t v);  // notifies "ItemData"
  std::u16string List(int16_t index) const { return list_->List(index); }
  virtual void SetList(int16_t index, TextArg v);  // notifies "List"
  int16_t ListCount() const { return list_->ListCount(); }
  int16_t NewIndex() const { return list_->NewIndex(); }
  bool Sorted() const { return list_->Sorted(); }
  // The selected index; Error 380 outside -1 to ListCount - 1.
  int16_t ListIndex() const { return list_->ListIndex(); }
  void SetListIndex(int16_t v);  // notifies "ListIndex"
  int16_t Value() const { return list_->ListIndex(); }
  void SetValue(int16_t v);  // notifies "Value"

  int16_t DefaultValue() const { return fields_.default_value; }
  // Error 382 at run time; at design time message 3002 below -1, 3003 beyond the last item
  // (nothing changes), else stores it, notifies and selects it through Value.
  void SetDefaultValue(int16_t v);
  std::u16string ItemDataNums() const { return fields_.item_data_nums; }
  // Message 3001 (nothing changes) for a character other than an ASCII digit or "|"; else
  // stores and notifies the text and assigns the item numbers (see AssignItemData).
  void SetItemDataNums(TextArg v);
  std::u16string ListTexts() const { return fields_.list_texts; }
  // Stores and notifies the text, then rebuilds the list (Error 6 past 32,767 units, with the
  // text stored and the list cleared).
  void SetListTexts(TextArg v);

  // The list widget's own (saved with its design as their defaults; IMEMode as a 16-bit
  // number), its items (indexed, saved item by item as "ItemData0", "List0" ... by the controls
  // that save them), ListIndex and Value (hidden), and the saved fields: list_value_control.cpp.
  static const Prop<ListValueControl, Color> kBackColor;
  static const Prop<ListValueControl, Color> kForeColor;
  static const Prop<ListValueControl, FontPtr> kFont;
  static const Prop<ListValueControl, bool> kEnabled;
  static const Prop<ListValueControl, int16_t> kIMEMode;
  static const IndexedProp<ListValueControl, int32_t> kItemData;
  static const IndexedProp<ListValueControl, std::u16string> kList;
  static const Prop<ListValueControl, int16_t> kListIndex;
  static const Prop<ListValueControl, int16_t> kValue;
  static const Prop<ListValueControl, int16_t> kDefaultValue;
  static const Prop<ListValueControl, std::u16string> kItemDataNums;
  static const Prop<ListValueControl, std::u16string> kListTexts;

  void Cls();  // no selection, no notification
  void Refresh();
  void Store();    // the selected index as decimal text
  void Restore();  // the stored index, unless nothing (or "") was stored
  void RestoreDefault();

 protected:
  // `list` is the control's list widget, which it owns.
  ListValueControl(ControlSite& site, ListWidget& list) : ValueControl(site), list_(&list) {}

  // Clears the list widget and fills it from ListTexts (nothing for ""), then repaints.
  virtual void RebuildList();
  // Refuses item texts the control cannot hold (an Error) before ListTexts changes; the
  // drop-downs hold any text.
  virtual void CheckListTexts(std::u16string_view texts) const { (void)texts; }
  // The item numbers of ItemDataNums, by position, for every item of the widget: message 3001
  // at a value that is not a number (the earlier ones stay assigned), Error 9 when there are
  // fewer values than items, Error 6 for a value beyond 32 bits; then repaints. Nothing for "".
  void AssignItemData();
  // First placement: the fields take their first values, the stored value stays as it is.
  void InitListFields();
  // The shared fields and the list as a load ends: rebuild, item numbers, DefaultValue selected.
  void ReadListFields(const PropertyBag& bag);  // DefaultValue ... SectionName, unchecked
  // Rebuilds the list, assigns the item numbers and selects DefaultValue, keeping the fields as
  // read from `bag`. A design it cannot apply raises as setting it would, naming the key at
  // fault (Error 6 from the split: ListTexts; Error 9 for too few numbers or Error 6 for one
  // beyond 32 bits: ItemDataNums; the widget's Error 380 for a DefaultValue beyond the list or
  // below -1: DefaultValue); what came before stays. Only a number that is not numeric text
  // shows message 3001 (the earlier ones stay), and the selection still runs.
  void LoadList(const PropertyBag& bag);
  void WriteListFields(PropertyBag& bag) const;
  void ShowMessage(int32_t id);
  // Installs handlers on the list widget that raise its key events as the control's own
  // (KeyCode, Shift and KeyAscii by reference).
  void ForwardKeys(Event<int16_t, int16_t>& down, Event<int16_t>& press,
                   Event<int16_t, int16_t>& up);
  ListWidget& list() const { return *list_; }

  ListValueFields fields_;

 private:
  ListWidget* list_;
};

// BackColor, Enabled, Font, ForeColor and IMEMode (an enumeration) of the list widget.
template <class C>
MemberTableBuilder<C>& AddListAppearanceRows(MemberTableBuilder<C>& b) {
  using L = ListValueControl;
  AddProperty(b, L::kBackColor, &L::BackColor, &L::SetBackColor);
  AddProperty(b, L::kEnabled, &L::Enabled, &L::SetEnabled);
  AddProperty(b, L::kFont, &L::Font, &L::SetFont);
  AddProperty(b, L::kForeColor, &L::ForeColor, &L::SetForeColor);
  return AddProperty(b, L::kIMEMode, &L::IMEMode, &L::SetIMEMode);
}

// The items and the value: ItemData, ItemDataNums, List, ListCount, ListIndex (hidden),
// ListTexts, NewIndex, Sorted and Value (hidden).
template <class C>
MemberTableBuilder<C>& AddListItemRows(MemberTableBuilder<C>& b) {
  using L = ListValueControl;
  AddProperty(b, L::kItemData, &L::ItemData, &L::SetItemData);
  AddProperty(b, L::kItemDataNums, &L::ItemDataNums, &L::SetItemDataNums);
  AddProperty(b, L::kList, &L::List, &L::SetList).Property(u"ListCount", &L::ListCount);
  AddProperty(b, L::kListIndex, &L::ListIndex, &L::SetListIndex);
  AddProperty(b, L::kListTexts, &L::ListTexts, &L::SetListTexts)
      .Property(u"NewIndex", &L::NewIndex)
      .Property(u"Sorted", &L::Sorted);
  return AddProperty(b, L::kValue, &L::Value, &L::SetValue);
}

// Cls, Refresh, Store, Restore and RestoreDefault.
template <class C>
MemberTableBuilder<C>& AddListValueMethods(MemberTableBuilder<C>& b) {
  using L = ListValueControl;
  return b.Method(u"Cls", &L::Cls)
      .Method(u"Refresh", &L::Refresh)
      .Method(u"Store", &L::Store)
      .Method(u"Restore", &L::Restore)
      .Method(u"RestoreDefault", &L::RestoreDefault);
}

}  // namespace dremal
