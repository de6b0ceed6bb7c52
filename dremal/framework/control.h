// Control: the base of every library control, with the lifecycle the host drives
// (InitProperties, ReadProperties, WriteProperties, Resize, Show, Terminate), and Event, the
// typed event member that an application connects its handlers to.
//
//   box.Change.Connect([] { ... });
//   box.KeyPress.Connect([](int16_t& key_ascii) { if (key_ascii == '0') key_ascii = 0; });
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "dremal/framework/host.h"
#include "dremal/framework/member_table.h"
#include "dremal/framework/property_bag.h"
#include "dremal/framework/widgets.h"

namespace dremal {

// Where an Event goes before the application's typed handlers.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void RaiseEvent(int32_t dispid, std::span<Variant> args) = 0;
};

// A numbered event with by-reference arguments. Raising it first hands the arguments to the
// host (which may change them), then calls the connected handlers in the order connected.
template <class... A>
class Event {
 public:
  Event(EventSink& owner, int32_t dispid) : owner_(owner), dispid_(dispid) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void Connect(std::function<void(A&...)> handler) { handlers_.push_back(std::move(handler)); }
  int32_t dispid() const { return dispid_; }

  void operator()(A&... args) {
    std::array<Variant, sizeof...(A)> values{ValueTraits<A>::To(args)...};
    owner_.RaiseEvent(dispid_, values);
    size_t i = 0;
    ((args = ValueTraits<A>::From(values[i++])), ...);
    for (auto& h : handlers_) h(args...);
  }

 private:
  EventSink& owner_;
  int32_t dispid_;
  std::vector<std::function<void(A&...)>> handlers_;
};

// An event whose number is part of its type, so that the member table takes the number and the
// argument types from the member alone (MemberTableBuilder::Event).
//
//   NumberedEvent<5, int16_t> KeyPress{*this};
//   ... .Event(u"KeyPress", &NumInputBox::KeyPress, {u"KeyAscii"})
template <int32_t N, class... A>
class NumberedEvent : public Event<A...> {
 public:
  static constexpr int32_t kDispid = N;
  explicit NumberedEvent(EventSink& owner) : Event<A...>(owner, N) {}
};

// What the user does with the mouse.
enum class MouseAction { kDown, kMove, kUp };

// The control's own surface, where none of its child widgets is: the handlers the control
// installs to hear the user's mouse there (X and Y in the control's own twips). A control
// whose Part raises mouse events from its surface connects them here.
//
//   surface.on_mouse_down = [this](int16_t& button, int16_t& shift, float& x, float& y) {...};
struct Surface {
  MouseHandler on_mouse_down;
  MouseHandler on_mouse_move;
  MouseHandler on_mouse_up;
  MouseHandler& Handler(MouseAction action);
};

// A saved property read with a default of its own type, converted as ValueTraits<T> converts
// it; WriteSaved writes it with the same kind of default. A control writes each default once
// (the initialisers of its fields) and gives the same one to both.
//
//   limit_check_ = ReadSaved(bag, u"LimitCheck", kFirst.limit_check);   // a bool
//   WriteSaved(bag, u"LimitCheck", limit_check_, kFirst.limit_check);
template <class T>
T ReadSaved(const PropertyBag& bag, std::u16string_view key, const T& default_value) {
  // A default reads back as itself: an absent key costs no Variant.
  if (const Variant* saved = bag.Find(key)) return ValueTraits<T>::From(*saved);
  return default_value;
}
template <class T>
void WriteSaved(PropertyBag& bag, std::u16string_view key, const T& value, const T& default_value) {
  bag.WriteProperty(key, ValueTraits<T>::To(value), ValueTraits<T>::To(default_value));
}

// Error 380 (invalid property value) for no font: a font setter calls it before it changes
// anything.
inline void RequireFont(const FontPtr& f) {
  if (!f) throw Error::Standard(kErrInvalidPropertyValue);
}

// A saved font, with the ambient font (a copy of it) as the default; Error 13 for a saved value
// that is not a font. WriteSavedFont leaves out a font equal to the ambient one.
inline FontPtr ReadSavedFont(const PropertyBag& bag, std::u16string_view key,
                             const ControlSite& site) {
  const Variant* saved = bag.Find(key);
  FontPtr f = saved == nullptr || saved->IsEmpty() ? site.ambient().Font()->Clone()
                                                   : saved->ToFont();
  RequireFont(f);
  return f;
}
inline void WriteSavedFont(PropertyBag& bag, std::u16string_view key, FontPtr font,
                           const ControlSite& site) {
  bag.WriteProperty(key, Variant::FromFont(std::move(font)),
                    Variant::FromFont(site.ambient().Font()));
}

class Control : public Object, public EventSink {
 public:
  explicit Control(ControlSite& site) : site_(site) {}
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  virtual void InitProperties() {}
  virtual void ReadProperties(const PropertyBag& bag) { (void)bag; }
  virtual void WriteProperties(PropertyBag& bag) { (void)bag; }
  virtual void Resize() {}
  virtual void Show() {}
  virtual void Terminate() {}

  // A child widget by name, and by index for an element of a widget array; nullptr when the
  // control has no such widget.
  virtual Widget* FindWidget(std::u16string_view name,
                             std::optional<int16_t> index = std::nullopt) {
    (void)name;
    (void)index;
    return nullptr;
  }
  // The widget the user reaches first (where the focus goes); nullptr for none.
  virtual Widget* FirstWidget() { return nullptr; }

  void RaiseEvent(int32_t dispid, std::span<Variant> args) override;

  ControlSite& site() const { return site_; }
  // The control's name on its form, which its members' errors carry.
  std::u16string ObjectName() const override { return site_.name(); }

  Surface surface;

 protected:
  // For FindWidget: the one of `widgets` named `name` (without regard to case); nullptr for
  // another name or for an index (none of them is an element of a widget array).
  static Widget* MatchWidget(std::u16string_view name, std::optional<int16_t> index,
                             std::initializer_list<Widget*> widgets);

  using MouseEvent = Event<int16_t, int16_t, float, float>;
  // A mouse handler for a child widget or the surface that raises `event` (Button, Shift, X,
  // Y) with X and Y converted from the control's own scale to its container's.
  MouseHandler RaiseMouse(MouseEvent& event);

 private:
  ControlSite& site_;
};

}  // namespace dremal
