/*
 * Derives Text and Selected from the base list's selected index and keeps the top item within the
 * list.
 */
#include "dremal/host/widget_models/list_box_model.h"

namespace dremal {

void ListBoxModel::SetHorizontalExtent(int32_t pixels) {
  CheckNotNegative(pixels);
  horizontal_extent_ = pixels;
  ExtentShown();
}

std::u16string ListBoxModel::Text() const {
  const std::u16string* selected = SelectedText();
  return selected != nullptr ? *selected : std::u16string();
}

void ListBoxModel::SetSelected(int16_t index, bool v) {
  Checked(index);
  if (v) {
    Select(index);
  } else if (list_index_ == index) {
    // Only the selected item can be deselected; for another index, false changes nothing.
    Select(-1);
  }
}

void ListBoxModel::SetTopIndex(int16_t v) {
  // 0 is accepted even for an empty list.
  if (v < 0 || (v > 0 && v >= ListCount())) throw Error::Standard(kErrInvalidPropertyValue);
  top_index_ = v;
  SelectionShown();
}

void ListBoxModel::SetColumns(int16_t v) {
  CheckNotNegative(v);
  columns_ = v;
}

void ListBoxModel::ItemsChanged() {
  // With top index 4 and three items left, it becomes 2.
  if (top_index_ >= ListCount()) top_index_ = ListCount() > 0 ? ListCount() - 1 : 0;
}

}  // namespace dremal
