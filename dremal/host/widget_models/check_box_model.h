// The check box model: caption, the three check states (0 unchecked, 1 checked, 2 grayed),
// alignment. on_click follows every change of the check state, by code or by the user (a click
// or Space: unchecked or grayed becomes checked, checked becomes unchecked); a set to the same
// state raises nothing. Error 380 for a state outside 0 to 2 or an alignment outside 0 to 1.
#pragma once

#include "dremal/host/widget_models/widget_model.h"

namespace dremal {

class CheckBoxModel : public AlignedCaptionModel<CheckBox, 1> {
 public:
  explicit CheckBoxModel(const WidgetSpec& spec)
      : AlignedCaptionModel(spec, kColorButtonFace, kColorButtonText) {}

  int16_t Value() const override { return value_; }
  void SetValue(int16_t v) override;

  void UserClick() override;

 protected:
  void HandleCharacter(char16_t c) override;
  virtual void ValueShown() {}

 private:
  int16_t value_ = kUnchecked;
};

}  // namespace dremal
