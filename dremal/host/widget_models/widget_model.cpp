#include "dremal/host/widget_models/widget_model.h"

#include <algorithm>

namespace dremal {

void WidgetModelBase::UserClick() {
  if (auto& h = AsWidget().on_click) h();
}

void WidgetModelBase::UserDblClick() {
  if (auto& h = AsWidget().on_dbl_click) h();
}

void WidgetModelBase::UserMouse(MouseAction action, int16_t button, int16_t shift, float x,
                                float y) {
  Widget& w = AsWidget();
  // An action that is neither down nor move goes to the mouse-up handler.
  MouseHandler* h = action == MouseAction::kDown   ? &w.on_mouse_down
                    : action == MouseAction::kMove ? &w.on_mouse_move
                                                   : &w.on_mouse_up;
  if (*h) (*h)(button, shift, x, y);
}

void WidgetModelBase::UserKey(int16_t key_code, int16_t shift, std::optional<char16_t> ch) {
  KeyPressed(key_code, shift, ch);
  KeyReleased(key_code, shift);
}

void WidgetModelBase::KeyPressed(int16_t key_code, int16_t shift, std::optional<char16_t> ch) {
  if (!TakesFocus()) return;
  MoveFocusHere();
  TextWidget* tw = KeyEvents();
  if (tw == nullptr) return;
  // A key-down handler that sets KeyCode to 0 keeps a key that makes no character from the
  // widget.
  int16_t down_code = key_code, down_shift = shift;
  if (tw->on_key_down) tw->on_key_down(down_code, down_shift);
  HandleKeyDown(down_code, down_shift);
  if (ch) {
    auto ascii = static_cast<int16_t>(*ch);
    if (tw->on_key_press) tw->on_key_press(ascii);
    if (ascii != 0) HandleCharacter(static_cast<char16_t>(ascii));
  } else {
    HandleKey(down_code, down_shift);
  }
}

void WidgetModelBase::KeyReleased(int16_t key_code, int16_t shift) {
  TextWidget* tw = KeyEvents();
  if (tw == nullptr || !TakesFocus()) return;
  // The release is an event of its own: it carries the key as it was, whatever the key-down
  // handler did to its arguments.
  int16_t up_code = key_code, up_shift = shift;
  if (tw->on_key_up) tw->on_key_up(up_code, up_shift);
  KeyDone(key_code, shift);
}

bool WidgetModelBase::KeyEventsPressed(int16_t key_code, int16_t shift,
                                       std::optional<char16_t> ch) {
  auto* tw = dynamic_cast<TextWidget*>(&AsWidget());
  if (tw == nullptr || !TakesFocus()) return true;
  int16_t down_code = key_code, down_shift = shift;
  if (tw->on_key_down) tw->on_key_down(down_code, down_shift);
  if (!ch) return down_code != 0;
  auto ascii = static_cast<int16_t>(*ch);
  if (tw->on_key_press) tw->on_key_press(ascii);
  return ascii != 0;
}

void WidgetModelBase::KeyEventsReleased(int16_t key_code, int16_t shift) {
  auto* tw = dynamic_cast<TextWidget*>(&AsWidget());
  if (tw == nullptr || !TakesFocus()) return;
  int16_t up_code = key_code, up_shift = shift;
  if (tw->on_key_up) tw->on_key_up(up_code, up_shift);
}

void WidgetModelBase::UserSelect(int32_t, std::optional<int32_t>) { MoveFocusHere(); }

void WidgetModelBase::ReceiveLostFocus() {
  if (auto& h = AsWidget().on_lost_focus) h();
}

void WidgetModelBase::ReceiveGotFocus() {
  if (auto& h = AsWidget().on_got_focus) h();
}

void OptionGroup::Join(Member* m) {
  m->previous_ = last_;
  m->next_ = nullptr;
  (last_ != nullptr ? last_->next_ : first_) = m;
  last_ = m;
  if (m->Selected()) {
    ShowTabStop();
  } else if (stop_ == nullptr) {
    MoveStop(m);
  } else {
    m->TabStopShown(false);
  }
}

void OptionGroup::Leave(Member* m) {
  (m->previous_ != nullptr ? m->previous_->next_ : first_) = m->next_;
  (m->next_ != nullptr ? m->next_->previous_ : last_) = m->previous_;
  m->previous_ = m->next_ = nullptr;
  if (m != stop_) return;
  stop_ = nullptr;
  // An unselected stop was the first member of a group with none selected: the next is first.
  if (m->Selected()) {
    ShowTabStop();
  } else if (first_ != nullptr) {
    MoveStop(first_);
  }
}

OptionGroup::Member* OptionGroup::FirstSelected() const {
  for (Member* m = first_; m != nullptr; m = m->next_) {
    if (m->Selected()) return m;
  }
  return nullptr;
}

void OptionGroup::MoveStop(Member* stop) {
  if (stop_ != nullptr) stop_->TabStopShown(false);
  stop_ = stop;
  stop_->TabStopShown(true);
}

void OptionGroup::ShowTabStop() {
  Member* stop = FirstSelected();
  if (stop == nullptr) stop = first_;
  if (stop != stop_ && stop != nullptr) MoveStop(stop);
}

void OptionGroup::Select(Member* selected) {
  for (Member* m = first_; m != nullptr; m = m->next_) {
    if (m != selected) m->ClearedByGroup();
  }
}

}  // namespace dremal
