#include "dremal/host/headless/headless_widgets.h"

#include <algorithm>

#include "dremal/framework/error.h"
#include "dremal/framework/keys_and_colors.h"
#include "dremal/framework/text.h"
#include "dremal/host/headless/headless_form.h"
#include "dremal/host/headless/headless_host.h"
#include "dremal/host/text_editing.h"
#include "dremal/host/trace_format.h"

namespace dremal::headless {

// --- HeadlessWidgetBase ----------------------------------------------------------------

HeadlessWidgetBase::~HeadlessWidgetBase() { owner_.form().ForgetWidget(this); }

std::string HeadlessWidgetBase::TraceName() const {
  return WidgetTraceName(owner_.name(), name_,
                         const_cast<HeadlessWidgetBase*>(this)->AsWidget().Index());
}

void HeadlessWidgetBase::MoveFocusHere() { owner_.form().MoveFocus(this); }

void HeadlessWidgetBase::UserClick() {
  if (auto& h = AsWidget().on_click) h();
}

void HeadlessWidgetBase::UserDblClick() {
  if (auto& h = AsWidget().on_dbl_click) h();
}

void HeadlessWidgetBase::UserMouse(MouseAction action, int16_t button, int16_t shift, float x,
                                   float y) {
  Widget& w = AsWidget();
  MouseHandler* h = action == MouseAction::kDown   ? &w.on_mouse_down
                    : action == MouseAction::kMove ? &w.on_mouse_move
                                                   : &w.on_mouse_up;
  if (*h) (*h)(button, shift, x, y);
}

void HeadlessWidgetBase::UserKey(int16_t key_code, int16_t shift, std::optional<char16_t> ch) {
  MoveFocusHere();
  auto* tw = dynamic_cast<TextWidget*>(&AsWidget());
  if (tw == nullptr) return;
  int16_t down_code = key_code, down_shift = shift;
  if (tw->on_key_down) tw->on_key_down(down_code, down_shift);
  if (ch) {
    auto ascii = static_cast<int16_t>(*ch);
    if (tw->on_key_press) tw->on_key_press(ascii);
  }
  // The release is an event of its own: it carries the key as it was, whatever the key-down
  // handler did to its arguments.
  if (tw->on_key_up) tw->on_key_up(key_code, shift);
}

void HeadlessWidgetBase::UserSelect(int32_t, std::optional<int32_t>) { MoveFocusHere(); }

void HeadlessWidgetBase::UserDrop(const std::vector<std::u16string>&) {}

void HeadlessWidgetBase::ReceiveLostFocus() {
  if (auto& h = AsWidget().on_lost_focus) h();
}

template <class I>
void HeadlessWidget<I>::SetFocus() {
  if (!visible_ || !enabled_) throw Error::Standard(kErrInvalidCall);
  MoveFocusHere();
}

template class HeadlessWidget<TextBox>;
template class HeadlessWidget<Image>;
template class HeadlessWidget<CommandButton>;

// --- HeadlessTextBox --------------------------------------------------------------------

HeadlessTextBox::HeadlessTextBox(HeadlessSite& owner, std::u16string name)
    : HeadlessTextWidget<TextBox>(owner, std::move(name)) {}

void HeadlessTextBox::SetText(std::u16string text) {
  if (text == text_) return;
  text_ = std::move(text);
  sel_start_ = 0;
  sel_length_ = 0;
  if (on_change) on_change();
}

void HeadlessTextBox::SetSelStart(int32_t v) {
  if (v < 0) throw Error::Standard(kErrInvalidPropertyValue);
  sel_start_ = std::min<int32_t>(v, static_cast<int32_t>(text_.size()));
  sel_length_ = 0;
}

void HeadlessTextBox::SetSelLength(int32_t v) {
  if (v < 0) throw Error::Standard(kErrInvalidPropertyValue);
  sel_length_ = std::min<int32_t>(v, static_cast<int32_t>(text_.size()) - sel_start_);
}

std::u16string HeadlessTextBox::SelText() const { return text_.substr(sel_start_, sel_length_); }

void HeadlessTextBox::Replace(int32_t start, int32_t length, std::u16string_view with) {
  std::u16string next = text_;
  next.replace(start, length, with);
  const bool changed = next != text_;
  text_ = std::move(next);
  sel_start_ = start + static_cast<int32_t>(with.size());
  sel_length_ = 0;
  if (changed && on_change) on_change();
}

void HeadlessTextBox::SetSelText(std::u16string text) { Replace(sel_start_, sel_length_, text); }

void HeadlessTextBox::SetMaxLength(int32_t v) {
  if (v < 0) throw Error::Standard(kErrInvalidPropertyValue);
  max_length_ = v;
}

void HeadlessTextBox::SetAlignment(int32_t v) {
  if (v < 0 || v > 2) throw Error::Standard(kErrInvalidPropertyValue);
  alignment_ = v;
}

void HeadlessTextBox::Apply(const std::optional<TextEdit>& edit) {
  if (edit) Replace(edit->start, edit->length, edit->text);
}

void HeadlessTextBox::HandleCharacter(char16_t c) {
  Apply(CharacterEdit(*this, c, builtin_clipboard_, owner_.services()));
}

void HeadlessTextBox::HandleKey(int16_t key_code, int16_t shift) {
  const auto len = static_cast<int32_t>(text_.size());
  const bool extend = (shift & 1) != 0;
  const auto move_caret = [&](int32_t to) {
    to = std::clamp(to, 0, len);
    if (extend) {
      const int32_t anchor = sel_start_;
      sel_start_ = std::min(anchor, to);
      sel_length_ = std::abs(to - anchor);
    } else {
      sel_start_ = to;
      sel_length_ = 0;
    }
  };
  switch (key_code) {
    case kKeyDelete:
      Apply(DeleteEdit(*this));
      break;
    case kKeyLeft:
      move_caret(sel_length_ > 0 && !extend ? sel_start_ : sel_start_ - 1);
      break;
    case kKeyRight:
      move_caret(sel_length_ > 0 && !extend ? sel_start_ + sel_length_
                                            : sel_start_ + sel_length_ + 1);
      break;
    case kKeyHome:
      move_caret(0);
      break;
    case kKeyEnd:
      move_caret(len);
      break;
    default:
      break;
  }
}

void HeadlessTextBox::UserKey(int16_t key_code, int16_t shift, std::optional<char16_t> ch) {
  MoveFocusHere();
  // A key-down handler that sets KeyCode to 0 keeps a navigation or Delete key from the box.
  int16_t down_code = key_code, down_shift = shift;
  if (on_key_down) on_key_down(down_code, down_shift);
  if (ch) {
    auto ascii = static_cast<int16_t>(*ch);
    if (on_key_press) on_key_press(ascii);
    if (ascii != 0) HandleCharacter(static_cast<char16_t>(ascii));
  } else {
    HandleKey(down_code, down_shift);
  }
  if (on_key_up) on_key_up(key_code, shift);
}

void HeadlessTextBox::UserSelect(int32_t start, std::optional<int32_t> length) {
  MoveFocusHere();
  const auto len = static_cast<int32_t>(text_.size());
  sel_start_ = std::clamp(start, 0, len);
  sel_length_ = std::clamp(length.value_or(0), 0, len - sel_start_);
}

void HeadlessTextBox::UserDrop(const std::vector<std::u16string>& files) {
  if (on_files_dropped) on_files_dropped(files);
}


}  // namespace dremal::headless
