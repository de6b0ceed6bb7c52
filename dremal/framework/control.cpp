#include "dremal/framework/control.h"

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

void Control::RaiseEvent(int32_t dispid, std::span<Variant> args) {
  if (const EventInfo* info = Members().FindEvent(dispid)) site_.RaiseEvent(*info, args);
}

}  // namespace dremal
