/*
 * Runs one combo box as a control under two class names, which differ in the style the box is
 * created with and in their class and member tables. Reads go straight to the box, while property
 * sets go through the shared property constants, which the save and load lists also use. Events
 * travel the other way, through callbacks wired once in the constructor. A load takes the stored
 * list fields from the bag before the list is loaded.
 */
#include "dremal/controls/lists/drop_down_combo.h"

#include <utility>

namespace dremal {

namespace {

// The control's design surface, and cmbComboBoxEx's place on it.
constexpr float kDesignWidth = 3075, kDesignHeight = 570;
constexpr float kComboDesignWidth = 2655, kComboDesignHeight = 300;

// Builds the member table shared by both classes; only the class name differs.
template <class C>
MemberTable BuildTable(std::u16string class_name) {
  using L = ListValueControl;
  using T = DropDownCombo;
  MemberTableBuilder<C> b(std::move(class_name));
  AddListAppearanceRows(b);
  AddListItemRows(b);
  AddProperty(b, T::kLocked, &T::Locked, &T::SetLocked);
  AddProperty(b, T::kEntry.sel_length, &T::SelLength, &T::SetSelLength);
  AddProperty(b, T::kEntry.sel_start, &T::SelStart, &T::SetSelStart);
  AddProperty(b, T::kEntry.sel_text, &T::SelText, &T::SetSelText);
  AddProperty(b, T::kEntry.text, &T::Text, &T::SetText);
  AddStoredValueRows(b, &L::DefaultValue, &L::SetDefaultValue)
      .Method(u"AddItem", &T::AddItem, {u"Item", u"Index"})
      .Method(u"Clear", &T::Clear)
      .Method(u"RemoveItem", &T::RemoveItem, {u"Index"});
  // StandardEvents takes numbers 1 to 9 and Scroll 10, so the persistence events start at 11; an
  // event added between them must move that number.
  AddListValueMethods(b)
      .template Events<StandardEvents>()
      .Event(u"Scroll", &T::Scroll)
      .PersistenceEvents(11);
  return b.Build();
}

}  // namespace

using D = DropDownCombo;
const Prop<D, bool> D::kLocked{u"Locked", &D::combo, &ComboBox::Locked, &ComboBox::SetLocked,
                               false};
const TextEntryProps<D, ComboBox> D::kEntry{&D::combo, &D::combo};

namespace {

// The combo box's saved properties before its items, in the order ReadProperties reads them
// (a load reads neither ListIndex nor Value) ...
const SavedProps<DropDownCombo>& ReadOrder() {
  static const SavedProps<DropDownCombo> order{D::kBackColor, D::kForeColor, D::kEnabled,
                                               D::kIMEMode,   D::kLocked,    D::kFont};
  return order;
}

// ... and in the order WriteProperties writes them.
const SavedProps<DropDownCombo>& WriteOrder() {
  // Kept apart from the read order because ListIndex and Value are written only. The differing
  // sequence misplaces nothing, since the bag is read by property name.
  static const SavedProps<DropDownCombo> order{D::kBackColor, D::kEnabled, D::kForeColor,
                                               D::kFont,      D::kIMEMode, D::kListIndex,
                                               D::kLocked,    D::kValue};
  return order;
}

}  // namespace

DropDownCombo::DropDownCombo(ControlSite& host_site, int16_t style)
    : DropDownCombo(host_site, host_site.widgets().CreateComboBox(u"cmbComboBoxEx", style)) {}

// The base needs the box before combo_ exists, so the box arrives as a parameter, is lent to the
// base by reference and only then moved into combo_. The move transfers ownership but not the box
// itself, so that reference stays valid.
DropDownCombo::DropDownCombo(ControlSite& host_site, std::unique_ptr<ComboBox> combo)
    : ListValueControl(host_site, *combo),
      StandardEvents(static_cast<EventSink&>(*this)),
      combo_(std::move(combo)) {
  ComboBox& c = *combo_;
  c.Move(0, 0, kComboDesignWidth, kComboDesignHeight);
  // Capturing this is sound because the box is owned here and, as the last member declared, is
  // destroyed before the events these callbacks raise.
  c.on_change = [this] { Change(); };
  c.on_click = [this] { Click(); };
  c.on_dbl_click = [this] { DblClick(); };
  c.on_scroll = [this] { Scroll(); };
  ForwardKeys(KeyDown, KeyPress, KeyUp);
  surface.on_mouse_down = RaiseMouse(MouseDown);
  surface.on_mouse_move = RaiseMouse(MouseMove);
  surface.on_mouse_up = RaiseMouse(MouseUp);
}

const ControlClass& DropDownCombo::Class() {
  static const ControlClass c =
      ClassOf<DropDownCombo>(u"DropDownCombo", kDesignWidth, kDesignHeight, 30011);
  return c;
}

const ControlClass& DropDownList::Class() {
  static const ControlClass c =
      ClassOf<DropDownList>(u"DropDownList", kDesignWidth, kDesignHeight, 30010);
  return c;
}

const MemberTable& DropDownCombo::Table() {
  static const MemberTable table = BuildTable<DropDownCombo>(u"DropDownCombo");
  return table;
}

const MemberTable& DropDownList::Table() {
  static const MemberTable table = BuildTable<DropDownList>(u"DropDownList");
  return table;
}

Widget* DropDownCombo::FindWidget(std::u16string_view name, std::optional<int16_t> index) {
  return MatchWidget(name, index, {combo_.get()});
}

// --- the combo box's own members ------------------------------------------------------

void DropDownCombo::SetLocked(bool v) { kLocked.Set(*this, v); }
void DropDownCombo::SetText(TextArg v) { kEntry.text.Set(*this, std::move(v)); }
void DropDownCombo::SetSelStart(int32_t v) { kEntry.sel_start.Set(*this, v); }
void DropDownCombo::SetSelLength(int32_t v) { kEntry.sel_length.Set(*this, v); }
void DropDownCombo::SetSelText(TextArg v) { kEntry.sel_text.Set(*this, std::move(v)); }

void DropDownCombo::AddItem(TextArg Item, Variant Index) {
  std::optional<int16_t> at;
  // Converted before the box is touched, so an Index that fails to convert adds nothing. An
  // explicit 0 is passed on as 0, unlike in ListBoxEx, where 0 appends.
  if (!Index.IsMissing()) at = Index.ToInt16();
  combo_->AddItem(std::move(Item), at);
}

void DropDownCombo::Clear() { combo_->Clear(); }
void DropDownCombo::RemoveItem(int16_t Index) { combo_->RemoveItem(Index); }

// --- lifecycle ------------------------------------------------------------------------

void DropDownCombo::InitProperties() { InitListFields(); }

void DropDownCombo::ReadProperties(const PropertyBag& bag) {
  ReadOrder().Read(*this, bag);
  // Bounded by the items the box holds now, not by a saved count: a newly placed control has 0, so
  // a bag with List0 to List32766 adds none here.
  for (int16_t i = 0; i < combo_->ListCount(); ++i) {
    kItemData.Read(*this, bag, i);
    kList.Read(*this, bag, i);
  }
  ReadListFields(bag);
  LoadList(bag);
}

void DropDownCombo::WriteProperties(PropertyBag& bag) {
  WriteOrder().Write(*this, bag);
  // A full list of 32767 items ends with i at 32767, which int16_t still holds.
  for (int16_t i = 0; i < combo_->ListCount(); ++i) {
    kItemData.Write(*this, bag, i);
    kList.Write(*this, bag, i);
  }
  WriteListFields(bag);
}

void DropDownCombo::Resize() {
  // A site sized 3000 by 900 with a box 300 high becomes 3000 by 300, then the box is made 3000
  // wide.
  site().SetSize(site().Width(), combo_->Height());
  combo_->SetWidth(site().Width());
}

}  // namespace dremal
