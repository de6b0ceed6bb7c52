// The option button model: caption, selected or not, alignment, and its option group (the
// buttons of one container). A button that becomes selected, by code or by the user (a click or
// Space), clears the other buttons of its group, which raise nothing, and raises on_click; a
// click on a selected button and a set to the same value raise nothing. Code can clear a
// button (on_click); the user cannot.
#pragma once

#include "dremal/host/widget_models/widget_model.h"

namespace dremal {

class OptionButtonModel : public AlignedCaptionModel<OptionButton, 1>, public OptionGroup::Member {
 public:
  explicit OptionButtonModel(const WidgetSpec& spec);
  ~OptionButtonModel() override;

  bool Value() const override { return value_; }
  void SetValue(bool v) override;

  void UserClick() override { SetValue(true); }
  void ClearedByGroup() override;
  bool Selected() const override { return value_; }
  const std::shared_ptr<OptionGroup>& group() const { return group_; }

 protected:
  void HandleCharacter(char16_t c) override;
  virtual void ValueShown() {}

 private:
  std::shared_ptr<OptionGroup> group_;
  bool value_ = false;
};

}  // namespace dremal
