/*
 * Base behaviour of a property page: it loads the first selected object into its widgets, tracks
 * whether the user has changed anything, and applies the edits back. The Add functions create
 * widgets through the site, hand ownership to the page and connect their events to SetChanged.
 * Load and Apply do the actual transfer for an object. Single widgets live in widgets_ and option
 * button arrays in arrays_, and FindWidget searches both.
 */
#include "dremal/framework/property_page.h"

#include "dremal/framework/error.h"
#include "dremal/framework/keys_and_colors.h"
#include "dremal/framework/message_catalog.h"
#include "dremal/framework/text.h"

namespace dremal {

// Keeps the whole selection but loads only its first object. The pointers are not owned, so the
// objects must outlive their time in selected_. With an empty selection or a null first object,
// Load is not called.
void PropertyPage::SelectionChanged(std::vector<Object*> selected) {
  selected_ = std::move(selected);
  if (!selected_.empty() && selected_.front() != nullptr) Load(*selected_.front());
}

void PropertyPage::ApplyChanges() {
  if (selected_.empty() || selected_.front() == nullptr) return;
  // When Apply returns false the page stays marked as changed, so the edits still count as
  // pending.
  if (Apply(*selected_.front())) SetChanged(false);
}

void PropertyPage::SetChanged(bool v) {
  // Listeners hear only of transitions: three edits in a row call on_changed once. The flag is set
  // before the call, so a listener that reads it sees the new state.
  if (changed_ == v) return;
  changed_ = v;
  if (on_changed) on_changed();
}

const MemberTable& PropertyPage::Members() const {
  static const MemberTable table = MemberTableBuilder<PropertyPage>(u"PropertyPage")
                                       .Property(u"Changed", &PropertyPage::Changed)
                                       .Build();
  return table;
}

int16_t PropertyPage::CheckFor(const Variant& value) {
  // Only the lowest bit counts: a raw -1 or 1 gives kChecked, while 0 or 2 gives kUnchecked.
  return (value.ToBoolRaw() & 1) != 0 ? kChecked : kUnchecked;
}

template <class W>
W& PropertyPage::Keep(std::unique_ptr<W> w) {
  // The reference is taken before the pointer moves; it stays valid as widgets_ grows, because
  // only the pointers are relocated.
  W& out = *w;
  widgets_.push_back(std::move(w));
  return out;
}

Label& PropertyPage::AddLabel(std::u16string name, std::u16string caption, Place at) {
  Label& l = Keep(site().widgets().CreateLabel(std::move(name)));
  l.SetCaption(std::move(caption));
  l.Move(at.left, at.top, at.width, at.height);
  return l;
}

TextBox& PropertyPage::AddTextBox(std::u16string name, Place at, TextBoxStyle style) {
  TextBox& t = Keep(site().widgets().CreateTextBox(std::move(name), style, nullptr));
  t.Move(at.left, at.top, at.width, at.height);
  // The handler captures this, so the page must stay at the same address while its widgets can
  // raise events.
  t.on_change = [this] { SetChanged(true); };
  return t;
}

CheckBox& PropertyPage::AddCheckBox(std::u16string name, std::u16string caption, Place at,
                                    std::function<void()> rule) {
  CheckBox& c = Keep(site().widgets().CreateCheckBox(std::move(name)));
  c.SetCaption(std::move(caption));
  c.Move(at.left, at.top, at.width, at.height);
  c.on_click = [this, rule = std::move(rule)] {
    // The rule runs first, so an on_changed listener sees the widgets as the rule left them. An
    // empty rule is skipped.
    if (rule) rule();
    SetChanged(true);
  };
  return c;
}

ComboBox& PropertyPage::AddList(
    std::u16string name, Place at,
    std::initializer_list<std::pair<std::u16string_view, int32_t>> items) {
  ComboBox& c = Keep(site().widgets().CreateComboBox(std::move(name), kComboDropDownList, nullptr));
  c.Move(at.left, at.top, at.width, at.height);
  for (const auto& [text, value] : items) {
    c.AddItem(std::u16string(text));
    // The number goes with the item just added, so NewIndex must be read before the next AddItem.
    c.SetItemData(c.NewIndex(), value);
  }
  // Connected after the list is filled, so filling it cannot mark the page as changed.
  c.on_click = [this] { SetChanged(true); };
  return c;
}

WidgetArray<OptionButton>& PropertyPage::AddOptionButtons(
    std::u16string name, std::initializer_list<std::u16string_view> captions,
    std::initializer_list<Place> places) {
  auto made = site().widgets().CreateOptionButtonArray(name, static_cast<int16_t>(captions.size()),
                                                       nullptr);
  WidgetArray<OptionButton>& array = *made;
  int16_t i = 0;
  auto place = places.begin();
  for (std::u16string_view caption : captions) {
    OptionButton& b = array.Item(i++);
    b.SetCaption(std::u16string(caption));
    // There may be fewer places than captions; the remaining buttons are then not moved, and
    // surplus places are ignored.
    if (place != places.end()) {
      b.Move(place->left, place->top, place->width, place->height);
      ++place;
    }
    b.on_click = [this] { SetChanged(true); };
  }
  arrays_.emplace_back(std::move(name), std::move(made));
  return array;
}

void PropertyPage::DigitsOnly(TextBox& box) {
  box.on_key_press = [](int16_t& key_ascii) {
    const bool digit = key_ascii >= u'0' && key_ascii <= u'9';
    // The key is passed by reference, and setting it to 0 discards it: "7" and backspace pass, "a"
    // becomes 0.
    if (!digit && key_ascii != kKeyBackspace) key_ascii = 0;
  };
}

void PropertyPage::ShowRefusal(std::u16string_view field, const Error& e) {
  site().services().MsgBox(std::u16string(field) + u": " + e.description(), kStyleCritical,
                           Caption());
}

Widget* PropertyPage::FindWidget(std::u16string_view name, std::optional<int16_t> index) {
  for (const auto& [array_name, array] : arrays_) {
    if (!EqualsIgnoreCase(array_name, name)) continue;
    // A matching array name settles the search: without an index, or with one the array lacks, the
    // result is null and single widgets are not tried.
    if (!index || !array->Has(*index)) return nullptr;
    return &array->Item(*index);
  }
  if (index) return nullptr;
  for (const auto& w : widgets_) {
    if (EqualsIgnoreCase(w->Name(), name)) return w.get();
  }
  return nullptr;
}

// Goes in the order of creation and skips labels. Option buttons are kept in arrays_ and are not
// considered, so a page with only labels and option buttons gives null.
Widget* PropertyPage::FirstWidget() {
  for (const auto& w : widgets_) {
    if (dynamic_cast<Label*>(w.get()) == nullptr) return w.get();
  }
  return nullptr;
}

}  // namespace dremal
