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
//   // A refused value's Error names the control and the key ("n1.InputMode"); a check that runs
//   // once every key is read names the key it is about:
//   kMode.NamedKey(*this, bag, [&] { CheckModeFitsBeep(); });
//
// Other places a property may live in (each a constructor below):
//
//   // A field of a struct member that keeps the control's saved fields together.
//   const Prop<M, int32_t> M::kHoriSpace{u"HoriSpace", &M::fields_, &MFields::hori_space, 0};
//   // A member of every element of a widget array (the accessor returns the array): read
//   // from element 0, set on each element from 0 up.
//   const Prop<M, Color> M::kBackColor{u"BackColor", &M::Boxes, &TextBox::BackColor,
//                                      &TextBox::SetBackColor, kColorWindowBackground};
//   // The control's own getter and a storing member (a value computed from several places):
//   const Prop<B, Bool16> B::kValue{u"Value", kOwnAccessors, &B::Value, &B::ShowValue, kFalse16};
//
// A font (FontPtr) is kept by reference and saved with the ambient font as its default: its
// first value is a copy of the ambient font (declare it with nullptr), a load without a saved
// font takes such a copy, and a saved value that is no font raises Error 13 (380 for none).
//
// An indexed property (IndexedProp, below) is one member of the widget taking an Index: its
// row has the parameter "Index", its setter notifies the name, and it saves item by item under
// the key followed by the index ("List0", "List1" ...).
//
// Options (PropOptions, designated initialisers): `key` saves under another spelling than the
// name; `flags` is a mix of kPropHidden (hidden from the host's property list), kPropReadOnly (no
// setter row), kPropRunTimeOnly (never in a SavedProps list: Read and Write skip it) and
// kPropDesignTimeOnly (Set raises Error 382 at run time and changes nothing); `enumeration`
// lists the value as that enumeration in the type library; `notify` is the name Set and Notify
// pass to PropertyChanged when it is spelled otherwise than the member.
//
// Set takes a text property's value as a TextArg (UTF-16 or UTF-8), so a text setter passes its
// TextArg on: `void SetCaption(TextArg v) { kCaption.Set(*this, std::move(v)); }`.
//
// Set notifies on every set, same value or not. A setter that must do more after the store (a
// repaint, showing a value) calls Set first and then does it; one that checks first checks, then
// calls Set. One that must notify after its own step stores (Store), does the step, then calls
// Notify; a setter that notifies nothing only stores.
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
#include "dremal/framework/text.h"
#include "dremal/framework/widgets.h"

namespace dremal {

enum PropFlag : uint32_t {
  kPropHidden = 1u << 0,
  kPropReadOnly = 1u << 1,
  kPropRunTimeOnly = 1u << 2,
  kPropDesignTimeOnly = 1u << 3,
};

// The tag of a Prop kept by the control's own getter and storing member.
struct OwnAccessors {};
inline constexpr OwnAccessors kOwnAccessors{};

// How a value of type T is saved: ReadSaved and WriteSaved with the first value as default.
template <class T>
struct SavedForm {
  static T First(const Control&, const T& first) { return first; }
  static T Read(const Control&, const PropertyBag& bag, std::u16string_view key, const T& first) {
    return ReadSaved(bag, key, first);
  }
  static void Write(const Control&, PropertyBag& bag, std::u16string_view key, const T& value,
                    const T& first) {
    WriteSaved(bag, key, value, first);
  }
};

// A font: the ambient font is its default (ReadSavedFont, WriteSavedFont) and a copy of it its
// first value.
template <>
struct SavedForm<FontPtr> {
  static FontPtr First(const Control& c, const FontPtr&) {
    return c.site().ambient().Font()->Clone();
  }
  static FontPtr Read(const Control& c, const PropertyBag& bag, std::u16string_view key,
                      const FontPtr&) {
    return ReadSavedFont(bag, key, c.site());
  }
  static void Write(const Control& c, PropertyBag& bag, std::u16string_view key,
                    const FontPtr& value, const FontPtr&) {
    WriteSavedFont(bag, key, value, c.site());
  }
};

// Runs `f`, a step of a control's load that applies what is saved under `key` in `bag` (reading
// the value, keeping it, or a check of it once every key is read): an Error it raises that names
// no place yet names the control and the key as the bag spells it ("n1.MaxLength"; the key as
// given when the bag lacks it), its number, source and description unchanged. A host that
// loads the control reads the refused key from there (Error::MemberOf).
template <class F>
void NamedKey(const Control& c, const PropertyBag& bag, std::u16string_view key, F&& f) {
  try {
    std::forward<F>(f)();
  } catch (Error& e) {
    e.NameWhere(MemberPlace(c, bag.SpelledKey(key)));
    throw;
  }
}

namespace internal {
// Whether A is a widget array (WidgetArray<W> or a class derived from one).
template <class W>
std::true_type WidgetArrayTest(const WidgetArray<W>*);
std::false_type WidgetArrayTest(const void*);
template <class A>
inline constexpr bool kIsWidgetArray =
    decltype(WidgetArrayTest(static_cast<const A*>(nullptr)))::value;
}  // namespace internal

// What a property's setter takes for a value of type T: a text as a TextArg (UTF-16, or UTF-8;
// a std::u16string moves in), any other value as T itself.
template <class T>
struct SetArgOf {
  using type = T;
};
template <>
struct SetArgOf<std::u16string> {
  using type = TextArg;
};
template <class T>
using SetArg = typename SetArgOf<T>::type;

// The value a SetArg holds: the text a TextArg gives up, any other value as it is.
inline std::u16string&& TakeValue(TextArg&& v) { return std::move(v).text(); }
template <class T>
T&& TakeValue(T&& v) {
  return std::forward<T>(v);
}

struct PropOptions {
  std::u16string_view key;          // the saved key; empty: the property's name
  uint32_t flags = 0;               // PropFlag values
  std::u16string_view enumeration;  // the enumeration the value belongs to; empty: none
  std::u16string_view notify;       // the name PropertyChanged gets; empty: the property's name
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

  // A property kept in field `field` of the struct C::*`group` (the control's saved fields).
  template <class S>
  Prop(std::u16string_view name, S C::*group, T S::*field, T first, PropOptions options = {})
      : name_(name),
        first_(std::move(first)),
        options_(options),
        load_([group, field](const C& c) { return (c.*group).*field; }),
        store_([group, field](C& c, T v) { (c.*group).*field = std::move(v); }) {}

  // A property kept by a widget of C: `widget` is C's accessor of it, `get` and `set` the
  // widget's own members. The widget's value may have another type (an int32_t kept as int16_t).
  // `widget` may be an accessor of a base class of C. When the accessor returns a widget
  // array, the value is read from element 0 and stored in every element, 0 upwards.
  template <class A, class G, class S>
  requires std::is_member_function_pointer_v<A> Prop(std::u16string_view name, A widget, G get,
                                                     S set, T first, PropOptions options = {})
      : name_(name),
        first_(std::move(first)),
        options_(options),
        load_([widget, get](const C& c) {
          auto&& w = std::invoke(widget, c);
          if constexpr (internal::kIsWidgetArray<std::remove_cvref_t<decltype(w)>>) {
            return static_cast<T>(std::invoke(get, w.Item(0)));
          } else {
            return static_cast<T>(std::invoke(get, w));
          }
        }),
        store_([widget, set](C& c, T v) {
          auto&& w = std::invoke(widget, c);
          if constexpr (internal::kIsWidgetArray<std::remove_cvref_t<decltype(w)>>) {
            for (int32_t i = 0; i < w.Count(); ++i) {
              std::invoke(set, w.Item(static_cast<int16_t>(i)), v);
            }
          } else {
            std::invoke(set, w, std::move(v));
          }
        }) {}

  // A property kept by C's own members: `get` reads the value (a const member function or a
  // field), `store` keeps one without notifying (a member function or a callable taking C&).
  template <class G, class S>
  Prop(std::u16string_view name, OwnAccessors, G get, S store, T first, PropOptions options = {})
      : name_(name),
        first_(std::move(first)),
        options_(options),
        load_([get](const C& c) { return static_cast<T>(std::invoke(get, c)); }),
        store_([store](C& c, T v) { std::invoke(store, c, std::move(v)); }) {}

  std::u16string_view name() const { return name_; }
  std::u16string_view key() const { return options_.key.empty() ? name_ : options_.key; }
  const T& first() const { return first_; }
  bool Has(PropFlag f) const { return (options_.flags & f) != 0; }
  std::u16string_view enumeration() const { return options_.enumeration; }

  // The value as kept, and keeping a value: no check, no notification.
  T Load(const C& c) const { return load_(c); }
  void Store(C& c, T v) const { store_(c, std::move(v)); }

  // The setter's common part: Error 382 at run time for a design-time-only property (nothing
  // changes), then the value is kept and PropertyChanged(name) is raised, on every set. An
  // error raised on the way (382, the widget's own check) names the place, "n1.Mode" (Named).
  void Set(C& c, SetArg<T> v) const {
    Named(c, [&] {
      if (Has(kPropDesignTimeOnly) && c.site().ambient().UserMode()) {
        throw Error::Standard(kErrNotAtRunTime);
      }
      Store(c, TakeValue(std::move(v)));
      Notify(c);
    });
  }
  // Runs `f` (a setter's own checks and steps around Set); an Error it raises without a place
  // gets "CONTROL.NAME" (the control's name on its form, or its class name without one), its
  // number, source and description unchanged.
  template <class F>
  void Named(const C& c, F&& f) const {
    try {
      std::forward<F>(f)();
    } catch (Error& e) {
      e.NameWhere(MemberPlace(c, name_));
      throw;
    }
  }
  // PropertyChanged(name) alone, for a setter that notifies after its own step (the `notify`
  // option's spelling when it has one).
  void Notify(C& c) const {
    c.site().PropertyChanged(options_.notify.empty() ? name_ : options_.notify);
  }

  // Saving and loading, under key() with first() as the default (SavedForm: ReadSaved and
  // WriteSaved; a font with the ambient font). A value Read cannot convert or keep raises its
  // Error naming the control and the key (NamedKey).
  void Init(C& c) const { Store(c, SavedForm<T>::First(c, first_)); }
  void Read(C& c, const PropertyBag& bag) const {
    NamedKey(c, bag, [&] { Store(c, SavedForm<T>::Read(c, bag, key(), first_)); });
  }
  // Runs `f`, a load's own step about this property (its value read otherwise than Read reads
  // it, a check once every key is read), naming the control and key() as NamedKey does.
  template <class F>
  void NamedKey(const C& c, const PropertyBag& bag, F&& f) const {
    dremal::NamedKey(c, bag, key(), std::forward<F>(f));
  }
  void Write(const C& c, PropertyBag& bag) const {
    SavedForm<T>::Write(c, bag, key(), Load(c), first_);
  }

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

// An indexed property of class C whose items have type T: the widget member `get(Index)` and
// `set(Index, v)` of C's accessor `widget`. Set passes the index and the value to the widget (its
// error for a bad index) and notifies the name. Saved item by item, under key() followed by the
// index in decimal, with `first` as every item's default.
template <class C, class T>
class IndexedProp {
 public:
  template <class A, class G, class S>
  IndexedProp(std::u16string_view name, A widget, G get, S set, T first, PropOptions options = {})
      : name_(name),
        first_(std::move(first)),
        options_(options),
        load_([widget, get](const C& c, int16_t i) {
          return static_cast<T>(std::invoke(get, std::invoke(widget, c), i));
        }),
        store_([widget, set](C& c, int16_t i, T v) {
          std::invoke(set, std::invoke(widget, c), i, std::move(v));
        }) {}

  std::u16string_view name() const { return name_; }
  std::u16string_view key() const { return options_.key.empty() ? name_ : options_.key; }
  bool Has(PropFlag f) const { return (options_.flags & f) != 0; }

  T Load(const C& c, int16_t index) const { return load_(c, index); }
  void Store(C& c, int16_t index, T v) const { store_(c, index, std::move(v)); }
  void Set(C& c, int16_t index, SetArg<T> v) const {
    Store(c, index, TakeValue(std::move(v)));
    c.site().PropertyChanged(name_);
  }

  // Item `index` saved under the key and the index ("List0").
  std::u16string ItemKey(int16_t index) const {
    std::u16string k(key());
    for (char d : std::to_string(index)) k.push_back(static_cast<char16_t>(d));
    return k;
  }
  // A value it cannot convert or keep names the control and the item's key (NamedKey).
  void Read(C& c, const PropertyBag& bag, int16_t index) const {
    const std::u16string item_key = ItemKey(index);
    NamedKey(c, bag, item_key, [&] { Store(c, index, ReadSaved(bag, item_key, first_)); });
  }
  void Write(const C& c, PropertyBag& bag, int16_t index) const {
    WriteSaved(bag, ItemKey(index), Load(c, index), first_);
  }

 private:
  std::u16string_view name_;
  T first_;
  PropOptions options_;
  std::function<T(const C&, int16_t)> load_;
  std::function<void(C&, int16_t, T)> store_;
};

// The member-table row of an indexed property: its name, the parameter "Index", Hidden from its
// options.
template <class D, class C, class T, class G, class S>
MemberTableBuilder<D>& AddProperty(MemberTableBuilder<D>& b, const IndexedProp<C, T>& p, G get,
                                   S set) {
  b.Property(std::u16string(p.name()), get, set, {u"Index"});
  if (p.Has(kPropHidden)) b.Hidden();
  return b;
}

// Text, SelStart, SelLength and SelText of a control that edits text in widgets of type W (a
// TextBox, a ComboBox), never saved and hidden (the selection members are listed where
// `selection_listed` is true, as MemoBox lists them): `boxes` is C's accessor of the widget (or
// widget array: read from element 0, set on each) that keeps the text and the selection,
// `selected` of the one whose selected text SelText is.
template <class C, class W = TextBox>
struct TextEntryProps {
  static constexpr PropOptions kOptions{.flags = kPropHidden | kPropRunTimeOnly};
  static constexpr PropOptions kListedOptions{.flags = kPropRunTimeOnly};
  template <class A, class S>
  TextEntryProps(A boxes, S selected, bool selection_listed = false)
      : text{u"Text", boxes, &W::Text, &W::SetText, u"", kOptions},
        sel_start{u"SelStart",     boxes, &W::SelStart,
                  &W::SetSelStart, 0,     Selection(selection_listed)},
        sel_length{u"SelLength",     boxes, &W::SelLength,
                   &W::SetSelLength, 0,     Selection(selection_listed)},
        sel_text{u"SelText",     selected, &W::SelText,
                 &W::SetSelText, u"",      Selection(selection_listed)} {}
  static constexpr PropOptions Selection(bool listed) { return listed ? kListedOptions : kOptions; }
  Prop<C, std::u16string> text;
  Prop<C, int32_t> sel_start;
  Prop<C, int32_t> sel_length;
  Prop<C, std::u16string> sel_text;
};

// A control's saved properties in one order: D is the control, each listed Prop may belong to D
// or to a base class of it. The list keeps references: list only Props with static storage.
// Run-time-only properties are skipped. Read stops at the first value refused, its Error naming
// the control and that property's key (Prop::Read); the ones before it stay read.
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
