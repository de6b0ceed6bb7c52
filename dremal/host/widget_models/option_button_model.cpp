/*
 * Ties a button's value to its option group: SetValue serves both code and the user's click or
 * Space, and the group answers a selection through ClearedByGroup, which raises no on_click.
 */
#include "dremal/host/widget_models/option_button_model.h"

#include "dremal/host/text_editing.h"

namespace dremal {

OptionButtonModel::OptionButtonModel(const WidgetSpec& spec)
    : AlignedCaptionModel(spec, kColorButtonFace, kColorButtonText), group_(spec.group) {
  // Without a group in the spec, the button gets one of its own, so group_ is never null
  // afterwards.
  if (!group_) group_ = std::make_shared<OptionGroup>();
  group_->Join(this);
}

OptionButtonModel::~OptionButtonModel() { group_->Leave(this); }

void OptionButtonModel::SetValue(bool v) {
  if (v == value_) return;
  value_ = v;
  if (v) group_->Select(this);
  group_->ShowTabStop();
  ValueShown();
  if (on_click) on_click();
}

void OptionButtonModel::ClearedByGroup() {
  if (!value_) return;
  value_ = false;
  ValueShown();
}

void OptionButtonModel::HandleCharacter(char16_t c) {
  if (c == u' ') UserClick();
}

}  // namespace dremal
