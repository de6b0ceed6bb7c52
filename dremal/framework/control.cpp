#include "dremal/framework/control.h"

namespace dremal {

void Control::RaiseEvent(int32_t dispid, std::span<Variant> args) {
  if (const EventInfo* info = Members().FindEvent(dispid)) site_.RaiseEvent(*info, args);
}

}  // namespace dremal
