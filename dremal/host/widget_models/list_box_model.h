// The list box model: a list of one selection (ListWidgetModel) with its horizontal extent,
// the first item shown, columns, and Text and Selected as views of the selection. Up, Down,
// Home and End move the selection; a typed character selects the next item starting with it.
#pragma once

#include "dremal/host/widget_models/list_widget_model.h"

namespace dremal {

class ListBoxModel : public ListWidgetModel<ListBox> {
 public:
  explicit ListBoxModel(const WidgetSpec& spec) : ListWidgetModel(spec) {}

  int32_t HorizontalExtent() const override { return horizontal_extent_; }
  void SetHorizontalExtent(int32_t pixels) override;
  std::u16string Text() const override;
  void SetText(TextArg v) override { Select(FindText(v.text())); }
  bool Selected(int16_t index) const override { return list_index_ == (Checked(index), index); }
  void SetSelected(int16_t index, bool v) override;
  int16_t SelCount() const override { return list_index_ < 0 ? 0 : 1; }
  int16_t TopIndex() const override { return top_index_; }
  void SetTopIndex(int16_t v) override;
  int16_t Columns() const override { return columns_; }
  void SetColumns(int16_t v) override;
  int16_t MultiSelect() const override { return 0; }
  bool IntegralHeight() const override { return true; }

 protected:
  void HandleCharacter(char16_t c) override { SelectByInitial(c); }
  void ItemsChanged() override;
  virtual void ExtentShown() {}

 private:
  int32_t horizontal_extent_ = 0;
  int16_t top_index_ = 0;
  int16_t columns_ = 0;
};

}  // namespace dremal
