// The check box model: caption, the three check states (0 unchecked, 1 checked, 2 grayed),
// alignment. on_click follows every change of the check state, by code or by the user (a click
// or Space: unchecked or grayed becomes checked, checked becomes unchecked); a set to the same
// state raises nothing. Error 380 for a state outside 0 to 2 or an alignment outside 0 to 1.
#pragma once

#include "dremal/host/widget_models/widget_model.h"

namespace dremal {

class CheckBoxModel : public TextWidgetModel<CheckBox> {
 public:
  explicit CheckBoxModel(const WidgetSpec& spec)
      : TextWidgetModel(spec, kColorButtonFace, kColorButtonText) {}

  std::u16string Caption() const override { return caption_; }
  void SetCaption(std::u16string v) override;
  int16_t Value() const override { return value_; }
  void SetValue(int16_t v) override;
  int32_t Alignment() const override { return alignment_; }
  void SetAlignment(int32_t v) override;

  void UserClick() override;

 protected:
  void HandleCharacter(char16_t c) override;
  virtual void CaptionShown() {}
  virtual void ValueShown() {}
  virtual void AlignmentShown() {}

 private:
  std::u16string caption_;
  int16_t value_ = kUnchecked;
  int32_t alignment_ = 0;
};

}  // namespace dremal
