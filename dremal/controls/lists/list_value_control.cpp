/*
 * Ties a list widget to a small set of saved fields. The property setters go through static
 * descriptors that pair a name with either a widget accessor or a member of fields_. Assigning
 * ListTexts stores the text and refills the widget from it; assigning ItemDataNums stores the text
 * and spreads its numbers over the items the widget holds at that moment, so the list has to exist
 * first. LoadList keeps the same order, items, numbers, then selection, because each step works on
 * what the step before left in the widget. Nothing here copies the widget's items back into the
 * fields.
 */
#include "dremal/controls/lists/list_value_control.h"

#include "dremal/controls/common/delimited_split.h"
#include "dremal/framework/number_text.h"

namespace dremal {

namespace {

constexpr CatalogEntry kTexts[] = {
    {kMsgIrregularString, u"不正な文字列です", u"Irregal string."},
    {kMsgDefaultBelowMinusOne, u"-1以上の値を入力して下さい", u"Enter not less than -1 ."},
    {kMsgDefaultBeyondLastItem, u"現在のリスト番号の最大値を越えています",
     u"Out of now maximum list number."},
};

constexpr MessageCatalog kCatalog(kTexts);

// Supplies the descriptors' defaults from the struct's own initialisers, so a default is changed
// in one place. It stands above the descriptors because objects at this scope are initialised in
// the order they are written.
const ListValueFields kFirst;

// No sign, space or decimal point passes: "13|27" does, "-1" does not. A run of digits too long
// for 32 bits also passes and is caught later, in AssignItemData.
bool IsItemDataCharacter(char16_t c) { return (c >= u'0' && c <= u'9') || c == kListDelimiter; }

}  // namespace

using L = ListValueControl;
using F = ListValueFields;
const Prop<L, Color> L::kBackColor{u"BackColor", &L::list, &ListWidget::BackColor,
                                   &ListWidget::SetBackColor, kColorWindowBackground};
const Prop<L, Color> L::kForeColor{u"ForeColor", &L::list, &ListWidget::ForeColor,
                                   &ListWidget::SetForeColor, kColorWindowText};
const Prop<L, FontPtr> L::kFont{u"Font", &L::list, &ListWidget::Font, &ListWidget::SetFont,
                                nullptr};
const Prop<L, bool> L::kEnabled{u"Enabled", &L::list, &ListWidget::Enabled, &ListWidget::SetEnabled,
                                true};
const Prop<L, int16_t> L::kIMEMode{u"IMEMode",
                                   &L::list,
                                   &ListWidget::IMEMode,
                                   &ListWidget::SetIMEMode,
                                   0,
                                   {.enumeration = u"DremalIMEMode"}};
const IndexedProp<L, int32_t> L::kItemData{u"ItemData", &L::list, &ListWidget::ItemData,
                                           &ListWidget::SetItemData, 0};
const IndexedProp<L, std::u16string> L::kList{u"List", &L::list, &ListWidget::List,
                                              &ListWidget::SetList, u""};
const Prop<L, int16_t> L::kListIndex{
    u"ListIndex",          &L::list, &ListWidget::ListIndex, &ListWidget::SetListIndex, -1,
    {.flags = kPropHidden}};
// Reads and writes the same widget index as kListIndex; what differs is the name under which a
// change is notified.
const Prop<L, int16_t> L::kValue{u"Value",
                                 &L::list,
                                 &ListWidget::ListIndex,
                                 &ListWidget::SetListIndex,
                                 -1,
                                 {.flags = kPropHidden}};
const Prop<L, int16_t> L::kDefaultValue{u"DefaultValue",
                                        &L::fields_,
                                        &F::default_value,
                                        kFirst.default_value,
                                        {.flags = kPropDesignTimeOnly}};
// Saved in this spelling; the bag's keys ignore case, so "ItemDataNums" loads too.
const Prop<L, std::u16string> L::kItemDataNums{u"ItemDataNums",
                                               &L::fields_,
                                               &F::item_data_nums,
                                               kFirst.item_data_nums,
                                               {.key = u"ItemdataNums"}};
const Prop<L, std::u16string> L::kListTexts{u"ListTexts", &L::fields_, &F::list_texts,
                                            kFirst.list_texts};

namespace {

// The shared fields, in the order every list control reads and writes them.
const SavedProps<ListValueControl>& ListFields() {
  // Built on the first call rather than at start-up, so it does not depend on the order in which
  // different source files initialise their descriptors; kKeyName and kSectionName are not defined
  // here.
  static const SavedProps<ListValueControl> order{L::kDefaultValue, L::kItemDataNums, L::kKeyName,
                                                  L::kListTexts, L::kSectionName};
  return order;
}

}  // namespace

const MessageCatalog& ListValueControl::Catalog() { return kCatalog; }

void ListValueControl::ShowMessage(int32_t id) {
  ShowErrorBox(site(), kCatalog, kCatalog.Get(id, site()));
}

void ListValueControl::ForwardKeys(Event<int16_t, int16_t>& down, Event<int16_t>& press,
                                   Event<int16_t, int16_t>& up) {
  // The handlers keep references to the three events, so those must live as long as the handlers
  // stay installed.
  list_->on_key_down = [&down](int16_t& key_code, int16_t& shift) { down(key_code, shift); };
  list_->on_key_press = [&press](int16_t& key_ascii) { press(key_ascii); };
  list_->on_key_up = [&up](int16_t& key_code, int16_t& shift) { up(key_code, shift); };
}

// --- appearance -----------------------------------------------------------------------

void ListValueControl::SetBackColor(Color c) { kBackColor.Set(*this, c); }
void ListValueControl::SetForeColor(Color c) { kForeColor.Set(*this, c); }

void ListValueControl::SetFont(FontPtr f) {
  kFont.Named(*this, [&] { RequireFont(f); });
  kFont.Set(*this, std::move(f));
}

void ListValueControl::SetEnabled(bool v) { kEnabled.Set(*this, v); }

void ListValueControl::SetIMEMode(int32_t v) {
  // The range check has to come before the cast: 70000 would otherwise be cut down to 4464 and
  // stored as if it were a valid mode.
  kIMEMode.Named(*this, [&] { RequireInt16(v); });
  kIMEMode.Set(*this, static_cast<int16_t>(v));
}

// --- items and selection --------------------------------------------------------------

void ListValueControl::SetItemData(int16_t index, int32_t v) { kItemData.Set(*this, index, v); }

void ListValueControl::SetList(int16_t index, TextArg v) { kList.Set(*this, index, std::move(v)); }

void ListValueControl::SetListIndex(int16_t v) { kListIndex.Set(*this, v); }
void ListValueControl::SetValue(int16_t v) { kValue.Set(*this, v); }

// --- the delimited texts --------------------------------------------------------------

void ListValueControl::SetDefaultValue(int16_t v) {
  RequireDesignTime();
  if (v < -1) {
    ShowMessage(kMsgDefaultBelowMinusOne);
    return;
  }
  // With two items, -1, 0 and 1 get past this test and 2 does not. An empty list gives a bound of
  // -1, so "no selection" is then the one default accepted.
  if (v > list_->ListCount() - 1) {
    ShowMessage(kMsgDefaultBeyondLastItem);
    return;
  }
  kDefaultValue.Set(*this, v);
  // Selecting through SetValue also notifies "Value"; RestoreDefault, which writes to the widget
  // directly, does not.
  SetValue(v);
}

void ListValueControl::SetItemDataNums(TextArg v) {
  // The whole text is scanned before anything is stored, so one bad character at the end still
  // leaves the old text and the old item numbers in place.
  for (char16_t c : v.text()) {
    if (!IsItemDataCharacter(c)) {
      ShowMessage(kMsgIrregularString);
      return;
    }
  }
  kItemDataNums.Set(*this, std::move(v));
  AssignItemData();
}

void ListValueControl::SetListTexts(TextArg v) {
  // Runs while v still holds its text, since the Set below moves it away. The check is virtual, so
  // a derived control can refuse a text here while the field and the list are unchanged.
  kListTexts.Named(*this, [&] { CheckListTexts(v.text()); });
  kListTexts.Set(*this, std::move(v));
  RebuildList();
}

void ListValueControl::RebuildList() {
  // Cleared before the split: a text that the split refuses leaves an empty list, not the items of
  // the previous text.
  list_->Clear();
  if (fields_.list_texts.empty()) return;
  for (std::u16string& item : DelimitedSplit(fields_.list_texts)) list_->AddItem(std::move(item));
  site().Refresh();
}

void ListValueControl::AssignItemData() {
  if (fields_.item_data_nums.empty()) return;
  const std::vector<std::u16string> values = DelimitedSplit(fields_.item_data_nums);
  const int16_t count = list_->ListCount();
  const int32_t locale = site().ambient().LocaleID();
  for (int16_t i = 0; i < count; ++i) {
    // Too few values fail part way: "13" against two items gives item 0 the number 13 and then
    // raises at item 1. Surplus values are never read.
    if (static_cast<size_t>(i) >= values.size()) throw Error::Standard(kErrSubscript);
    const ParseResult number = ParseNumber(values[static_cast<size_t>(i)], locale);
    // A text set through SetItemDataNums has passed the character check, but one read from a
    // property bag has not, so other characters can arrive here.
    if (number.status != ParseStatus::kOk) {
      ShowMessage(kMsgIrregularString);
      return;
    }
    list_->SetItemData(i, Variant::Double(number.value).ToInt32());
  }
  site().Refresh();
}

// --- stored value ---------------------------------------------------------------------

void ListValueControl::Cls() { list_->SetListIndex(-1); }
void ListValueControl::Refresh() { site().Refresh(); }
void ListValueControl::Store() {
  // The second item is stored as "1" and no selection as "-1", so storing an empty selection is
  // still something Restore can bring back.
  stored_value_ = Variant::Text(Variant::Int16(ListIndex()).ToText());
}

void ListValueControl::Restore() {
  if (stored_value_ == Variant::Text(u"")) return;
  // The index is not compared with the present list; if items have gone since Store, the widget
  // raises its own range error.
  list_->SetListIndex(stored_value_.ToInt16());
}

void ListValueControl::RestoreDefault() { list_->SetListIndex(fields_.default_value); }

// --- persistence ----------------------------------------------------------------------

void ListValueControl::InitListFields() { ListFields().Init(*this); }

void ListValueControl::ReadListFields(const PropertyBag& bag) { ListFields().Read(*this, bag); }

void ListValueControl::LoadList(const PropertyBag& bag) {
  // The fields keep what was read, so saving again loses nothing. A design the control cannot
  // apply raises to the host's load, naming the key at fault: a ListTexts the split refuses
  // (error 6), too few numbers (error 9) or one beyond 32 bits (error 6) in ItemDataNums, a
  // DefaultValue the rebuilt list does not have (the widget's error 380); what came before
  // stays applied.
  kListTexts.NamedKey(*this, bag, [&] { RebuildList(); });
  // AssignItemData walks the widget's items, so it has to follow the rebuild.
  kItemDataNums.NamedKey(*this, bag, [&] { AssignItemData(); });
  // Comes last because an index is valid only once its item exists.
  kDefaultValue.NamedKey(*this, bag, [&] { list_->SetListIndex(fields_.default_value); });
}

void ListValueControl::WriteListFields(PropertyBag& bag) const { ListFields().Write(*this, bag); }

}  // namespace dremal
