// What the list box and combo box models share: the items (text and item number), the selected
// index, the index added last, the sorted order, and the keys that move the selection. A change
// of the selected index, by code or by the user, raises on_click; items added or removed move
// the selection with its item silently (the errors are listed at ListWidget).
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "dremal/framework/block_sequence.h"
#include "dremal/framework/text.h"
#include "dremal/host/text_editing.h"
#include "dremal/host/widget_models/widget_model.h"

namespace dremal {

template <class I>
class ListWidgetModel : public TextWidgetModel<I> {
 public:
  static constexpr int16_t kMaxItems = 32767;

  explicit ListWidgetModel(const WidgetSpec& spec)
      : TextWidgetModel<I>(spec, kColorWindowBackground, kColorWindowText), sorted_(spec.sorted) {}

  int16_t ListCount() const override { return static_cast<int16_t>(items_.size()); }
  int16_t ListIndex() const override { return list_index_; }
  void SetListIndex(int16_t v) override {
    if (v < -1 || v >= ListCount()) throw Error::Standard(kErrInvalidPropertyValue);
    Select(v);
  }
  std::u16string List(int16_t index) const override { return items_[Checked(index)].text; }
  void SetList(int16_t index, TextArg v) override {
    items_[Checked(index)].text = std::move(v).text();
    ++items_version_;
    ItemsChanged();
    ItemTextShown(index);
  }
  int32_t ItemData(int16_t index) const override { return items_[Checked(index)].data; }
  void SetItemData(int16_t index, int32_t v) override { items_[Checked(index)].data = v; }
  int16_t NewIndex() const override { return new_index_; }
  void AddItem(TextArg item, std::optional<int16_t> index = std::nullopt) override {
    if (ListCount() == kMaxItems) throw Error::Standard(kErrInvalidCall);
    if (index && (*index < 0 || *index > ListCount())) throw Error::Standard(kErrInvalidCall);
    const size_t at = index     ? static_cast<size_t>(*index)
                      : sorted_ ? SortedPosition(item.text())
                                : items_.size();
    items_.Insert(at, Item{std::move(item).text(), 0});
    new_index_ = static_cast<int16_t>(at);
    if (list_index_ >= new_index_) ++list_index_;
    ++items_version_;
    ItemsChanged();
    ItemInsertedShown(new_index_);
  }
  void AddItems(std::span<std::u16string> items) override {
    if (items.empty()) return;
    if (items.size() > static_cast<size_t>(kMaxItems) - items_.size()) {
      throw Error::Standard(kErrInvalidCall);
    }
    size_t first_changed = 0;
    if (!sorted_) {
      first_changed = AppendAll(items);
    } else if (InOrder()) {
      first_changed = MergeSorted(items);
    } else {
      // A sorted list whose texts were changed out of order by List(i): one at a time, as
      // AddItem places each.
      for (std::u16string& item : items) AddItem(std::move(item));
      return;
    }
    ++items_version_;
    ItemsChanged();
    ItemsAddedShown(static_cast<int16_t>(first_changed));
  }
  void RemoveItem(int16_t index) override {
    if (index < 0 || index >= ListCount()) throw Error::Standard(kErrInvalidCall);
    items_.Erase(static_cast<size_t>(index));
    new_index_ = -1;
    if (list_index_ == index) {
      list_index_ = -1;
    } else if (list_index_ > index) {
      --list_index_;
    }
    ++items_version_;
    ItemsChanged();
    ItemRemovedShown(index);
  }
  void Clear() override {
    items_.Clear();
    new_index_ = -1;
    list_index_ = -1;
    ++items_version_;
    ItemsChanged();
    ItemsClearedShown();
  }
  uint64_t ItemsVersion() const override { return items_version_; }
  bool Sorted() const override { return sorted_; }
  int32_t IMEMode() const override { return ime_mode_; }
  void SetIMEMode(int32_t v) override { ime_mode_ = v; }

  void UserPick(int16_t index) override {
    if (index >= -1 && index < ListCount() && !UserLocked()) Select(index);
  }
  const std::u16string& TextAt(size_t index) const { return items_[index].text; }

 protected:
  // Selects `v` (a valid index or -1); on_click when it changed.
  virtual void Select(int16_t v) {
    if (v == list_index_) return;
    list_index_ = v;
    SelectionShown();
    if (this->on_click) this->on_click();
  }
  // Up, Down, Home and End move the selection.
  bool MoveSelection(int16_t key_code) {
    const int16_t last = static_cast<int16_t>(ListCount() - 1);
    int16_t to = list_index_;
    switch (key_code) {
      case kKeyUp:
        to = list_index_ < 0 ? 0 : static_cast<int16_t>(std::max(0, list_index_ - 1));
        break;
      case kKeyDown:
        to = static_cast<int16_t>(std::min<int>(last, list_index_ + 1));
        break;
      case kKeyHome:
        to = 0;
        break;
      case kKeyEnd:
        to = last;
        break;
      default:
        return false;
    }
    if (last >= 0 && !UserLocked()) Select(to);
    return true;
  }
  void HandleKey(int16_t key_code, int16_t) override { MoveSelection(key_code); }
  // A typed character selects the next item that starts with it (without regard to case).
  void SelectByInitial(char16_t c) {
    const auto n = static_cast<int>(items_.size());
    if (n == 0 || c < 0x20 || UserLocked()) return;
    for (int step = 1; step <= n; ++step) {
      const int i = (list_index_ + step + n) % n;
      const auto& t = items_[static_cast<size_t>(i)].text;
      if (!t.empty() && FoldCase(t[0]) == FoldCase(c)) {
        Select(static_cast<int16_t>(i));
        return;
      }
    }
  }
  virtual bool UserLocked() const { return false; }
  // Error 381 for an index the list does not hold.
  size_t Checked(int16_t index) const {
    if (index < 0 || index >= ListCount()) throw Error::Standard(kErrInvalidPropertyIndex);
    return static_cast<size_t>(index);
  }
  const std::u16string* SelectedText() const {
    return list_index_ < 0 ? nullptr : &items_[static_cast<size_t>(list_index_)].text;
  }
  int16_t FindText(std::u16string_view text) const {
    for (size_t i = 0; i < items_.size(); ++i) {
      if (EqualsIgnoreCase(items_[i].text, text)) return static_cast<int16_t>(i);
    }
    return -1;
  }

  // Appends `items`; the last one is NewIndex. Returns the first new item's index.
  size_t AppendAll(std::span<std::u16string> items) {
    const size_t first = items_.size();
    items_.Append(items.size(), [items](size_t i) { return Item{std::move(items[i]), 0}; });
    new_index_ = static_cast<int16_t>(items_.size() - 1);
    return first;
  }
  // Whether the items are in collation order (List(i) may have changed one out of it).
  bool InOrder() const {
    for (size_t i = 1; i < items_.size(); ++i) {
      if (ListWidget::CollatesBefore(items_[i].text, items_[i - 1].text)) return false;
    }
    return true;
  }
  // Adds `items` to a list in collation order: a stable sort of the items followed by the new
  // ones puts each new item after every equal one, as adding them one at a time does. The
  // selection stays with its item; NewIndex is the last new item's place. Returns the first
  // index whose item is new or moved.
  size_t MergeSorted(std::span<std::u16string> items) {
    const size_t first_new = AppendAll(items);
    const size_t n = items_.size();
    // Every text folded once into one buffer: comparing folded texts unit by unit is the
    // collation of CollatesBefore, and the sort then reads one block of memory.
    struct Entry {
      size_t offset, length, from;
    };
    size_t units = 0;
    for (size_t i = 0; i < n; ++i) units += items_[i].text.size();
    std::u16string folded;
    folded.reserve(units);
    std::vector<Entry> order;
    order.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      const std::u16string& t = items_[i].text;
      order.push_back({folded.size(), t.size(), i});
      for (char16_t c : t) folded.push_back(FoldCase(c));
    }
    const std::u16string_view all(folded);
    std::stable_sort(order.begin(), order.end(), [all](const Entry& a, const Entry& b) {
      return all.substr(a.offset, a.length) < all.substr(b.offset, b.length);
    });
    std::vector<Item> sorted;
    sorted.reserve(n);
    size_t first_moved = first_new;
    int16_t selection = -1;
    for (size_t at = 0; at < n; ++at) {
      const size_t from = order[at].from;
      sorted.push_back(std::move(items_[from]));
      if (from != at && at < first_moved) first_moved = at;
      if (from == n - 1) new_index_ = static_cast<int16_t>(at);
      if (list_index_ >= 0 && from == static_cast<size_t>(list_index_)) {
        selection = static_cast<int16_t>(at);
      }
    }
    list_index_ = selection;
    items_.Clear();
    items_.Append(sorted.size(), [&sorted](size_t i) { return std::move(sorted[i]); });
    return first_moved;
  }

  // The model's own follow-up of a change of the items, before the view shows them.
  virtual void ItemsChanged() {}
  // A view shows the change of the items, then the selection, which may have moved with them.
  virtual void ItemInsertedShown(int16_t index) { (void)index; }
  virtual void ItemRemovedShown(int16_t index) { (void)index; }
  virtual void ItemTextShown(int16_t index) { (void)index; }
  virtual void ItemsClearedShown() {}
  // The items from `first` on are new or moved (AddItems).
  virtual void ItemsAddedShown(int16_t first) { (void)first; }
  virtual void SelectionShown() {}

  struct Item {
    std::u16string text;
    int32_t data = 0;
  };
  // The position at which the sorted list adds `text` (ListWidget::SortedInsertPosition's
  // order: after every item that collates before it or equal to it).
  size_t SortedPosition(std::u16string_view text) const {
    size_t low = 0, high = items_.size();
    while (low < high) {
      const size_t mid = low + (high - low) / 2;
      if (ListWidget::CollatesBefore(text, items_[mid].text)) {
        high = mid;
      } else {
        low = mid + 1;
      }
    }
    return low;
  }

  // In blocks: adding and removing anywhere moves only the items of one block.
  BlockSequence<Item> items_;
  int16_t list_index_ = -1;
  int16_t new_index_ = -1;
  bool sorted_;
  int32_t ime_mode_ = 0;
  uint64_t items_version_ = 0;
};

}  // namespace dremal
