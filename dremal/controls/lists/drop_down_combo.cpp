#include "dremal/controls/lists/drop_down_combo.h"

#include <utility>

namespace dremal {

namespace {

// The control's design surface, and cmbComboBoxEx's place on it.
constexpr float kDesignWidth = 3075, kDesignHeight = 570;
constexpr float kComboDesignWidth = 2655, kComboDesignHeight = 300;

// cmbComboBoxEx's saved defaults (its design).
struct ComboDefaults {
  Color back_color = kColorWindowBackground;
  Color fore_color = kColorWindowText;
  bool enabled = true;
  int16_t ime_mode = 0;
  bool locked = false;
  int16_t list_index = -1;  // also the default of "Value"
  int32_t item_data = 0;
  std::u16string list;
};
const ComboDefaults kCombo;

std::u16string ItemKey(std::u16string_view prefix, int16_t index) {
  std::u16string key(prefix);
  for (char c : std::to_string(index)) key.push_back(static_cast<char16_t>(c));
  return key;
}

// Builds the member table shared by both classes; only the class name differs.
template <class C>
MemberTable BuildTable(std::u16string class_name) {
  using L = ListValueControl;
  using T = DropDownCombo;
  MemberTableBuilder<C> b(std::move(class_name));
  AddListAppearanceRows(b);
  AddListItemRows(b)
      .Property(u"Locked", &T::Locked, &T::SetLocked)
      .Property(u"SelLength", &T::SelLength, &T::SetSelLength)
      .Hidden()
      .Property(u"SelStart", &T::SelStart, &T::SetSelStart)
      .Hidden()
      .Property(u"SelText", &T::SelText, &T::SetSelText)
      .Hidden()
      .Property(u"Text", &T::Text, &T::SetText)
      .Hidden();
  AddStoredValueRows(b, &L::DefaultValue, &L::SetDefaultValue)
      .Method(u"AddItem", &T::AddItem, {u"Item", u"Index"})
      .Method(u"Clear", &T::Clear)
      .Method(u"RemoveItem", &T::RemoveItem, {u"Index"});
  AddListValueMethods(b)
      .template Events<StandardEvents>()
      .Event(u"Scroll", &T::Scroll)
      .PersistenceEvents(11);
  return b.Build();
}

}  // namespace

DropDownCombo::DropDownCombo(ControlSite& host_site, int16_t style)
    : DropDownCombo(host_site, host_site.widgets().CreateComboBox(u"cmbComboBoxEx", style)) {}

DropDownCombo::DropDownCombo(ControlSite& host_site, std::unique_ptr<ComboBox> combo)
    : ListValueControl(host_site, *combo),
      StandardEvents(static_cast<EventSink&>(*this)),
      combo_(std::move(combo)) {
  ComboBox& c = *combo_;
  c.Move(0, 0, kComboDesignWidth, kComboDesignHeight);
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

void DropDownCombo::SetLocked(bool v) {
  combo_->SetLocked(v);
  Changed(u"Locked");
}

void DropDownCombo::SetText(std::u16string v) {
  combo_->SetText(std::move(v));
  Changed(u"Text");
}

void DropDownCombo::SetSelStart(int32_t v) {
  combo_->SetSelStart(v);
  Changed(u"SelStart");
}

void DropDownCombo::SetSelLength(int32_t v) {
  combo_->SetSelLength(v);
  Changed(u"SelLength");
}

void DropDownCombo::SetSelText(std::u16string v) {
  combo_->SetSelText(std::move(v));
  Changed(u"SelText");
}

void DropDownCombo::AddItem(std::u16string Item, Variant Index) {
  std::optional<int16_t> at;
  if (!Index.IsMissing()) at = Index.ToInt16();
  combo_->AddItem(std::move(Item), at);
}

void DropDownCombo::Clear() { combo_->Clear(); }
void DropDownCombo::RemoveItem(int16_t Index) { combo_->RemoveItem(Index); }

// --- lifecycle ------------------------------------------------------------------------

void DropDownCombo::InitProperties() { InitListFields(); }

void DropDownCombo::ReadProperties(const PropertyBag& bag) {
  ComboBox& c = *combo_;
  c.SetBackColor(ReadSaved(bag, u"BackColor", kCombo.back_color));
  c.SetForeColor(ReadSaved(bag, u"ForeColor", kCombo.fore_color));
  c.SetEnabled(ReadSaved(bag, u"Enabled", kCombo.enabled));
  c.SetIMEMode(ReadSaved(bag, u"IMEMode", kCombo.ime_mode));
  c.SetLocked(ReadSaved(bag, u"Locked", kCombo.locked));
  c.SetFont(ReadFont(bag));
  for (int16_t i = 0; i < c.ListCount(); ++i) {
    c.SetItemData(i, ReadSaved(bag, ItemKey(u"ItemData", i), kCombo.item_data));
    c.SetList(i, ReadSaved(bag, ItemKey(u"List", i), kCombo.list));
  }
  ReadListFields(bag);
  LoadList();
}

void DropDownCombo::WriteProperties(PropertyBag& bag) {
  const ComboBox& c = *combo_;
  WriteSaved(bag, u"BackColor", c.BackColor(), kCombo.back_color);
  WriteSaved(bag, u"Enabled", c.Enabled(), kCombo.enabled);
  WriteSaved(bag, u"ForeColor", c.ForeColor(), kCombo.fore_color);
  WriteFont(bag, c.Font());
  WriteSaved(bag, u"IMEMode", static_cast<int16_t>(c.IMEMode()), kCombo.ime_mode);
  WriteSaved(bag, u"ListIndex", c.ListIndex(), kCombo.list_index);
  WriteSaved(bag, u"Locked", c.Locked(), kCombo.locked);
  WriteSaved(bag, u"Value", c.ListIndex(), kCombo.list_index);
  for (int16_t i = 0; i < c.ListCount(); ++i) {
    WriteSaved(bag, ItemKey(u"ItemData", i), c.ItemData(i), kCombo.item_data);
    WriteSaved(bag, ItemKey(u"List", i), c.List(i), kCombo.list);
  }
  WriteListFields(bag);
}

void DropDownCombo::Resize() {
  site().SetSize(site().Width(), combo_->Height());
  combo_->SetWidth(site().Width());
}

}  // namespace dremal
