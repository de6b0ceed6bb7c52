// The option button model: caption, selected or not, alignment, and its option group (the
// buttons of one container). A button that becomes selected, by code or by the user (a click or
// Space), clears the other buttons of its group, which raise nothing, and raises on_click; a
// click on a selected button and a set to the same value raise nothing. Code can clear a
// button (on_click); the user cannot.
#pragma once

#include "dremal/host/widget_models/widget_model.h"

namespace dremal {

class OptionButtonModel : public TextWidgetModel<OptionButton>, public OptionGroup::Member {
 public:
  explicit OptionButtonModel(const WidgetSpec& spec);
  ~OptionButtonModel() override;

  std::u16string Caption() const override { return caption_; }
  void SetCaption(std::u16string v) override;
  bool Value() const override { return value_; }
  void SetValue(bool v) override;
  int32_t Alignment() const override { return alignment_; }
  void SetAlignment(int32_t v) override;

  void UserClick() override { SetValue(true); }
  void ClearedByGroup() override;
  const std::shared_ptr<OptionGroup>& group() const { return group_; }

 protected:
  void HandleCharacter(char16_t c) override;
  virtual void CaptionShown() {}
  virtual void ValueShown() {}
  virtual void AlignmentShown() {}

 private:
  std::shared_ptr<OptionGroup> group_;
  std::u16string caption_;
  bool value_ = false;
  int32_t alignment_ = 0;
};

}  // namespace dremal
