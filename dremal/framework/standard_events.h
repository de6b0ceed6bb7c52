// The standard events (Change, Click, DblClick, the key and the mouse events), declared once as
// blocks of NumberedEvent members. A control takes the blocks it raises as base classes, with
// its own numbers and in its own order, and lists their member-table rows in the same order
// with MemberTableBuilder::Events (each block's AddRowsTo). The members keep their names
// (box.Change.Connect(...), KeyPress(k) inside the control).
//
//   // Change 1, Click 2, DblClick 3, KeyDown 4 ... MouseUp 9: the text controls' set.
//   class MyBox : public ValueControl, public StandardEvents {
//     explicit MyBox(ControlSite& s) : ValueControl(s), StandardEvents(*this) {}
//   };
//   b.Method(u"Store", &MyBox::Store).Events<StandardEvents>().PersistenceEvents(10);
//
//   // Click 1, DblClick 2, KeyDown 3 ... MouseUp 8, then an event of its own.
//   class MyList : public Control, public ClickEvents<1>, public KeyMouseEvents<3> {
//     explicit MyList(ControlSite& s) : Control(s), ClickEvents(*this), KeyMouseEvents(*this) {}
//     NumberedEvent<9, int16_t> ItemCheck{*this};
//   };
//   b.Events<ClickEvents<1>, KeyMouseEvents<3>>().Event(u"ItemCheck", &MyList::ItemCheck);
#pragma once

#include <cstdint>

#include "dremal/framework/control.h"
#include "dremal/framework/member_table.h"

namespace dremal {

// Change, numbered N.
template <int32_t N>
struct ChangeEvent {
  explicit ChangeEvent(EventSink& owner) : Change{owner} {}
  template <class C>
  static MemberTableBuilder<C>& AddRowsTo(MemberTableBuilder<C>& b) {
    return b.Event(u"Change", &ChangeEvent::Change);
  }
  NumberedEvent<N> Change;
};

// Click and DblClick, numbered ClickN and DblClickN (ClickN + 1 unless given); Click's row comes
// first either way.
template <int32_t ClickN, int32_t DblClickN = ClickN + 1>
struct ClickEvents {
  explicit ClickEvents(EventSink& owner) : Click{owner}, DblClick{owner} {}
  template <class C>
  static MemberTableBuilder<C>& AddRowsTo(MemberTableBuilder<C>& b) {
    return b.Event(u"Click", &ClickEvents::Click).Event(u"DblClick", &ClickEvents::DblClick);
  }
  NumberedEvent<ClickN> Click;
  NumberedEvent<DblClickN> DblClick;
};

// KeyDown, KeyPress, KeyUp, MouseDown, MouseMove and MouseUp, numbered First to First + 5.
template <int32_t First>
struct KeyMouseEvents {
  explicit KeyMouseEvents(EventSink& owner)
      : KeyDown{owner},
        KeyPress{owner},
        KeyUp{owner},
        MouseDown{owner},
        MouseMove{owner},
        MouseUp{owner} {}
  template <class C>
  static MemberTableBuilder<C>& AddRowsTo(MemberTableBuilder<C>& b) {
    using K = KeyMouseEvents;
    return b.KeyEvents(&K::KeyDown, &K::KeyPress, &K::KeyUp)
        .MouseEvents(&K::MouseDown, &K::MouseMove, &K::MouseUp);
  }
  NumberedEvent<First, int16_t, int16_t> KeyDown;                      // KeyCode, Shift
  NumberedEvent<First + 1, int16_t> KeyPress;                          // KeyAscii
  NumberedEvent<First + 2, int16_t, int16_t> KeyUp;                    // KeyCode, Shift
  NumberedEvent<First + 3, int16_t, int16_t, float, float> MouseDown;  // Button, Shift, X, Y
  NumberedEvent<First + 4, int16_t, int16_t, float, float> MouseMove;
  NumberedEvent<First + 5, int16_t, int16_t, float, float> MouseUp;
};

// Change 1, Click 2, DblClick 3, KeyDown 4 to MouseUp 9.
struct StandardEvents : ChangeEvent<1>, ClickEvents<2>, KeyMouseEvents<4> {
  explicit StandardEvents(EventSink& owner)
      : ChangeEvent<1>(owner), ClickEvents<2>(owner), KeyMouseEvents<4>(owner) {}
  template <class C>
  static MemberTableBuilder<C>& AddRowsTo(MemberTableBuilder<C>& b) {
    return b.template Events<ChangeEvent<1>, ClickEvents<2>, KeyMouseEvents<4>>();
  }
};

}  // namespace dremal
