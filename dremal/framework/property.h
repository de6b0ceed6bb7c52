// Prop: one declaration of a control's property, from which its member-table row, its saved
// row (read, write and first value) and its set-then-notify setter are made. The property's name
// is written once, in the declaration; the C++ getter and setter keep their own names.
//
// A property lives either in a field of the control or in a member of one of its widgets (the
// widget the control's accessor returns). Declare it as a static member of the control and
// define it in the control's .cpp (the definition has the class's access to private fields):
//
//   class MyBox : public TextValueControl {
//    public:
//     bool Beep() const { return beep_; }
//     void SetBeep(bool v) { kBeep.Set(*this, v); }        // stores, then PropertyChanged("Beep")
//     int32_t Mode() const { return mode_; }
//     void SetMode(int32_t v);                             // own logic, written once (below)
//     static const Prop<MyBox, bool> kBeep;
//     static const Prop<MyBox, int32_t> kMode;
//    private:
//     bool beep_ = false;
//     int32_t mode_ = 0;
//   };
//
//   // my_box.cpp
//   const Prop<MyBox, bool> MyBox::kBeep{u"Beep", &MyBox::beep_, false};
//   const Prop<MyBox, int32_t> MyBox::kMode{u"Mode", &MyBox::mode_, 0,
//                                           {.key = u"InputMode", .enumeration = u"MyMode"}};
//   void MyBox::SetMode(int32_t v) {
//     if (v < 0) throw Error::Standard(kErrInvalidPropertyValue);   // the control's own rule
//     kMode.Set(*this, v);
//   }
//   // A widget member: the accessor, the widget's getter and setter, the saved default.
//   const Prop<TextValueControl, int16_t> TextValueControl::kMaxLength{
//       u"MaxLength", &TextValueControl::box, &TextBox::MaxLength, &TextBox::SetMaxLength, 0};
//
//   // The member table: the row takes its name and flags from the declaration.
//   AddProperty(b, MyBox::kBeep, &MyBox::Beep, &MyBox::SetBeep);
//
//   // Loading and saving: each control lists its own orders (read and write orders may differ,
//   // and the order is observable in the saved form), in its own .cpp.
//   const SavedProps<MyBox>& ReadOrder() {
//     static const SavedProps<MyBox> order{MyBox::kMode, MyBox::kBeep};
//     return order;
//   }
//   ReadOrder().Read(*this, bag);     // stores each saved value; no setter runs, nothing notifies
//   WriteOrder().Write(*this, bag);   // writes each value with its first value as the default
//   ReadOrder().Init(*this);          // every listed property takes its first value
//
// Options (PropOptions, designated initialisers): `key` saves under another spelling than the
// name; `flags` is a mix of kPropHidden (hidden from the host's property list), kPropReadOnly (no
// setter row), kPropRunTimeOnly (never in a SavedProps list: Read and Write skip it) and
// kPropDesignTimeOnly (Set raises Error 382 at run time and changes nothing); `enumeration`
// lists the value as that enumeration in the type library.
//
// Set notifies on every set, same value or not. A setter that must do more after the store (a
// repaint, showing a value) calls Set first and then does it; one that checks first checks, then
// calls Set.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "dremal/framework/control.h"
#include "dremal/framework/member_table.h"

namespace dremal {

enum PropFlag : uint32_t {
  kPropHidden = 1u << 0,
  kPropReadOnly = 1u << 1,
  kPropRunTimeOnly = 1u << 2,
  kPropDesignTimeOnly = 1u << 3,
};

struct PropOptions {
  std::u16string_view key;          // the saved key; empty: the property's name
  uint32_t flags = 0;               // PropFlag values
  std::u16string_view enumeration;  // the enumeration the value belongs to; empty: none
};

// A property of class C (a control) whose value has type T.
template <class C, class T>
class Prop {
 public:
  using Class = C;
  using Value = T;

  // A property kept in a field of C.
  Prop(std::u16string_view name, T C::*field, T first, PropOptions options = {})
      : name_(name),
        first_(std::move(first)),
        options_(options),
        load_([field](const C& c) { return c.*field; }),
        store_([field](C& c, T v) { c.*field = std::move(v); }) {}

  // A property kept by a widget of C: `widget` is C's accessor of it, `get` and `set` the
  // widget's own members. The widget's value may have another type (an int32_t kept as int16_t).
  // `widget` may be an accessor of a base class of C.
  template <class A, class G, class S>
  requires std::is_member_function_pointer_v<A> Prop(std::u16string_view name, A widget, G get,
                                                     S set, T first, PropOptions options = {})
      : name_(name),
        first_(std::move(first)),
        options_(options),
        load_([widget, get](const C& c) {
          return static_cast<T>(std::invoke(get, std::invoke(widget, c)));
        }),
        store_(
            [widget, set](C& c, T v) { std::invoke(set, std::invoke(widget, c), std::move(v)); }) {}

  std::u16string_view name() const { return name_; }
  std::u16string_view key() const { return options_.key.empty() ? name_ : options_.key; }
  const T& first() const { return first_; }
  bool Has(PropFlag f) const { return (options_.flags & f) != 0; }
  std::u16string_view enumeration() const { return options_.enumeration; }

  // The value as kept, and keeping a value: no check, no notification.
  T Load(const C& c) const { return load_(c); }
  void Store(C& c, T v) const { store_(c, std::move(v)); }

  // The setter's common part: Error 382 at run time for a design-time-only property (nothing
  // changes), then the value is kept and PropertyChanged(name) is raised, on every set.
  void Set(C& c, T v) const {
    if (Has(kPropDesignTimeOnly) && c.site().ambient().UserMode()) {
      throw Error::Standard(kErrNotAtRunTime);
    }
    Store(c, std::move(v));
    c.site().PropertyChanged(name_);
  }

  // Saving and loading, under key() with first() as the default (ReadSaved, WriteSaved).
  void Init(C& c) const { Store(c, first_); }
  void Read(C& c, const PropertyBag& bag) const { Store(c, ReadSaved(bag, key(), first_)); }
  void Write(const C& c, PropertyBag& bag) const { WriteSaved(bag, key(), Load(c), first_); }

 private:
  std::u16string_view name_;
  T first_;
  PropOptions options_;
  std::function<T(const C&)> load_;
  std::function<void(C&, T)> store_;
};

// The member-table row of `p`: its name, the C++ getter and setter of the class that has them
// (the declaring class or one with the same members), Hidden and AsEnum from its options. A
// read-only property (kPropReadOnly) gets no setter row, so `set` may be omitted for it.
template <class D, class C, class T, class G, class S = std::nullptr_t>
MemberTableBuilder<D>& AddProperty(MemberTableBuilder<D>& b, const Prop<C, T>& p, G get,
                                   S set = nullptr) {
  std::u16string name(p.name());
  if constexpr (std::is_null_pointer_v<S>) {
    b.Property(std::move(name), get);
  } else {
    if (p.Has(kPropReadOnly)) {
      b.Property(std::move(name), get);
    } else {
      b.Property(std::move(name), get, set);
    }
  }
  if (p.Has(kPropHidden)) b.Hidden();
  if (!p.enumeration().empty()) b.AsEnum(std::u16string(p.enumeration()));
  return b;
}

// A control's saved properties in one order: D is the control, each listed Prop may belong to D
// or to a base class of it. The list keeps references: list only Props with static storage.
// Run-time-only properties are skipped.
template <class D>
class SavedProps {
 public:
  template <class... P>
  explicit SavedProps(const P&... props) {
    (Add(props), ...);
  }

  void Init(D& d) const {
    for (const Row& r : rows_) r.init(r.prop, d);
  }
  void Read(D& d, const PropertyBag& bag) const {
    for (const Row& r : rows_) r.read(r.prop, d, bag);
  }
  void Write(const D& d, PropertyBag& bag) const {
    for (const Row& r : rows_) r.write(r.prop, d, bag);
  }

 private:
  struct Row {
    const void* prop;
    void (*init)(const void*, D&);
    void (*read)(const void*, D&, const PropertyBag&);
    void (*write)(const void*, const D&, PropertyBag&);
  };
  template <class C, class T>
  void Add(const Prop<C, T>& p) {
    static_assert(std::is_base_of_v<C, D>, "a saved property of the control or of a base class");
    if (p.Has(kPropRunTimeOnly)) return;
    using P = Prop<C, T>;
    rows_.push_back(Row{
        &p, [](const void* q, D& d) { static_cast<const P*>(q)->Init(d); },
        [](const void* q, D& d, const PropertyBag& bag) { static_cast<const P*>(q)->Read(d, bag); },
        [](const void* q, const D& d, PropertyBag& bag) {
          static_cast<const P*>(q)->Write(d, bag);
        }});
  }
  std::vector<Row> rows_;
};

}  // namespace dremal
