// Member tables: the one list per class of its properties, methods and events, with their
// names, dispatch numbers and types. A table is built once per class from typed member
// pointers and serves by-name access (Get, Let, Set, Call), the type-library listing, the
// runner and SettingHandle's walk of a form.
//
//   static const MemberTable& Table() {
//     static const MemberTable table = MemberTableBuilder<NumInputBox>(u"NumInputBox")
//         .Property(u"Mode", &NumInputBox::Mode, &NumInputBox::SetMode)
//         .Method(u"Store", &NumInputBox::Store)
//         .Event(u"Change", &NumInputBox::Change)     // number and arguments from the member
//         .KeyEvents(&NumInputBox::KeyDown, &NumInputBox::KeyPress, &NumInputBox::KeyUp)
//         .Build();
//     return table;
//   }
//   GetMember(box, u"mode");          // names match without regard to case
//   GetMember(box, u"Nothing");       // throws Error 438
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dremal/framework/error.h"
#include "dremal/framework/text.h"
#include "dremal/framework/variant.h"

namespace dremal {

// The declared type of a member, a parameter or an event argument. kColor is a 32-bit value
// shown as a colour; kEnum a 32-bit enumeration.
enum class ValueType {
  kVoid,
  kInt16,
  kInt32,
  kEnum,
  kSingle,
  kDouble,
  kBool,
  kText,
  kColor,
  kFont,
  kObject,
  kVariant
};

// A colour (high bit set: a system colour index).
using Color = uint32_t;

// A 16-bit boolean that keeps its raw value: -1 is true, 0 false, and any other value is kept
// as it was assigned.
struct Bool16 {
  int16_t raw = 0;
  explicit operator bool() const { return raw != 0; }
  friend bool operator==(Bool16, Bool16) = default;
};
inline constexpr Bool16 kTrue16{-1};
inline constexpr Bool16 kFalse16{0};

// A 32-bit enumeration value (listed as an enumeration in the type library).
template <class Tag>
struct EnumValue {
  int32_t value = 0;
};

// Conversions between a C++ parameter type and Variant, with its declared type.
template <class T, class = void>
struct ValueTraits;

template <>
struct ValueTraits<Variant> {
  static constexpr ValueType kType = ValueType::kVariant;
  static Variant From(const Variant& v) { return v; }
  static Variant To(const Variant& v) { return v; }
};
template <>
struct ValueTraits<int16_t> {
  static constexpr ValueType kType = ValueType::kInt16;
  static int16_t From(const Variant& v) { return v.ToInt16(); }
  static Variant To(int16_t v) { return Variant::Int16(v); }
};
template <>
struct ValueTraits<int32_t> {
  static constexpr ValueType kType = ValueType::kInt32;
  static int32_t From(const Variant& v) { return v.ToInt32(); }
  static Variant To(int32_t v) { return Variant::Int32(v); }
};
template <>
struct ValueTraits<uint32_t> {
  static constexpr ValueType kType = ValueType::kColor;
  static uint32_t From(const Variant& v);
  static Variant To(uint32_t v) { return Variant::Int32(static_cast<int32_t>(v)); }
};
template <>
struct ValueTraits<float> {
  static constexpr ValueType kType = ValueType::kSingle;
  static float From(const Variant& v) { return v.ToSingle(); }
  static Variant To(float v) { return Variant::Single(v); }
};
template <>
struct ValueTraits<double> {
  static constexpr ValueType kType = ValueType::kDouble;
  static double From(const Variant& v) { return v.ToDouble(); }
  static Variant To(double v) { return Variant::Double(v); }
};
template <>
struct ValueTraits<bool> {
  static constexpr ValueType kType = ValueType::kBool;
  static bool From(const Variant& v) { return v.ToBool(); }
  static Variant To(bool v) { return Variant::Bool(v); }
};
template <>
struct ValueTraits<Bool16> {
  static constexpr ValueType kType = ValueType::kBool;
  static Bool16 From(const Variant& v) { return Bool16{v.ToBoolRaw()}; }
  static Variant To(Bool16 v) { return Variant::BoolRaw(v.raw); }
};
template <>
struct ValueTraits<std::u16string> {
  static constexpr ValueType kType = ValueType::kText;
  static std::u16string From(const Variant& v) { return v.ToText(); }
  static Variant To(std::u16string v) { return Variant::Text(std::move(v)); }
};
// A text parameter (TextArg): declared as text, its argument's text moved in.
template <>
struct ValueTraits<TextArg> {
  static constexpr ValueType kType = ValueType::kText;
  static TextArg From(const Variant& v) { return v.ToText(); }
};
template <>
struct ValueTraits<FontPtr> {
  static constexpr ValueType kType = ValueType::kFont;
  static FontPtr From(const Variant& v) { return v.ToFont(); }
  static Variant To(FontPtr v) { return Variant::FromFont(std::move(v)); }
};
template <>
struct ValueTraits<ObjectPtr> {
  static constexpr ValueType kType = ValueType::kObject;
  static ObjectPtr From(const Variant& v) { return v.ToObject(); }
  static Variant To(ObjectPtr v) { return Variant::FromObject(std::move(v)); }
};
template <class Tag>
struct ValueTraits<EnumValue<Tag>> {
  static constexpr ValueType kType = ValueType::kEnum;
  static EnumValue<Tag> From(const Variant& v) { return {v.ToInt32()}; }
  static Variant To(EnumValue<Tag> v) { return Variant::Int32(v.value); }
};
// An optional parameter: an omitted argument arrives as nullopt.
template <class T>
struct ValueTraits<std::optional<T>> {
  static constexpr ValueType kType = ValueTraits<T>::kType;
  static constexpr bool kOptional = true;
  static std::optional<T> From(const Variant& v) {
    if (v.IsMissing()) return std::nullopt;
    return ValueTraits<T>::From(v);
  }
};

template <class T>
using Bare = std::remove_cvref_t<T>;

template <class T>
constexpr bool IsOptionalParam() {
  if constexpr (std::is_same_v<Bare<T>, Variant>) {
    return true;
  } else if constexpr (requires { ValueTraits<Bare<T>>::kOptional; }) {
    return true;
  } else {
    return false;
  }
}

struct ParamInfo {
  std::u16string name;
  ValueType type = ValueType::kVariant;
  bool optional = false;
  bool by_ref = false;
};

class Object;

// An event member whose number is part of its type (control.h).
template <int32_t N, class... A>
class NumberedEvent;

enum class MemberKind { kProperty, kMethod };

// The dispatch number of a control's About entry, the method a host offers as "About".
inline constexpr int32_t kDispidAboutBox = -552;

// Invoke: property get or method call; Put: property let (value last in args); PutRef: set.
using MemberInvoke = std::function<Variant(Object&, std::span<Variant>)>;
// The value of a property without index as text, as a get and ToText give it.
using MemberGetText = std::function<std::u16string(Object&)>;
// The let of a property without index, which takes its value over (a text moves, not copied).
using MemberLetMove = std::function<void(Object&, Variant&&)>;
// The text a property without index holds, seen in place: its getter returns a reference.
using MemberGetView = std::function<std::u16string_view(Object&)>;
// The let of a text property without index, given the text itself.
using MemberLetText = std::function<void(Object&, std::u16string&&)>;

struct MemberInfo {
  std::u16string name;
  int32_t dispid = 0;
  MemberKind kind = MemberKind::kProperty;
  ValueType type = ValueType::kVoid;
  bool hidden = false;
  // The enumeration a kEnum member is typed with (enumerations.h); empty for none.
  std::u16string enumeration;
  std::vector<ParamInfo> params;  // of a method, or the index of an indexed property
  MemberInvoke get;               // property get, or the method
  MemberInvoke let;               // property let: args then the value
  MemberInvoke set;               // property set (object by reference)
  // Shortcuts beside get and let for walks over many objects (MemberRef); empty where the
  // member has none (methods, indexed properties), and the general path serves.
  MemberGetText get_text;
  MemberLetMove let_move;
  MemberGetView get_view;  // only where the getter returns a const std::u16string&
  MemberLetText let_text;  // only where the setter takes a std::u16string or a TextArg
};

struct EventInfo {
  std::u16string name;
  int32_t dispid = 0;
  std::vector<ParamInfo> params;
};

class MemberTable {
 public:
  MemberTable() = default;
  MemberTable(std::u16string class_name, std::vector<MemberInfo> members,
              std::vector<EventInfo> events);

  const std::u16string& class_name() const { return class_name_; }
  const std::vector<MemberInfo>& members() const { return members_; }
  const std::vector<EventInfo>& events() const { return events_; }
  // Case-insensitive lookup; nullptr when there is no such member.
  const MemberInfo* Find(std::u16string_view name) const;
  const EventInfo* FindEvent(int32_t dispid) const;
  const EventInfo* FindEvent(std::u16string_view name) const;

 private:
  std::u16string class_name_;
  std::vector<MemberInfo> members_;
  std::vector<EventInfo> events_;
  std::unordered_map<std::u16string, size_t, HashIgnoreCase, EqualIgnoreCase> index_;
};

// Anything with members reachable by name: controls, widgets, forms, fonts, host extenders.
class Object {
 public:
  virtual ~Object() = default;
  virtual const MemberTable& Members() const = 0;
  // Where a name this object's table lacks is looked up next (a host's extender forwards to
  // its control); nullptr when nowhere.
  virtual Object* Delegate() { return nullptr; }
  // How errors of its members name the object ("n1" for a control on its form); empty for an
  // object without a name of its own, which its class's name stands for.
  virtual std::u16string ObjectName() const { return {}; }
};

// "OBJECT.MEMBER" for an error of `member` of `obj`: the object's name, or its class's name
// when it has none.
std::u16string MemberPlace(const Object& obj, std::u16string_view member);

// By-name access. Each raises Error 438 when neither the object nor its delegate has the
// member, and passes on the member's own errors; an error that names no place yet is named
// after the object and the member (Error::where(), "n1.MaxLength").
Variant GetMember(Object& obj, std::u16string_view name, std::span<Variant> args = {});
void LetMember(Object& obj, std::u16string_view name, std::span<Variant> args,
               const Variant& value);
void SetMember(Object& obj, std::u16string_view name, std::span<Variant> args,
               const Variant& value);
Variant CallMember(Object& obj, std::u16string_view name, std::span<Variant> args = {});
// The same with the member's name in UTF-8: GetMember(box, "UpperLimit").
inline Variant GetMember(Object& obj, std::string_view name, std::span<Variant> args = {}) {
  return GetMember(obj, std::u16string_view(FromUtf8(name)), args);
}
inline void LetMember(Object& obj, std::string_view name, std::span<Variant> args,
                      const Variant& value) {
  LetMember(obj, std::u16string_view(FromUtf8(name)), args, value);
}
inline void SetMember(Object& obj, std::string_view name, std::span<Variant> args,
                      const Variant& value) {
  SetMember(obj, std::u16string_view(FromUtf8(name)), args, value);
}
inline Variant CallMember(Object& obj, std::string_view name, std::span<Variant> args = {}) {
  return CallMember(obj, std::u16string_view(FromUtf8(name)), args);
}
// The member that a by-name access to `name` would reach, and the object that holds it.
std::pair<Object*, const MemberInfo*> ResolveMember(Object& obj, std::u16string_view name);

// One member of one object as a by-name access reaches it: the object that holds the member
// (the object itself or one of its delegates) and the member; empty when neither has it.
// Each access raises what the by-name access would: Error 438 when empty or when the member
// has no such access, Error 383 for a let of a read-only property, and the member's own errors.
// An error names the holder and the member as the by-name access does.
struct MemberRef {
  Object* holder = nullptr;
  const MemberInfo* info = nullptr;

  explicit operator bool() const { return info != nullptr; }
  // Whether Get would reach a getter, which may still raise errors of its own.
  bool CanGet() const;
  Variant Get() const;
  // Get().ToText(), without the Variant in between where the member has a shortcut.
  std::u16string GetText() const;
  void Let(const Variant& value) const;
  // Let, taking the value over: a text moves into the property instead of being copied.
  void Let(Variant&& value) const;
  // GetText() without a copy where the member allows it: a view of the property's own text,
  // valid until the object changes; else GetText() kept in `buffer` and a view of it.
  std::u16string_view GetTextView(std::u16string& buffer) const;
  // Let(Variant::Text(std::move(text))), without the Variant where the setter takes a text.
  void LetText(std::u16string&& text) const;
};

namespace internal {

// What the by-name walks know of each class they have met: per member table, the member of
// each name, looked up once. Resolve walks an object and its delegates and fills one
// MemberRef per name, as ResolveMember would for each name alone.
class MemberCache {
 public:
  explicit MemberCache(std::vector<std::u16string> names);
  void Resolve(Object& obj, std::span<MemberRef> out);
  const std::vector<std::u16string>& names() const { return names_; }

 private:
  // The members of `table` by the names' order; valid until the next call.
  const MemberInfo* const* Lookup(const MemberTable& table, size_t depth);
  // Resolve for an object whose chain of tables is the one last resolved: false otherwise.
  bool ResolveAsLast(Object& obj, std::span<MemberRef> out) const;
  void RememberChain(Object& obj, std::span<const MemberRef> out);

  // Delegate depths that remember the table last met there (deeper ones share the last).
  static constexpr size_t kHintDepths = 4;
  std::vector<std::u16string> names_;
  std::vector<const MemberTable*> tables_;
  std::vector<const MemberInfo*> infos_;  // names_.size() per table, nullptr: not there
  size_t hints_[kHintDepths] = {};        // per depth, the index in tables_ last met there
  // The chain of tables of the last object resolved, up to the deepest one that holds a name,
  // and per name the depth that holds it (kNotFound: none) and its member: a form's controls
  // come in runs of one class, resolved from this without a lookup.
  static constexpr uint8_t kNotFound = 0xFF;
  static constexpr size_t kPlanDepths = 4;
  std::vector<const MemberTable*> last_chain_;
  std::vector<uint8_t> last_depth_;
  std::vector<const MemberInfo*> last_info_;
  bool last_chain_complete_ = false;  // the chain ended (no delegate) within last_chain_
};

}  // namespace internal

// By-name access to one member of many objects, looking the name up once per class: for
// walks over a form's controls.
//
//   MemberByName value(u"Value");
//   for (Object* c : form.Controls()) value.Let(*c, v);   // Error 438 where a control lacks it
class MemberByName {
 public:
  explicit MemberByName(std::u16string name) : cache_({std::move(name)}) {}
  std::pair<Object*, const MemberInfo*> Resolve(Object& obj);
  bool Has(Object& obj) { return Resolve(obj).second != nullptr; }
  Variant Get(Object& obj);
  // Get(obj).ToText(), without the Variant in between where the member allows it.
  std::u16string GetText(Object& obj);
  void Let(Object& obj, const Variant& value);
  // Let, taking the value over.
  void Let(Object& obj, Variant&& value);

 private:
  MemberRef Find(Object& obj);
  std::u16string_view name() const { return cache_.names().front(); }
  internal::MemberCache cache_;
};

// By-name access to several members of many objects, each name looked up once per class and
// each object's delegates walked once for all the names: for walks over a form's controls.
//
//   MembersByName<2> members({u"KeyName", u"Value"});
//   for (Object* c : form.Controls()) {
//     const auto [key, value] = members.Resolve(*c);
//     if (!value) continue;                          // a control without Value
//     value.Let(Variant::Text(key.GetText()));       // Error 438 where it has no KeyName
//   }
template <size_t N>
class MembersByName {
 public:
  explicit MembersByName(const std::array<std::u16string_view, N>& names)
      : cache_(std::vector<std::u16string>(names.begin(), names.end())) {}
  // The members of `obj`, in the order of the names.
  std::array<MemberRef, N> Resolve(Object& obj) {
    std::array<MemberRef, N> found;
    cache_.Resolve(obj, found);
    return found;
  }

 private:
  internal::MemberCache cache_;
};

namespace internal {

// The value of a parameter whose argument is omitted: Error 449 unless it is optional.
template <class T>
Bare<T> OmittedArg() {
  if constexpr (IsOptionalParam<T>()) {
    return ValueTraits<Bare<T>>::From(Variant::Missing());
  } else {
    throw Error::Standard(kErrArgumentNotOptional);
  }
}

template <class T>
Bare<T> ArgFrom(std::span<Variant> args, size_t i) {
  if (i >= args.size() || args[i].IsMissing()) return OmittedArg<T>();
  return ValueTraits<Bare<T>>::From(args[i]);
}

// ArgFrom of an argument the caller gives up: a text or a variant moves out of it.
template <class T>
Bare<T> TakeArg(Variant& arg) {
  using B = Bare<T>;
  if (arg.IsMissing()) return OmittedArg<T>();
  if constexpr (std::is_same_v<B, std::u16string> || std::is_same_v<B, TextArg>) {
    return std::move(arg).ToText();
  } else if constexpr (std::is_same_v<B, Variant>) {
    return std::move(arg);
  } else {
    return ValueTraits<B>::From(arg);
  }
}

template <class T>
ParamInfo MakeParam(std::u16string name) {
  ParamInfo p;
  p.name = std::move(name);
  p.type = ValueTraits<Bare<T>>::kType;
  p.optional = IsOptionalParam<T>();
  p.by_ref = std::is_lvalue_reference_v<T> && !std::is_const_v<std::remove_reference_t<T>>;
  return p;
}

template <class... A, class Tuple, size_t... I>
void WriteBack(Tuple& values, std::span<Variant> args, std::index_sequence<I...>) {
  (void)values;
  (void)args;
  (
      [&] {
        using P = A;
        if constexpr (std::is_lvalue_reference_v<P> &&
                      !std::is_const_v<std::remove_reference_t<P>> &&
                      requires { ValueTraits<Bare<P>>::To(std::get<I>(values)); }) {
          if (I < args.size()) args[I] = ValueTraits<Bare<P>>::To(std::get<I>(values));
        }
      }(),
      ...);
}

template <class C, class R, class... A, class F, size_t... I>
Variant CallWith(F f, Object& obj, std::span<Variant> args, std::index_sequence<I...>) {
  (void)args;
  if (args.size() > sizeof...(A)) throw Error::Standard(kErrWrongArguments);
  auto& self = static_cast<C&>(obj);
  // By-reference parameters write back into the argument list; by-value ones move in.
  std::tuple<Bare<A>...> values{ArgFrom<A>(args, I)...};
  if constexpr (std::is_void_v<R>) {
    (self.*f)(std::forward<A>(std::get<I>(values))...);
    WriteBack<A...>(values, args, std::index_sequence<I...>{});
    return Variant();
  } else {
    Variant r = ValueTraits<Bare<R>>::To((self.*f)(std::forward<A>(std::get<I>(values))...));
    WriteBack<A...>(values, args, std::index_sequence<I...>{});
    return r;
  }
}

template <class C, class R, class... A>
MemberInvoke Bind(R (C::*f)(A...)) {
  return [f](Object& obj, std::span<Variant> args) {
    return CallWith<C, R, A...>(f, obj, args, std::index_sequence_for<A...>{});
  };
}
template <class C, class R, class... A>
MemberInvoke Bind(R (C::*f)(A...) const) {
  return [f](Object& obj, std::span<Variant> args) {
    return CallWith<C, R, A...>(f, obj, args, std::index_sequence_for<A...>{});
  };
}

// The getter of a property without index as MemberGetText; other getters have none.
template <class C, class R, class G>
MemberGetText BindGetTextOf(G getter) {
  return [getter](Object& obj) -> std::u16string {
    auto& self = static_cast<C&>(obj);
    if constexpr (std::is_same_v<Bare<R>, std::u16string>) {
      return (self.*getter)();
    } else {
      return ValueTraits<Bare<R>>::To((self.*getter)()).ToText();
    }
  };
}
template <class C, class R>
MemberGetText BindGetText(R (C::*getter)() const) {
  return BindGetTextOf<C, R>(getter);
}
template <class C, class R>
MemberGetText BindGetText(R (C::*getter)()) {
  return BindGetTextOf<C, R>(getter);
}
template <class F>
MemberGetText BindGetText(F) {
  return {};
}

// The setter of a property without index as MemberLetMove; other setters have none.
template <class C, class R, class A>
MemberLetMove BindLetMove(R (C::*setter)(A)) {
  return [setter](Object& obj, Variant&& value) {
    Bare<A> arg = TakeArg<A>(value);
    (static_cast<C&>(obj).*setter)(std::forward<A>(arg));
  };
}
template <class F>
MemberLetMove BindLetMove(F) {
  return {};
}

// The getter of a text property that returns its own text by reference as MemberGetView.
template <class C>
MemberGetView BindGetView(const std::u16string& (C::*getter)() const) {
  return [getter](Object& obj) -> std::u16string_view { return (static_cast<C&>(obj).*getter)(); };
}
template <class F>
MemberGetView BindGetView(F) {
  return {};
}

// The setter of a text property that takes its text by value (a std::u16string or a TextArg,
// which the text moves into) as MemberLetText.
template <class C, class R>
MemberLetText BindLetText(R (C::*setter)(std::u16string)) {
  return [setter](Object& obj, std::u16string&& text) {
    (static_cast<C&>(obj).*setter)(std::move(text));
  };
}
template <class C, class R>
MemberLetText BindLetText(R (C::*setter)(TextArg)) {
  return [setter](Object& obj, std::u16string&& text) {
    (static_cast<C&>(obj).*setter)(std::move(text));
  };
}
template <class F>
MemberLetText BindLetText(F) {
  return {};
}

template <class R, class... A>
struct Signature {
  using Result = R;
  static std::vector<ParamInfo> Params(std::initializer_list<std::u16string_view> names) {
    std::vector<std::u16string> given(names.begin(), names.end());
    std::vector<ParamInfo> out;
    size_t i = 0;
    ((out.push_back(MakeParam<A>(
          i < given.size() ? given[i] : u"Arg" + std::u16string(1, char16_t(u'1' + i)))),
      ++i),
     ...);
    return out;
  }
};
template <class C, class R, class... A>
Signature<R, A...> SignatureOf(R (C::*)(A...));
template <class C, class R, class... A>
Signature<R, A...> SignatureOf(R (C::*)(A...) const);

}  // namespace internal

// An event argument passed by reference (below).
inline ParamInfo RefArg(std::u16string name, ValueType type);

// Builds a class's member table once. Dispatch numbers of properties and methods are given in
// declaration order starting at 1; events carry the numbers given.
template <class C>
class MemberTableBuilder {
 public:
  explicit MemberTableBuilder(std::u16string class_name) : class_name_(std::move(class_name)) {}

  // A read-only property.
  template <class G>
  MemberTableBuilder& Property(std::u16string name, G getter,
                               std::initializer_list<std::u16string_view> index_names = {}) {
    using S = decltype(internal::SignatureOf(getter));
    MemberInfo m;
    m.name = std::move(name);
    m.kind = MemberKind::kProperty;
    m.type = ValueTraits<Bare<typename S::Result>>::kType;
    m.params = S::Params(index_names);
    m.get = internal::Bind(getter);
    m.get_text = internal::BindGetText(getter);
    m.get_view = internal::BindGetView(getter);
    return Add(std::move(m));
  }
  // A read-write property. A font is assigned by reference only (Set, no Let); an object or a
  // variant is assigned by reference (Set) and also by Let.
  template <class G, class P>
  MemberTableBuilder& Property(std::u16string name, G getter, P setter,
                               std::initializer_list<std::u16string_view> index_names = {}) {
    Property(std::move(name), getter, index_names);
    MemberInfo& m = members_.back();
    if (m.type == ValueType::kFont) {
      m.set = internal::Bind(setter);
      return *this;
    }
    m.let = internal::Bind(setter);
    m.let_move = internal::BindLetMove(setter);
    m.let_text = internal::BindLetText(setter);
    if (m.type == ValueType::kObject || m.type == ValueType::kVariant) m.set = m.let;
    return *this;
  }
  template <class F>
  MemberTableBuilder& Method(std::u16string name, F fn,
                             std::initializer_list<std::u16string_view> param_names = {}) {
    using S = decltype(internal::SignatureOf(fn));
    MemberInfo m;
    m.name = std::move(name);
    m.kind = MemberKind::kMethod;
    if constexpr (std::is_void_v<typename S::Result>) {
      m.type = ValueType::kVoid;
    } else {
      m.type = ValueTraits<Bare<typename S::Result>>::kType;
    }
    m.params = S::Params(param_names);
    m.get = internal::Bind(fn);
    return Add(std::move(m));
  }
  // Declares the type shown for the last member (a colour or an enumeration held as int32).
  MemberTableBuilder& As(ValueType type) {
    members_.back().type = type;
    return *this;
  }
  // The last member is hidden from the host's property list.
  MemberTableBuilder& Hidden() {
    members_.back().hidden = true;
    return *this;
  }
  // The last member is the control's About entry: it takes the standard dispatch number of
  // one (kDispidAboutBox), by which a host finds it.
  MemberTableBuilder& AboutBox() {
    members_.back().dispid = kDispidAboutBox;
    return *this;
  }
  // The last member's value is a 32-bit enumeration of that name (enumerations.h).
  MemberTableBuilder& AsEnum(std::u16string enumeration) {
    members_.back().type = ValueType::kEnum;
    members_.back().enumeration = std::move(enumeration);
    return *this;
  }
  // Parameter `index` of the last member must be given, though its C++ type could hold an
  // omitted argument (a Variant): a call without it raises Error 449 and runs nothing.
  MemberTableBuilder& Required(size_t index) {
    MemberInfo& m = members_.back();
    m.params.at(index).optional = false;
    m.get = [inner = std::move(m.get), index](Object& obj, std::span<Variant> args) {
      if (index >= args.size() || args[index].IsMissing()) {
        throw Error::Standard(kErrArgumentNotOptional);
      }
      return inner(obj, args);
    };
    return *this;
  }
  // Parameter `index` of the last member is an object passed by reference (the callee works on
  // the caller's object itself); the C++ member takes the shared reference by value.
  MemberTableBuilder& ByRef(size_t index) {
    members_.back().params.at(index).by_ref = true;
    return *this;
  }
  // An event and its arguments (all by reference unless stated).
  MemberTableBuilder& Event(std::u16string name, int32_t dispid,
                            std::vector<ParamInfo> params = {}) {
    events_.push_back(EventInfo{std::move(name), dispid, std::move(params)});
    return *this;
  }
  // The event of a NumberedEvent member: its number and the types of its arguments (all by
  // reference) come from the member, their names from `arg_names`.
  template <class D, int32_t N, class... A>
  MemberTableBuilder& Event(std::u16string name, NumberedEvent<N, A...> D::*,
                            std::initializer_list<std::u16string_view> arg_names = {}) {
    return Event(std::move(name), N, internal::Signature<void, A&...>::Params(arg_names));
  }
  // The standard key events: KeyDown(KeyCode, Shift), KeyPress(KeyAscii), KeyUp(KeyCode, Shift).
  template <class DownEvent, class PressEvent, class UpEvent>
  MemberTableBuilder& KeyEvents(DownEvent down, PressEvent press, UpEvent up) {
    return Event(u"KeyDown", down, {u"KeyCode", u"Shift"})
        .Event(u"KeyPress", press, {u"KeyAscii"})
        .Event(u"KeyUp", up, {u"KeyCode", u"Shift"});
  }
  // The standard mouse events: MouseDown, MouseMove and MouseUp(Button, Shift, X, Y).
  template <class DownEvent, class MoveEvent, class UpEvent>
  MemberTableBuilder& MouseEvents(DownEvent down, MoveEvent move, UpEvent up) {
    return Event(u"MouseDown", down, {u"Button", u"Shift", u"X", u"Y"})
        .Event(u"MouseMove", move, {u"Button", u"Shift", u"X", u"Y"})
        .Event(u"MouseUp", up, {u"Button", u"Shift", u"X", u"Y"});
  }
  // The events of blocks of event members (standard_events.h: StandardEvents, ClickEvents ...),
  // in the order given; each block lists its own rows (Block::AddRowsTo).
  template <class... Blocks>
  MemberTableBuilder& Events() {
    (Blocks::AddRowsTo(*this), ...);
    return *this;
  }
  // InitProperties, ReadProperties and WriteProperties, numbered from `first`: declared by the
  // event interface of a control and never raised.
  // ReadProperties and WriteProperties pass the property bag (PropBag), an object by reference.
  MemberTableBuilder& PersistenceEvents(int32_t first) {
    const std::vector<ParamInfo> bag = {RefArg(u"PropBag", ValueType::kObject)};
    return Event(u"InitProperties", first)
        .Event(u"ReadProperties", first + 1, bag)
        .Event(u"WriteProperties", first + 2, bag);
  }
  MemberTable Build() { return MemberTable(class_name_, std::move(members_), std::move(events_)); }

 private:
  MemberTableBuilder& Add(MemberInfo m) {
    m.dispid = static_cast<int32_t>(members_.size()) + 1;
    members_.push_back(std::move(m));
    return *this;
  }
  std::u16string class_name_;
  std::vector<MemberInfo> members_;
  std::vector<EventInfo> events_;
};

// An event argument passed by reference.
inline ParamInfo RefArg(std::u16string name, ValueType type) {
  return ParamInfo{std::move(name), type, false, true};
}

}  // namespace dremal
