// MoveList: a two-list picker. The user moves items between the left list (lstLeft, what is
// available) and the right list (lstRight, what is chosen) with four move buttons (cmdMove:
// ">>", ">", "<", "<<") and puts the right list in order with four reorder buttons (cmdUpDown:
// "Top", "Up", "Down", "Bottom"). The application fills and reads both lists through members
// prefixed L and R that mirror the list box's own, and can sort either list through a hidden
// sorted list box (lstDummy), on request or after every addition (LSorted, RSorted).
//
//   mv.SetRSorted(kTrue16);
//   mv.RAddArray(Variant::Array({0, {Variant::Text(u"Cherry"), Variant::Text(u"Apple")}}));
//   // lstRight: "Apple", "Cherry"; "<" and "<<" enabled
//   for (int16_t i = 0; i < mv.RListCount(); ++i) use(mv.RList(i));
//
// A button is enabled by the enabling rule: ">>" and ">" while the left list holds an item,
// "<" and "<<" while the right list does, the four reorder buttons while the right list has a
// selection. It runs after every move and every L/R addition, removal or clearing, after
// loading, and on every Click of lstRight. Moving, reordering and sorting carry the texts
// only: an item that arrives somewhere new has item number 0. The control raises no events,
// shows no messages and saves only its two fonts and two sort flags, never the lists.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/control.h"
#include "dremal/framework/property.h"

namespace dremal {

// The saved fields of a MoveList; the initialisers are the first values and the defaults.
struct MoveListFields {
  Bool16 l_sorted = kFalse16;
  Bool16 r_sorted = kFalse16;
};

class MoveList : public Control {
 public:
  explicit MoveList(ControlSite& site);

  static const ControlClass& Class();
  static const MemberTable& Table();
  const MemberTable& Members() const override { return Table(); }

  // --- the lists (a bad index fails with the list box's error: 381 for the indexed
  // properties, 5 for RemoveItem and an AddItem index beyond the end, 380 for ListIndex)
  // Adds Item (Index omitted: at the end), runs the enabling rule, then sorts the list if
  // LSorted is exactly true (-1).
  void LAddItem(TextArg Item, Variant Index = Variant::Missing());
  void RAddItem(TextArg Item, Variant Index = Variant::Missing());
  // Removes / clears, then runs the enabling rule. Clear empties the left list, then the right.
  void LRemoveItem(int16_t Index);
  void RRemoveItem(int16_t Index);
  void LClear();
  void RClear();
  void Clear();
  // Sorts the list through lstDummy: its selection and item numbers are lost; the enabling
  // rule does not run. Sort sorts the left list, then the right.
  void LSort();
  void RSort();
  void Sort();
  // Appends the elements of a one-dimensional array from index 0 to its upper bound (those
  // below 0 are left out), as texts; runs the enabling rule; sorts if LSorted is exactly true.
  // Error 9 for an array whose lower bound is above 0, Error 13 for a value that is not an
  // array, an element's conversion error, Error 5 when the list cannot hold them all: in each
  // case nothing is added.
  void LAddArray(Variant New_ItemArray);
  void RAddArray(Variant New_ItemArray);

  std::u16string LList(int16_t Index) const { return left_->List(Index); }
  void SetLList(int16_t Index, TextArg v);  // notifies "LList"; no sort, no rule
  std::u16string RList(int16_t Index) const { return right_->List(Index); }
  void SetRList(int16_t Index, TextArg v);
  int16_t LListIndex() const { return left_->ListIndex(); }
  void SetLListIndex(int16_t v);  // notifies "LListIndex"
  int16_t RListIndex() const { return right_->ListIndex(); }
  void SetRListIndex(int16_t v);  // lstRight's Click runs the enabling rule first
  int16_t LSelCount() const { return left_->SelCount(); }
  int16_t RSelCount() const { return right_->SelCount(); }
  int16_t LListCount() const { return left_->ListCount(); }
  int16_t RListCount() const { return right_->ListCount(); }
  bool LSelected(int16_t Index) const { return left_->Selected(Index); }
  void SetLSelected(int16_t Index, bool v);  // notifies "LSelected"
  bool RSelected(int16_t Index) const { return right_->Selected(Index); }
  void SetRSelected(int16_t Index, bool v);
  int32_t LItemData(int16_t Index) const { return left_->ItemData(Index); }
  void SetLItemData(int16_t Index, int32_t v);  // notifies "LItemData"
  int32_t RItemData(int16_t Index) const { return right_->ItemData(Index); }
  void SetRItemData(int16_t Index, int32_t v);

  // --- saved fields: stored and notified; setting a sort flag does not sort
  Bool16 LSorted() const { return fields_.l_sorted; }
  void SetLSorted(Bool16 v);
  Bool16 RSorted() const { return fields_.r_sorted; }
  void SetRSorted(Bool16 v);
  // Kept, returned and saved only: the widgets keep the font of the control's design.
  FontPtr ListFont() const { return list_font_; }
  void SetListFont(FontPtr f);  // Error 380 for no font
  FontPtr ButtonFont() const { return button_font_; }
  void SetButtonFont(FontPtr f);

  // The lists' own members (hidden, never saved; the indexed ones take an Index), the sort
  // flags and the fonts (saved): move_list.cpp.
  static const IndexedProp<MoveList, std::u16string> kLList;
  static const IndexedProp<MoveList, std::u16string> kRList;
  static const Prop<MoveList, int16_t> kLListIndex;
  static const Prop<MoveList, int16_t> kRListIndex;
  static const IndexedProp<MoveList, bool> kLSelected;
  static const IndexedProp<MoveList, bool> kRSelected;
  static const IndexedProp<MoveList, int32_t> kLItemData;
  static const IndexedProp<MoveList, int32_t> kRItemData;
  static const Prop<MoveList, Bool16> kLSorted;
  static const Prop<MoveList, Bool16> kRSorted;
  static const Prop<MoveList, FontPtr> kListFont;
  static const Prop<MoveList, FontPtr> kButtonFont;

  void InitProperties() override;
  void ReadProperties(const PropertyBag& bag) override;
  void WriteProperties(PropertyBag& bag) override;
  // One row across the control: lstLeft, the move buttons, lstRight, the reorder buttons,
  // 105 twips apart; the lists share the width the buttons leave and take the full height,
  // each button column is centred vertically (see the .cpp for the exact steps).
  void Resize() override;

  Widget* FindWidget(std::u16string_view name, std::optional<int16_t> index) override;
  Widget* FirstWidget() override { return left_.get(); }

  // The move and reorder buttons' actions, as their Click runs them (any other index does
  // nothing but the enabling rule / nothing).
  void MoveClicked(int16_t index);
  void UpDownClicked(int16_t index);
  // The enabling rule.
  void EnableButtons();

  // InitProperties (1), ReadProperties (2) and WriteProperties (3) are declared, never raised.

 private:
  void AddItemTo(ListBox& list, TextArg item, const Variant& index, Bool16 sorted);
  void AddArrayTo(ListBox& list, const Variant& array, Bool16 sorted);
  void SortList(ListBox& list);
  // Appends every item of `from` to `to` and empties `from`; nothing when `from` is empty.
  void MoveAll(ListBox& from, ListBox& to);
  // Appends the selected item of `from` to `to` and removes it from `from`.
  void MoveSelected(ListBox& from, ListBox& to);
  ListBox& left() const { return *left_; }
  ListBox& right() const { return *right_; }

  std::unique_ptr<ListBox> left_;
  std::unique_ptr<WidgetArray<CommandButton>> move_;
  std::unique_ptr<ListBox> right_;
  std::unique_ptr<WidgetArray<CommandButton>> up_down_;
  std::unique_ptr<ListBox> dummy_;
  MoveListFields fields_;
  FontPtr list_font_;
  FontPtr button_font_;
  // The texts on their way from one list to another, kept for the room they hold.
  std::vector<std::u16string> texts_;
};

}  // namespace dremal
