/*
 * Runs two list boxes with a column of buttons between them that carries items across, and a
 * second column that reorders the right list. Move clicks and the add, remove and clear methods
 * change the lists and then call EnableButtons, which works out the buttons' states afresh from
 * the two counts and the right list's selection. Sorting passes a list's texts through a hidden
 * sorted list box. MoveAll and SortList share texts_ as scratch space, refilled before each use,
 * so its content means nothing between calls. Resize sets the list widths first and derives the
 * columns' places from them.
 */
#include "dremal/controls/lists/move_list.h"

#include <array>
#include <utility>

#include "dremal/framework/error.h"
#include "dremal/framework/text.h"

namespace dremal {

namespace {

constexpr int32_t kToolboxPicture = 30000;
// The row adds up with gaps of 105: the left list ends at 1815, the move buttons run from 1920 to
// 2295, the right list from 2400 to 4095, and the reorder buttons from 4200 to 5055, the design
// width.
constexpr float kDesignWidth = 5055, kDesignHeight = 1860;

// The design: place and size of each widget (twips).
struct Place {
  float left, top, width, height;
};
constexpr Place kLeftDesign{0, 0, 1815, 1860};
// Narrower than the left list in the design, but Resize gives both the same width: 1755 each at
// the design size.
constexpr Place kRightDesign{2400, 0, 1695, 1860};
constexpr Place kDummyDesign{1800, 840, 615, 240};
constexpr int16_t kButtonsPerColumn = 4;
constexpr float kMoveLeft = 1920, kMoveWidth = 375, kMoveHeight = 255;
constexpr std::array<float, kButtonsPerColumn> kMoveTops{240, 600, 960, 1320};
constexpr std::array<const char16_t*, kButtonsPerColumn> kMoveCaptions{u">>", u">", u"<", u"<<"};
constexpr float kUpDownLeft = 4200, kUpDownWidth = 855, kUpDownHeight = 375;
constexpr std::array<float, kButtonsPerColumn> kUpDownTops{0, 480, 960, 1440};
constexpr std::array<const char16_t*, kButtonsPerColumn> kUpDownCaptions{u"Top", u"Up", u"Down",
                                                                         u"Bottom"};

// The move buttons, by index.
constexpr int16_t kMoveAllRight = 0, kMoveOneRight = 1, kMoveOneLeft = 2, kMoveAllLeft = 3;
// The reorder buttons, by index.
constexpr int16_t kToTop = 0, kUp = 1, kDown = 2, kToBottom = 3;
// Move buttons below this index follow the left list, the others the right list.
constexpr int16_t kFirstLeftwardMove = 2;

// The layout's gap between the widgets of a row or column, and the three and two gaps.
constexpr float kGap = 105, kThreeGaps = 315, kTwoGaps = 210;

const MoveListFields kFirst;

void PlaceWidget(Widget& w, const Place& p) { w.Move(p.left, p.top, p.width, p.height); }

// The tops and captions are matched to the buttons by index, and the loop runs to
// kButtonsPerColumn, so the widget array must have been created with at least that many members.
void DesignButtons(WidgetArray<CommandButton>& buttons, float left, float width, float height,
                   const std::array<float, kButtonsPerColumn>& tops,
                   const std::array<const char16_t*, kButtonsPerColumn>& captions) {
  for (int16_t i = 0; i < kButtonsPerColumn; ++i) {
    CommandButton& b = buttons.Item(i);
    b.Move(left, tops[static_cast<size_t>(i)], width, height);
    b.SetCaption(captions[static_cast<size_t>(i)]);
  }
}

// Fills `texts` with the list's texts, from the first to the last.
void TextsOf(const ListBox& list, std::vector<std::u16string>& texts) {
  // Clearing keeps the vector's capacity, so a buffer used again and again, as texts_ is, need not
  // allocate each time.
  texts.clear();
  texts.reserve(static_cast<size_t>(list.ListCount()));
  for (int16_t i = 0; i < list.ListCount(); ++i) texts.push_back(list.List(i));
}

// The elements of `array` from index 0 to its upper bound, as texts (see LAddArray).
std::vector<std::u16string> ArrayTexts(const Variant& array) {
  if (array.type() != Variant::Type::kArray) throw Error::Standard(kErrTypeMismatch);
  const VariantArray& a = array.array();
  // An array that starts above 0 has no element 0 to begin from, so it is refused outright instead
  // of being read from its first element.
  if (a.lower_bound > 0) throw Error::Standard(kErrSubscript);
  std::vector<std::u16string> texts;
  // Element i sits at items[i - lower_bound]; the elements below index 0 are left out.
  const size_t first = static_cast<size_t>(-static_cast<int64_t>(a.lower_bound));
  // With a lower bound of -1 and three elements, first is 1 and the elements at indexes 0 and 1
  // are taken. An array that lies wholly below index 0 gives no texts and no error.
  for (size_t at = first; at < a.items.size(); ++at) texts.push_back(a.items[at].ToText());
  return texts;
}

// Puts the members after the first below it, 105 twips apart, at `left`.
void StackColumn(WidgetArray<CommandButton>& buttons, float left) {
  // The first button is the anchor: its top and height must be final before this runs. With a top
  // of 240 and a height of 255 the others land at 600, 960 and 1320, the same places as in the
  // design.
  const CommandButton& first = buttons.Item(0);
  for (int16_t i = 1; i < buttons.Count(); ++i) {
    CommandButton& b = buttons.Item(i);
    b.SetTop(first.Top() + static_cast<float>(i) * (first.Height() + kGap));
    b.SetLeft(left);
  }
}

// Hands over the index rather than the button, because the click handlers and the enabling rule
// both decide by index.
template <class Fn>
void ForEachButton(WidgetArray<CommandButton>& buttons, Fn&& fn) {
  for (int32_t i = 0; i < buttons.Count(); ++i) fn(static_cast<int16_t>(i));
}

// Modifiers such as Hidden, Required and ByRef belong to the entry just before them in the chain,
// so a new entry must go after an existing entry's modifiers, not between them.
MemberTable BuildTable() {
  using T = MoveList;
  MemberTableBuilder<T> b(u"MoveList");
  AddProperty(b, T::kLList, &T::LList, &T::SetLList);
  AddProperty(b, T::kRList, &T::RList, &T::SetRList);
  AddProperty(b, T::kLListIndex, &T::LListIndex, &T::SetLListIndex);
  AddProperty(b, T::kRListIndex, &T::RListIndex, &T::SetRListIndex)
      .Property(u"LSelCount", &T::LSelCount)
      .Hidden()
      .Property(u"RSelCount", &T::RSelCount)
      .Hidden()
      .Property(u"LListCount", &T::LListCount)
      .Hidden()
      .Property(u"RListCount", &T::RListCount)
      .Hidden();
  AddProperty(b, T::kLSelected, &T::LSelected, &T::SetLSelected);
  AddProperty(b, T::kRSelected, &T::RSelected, &T::SetRSelected);
  AddProperty(b, T::kLItemData, &T::LItemData, &T::SetLItemData);
  AddProperty(b, T::kRItemData, &T::RItemData, &T::SetRItemData);
  AddProperty(b, T::kLSorted, &T::LSorted, &T::SetLSorted);
  AddProperty(b, T::kRSorted, &T::RSorted, &T::SetRSorted);
  AddProperty(b, T::kListFont, &T::ListFont, &T::SetListFont);
  AddProperty(b, T::kButtonFont, &T::ButtonFont, &T::SetButtonFont)
      .Method(u"LAddItem", &T::LAddItem, {u"Item", u"Index"})
      .Method(u"RAddItem", &T::RAddItem, {u"Item", u"Index"})
      .Method(u"LRemoveItem", &T::LRemoveItem, {u"Index"})
      .Method(u"RRemoveItem", &T::RRemoveItem, {u"Index"})
      .Method(u"LClear", &T::LClear)
      .Method(u"RClear", &T::RClear)
      .Method(u"Clear", &T::Clear)
      .Method(u"LSort", &T::LSort)
      .Method(u"RSort", &T::RSort)
      .Method(u"Sort", &T::Sort)
      // The array is the caller's own (by reference); the control only reads it.
      .Method(u"LAddArray", &T::LAddArray, {u"New_ItemArray"})
      .Required(0)
      .ByRef(0)
      .Method(u"RAddArray", &T::RAddArray, {u"New_ItemArray"})
      .Required(0)
      .ByRef(0)
      .PersistenceEvents(1);
  return b.Build();
}

}  // namespace

using V = MoveList;
using F = MoveListFields;
// Shared by the members that pass straight through to a list box. None of them appears in Fonts or
// SortFlags below, so the lists' contents and selections are not saved with the control.
constexpr PropOptions kListMember{.flags = kPropHidden | kPropRunTimeOnly};
const IndexedProp<V, std::u16string> V::kLList{u"LList",          &V::left, &ListBox::List,
                                               &ListBox::SetList, u"",      kListMember};
const IndexedProp<V, std::u16string> V::kRList{u"RList",          &V::right, &ListBox::List,
                                               &ListBox::SetList, u"",       kListMember};
const Prop<V, int16_t> V::kLListIndex{u"LListIndex",          &V::left, &ListBox::ListIndex,
                                      &ListBox::SetListIndex, -1,       kListMember};
const Prop<V, int16_t> V::kRListIndex{u"RListIndex",          &V::right, &ListBox::ListIndex,
                                      &ListBox::SetListIndex, -1,        kListMember};
const IndexedProp<V, bool> V::kLSelected{u"LSelected",          &V::left, &ListBox::Selected,
                                         &ListBox::SetSelected, false,    kListMember};
const IndexedProp<V, bool> V::kRSelected{u"RSelected",          &V::right, &ListBox::Selected,
                                         &ListBox::SetSelected, false,     kListMember};
const IndexedProp<V, int32_t> V::kLItemData{u"LItemData",          &V::left, &ListBox::ItemData,
                                            &ListBox::SetItemData, 0,        kListMember};
const IndexedProp<V, int32_t> V::kRItemData{u"RItemData",          &V::right, &ListBox::ItemData,
                                            &ListBox::SetItemData, 0,         kListMember};
const Prop<V, Bool16> V::kLSorted{u"LSorted", &V::fields_, &F::l_sorted, kFirst.l_sorted};
const Prop<V, Bool16> V::kRSorted{u"RSorted", &V::fields_, &F::r_sorted, kFirst.r_sorted};
// Kept, returned and saved only: the widgets keep the font of the control's design.
const Prop<V, FontPtr> V::kListFont{u"ListFont", &V::list_font_, nullptr};
const Prop<V, FontPtr> V::kButtonFont{u"ButtonFont", &V::button_font_, nullptr};

namespace {

// The saved properties: the fonts, then the sort flags (a load runs the enabling rule between
// them).
const SavedProps<MoveList>& Fonts() {
  // Built on first use, by which time the descriptors above have been initialised.
  static const SavedProps<MoveList> order{V::kListFont, V::kButtonFont};
  return order;
}
const SavedProps<MoveList>& SortFlags() {
  static const SavedProps<MoveList> order{V::kLSorted, V::kRSorted};
  return order;
}

}  // namespace

MoveList::MoveList(ControlSite& host_site)
    : Control(host_site),
      // Made in the order of their tab indexes (0, 1 to 4, 5, 6 to 9, 10).
      left_(host_site.widgets().CreateListBox(u"lstLeft")),
      move_(host_site.widgets().CreateCommandButtonArray(u"cmdMove", kButtonsPerColumn)),
      right_(host_site.widgets().CreateListBox(u"lstRight")),
      up_down_(host_site.widgets().CreateCommandButtonArray(u"cmdUpDown", kButtonsPerColumn)),
      dummy_(host_site.widgets().CreateListBox(u"lstDummy", /*sorted=*/true)),
      list_font_(host_site.ambient().Font()->Clone()),
      button_font_(host_site.ambient().Font()->Clone()) {
  PlaceWidget(*left_, kLeftDesign);
  PlaceWidget(*right_, kRightDesign);
  PlaceWidget(*dummy_, kDummyDesign);
  // Used for sorting only and kept off the screen, though FindWidget still includes it in its
  // search.
  dummy_->SetVisible(false);
  DesignButtons(*move_, kMoveLeft, kMoveWidth, kMoveHeight, kMoveTops, kMoveCaptions);
  DesignButtons(*up_down_, kUpDownLeft, kUpDownWidth, kUpDownHeight, kUpDownTops, kUpDownCaptions);
  // Each handler holds its own copy of i and a plain pointer to this control, so the control has
  // to stay at the same address for as long as its buttons can raise clicks.
  ForEachButton(*move_,
                [this](int16_t i) { move_->Item(i).on_click = [this, i] { MoveClicked(i); }; });
  ForEachButton(*up_down_, [this](int16_t i) {
    up_down_->Item(i).on_click = [this, i] { UpDownClicked(i); };
  });
  // lstLeft has no handler: selecting there changes no button.
  right_->on_click = [this] { EnableButtons(); };
}

const ControlClass& MoveList::Class() {
  static const ControlClass c =
      ClassOf<MoveList>(u"MoveList", kDesignWidth, kDesignHeight, kToolboxPicture);
  return c;
}

const MemberTable& MoveList::Table() {
  static const MemberTable table = BuildTable();
  return table;
}

Widget* MoveList::FindWidget(std::u16string_view name, std::optional<int16_t> index) {
  for (WidgetArray<CommandButton>* buttons : {move_.get(), up_down_.get()}) {
    if (EqualsIgnoreCase(name, buttons->Item(0).Name())) {
      // The buttons of a column share one name, so the name alone does not pick a widget: without
      // an index, or with one the array lacks, the answer is null and the list boxes are not
      // tried.
      return index && buttons->Has(*index) ? &buttons->Item(*index) : nullptr;
    }
  }
  return MatchWidget(name, index, {left_.get(), right_.get(), dummy_.get()});
}

// --- the enabling rule and the buttons ------------------------------------------------

void MoveList::EnableButtons() {
  // With three items on the left and none on the right, ">>" and ">" are enabled, "<" and "<<" are
  // disabled, and so are the four reorder buttons, since nothing can be selected on the right.
  const bool left_holds = left_->ListCount() > 0;
  const bool right_holds = right_->ListCount() > 0;
  ForEachButton(*move_, [&](int16_t i) {
    move_->Item(i).SetEnabled(i < kFirstLeftwardMove ? left_holds : right_holds);
  });
  // Looks at whether something is selected, not where: Up stays enabled on the first item, and
  // UpDownClicked ignores that click.
  const bool right_selected = right_->SelCount() > 0;
  ForEachButton(*up_down_, [&](int16_t i) { up_down_->Item(i).SetEnabled(right_selected); });
}

void MoveList::MoveAll(ListBox& from, ListBox& to) {
  if (from.ListCount() == 0) return;
  // The target takes them all or none (Error 5 past 32,767 items): no item is lost or doubled.
  TextsOf(from, texts_);
  to.AddItems(texts_);
  from.Clear();
}

void MoveList::MoveSelected(ListBox& from, ListBox& to) {
  const int16_t s = from.ListIndex();
  if (s < 0) return;
  // Added before it is removed: if the target refuses the item, the source still has it. The text
  // must also be read first, because after the removal index s belongs to the next item or to
  // none.
  to.AddItem(from.List(s));
  from.RemoveItem(s);
}

void MoveList::MoveClicked(int16_t index) {
  switch (index) {
    case kMoveAllRight:
      MoveAll(*left_, *right_);
      break;
    case kMoveOneRight:
      MoveSelected(*left_, *right_);
      break;
    case kMoveOneLeft:
      MoveSelected(*right_, *left_);
      break;
    case kMoveAllLeft:
      MoveAll(*right_, *left_);
      break;
    default:
      break;
  }
  // Runs after each move because both counts may have changed. When ">>" empties the left list
  // into an empty right one, the two rightward buttons go off and the two leftward ones come on.
  EnableButtons();
}

void MoveList::UpDownClicked(int16_t index) {
  ListBox& r = *right_;
  const int16_t s = r.ListIndex();
  if (s < 0) return;
  // Taken before any item is removed. To Bottom removes one and appends one, so the count ends as
  // it began and this is still the index of the last place.
  const int16_t last = static_cast<int16_t>(r.ListCount() - 1);
  const auto exchange = [&r](int16_t a, int16_t b) {
    // Kept as a separate copy, since the next statement overwrites place a.
    std::u16string text_a = r.List(a);
    r.SetList(a, r.List(b));
    r.SetList(b, std::move(text_a));
  };
  // Selecting the new place raises lstRight's Click, which runs the enabling rule.
  switch (index) {
    case kToTop:
      if (s < 1) return;
      {
        std::u16string text = r.List(s);
        // Removing before adding keeps the count from rising above its present value, so even a
        // list at its item limit can be reordered. With A, B, C and C selected, the result is C,
        // A, B.
        r.RemoveItem(s);
        r.AddItem(std::move(text), 0);
      }
      r.SetListIndex(0);
      break;
    case kUp:
      if (s < 1) return;
      exchange(s, static_cast<int16_t>(s - 1));
      // The selection follows the moved text, so clicking Up again carries the same item one place
      // further.
      r.SetListIndex(static_cast<int16_t>(s - 1));
      break;
    case kDown:
      if (s >= last) return;
      exchange(s, static_cast<int16_t>(s + 1));
      r.SetListIndex(static_cast<int16_t>(s + 1));
      break;
    case kToBottom:
      if (s >= last) return;
      {
        std::u16string text = r.List(s);
        r.RemoveItem(s);
        r.AddItem(std::move(text));
      }
      r.SetListIndex(last);
      break;
    default:
      break;
  }
}

// --- adding, removing, sorting --------------------------------------------------------

void MoveList::AddItemTo(ListBox& list, TextArg item, const Variant& index, Bool16 sorted) {
  std::optional<int16_t> at;
  // A missing index stays empty and leaves the place to the list box, which is different from
  // passing 0 for the top. The conversion comes before the add, so an index that cannot be
  // converted leaves the list as it was.
  if (!index.IsMissing()) at = index.ToInt16();
  list.AddItem(std::move(item), at);
  EnableButtons();
  // With the flag on, the sort decides the item's final place, so the caller's index has a lasting
  // effect only when the flag is off.
  if (sorted == kTrue16) SortList(list);
}

void MoveList::LAddItem(TextArg Item, Variant Index) {
  AddItemTo(*left_, std::move(Item), Index, fields_.l_sorted);
}

void MoveList::RAddItem(TextArg Item, Variant Index) {
  AddItemTo(*right_, std::move(Item), Index, fields_.r_sorted);
}

void MoveList::LRemoveItem(int16_t Index) {
  left_->RemoveItem(Index);
  EnableButtons();
}

void MoveList::RRemoveItem(int16_t Index) {
  right_->RemoveItem(Index);
  EnableButtons();
}

void MoveList::LClear() {
  left_->Clear();
  EnableButtons();
}

void MoveList::RClear() {
  right_->Clear();
  EnableButtons();
}

void MoveList::Clear() {
  left_->Clear();
  right_->Clear();
  EnableButtons();
}

void MoveList::SortList(ListBox& list) {
  // Through the hidden sorted list box, which keeps what it is given in its order.
  dummy_->Clear();
  // texts_ is used twice here: it carries the list's order into the hidden box, then the sorted
  // order back. Given b, a, c, it returns a, b, c. The list is cleared only after the hidden box
  // has taken all the texts.
  TextsOf(list, texts_);
  dummy_->AddItems(texts_);
  list.Clear();
  TextsOf(*dummy_, texts_);
  list.AddItems(texts_);
  // Leaves no second copy of the texts in the hidden box once the sort is done.
  dummy_->Clear();
}

void MoveList::LSort() { SortList(*left_); }
void MoveList::RSort() { SortList(*right_); }

void MoveList::Sort() {
  LSort();
  RSort();
}

void MoveList::AddArrayTo(ListBox& list, const Variant& array, Bool16 sorted) {
  // Every element is converted before any is added, and the list box refuses what it cannot
  // hold as a whole: a failing call adds nothing.
  std::vector<std::u16string> texts = ArrayTexts(array);
  list.AddItems(texts);
  EnableButtons();
  if (sorted == kTrue16) SortList(list);
}

void MoveList::LAddArray(Variant New_ItemArray) {
  AddArrayTo(*left_, New_ItemArray, fields_.l_sorted);
}

void MoveList::RAddArray(Variant New_ItemArray) {
  AddArrayTo(*right_, New_ItemArray, fields_.r_sorted);
}

// --- the lists' own members -----------------------------------------------------------

void MoveList::SetLList(int16_t Index, TextArg v) { kLList.Set(*this, Index, std::move(v)); }
void MoveList::SetRList(int16_t Index, TextArg v) { kRList.Set(*this, Index, std::move(v)); }
void MoveList::SetLListIndex(int16_t v) { kLListIndex.Set(*this, v); }
// Selecting on the right raises that list's Click, which runs EnableButtons, so the reorder
// buttons also follow a selection made by code.
void MoveList::SetRListIndex(int16_t v) { kRListIndex.Set(*this, v); }
void MoveList::SetLSelected(int16_t Index, bool v) { kLSelected.Set(*this, Index, v); }
void MoveList::SetRSelected(int16_t Index, bool v) { kRSelected.Set(*this, Index, v); }
void MoveList::SetLItemData(int16_t Index, int32_t v) { kLItemData.Set(*this, Index, v); }
void MoveList::SetRItemData(int16_t Index, int32_t v) { kRItemData.Set(*this, Index, v); }

// --- saved fields ---------------------------------------------------------------------

void MoveList::SetLSorted(Bool16 v) { kLSorted.Set(*this, v); }
// Stores the flag and sorts nothing by itself: items already in the list keep their order until
// the next add through a method, or a call to RSort or Sort.
void MoveList::SetRSorted(Bool16 v) { kRSorted.Set(*this, v); }

void MoveList::SetListFont(FontPtr f) {
  // The check has to see the font before the next line moves it away; a refusal leaves the font
  // held so far.
  kListFont.Named(*this, [&] { RequireFont(f); });
  kListFont.Set(*this, std::move(f));
}

void MoveList::SetButtonFont(FontPtr f) {
  kButtonFont.Named(*this, [&] { RequireFont(f); });
  kButtonFont.Set(*this, std::move(f));
}

void MoveList::InitProperties() {
  Fonts().Init(*this);
  SortFlags().Init(*this);
}

void MoveList::ReadProperties(const PropertyBag& bag) {
  Fonts().Read(*this, bag);
  // Items are not among the saved properties, so a newly made control has two empty lists at this
  // point and all eight buttons are disabled.
  EnableButtons();
  SortFlags().Read(*this, bag);
}

void MoveList::WriteProperties(PropertyBag& bag) {
  Fonts().Write(*this, bag);
  SortFlags().Write(*this, bag);
}

// --- layout ---------------------------------------------------------------------------

void MoveList::Resize() {
  // Single precision throughout; each step reads what the earlier steps set.
  const float w = site().Width();
  const float h = site().Height();
  CommandButton& move0 = move_->Item(0);
  CommandButton& up_down0 = up_down_->Item(0);
  const float wm = move0.Width();
  const float wu = up_down0.Width();

  left_->SetHeight(h);
  right_->SetHeight(h);
  // At the design width the buttons and gaps take 855 + 375 + 315 = 1545 of 5055, leaving 3510, or
  // 1755 for each list.
  const float list_width = (w - (wu + wm + kThreeGaps)) / 2;
  // At a total width of 1545 or less nothing is left for the lists, and the left one keeps the
  // width it had.
  if (list_width > 0) left_->SetWidth(list_width);
  // Copied from the left list instead of list_width, so the two stay equal even when the step
  // above was skipped.
  right_->SetWidth(left_->Width());
  // With lists of 1755 the right one starts at 1755 + 375 + 210 = 2340 and ends at 4095, one gap
  // before the reorder buttons at 4200.
  right_->SetLeft(left_->Width() + wm + kTwoGaps);

  // A column too tall for the control keeps its first button's top.
  const float move_top = (h - (move0.Height() * kButtonsPerColumn + kThreeGaps)) / 2;
  // Centres the column. At a height of 1860 the four buttons and three gaps take 4 * 255 + 315 =
  // 1335, so the first top is 262.5.
  if (move_top > 0) move0.SetTop(move_top);
  move0.SetLeft(left_->Width() + kGap);
  // Must follow the two settings of move0, because the other buttons take their tops from it:
  // 622.5 for the second when the first is at 262.5.
  StackColumn(*move_, left_->Width() + kGap);

  // The same centring with taller buttons: 4 * 375 + 315 = 1815, which leaves a first top of 22.5
  // at a height of 1860.
  const float up_down_top = (h - (up_down0.Height() * kButtonsPerColumn + kThreeGaps)) / 2;
  if (up_down_top > 0) up_down0.SetTop(up_down_top);
  if (w - wu > 0) up_down0.SetLeft(w - wu);
  StackColumn(*up_down_, w - wu);
}

}  // namespace dremal
