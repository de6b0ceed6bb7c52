/*
 * Runs changes by code, click and Space all through SetValue, which stores and shows the new state
 * before on_click, so the handler reads it.
 */
#include "dremal/host/widget_models/check_box_model.h"

#include "dremal/host/text_editing.h"

namespace dremal {

void CheckBoxModel::SetValue(int16_t v) {
  CheckRange(v, kGrayed);
  if (v == value_) return;
  value_ = v;
  ValueShown();
  if (on_click) on_click();
}

void CheckBoxModel::UserClick() { SetValue(value_ == kChecked ? kUnchecked : kChecked); }

void CheckBoxModel::HandleCharacter(char16_t c) {
  if (c == u' ') UserClick();
}

}  // namespace dremal
