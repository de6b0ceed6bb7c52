#include "dremal/controls/lists/list_box_ex.h"

#include <utility>

#include "dremal/controls/common/delimited_split.h"
#include "dremal/platform/narrow_text.h"

namespace dremal {

namespace {

// The control's design surface, and lstListBoxEx's place on it.
constexpr float kDesignWidth = 3240, kDesignHeight = 1575;
constexpr float kBoxDesignWidth = 2175, kBoxDesignHeight = 1140;
// The list box's AddItem index that appends (or sorts in).
constexpr std::optional<int16_t> kAppend = std::nullopt;

MemberTable BuildTable() {
  using L = ListValueControl;
  using T = ListBoxEx;
  MemberTableBuilder<T> b(u"ListBoxEx");
  AddProperty(b, T::kAutoRefreshScrollBar, &T::AutoRefreshScrollBar, &T::SetAutoRefreshScrollBar);
  AddListAppearanceRows(b);
  AddListItemRows(b);
  AddProperty(b, T::kColumns, &T::Columns, &T::SetColumns)
      .Property(u"IntegralHeight", &T::IntegralHeight)
      .Property(u"MultiSelect", &T::MultiSelect)
      .Property(u"SelCount", &T::SelCount)
      .Hidden();
  AddProperty(b, T::kSelected, &T::Selected, &T::SetSelected);
  AddProperty(b, T::kText, &T::Text, &T::SetText);
  AddProperty(b, T::kTopIndex, &T::TopIndex, &T::SetTopIndex);
  AddStoredValueRows(b, &L::DefaultValue, &L::SetDefaultValue)
      .Method(u"AddItem", &T::AddItem, {u"strItem", u"intIndex"})
      .Method(u"Clear", &T::Clear)
      .Method(u"RefreshScrollBar", &T::RefreshScrollBar)
      .Method(u"RemoveItem", &T::RemoveItem, {u"intIndex"});
  AddListValueMethods(b)
      .Events<ClickEvents<1>, KeyMouseEvents<3>>()
      .Event(u"ItemCheck", &T::ItemCheck, {u"Item"})
      .PersistenceEvents(10);
  return b.Build();
}

}  // namespace

using X = ListBoxEx;
const Prop<X, bool> X::kAutoRefreshScrollBar{u"AutoRefreshScrollBar", &X::auto_refresh_, true};
const Prop<X, int16_t> X::kColumns{u"Columns", &X::box, &ListBox::Columns, &ListBox::SetColumns, 0};
const IndexedProp<X, bool> X::kSelected{u"Selected",           &X::box, &ListBox::Selected,
                                        &ListBox::SetSelected, false,   {.flags = kPropHidden}};
const Prop<X, std::u16string> X::kText{
    u"Text",           &X::box, &ListBox::Text,
    &ListBox::SetText, u"",     {.flags = kPropHidden | kPropRunTimeOnly}};
const Prop<X, int16_t> X::kTopIndex{u"TopIndex", &X::box, &ListBox::TopIndex, &ListBox::SetTopIndex,
                                    0};

namespace {

// The saved properties before the shared fields, in the order ReadProperties reads them ...
const SavedProps<ListBoxEx>& ReadOrder() {
  static const SavedProps<ListBoxEx> order{X::kBackColor, X::kEnabled, X::kForeColor,
                                           X::kIMEMode,   X::kFont,    X::kAutoRefreshScrollBar};
  return order;
}

// ... and in the order WriteProperties writes them.
const SavedProps<ListBoxEx>& WriteOrder() {
  static const SavedProps<ListBoxEx> order{X::kBackColor, X::kEnabled, X::kFont,
                                           X::kForeColor, X::kIMEMode, X::kAutoRefreshScrollBar};
  return order;
}

}  // namespace

ListBoxEx::ListBoxEx(ControlSite& host_site)
    : ListBoxEx(host_site, host_site.widgets().CreateListBox(u"lstListBoxEx")) {}

ListBoxEx::ListBoxEx(ControlSite& host_site, std::unique_ptr<ListBox> box)
    : ListValueControl(host_site, *box),
      ClickEvents(static_cast<EventSink&>(*this)),
      KeyMouseEvents(static_cast<EventSink&>(*this)),
      box_(std::move(box)) {
  ListBox& b = *box_;
  b.Move(0, 0, kBoxDesignWidth, kBoxDesignHeight);
  b.on_click = [this] { Click(); };
  b.on_dbl_click = [this] { DblClick(); };
  ForwardKeys(KeyDown, KeyPress, KeyUp);
  b.on_mouse_down = RaiseMouse(MouseDown);
  b.on_mouse_move = RaiseMouse(MouseMove);
  b.on_mouse_up = RaiseMouse(MouseUp);
}

const ControlClass& ListBoxEx::Class() {
  static const ControlClass c =
      ClassOf<ListBoxEx>(u"ListBoxEx", kDesignWidth, kDesignHeight, 30009);
  return c;
}

const MemberTable& ListBoxEx::Table() {
  static const MemberTable table = BuildTable();
  return table;
}

Widget* ListBoxEx::FindWidget(std::u16string_view name, std::optional<int16_t> index) {
  return MatchWidget(name, index, {box_.get()});
}

// --- the list box's own members -------------------------------------------------------

void ListBoxEx::SetColumns(int16_t v) { kColumns.Set(*this, v); }
void ListBoxEx::SetSelected(int16_t index, bool v) { kSelected.Set(*this, index, v); }
void ListBoxEx::SetText(TextArg v) { kText.Set(*this, std::move(v)); }
void ListBoxEx::SetTopIndex(int16_t v) { kTopIndex.Set(*this, v); }

void ListBoxEx::SetList(int16_t index, TextArg v) {
  RequireMeasurable(v.text());
  HostServices& services = site().services();
  const bool kept = WidthsKept(services);
  const int32_t width = kept ? Measure(services, v.text()) : 0;
  ListValueControl::SetList(index, std::move(v));
  // The kept width follows the text, as measuring the item again would give it.
  if (kept) {
    Forget(static_cast<size_t>(index));
    Remember(static_cast<size_t>(index), width);
  }
}

void ListBoxEx::CheckListTexts(std::u16string_view texts) const { RequireMeasurable(texts); }

// --- the widest text ------------------------------------------------------------------

void ListBoxEx::RequireMeasurable(std::u16string_view text) {
  // Measured in the narrow text (UTF-8), which cannot hold a lone surrogate: refused, never
  // measured as something else.
  if (platform::HasLoneSurrogate(text)) RefuseUnmeasurable();
}

void ListBoxEx::RefuseUnmeasurable() {
  throw Error(kErrInvalidCall, u"",
              u"Invalid procedure call or argument: a list item holds a lone surrogate, which "
              u"its narrow (UTF-8) text cannot hold");
}

int32_t ListBoxEx::Measure(HostServices& services, std::u16string_view text) const {
  SetMeasured(text);
  return services.MeasureText(Measured(), nullptr);
}

bool ListBoxEx::SetMeasured(std::u16string_view text) const {
  // Measured with its terminating zero, in the measurement's own default font. The buffer
  // keeps the length of the longest text measured: copied into, never filled first.
  const size_t length = text.size() + 1;
  if (measured_.size() < length) measured_.resize(length);
  const bool surrogate = platform::CopyNotingSurrogates(text, measured_.data());
  measured_[text.size()] = u'\0';
  measured_length_ = length;
  return surrogate;
}

bool ListBoxEx::WidthsKept(HostServices& services) const {
  return kept_items_ == box_->ItemsVersion() && kept_font_ == services.MeasureFontVersion();
}

void ListBoxEx::Remember(size_t at, int32_t width) {
  widths_.Insert(at, width);
  width_counts_.Add(width);
  kept_items_ = box_->ItemsVersion();
}

void ListBoxEx::Forget(size_t at) {
  width_counts_.Remove(widths_[at]);
  widths_.Erase(at);
  kept_items_ = box_->ItemsVersion();
}

void ListBoxEx::ForgetAll() {
  widths_.Clear();
  width_counts_.Clear();
  // Nothing is kept: in step only with an empty list.
  kept_items_ = box_->ListCount() == 0 ? box_->ItemsVersion() : ~box_->ItemsVersion();
  kept_font_ = site().services().MeasureFontVersion();
}

int32_t ListBoxEx::MeasureAll() {
  ForgetAll();
  HostServices& services = site().services();
  for (int16_t i = 0; i < box_->ListCount(); ++i) {
    const int32_t width = Measure(services, box_->List(i));
    widths_.Insert(widths_.size(), width);
    width_counts_.Add(width);
  }
  kept_items_ = box_->ItemsVersion();
  return WidestRemembered();
}

int32_t ListBoxEx::WidestRemembered() const { return width_counts_.Widest(); }

void ListBoxEx::AddItem(TextArg item, std::optional<int16_t> intIndex) {
  std::u16string strItem = std::move(item).text();
  // The surrogate check rides on the copy made for the measure: one pass over the text for
  // nearly every item, the pairs checked only where a surrogate is.
  if (SetMeasured(strItem)) RequireMeasurable(strItem);
  HostServices& services = site().services();
  const int32_t width = services.MeasureText(Measured(), nullptr);
  const bool kept = WidthsKept(services);
  // Index 0 appends, as no index does. A whole optional, not one built in place, is passed: its
  // flag stored alone and read back with the value costs a stall on every item.
  box_->AddItem(std::move(strItem), intIndex == 0 ? kAppend : intIndex);
  if (kept) {
    Remember(static_cast<size_t>(box_->NewIndex()), width);
  } else {
    ForgetAll();
  }
  if (width > widest_) widest_ = width;
  if (auto_refresh_) RefreshExtent(services);
}

void ListBoxEx::RemoveItem(int16_t intIndex) {
  // The kept widths are those a new measure gives unless the items changed past the control
  // (through its widget) or the measurement's font changed; then the removed text is measured,
  // and the other items too when the widest goes. The item is read first either way, so a
  // missing one fails there (381).
  HostServices& services = site().services();
  const bool kept = WidthsKept(services);
  std::u16string text;
  if (!kept || intIndex < 0 || intIndex >= box_->ListCount()) text = box_->List(intIndex);
  box_->RemoveItem(intIndex);
  const auto at = static_cast<size_t>(intIndex);
  const int32_t width = kept ? widths_[at] : Measure(services, text);
  if (kept) {
    Forget(at);
  } else {
    ForgetAll();
  }
  if (width >= widest_) widest_ = kept ? WidestRemembered() : MeasureAll();
  if (auto_refresh_) RefreshScrollBar();
}

void ListBoxEx::Clear() {
  box_->Clear();
  ForgetAll();
  widest_ = 0;
  // Runs even when automatic refresh is off; with widest_ at 0 the extent becomes 0.
  RefreshScrollBar();
}

void ListBoxEx::RefreshScrollBar() { RefreshExtent(site().services()); }

void ListBoxEx::RefreshExtent(HostServices& services) {
  const float pixels = box_->Width() / services.TwipsPerPixelY();
  const int32_t extent = pixels >= static_cast<float>(widest_) ? 0 : widest_;
  // Set again only when it changes: the same extent shows nothing new.
  if (box_->HorizontalExtent() != extent) box_->SetHorizontalExtent(extent);
}

void ListBoxEx::RebuildList() {
  // The widget is cleared directly: the widest width stays and the extent is not refreshed.
  box_->Clear();
  ForgetAll();
  if (fields_.list_texts.empty()) return;
  // Index 0 appends, so the items keep the order of the text. The list is already empty at this
  // point, so an error from the split leaves it empty.
  for (std::u16string& item : DelimitedSplit(fields_.list_texts)) AddItem(std::move(item), 0);
  site().Refresh();
}

// --- lifecycle ------------------------------------------------------------------------

void ListBoxEx::InitProperties() {
  InitListFields();
  kAutoRefreshScrollBar.Init(*this);
  widest_ = 0;
}

void ListBoxEx::ReadProperties(const PropertyBag& bag) {
  ReadOrder().Read(*this, bag);
  ReadListFields(bag);
  LoadList(bag);
}

void ListBoxEx::WriteProperties(PropertyBag& bag) {
  WriteOrder().Write(*this, bag);
  WriteListFields(bag);
}

// Changes the width that RefreshScrollBar compares with; the next refresh takes the new width into
// account.
void ListBoxEx::Resize() { box_->Move(0, 0, site().Width(), site().Height()); }

}  // namespace dremal
