/*
 * Picks the surface's mouse handler for an action, finds child widgets by name and passes mouse
 * and numbered events on.
 */
#include "dremal/framework/control.h"

#include "dremal/framework/text.h"

namespace dremal {

MouseHandler& Surface::Handler(MouseAction action) {
  switch (action) {
    case MouseAction::kDown:
      return on_mouse_down;
    case MouseAction::kMove:
      return on_mouse_move;
    case MouseAction::kUp:
      break;
  }
  return on_mouse_up;
}

Widget* Control::MatchWidget(std::u16string_view name, std::optional<int16_t> index,
                             std::initializer_list<Widget*> widgets) {
  if (index) return nullptr;
  for (Widget* w : widgets) {
    if (w != nullptr && EqualsIgnoreCase(name, w->Name())) return w;
  }
  return nullptr;
}

MouseHandler Control::RaiseMouse(MouseEvent& event) {
  // The handler keeps a reference to the event, which must outlive it.
  return [this, &event](int16_t& button, int16_t& shift, float& x, float& y) {
    // Scaling works on copies, so the caller's x and y stay unchanged, while handlers can still
    // alter button and shift.
    float cx = x, cy = y;
    site_.ScaleToContainer(cx, cy);
    event(button, shift, cx, cy);
  };
}

void Control::RaiseEvent(int32_t dispid, std::span<Variant> args) {
  if (const EventInfo* info = Members().FindEvent(dispid)) site_.RaiseEvent(*info, args);
}

}  // namespace dremal
