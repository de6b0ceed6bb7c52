// ListBoxEx: a single-column list box (lstListBoxEx) filled from a "|"-delimited ListTexts, with
// item numbers from ItemDataNums and the selected index as its value, like the drop-down
// controls. It also keeps the pixel width of its widest item text (a high-water mark: AddItem
// raises it, removing the widest item recomputes it, Clear resets it) and sets the list's
// horizontal scroll extent from it, so that long items can be scrolled into view.
//
//   ListBoxEx& lb = ...;
//   lb.SetAutoRefreshScrollBar(false);
//   for (const auto& name : names) lb.AddItem(name, std::nullopt);
//   lb.RefreshScrollBar();   // extent: the widest text, or 0 when the list is wide enough
//
// Texts are measured by the host's text measurement in its default font (not the list's),
// with their terminating zero: the narrow (UTF-8) bytes of the text plus one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dremal/controls/lists/list_value_control.h"
#include "dremal/controls/lists/width_counts.h"
#include "dremal/framework/block_sequence.h"
#include "dremal/framework/class_registry.h"
#include "dremal/framework/standard_events.h"

namespace dremal {

class ListBoxEx : public ListValueControl, public ClickEvents<1>, public KeyMouseEvents<3> {
 public:
  explicit ListBoxEx(ControlSite& site);

  static const ControlClass& Class();
  static const MemberTable& Table();
  const MemberTable& Members() const override { return Table(); }

  bool AutoRefreshScrollBar() const { return auto_refresh_; }
  // No notification, no refresh.
  void SetAutoRefreshScrollBar(bool v) { kAutoRefreshScrollBar.Store(*this, v); }
  // The list box's own members; each set notifies the property's name.
  int16_t Columns() const { return box_->Columns(); }
  void SetColumns(int16_t v);
  bool IntegralHeight() const { return box_->IntegralHeight(); }
  int16_t MultiSelect() const { return box_->MultiSelect(); }
  int16_t SelCount() const { return box_->SelCount(); }
  bool Selected(int16_t index) const { return box_->Selected(index); }
  void SetSelected(int16_t index, bool v);
  std::u16string Text() const { return box_->Text(); }
  void SetText(TextArg v);
  int16_t TopIndex() const { return box_->TopIndex(); }
  void SetTopIndex(int16_t v);
  // AutoRefreshScrollBar (saved, true at first) and the list box's own (never saved; Selected
  // indexed, hidden with Text): list_box_ex.cpp.
  static const Prop<ListBoxEx, bool> kAutoRefreshScrollBar;
  static const Prop<ListBoxEx, int16_t> kColumns;
  static const IndexedProp<ListBoxEx, bool> kSelected;
  static const Prop<ListBoxEx, std::u16string> kText;
  static const Prop<ListBoxEx, int16_t> kTopIndex;

  // Replaces the text; the widest width stays as it is. Error 5 for a text holding a lone
  // surrogate (nothing changes).
  void SetList(int16_t index, TextArg v) override;

  // Appends for an omitted index or 0, else inserts at intIndex (the box's Error 5 for a bad
  // one); measures the text, raises the widest width, refreshes the extent if automatic.
  // Error 5, before anything changes, for a text holding a lone surrogate, which the narrow
  // text it is measured in cannot hold.
  void AddItem(TextArg strItem, std::optional<int16_t> intIndex = std::nullopt);
  // Removes the item; when it was as wide as the widest, the widest is recomputed from the
  // remaining items. Refreshes the extent if automatic.
  void RemoveItem(int16_t intIndex);
  // Empties the list, resets the widest width and refreshes the extent.
  void Clear();
  // The extent: 0 when the box (its outer width in pixels) is as wide as the widest text,
  // else the widest text width.
  void RefreshScrollBar();

  void InitProperties() override;
  void ReadProperties(const PropertyBag& bag) override;
  void WriteProperties(PropertyBag& bag) override;
  // The list box fills the control.
  void Resize() override;

  Widget* FindWidget(std::u16string_view name, std::optional<int16_t> index) override;
  Widget* FirstWidget() override { return box_.get(); }

  // Click (1) to MouseUp (8) are ClickEvents and KeyMouseEvents (the mouse events come from the
  // list box).
  NumberedEvent<9, int16_t> ItemCheck{*this};  // Item; declared, never raised (no check boxes)
  // InitProperties (10), ReadProperties (11) and WriteProperties (12) are declared, never raised.

 protected:
  void RebuildList() override;
  // Error 5 for item texts holding a lone surrogate: ListTexts refuses them before it changes.
  void CheckListTexts(std::u16string_view texts) const override;

 private:
  ListBoxEx(ControlSite& site, std::unique_ptr<ListBox> box);
  ListBox& box() const { return *box_; }
  static void RequireMeasurable(std::u16string_view text);
  [[noreturn]] static void RefuseUnmeasurable();
  int32_t Measure(HostServices& services, std::u16string_view text) const;
  // Puts `text` and its terminating zero in measured_; whether it holds a surrogate unit.
  bool SetMeasured(std::u16string_view text) const;
  // The text SetMeasured put in, with its zero.
  std::u16string_view Measured() const { return {measured_.data(), measured_length_}; }
  // Whether widths_ holds the width of every item as a new measure would give it.
  bool WidthsKept(HostServices& services) const;
  // RefreshScrollBar, with the host's services at hand.
  void RefreshExtent(HostServices& services);
  void Remember(size_t at, int32_t width);
  void Forget(size_t at);
  void ForgetAll();
  // Measures every item again and keeps the widths; returns the widest.
  int32_t MeasureAll();
  int32_t WidestRemembered() const;

  std::unique_ptr<ListBox> box_;
  bool auto_refresh_ = true;
  int32_t widest_ = 0;  // the widest text width (pixels) since the last reset
  // The measured width of each item, in the list's order, and how many items have each width:
  // removing the widest item finds the new widest without measuring every item again. They
  // are kept while the list's items and the measurement's font are those they were measured
  // with (the versions below), and measured again otherwise.
  BlockSequence<int32_t> widths_;
  WidthCounts width_counts_;
  uint64_t kept_items_ = 0;
  uint64_t kept_font_ = 0;
  // The text being measured with its terminating zero (its first measured_length_ units),
  // kept between measures so that a measure allocates nothing.
  mutable std::u16string measured_;
  mutable size_t measured_length_ = 0;
};

}  // namespace dremal
