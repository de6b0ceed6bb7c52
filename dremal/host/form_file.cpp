/*
 * Turns the JSON text of a form into a FormRecord and back. Reading is streamed: ParseFormFile has
 * the JSON library feed TreeBuilder, which hands each finished control to ControlsReader while the
 * text is still being parsed, and ReadFormFields then takes the form's own fields from what stays
 * in the tree. Writing either builds the whole text from a record or, given the text the form was
 * read from, has FileUpdate change the values that differ in the old tree. Bad input leaves
 * through Refuse as an Error that names the label and, where known, the control and key.
 */
#include "dremal/host/form_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "dremal/framework/error.h"
#include "dremal/framework/font.h"
#include "dremal/framework/text.h"
#include "dremal/platform/atomic_file.h"

namespace dremal {

namespace {

using Json = nlohmann::ordered_json;

// Written into each new form text; when reading, a "format" key must hold this number, while a
// text without the key is accepted.
constexpr int kFormat = 1;

// The message reads "label: where: what", or "label: what" for an empty `where`. It never returns,
// so callers such as ValueFromJson can end a branch with it and need no value after it.
[[noreturn]] void Refuse(std::string_view label, const std::string& where,
                         const std::string& what) {
  std::string message = std::string(label) + ": ";
  if (!where.empty()) message += where + ": ";
  message += what;
  throw Error(kErrFormFile, u"", FromUtf8(message));
}

// The default branch covers the library's three number types: signed, unsigned and floating.
std::string Describe(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::string:
      return "a text";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "a number";
  }
}

// A missing key gives the fallback, but a key that is present with null is refused like any other
// value that is not a number.
float NumberField(const Json& obj, const char* key, float fallback, std::string_view label,
                  const std::string& where) {
  if (!obj.contains(key)) return fallback;
  const Json& v = obj.at(key);
  if (!v.is_number())
    Refuse(label, where, std::string("\"") + key + "\" must be a number, not " + Describe(v));
  const double d = v.get<double>();
  // The limit lies below the largest single (about 3.4e38), so the cast that follows cannot
  // overflow.
  if (!std::isfinite(d) || std::fabs(d) > 3.0e38)
    Refuse(label, where, std::string("\"") + key + "\" is out of range");
  return static_cast<float>(d);
}

std::u16string TextField(const Json& obj, const char* key, std::u16string fallback,
                         std::string_view label, const std::string& where) {
  if (!obj.contains(key)) return fallback;
  const Json& v = obj.at(key);
  if (!v.is_string())
    Refuse(label, where, std::string("\"") + key + "\" must be a text, not " + Describe(v));
  return FromUtf8(v.get<std::string>());
}

// The keys of a font object, matched without regard to case as the property bag's keys are.
constexpr const char* kFontKeys[] = {"name",   "size",      "bold",
                                     "italic", "underline", "strikethrough"};

// The casts matter: std::tolower is undefined for a negative char, which bytes of non-ASCII UTF-8
// can be.
bool SameKey(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The members of a font object by kFontKeys: refuses a key it does not know and a key given
// twice (in any letter case).
std::array<const Json*, std::size(kFontKeys)> FontMembers(const Json& f, std::string_view label,
                                                          const std::string& where) {
  std::array<const Json*, std::size(kFontKeys)> found{};
  for (const auto& [key, value] : f.items()) {
    // "Size" and "size" both end at index 1, so the second is refused here, although TreeBuilder,
    // which compares keys exactly, let both through.
    size_t i = 0;
    while (i < std::size(kFontKeys) && !SameKey(key, kFontKeys[i])) ++i;
    if (i == std::size(kFontKeys))
      Refuse(label, where, "the font has no key \"" + EchoInput(key) + "\"");
    if (found[i] != nullptr)
      Refuse(label, where, "the font's \"" + EchoInput(key) + "\" is given twice");
    found[i] = &value;
  }
  return found;
}

// Each key may be left out: the name is then Sans Serif, the size 9 and each flag false. The
// indices into `members` follow the order of kFontKeys, so a key moved or added there must be
// moved or added here too.
Variant FontFromJson(const Json& f, std::string_view label, const std::string& where) {
  if (!f.is_object()) Refuse(label, where, "a font must be an object");
  const auto members = FontMembers(f, label, where);
  std::u16string name = u"Sans Serif";
  if (const Json* v = members[0]) {
    if (!v->is_string())
      Refuse(label, where, "the font's \"name\" must be a text, not " + Describe(*v));
    name = FromUtf8(v->get<std::string>());
  }
  double size = 9;
  if (const Json* v = members[1]) {
    if (!v->is_number())
      Refuse(label, where, "the font's \"size\" must be a number, not " + Describe(*v));
    size = v->get<double>();
  }
  // Written as a negated range so that a NaN, for which both comparisons are false, is refused as
  // well.
  if (!(size > 0 && size <= 2160)) Refuse(label, where, "the font size is out of range");
  const auto flag = [&](size_t i) {
    const Json* v = members[i];
    if (v == nullptr) return false;
    if (!v->is_boolean())
      Refuse(label, where, std::string("the font's \"") + kFontKeys[i] + "\" must be a boolean");
    return v->get<bool>();
  };
  return Variant::FromFont(
      Font::Make(name, static_cast<float>(size), flag(2), flag(3), flag(4), flag(5)));
}

// Whole numbers become Int32 where they fit and Double where they do not: 2147483647 stays an
// Int32, 2147483648 becomes a Double. Null and arrays are refused.
Variant ValueFromJson(const Json& j, std::string_view label, const std::string& where) {
  switch (j.type()) {
    case Json::value_t::boolean:
      return Variant::Bool(j.get<bool>());
    case Json::value_t::string:
      return Variant::Text(FromUtf8(j.get<std::string>()));
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: {
      // Tested before the signed read below, because an unsigned value above the int64_t maximum
      // would come out of get<int64_t>() changed.
      if (j.is_number_unsigned() && j.get<uint64_t>() > 2147483647u)
        return Variant::Double(static_cast<double>(j.get<uint64_t>()));
      const int64_t v = j.get<int64_t>();
      if (v >= INT32_MIN && v <= INT32_MAX) return Variant::Int32(static_cast<int32_t>(v));
      return Variant::Double(static_cast<double>(v));
    }
    case Json::value_t::number_float:
      return Variant::Double(j.get<double>());
    case Json::value_t::object:
      // An object counts as a value just when its single key is "font", in any letter case; a
      // second key beside it is refused.
      if (j.size() == 1 && SameKey(j.begin().key(), "font"))
        return FontFromJson(j.begin().value(), label, where);
      Refuse(label, where, "an object value must be {\"font\": {...}}");
    default:
      Refuse(label, where,
             "a value must be a number, a boolean, a text or a font, not " + Describe(j));
  }
}

// A saved value must suit the property of the same name, when the class has one.
void CheckType(const ControlClass& cls, const std::u16string& key, const Variant& v,
               std::string_view label, const std::string& where) {
  if (cls.members == nullptr) return;
  const MemberInfo* m = cls.members().Find(key);
  // A key that names no property of the class passes unchecked here and still reaches the property
  // bag.
  if (m == nullptr || m->kind != MemberKind::kProperty) return;
  // A boolean is kept apart from numbers, so `true` is refused for a number property, while a
  // kBool property below accepts a number as well.
  const bool is_number = v.IsNumeric() && v.type() != Variant::Type::kBool;
  std::string expected;
  switch (m->type) {
    case ValueType::kInt16:
    case ValueType::kInt32:
    case ValueType::kEnum:
    case ValueType::kSingle:
    case ValueType::kDouble:
    case ValueType::kColor:
      if (!is_number) expected = "a number";
      break;
    case ValueType::kBool:
      if (!v.IsNumeric()) expected = "a boolean";
      break;
    case ValueType::kText:
      if (!v.IsText()) expected = "a text";
      break;
    case ValueType::kFont:
      if (v.type() != Variant::Type::kFont) expected = "a font";
      break;
    // Properties of the other types are not checked.
    default:
      return;
  }
  if (!expected.empty()) Refuse(label, where, "expected " + expected);
  // The conversions run for their errors alone and the results are dropped: an Error means that
  // the value does not fit the property. The refusal for a wrong kind stands before the try, so
  // that its message is not replaced by the one for the range.
  try {
    switch (m->type) {
      case ValueType::kInt16:
        (void)v.ToInt16();
        break;
      case ValueType::kInt32:
      case ValueType::kEnum:
        (void)v.ToInt32();
        break;
      case ValueType::kSingle:
        (void)v.ToSingle();
        break;
      case ValueType::kColor:
        (void)ValueTraits<Color>::From(v);
        break;
      default:
        break;
    }
  } catch (const Error&) {
    Refuse(label, where, "the value is out of range");
  }
}

// Whole numbers up to this size are written as integers: a double holds each of them exactly.
constexpr double kLargestWholeNumber = 9007199254740992.0;  // 2^53

// A number as a form file holds it: one without a fraction as an integer.
Json NumberToJson(double v) {
  // 120.0 is written as 120, and 2.5 stays a floating number. Infinities and NaN must be kept away
  // from the integer cast, which is undefined for them.
  if (std::isfinite(v) && std::trunc(v) == v && std::fabs(v) <= kLargestWholeNumber)
    return Json(static_cast<int64_t>(v));
  return Json(v);
}

// A single as the shortest decimal that reads back as the same single (0.1, not
// 0.100000001490116).
Json SingleToJson(float v) {
  if (!std::isfinite(v)) return NumberToJson(v);
  char text[32];
  // Without a format argument to_chars gives the shortest text that reads back as the same single,
  // which fits easily in 32 characters. Reading that text as a double gives the value to write:
  // 0.1f becomes "0.1" and then the double 0.1, and 100000.0f may pass through "1e+05" but ends as
  // the integer 100000.
  const auto written = std::to_chars(text, text + sizeof text, v);
  double shortest = v;
  std::from_chars(text, written.ptr, shortest);
  return NumberToJson(shortest);
}

Json ValueToJson(const Variant& v) {
  using T = Variant::Type;
  switch (v.type()) {
    case T::kBool:
      return Json(v.bool_raw() != 0);
    case T::kInt16:
      // JSON does not keep the width of an integer, so an Int16 written here is read back by
      // ValueFromJson as an Int32.
      return Json(v.int16());
    case T::kInt32:
      return Json(v.int32());
    case T::kSingle:
      return SingleToJson(v.single());
    case T::kDouble:
      return NumberToJson(v.dbl());
    case T::kText:
      return Json(ToUtf8(v.text()));
    case T::kFont: {
      const FontPtr& f = v.font();
      // The ordered JSON type keeps keys as inserted, so the order of these lines is the order in
      // the file.
      Json font = Json::object();
      font["name"] = ToUtf8(f->Name());
      font["size"] = SingleToJson(f->Size());
      font["bold"] = f->Bold();
      font["italic"] = f->Italic();
      font["underline"] = f->Underline();
      font["strikethrough"] = f->Strikethrough();
      Json wrapper = Json::object();
      wrapper["font"] = font;
      return wrapper;
    }
    // Types without a JSON form of their own are saved as their text, and so come back from
    // ValueFromJson as a text.
    default:
      return Json(ToUtf8(v.ToText()));
  }
}

// --- reading the JSON

// The JSON library's message without its own "[json.exception...] " prefix.
std::string JsonMessage(std::string_view what) {
  // The prefix ends at the first "] ", so "[json.exception.parse_error.101] parse error" becomes
  // "parse error". The rest goes through EchoInput because the library's messages can quote the
  // text being read, at any length.
  if (what.starts_with("[json.exception.")) {
    if (const size_t end = what.find("] "); end != std::string_view::npos)
      what.remove_prefix(end + 2);
  }
  return EchoInput(what);
}

// The members of an object in their order.
Json::object_t::Container& Members(Json& j) { return j.get_ref<Json::object_t&>(); }
// ordered_json keeps an object's members in a vector of pairs: back() is the key added last, and
// emplace_back appends without the search that operator[] makes. On a value that is not an object
// get_ref throws.
const Json::object_t::Container& Members(const Json& j) {
  return j.get_ref<const Json::object_t&>();
}

// A control in messages: by its name once it has one, else by its place in the file.
std::string ControlWhere(const Json& control, size_t position) {
  if (const auto it = control.find("name"); it != control.end() && it->is_string())
    return "control \"" + EchoInput(it->get_ref<const std::string&>()) + "\"";
  return "control " + std::to_string(position);
}

// Builds the JSON tree as the library's own parser does, keeping the order of object keys,
// in linear time, and refusing a key given twice in one object. Each element of the form's
// "controls" array goes to `on_control` as soon as it is complete and is then dropped, so the
// tree never holds more than one control. On a failure the tree holds what was read up to it,
// which locates the failure (Where).
class TreeBuilder {
 public:
  using ControlSink = std::function<void(const Json& control)>;

  // `root` is held by reference and filled as events arrive, so it must outlive the builder.
  TreeBuilder(Json& root, ControlSink on_control)
      : root_(root), on_control_(std::move(on_control)) {}

  // The library calls these handlers in the order of the text. True lets the parse go on; false
  // ends it and makes sax_parse return false.
  bool null() { return Add(nullptr); }
  bool boolean(bool v) { return Add(v); }
  bool number_integer(Json::number_integer_t v) { return Add(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Add(v); }
  bool number_float(Json::number_float_t v, const std::string&) { return Add(v); }
  bool string(std::string& v) { return Add(std::move(v)); }
  bool binary(Json::binary_t& v) { return Add(Json::binary(std::move(v))); }

  bool start_object(size_t) { return Open(Json::object()); }
  bool start_array(size_t) {
    // Decided before Open pushes the array, while the stack still shows the parent. A depth of 1
    // means a direct member of the top-level object, so an array called "controls" deeper in the
    // file is kept in the tree like any other.
    const bool controls =
        stack_.size() == 1 && stack_[0].value->is_object() && KeyAt(0) && *KeyAt(0) == "controls";
    Open(Json::array());
    stack_.back().streams_controls = controls;
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(std::string& k) {
    Frame& f = stack_.back();
    auto& members = Members(*f.value);
    // The comparison is exact; keys that differ in letter case alone are left to FontMembers and
    // ReadProperties.
    if (f.Has(members, k)) {
      // The refused key never enters the tree, so it is kept aside for KeyAt to report.
      duplicate_key_ = std::move(k);
      failure_ = "the key is given twice";
      return false;
    }
    // The member goes in with a null value, and element_ points at that slot for Added to fill. A
    // failure before the value arrives thus still finds the key in the tree.
    members.emplace_back(std::move(k), nullptr);
    f.Remember(members);
    element_ = &members.back().second;
    return true;
  }

  template <class Exception>
  bool parse_error(size_t, const std::string&, const Exception& e) {
    // A number too large for a double, such as 1e999, also arrives here, but as out_of_range. It
    // is not a syntax error, so ParseJson reports it with its key instead of calling the text no
    // form file.
    syntax_ = std::is_same_v<Exception, Json::parse_error>;
    failure_ = JsonMessage(e.what());
    return false;
  }

  // What went wrong; a syntax error (not JSON at all) or a refusal of what was read.
  const std::string& failure() const { return failure_; }
  bool syntax() const { return syntax_; }

  // Where reading stopped: `control "NAME": key "KEY"` (the key of the control or of its
  // properties), `form: key "KEY"`, or empty before the first key.
  std::string Where() const {
    if (stack_.empty()) return {};
    const auto form_key = KeyAt(0);
    if (!form_key) return {};
    // The frames are the form at 0, its controls array at 1, the control at 2 and, when open, its
    // properties at 3. A duplicate MaxLength in the properties of n1 gives `control "n1": key
    // "MaxLength"`.
    const bool in_control =
        stack_.size() >= 3 && stack_[1].streams_controls && stack_[2].value->is_object();
    if (!in_control) return "form: key \"" + EchoInput(*form_key) + "\"";
    // controls_ counts the controls already passed on, so the one being read has the next number,
    // counted from 1.
    std::string where = ControlWhere(*stack_[2].value, controls_ + 1);
    auto key = KeyAt(2);
    if (key && *key == "properties" && stack_.size() >= 4) key = KeyAt(3);
    return key ? where + ": key \"" + EchoInput(*key) + "\"" : where;
  }

 private:
  // Objects with more keys than this check a new key through a hash set of the keys.
  static constexpr size_t kScanLimit = 16;

  // One open object or array. `value` points into the parent's vector, which cannot grow while the
  // child is open, so the pointer holds until Close pops the frame.
  struct Frame {
    Json* value;
    std::unique_ptr<std::unordered_set<std::string>> keys = nullptr;  // past kScanLimit keys
    bool streams_controls = false;                                    // the form's "controls" array

    bool Has(const Json::object_t::Container& members, const std::string& k) const {
      if (keys) return keys->contains(k);
      for (const auto& m : members) {
        if (m.first == k) return true;
      }
      return false;
    }
    // Called after the member was appended. The 17th key builds the set from all members so far
    // and later ones are inserted singly, so small objects never allocate a set and large ones
    // avoid a scan per key.
    void Remember(const Json::object_t::Container& members) {
      if (keys) {
        keys->insert(members.back().first);
      } else if (members.size() > kScanLimit) {
        keys = std::make_unique<std::unordered_set<std::string>>();
        for (const auto& m : members) keys->insert(m.first);
      }
    }
  };

  bool Open(Json&& container) {
    // The container is put into the tree first and the frame then points at it there, so its
    // contents are built in place. Completed is left to Close, since the container is still empty.
    stack_.push_back(Frame{Added(std::move(container))});
    return true;
  }

  bool Close() {
    // The frame must go first: Completed looks at the top of the stack, which has to be the
    // container that holds the value just closed.
    stack_.pop_back();
    Completed();
    return true;
  }

  template <class V>
  bool Add(V&& v) {
    Added(std::forward<V>(v));
    Completed();
    return true;
  }

  template <class V>
  Json* Added(V&& v) {
    // No open container means that the value is the root of the text, which may also be a plain
    // number or text; ReadFormFields refuses that later.
    if (stack_.empty()) {
      root_ = Json(std::forward<V>(v));
      return &root_;
    }
    Json& top = *stack_.back().value;
    if (top.is_array()) {
      auto& items = top.get_ref<Json::array_t&>();
      items.emplace_back(std::forward<V>(v));
      return &items.back();
    }
    *element_ = Json(std::forward<V>(v));
    return element_;
  }

  // A value is complete: an element of the controls array goes to the sink.
  void Completed() {
    if (stack_.empty() || !stack_.back().streams_controls) return;
    auto& items = stack_.back().value->get_ref<Json::array_t&>();
    // The sink takes the control while it is still in the array. An Error it throws ends the parse
    // and passes unchanged through ParseJson, which catches the JSON library's exceptions alone.
    on_control_(items.back());
    items.pop_back();
    ++controls_;
  }

  // The key being read in the open object at `depth`: the refused key in the innermost one,
  // else its last key.
  std::optional<std::string> KeyAt(size_t depth) const {
    // The refused key belongs to the innermost open container; outer levels report the last key
    // they hold.
    if (depth + 1 == stack_.size() && duplicate_key_) return duplicate_key_;
    const Json& j = *stack_[depth].value;
    if (!j.is_object() || j.empty()) return std::nullopt;
    return Members(j).back().first;
  }

  Json& root_;
  ControlSink on_control_;
  std::vector<Frame> stack_;
  // The slot of the key read last, set by key() and filled by Added. It points into a member
  // vector, so it must be used before that vector grows again.
  Json* element_ = nullptr;
  size_t controls_ = 0;  // elements of the controls array passed to the sink
  std::string failure_;
  std::optional<std::string> duplicate_key_;
  bool syntax_ = false;
};

Json ParseJson(std::string_view json, std::string_view label, TreeBuilder::ControlSink on_control) {
  Json root;
  TreeBuilder builder(root, std::move(on_control));
  try {
    // False means that a handler stopped the parse or the text was malformed; builder.Where() then
    // reads the place from the frames still open, so it has to be asked before anything else
    // touches `root`.
    if (Json::sax_parse(json.begin(), json.end(), &builder)) return root;
  } catch (const Json::exception& e) {
    Refuse(label, "", "not a form file: " + JsonMessage(e.what()));
  }
  const std::string where = builder.Where();
  if (!builder.syntax()) Refuse(label, where, builder.failure());
  Refuse(label, "", "not a form file: " + (where.empty() ? "" : where + ": ") + builder.failure());
}

// --- the form from its tree

// A size: a number that must not be negative.
float SizeField(const Json& obj, const char* key, float fallback, std::string_view label,
                const std::string& where) {
  const float v = NumberField(obj, key, fallback, label, where);
  if (v < 0) Refuse(label, where, "a size must not be negative");
  return v;
}

std::u16string NameField(const Json& obj, std::u16string fallback, std::string_view label,
                         const std::string& where) {
  // An empty fallback makes the key required: a control without "name" ends at "has no name",
  // while a form keeps the name its record started with.
  std::u16string name = TextField(obj, "name", std::move(fallback), label, where);
  if (name.empty()) Refuse(label, where, "has no name");
  if (!IsObjectName(name))
    Refuse(label, where, "\"" + EchoInput(ToUtf8(name)) + "\" is not a name: " + ObjectNameRule());
  return name;
}

void ReadProperties(const Json& props, const ControlClass& cls, const std::string& where,
                    std::string_view label, PropertyBag& bag) {
  if (!props.is_object()) Refuse(label, where, "\"properties\" must be an object");
  for (const auto& [key, value] : Members(props)) {
    const std::string key_where = where + ": key \"" + EchoInput(key) + "\"";
    const std::u16string k = FromUtf8(key);
    // The bag ignores letter case, so this catches "Text" beside "text", which TreeBuilder accepts
    // as two keys.
    if (bag.Contains(k)) Refuse(label, key_where, "the key is given twice");
    Variant v = ValueFromJson(value, label, key_where);
    // Checked before the value enters the bag, so that the message can name the key.
    CheckType(cls, k, v, label, key_where);
    bag.Put(k, std::move(v));
  }
}

ControlRecord ReadControl(const Json& c, size_t position, std::string_view label,
                          const ClassLookup& lookup) {
  // Until a valid name is read, messages give the control's position; from then on they give its
  // name.
  std::string where = "control " + std::to_string(position);
  if (!c.is_object()) Refuse(label, where, "must be an object");
  ControlRecord rec;
  rec.name = NameField(c, u"", label, where);
  where = "control \"" + ToUtf8(rec.name) + "\"";
  rec.class_name = TextField(c, "class", u"", label, where);
  // An empty lookup function knows no class, so each control is refused as unknown.
  const ControlClass* cls = lookup ? lookup(rec.class_name) : nullptr;
  if (cls == nullptr)
    Refuse(label, where, "unknown class \"" + EchoInput(ToUtf8(rec.class_name)) + "\"");
  // The record takes the class's own name instead of the text found in the file.
  rec.class_name = cls->name;
  rec.left = NumberField(c, "left", 0, label, where);
  rec.top = NumberField(c, "top", 0, label, where);
  // A missing width or height takes the design size of the class, which is why the class is looked
  // up before the sizes are read.
  rec.width = SizeField(c, "width", cls->design_width, label, where);
  rec.height = SizeField(c, "height", cls->design_height, label, where);
  if (const auto it = c.find("properties"); it != c.end())
    ReadProperties(*it, *cls, where, label, rec.properties);
  return rec;
}

// Reads the controls of a form one by one, refusing a name used twice.
class ControlsReader {
 public:
  // Keeps a view of the label and references to the lookup and the form, so all three must outlive
  // the reader.
  ControlsReader(std::string_view label, const ClassLookup& lookup, FormRecord& form)
      : label_(label), lookup_(lookup), form_(form) {}

  void Add(const Json& c) {
    // A control that fails throws, so the number of stored records equals the number of elements
    // before this one.
    const size_t position = form_.controls.size() + 1;
    ControlRecord rec = ReadControl(c, position, label_, lookup_);
    // Names are compared without regard to case: "Txt1" after "txt1" is refused. The message gives
    // the position, since the name alone would fit both controls.
    if (!names_.insert(rec.name).second) {
      Refuse(label_, "control " + std::to_string(position),
             "the name \"" + ToUtf8(rec.name) + "\" is used twice");
    }
    form_.controls.push_back(std::move(rec));
  }

 private:
  std::string_view label_;
  const ClassLookup& lookup_;
  FormRecord& form_;
  std::unordered_set<std::u16string, HashIgnoreCase, EqualIgnoreCase> names_;
};

// The form's own fields; its controls were read as the file was parsed. The JSON tree holds
// no controls any more, but "controls" must still have been an array.
void ReadFormFields(const Json& root, std::string_view label, FormRecord& form) {
  if (!root.is_object()) Refuse(label, "", "not a form file: the top level must be an object");
  if (const auto f = root.find("format"); f != root.end()) {
    // is_number_integer is true for signed and unsigned integers but not for 1.0, which is refused
    // along with any other number than kFormat.
    if (!f->is_number_integer() || f->get<int64_t>() != kFormat)
      Refuse(label, "", "unsupported format version");
  }
  form.name = NameField(root, form.name, label, "form");
  // Uses the name read just above as its fallback, so the name has to come first.
  form.caption = TextField(root, "caption", form.name, label, "form");
  form.left = NumberField(root, "left", form.left, label, "form");
  form.top = NumberField(root, "top", form.top, label, "form");
  form.width = SizeField(root, "width", form.width, label, "form");
  form.height = SizeField(root, "height", form.height, label, "form");
  if (const auto c = root.find("controls"); c != root.end() && !c->is_array())
    Refuse(label, "form", "\"controls\" must be an array");
}

// --- writing

std::string Dump(const Json& root) { return root.dump(2) + "\n"; }

Json ControlToJson(const ControlRecord& c) {
  Json jc = Json::object();
  jc["class"] = ToUtf8(c.class_name);
  jc["name"] = ToUtf8(c.name);
  jc["left"] = SingleToJson(c.left);
  jc["top"] = SingleToJson(c.top);
  jc["width"] = SingleToJson(c.width);
  jc["height"] = SingleToJson(c.height);
  Json props = Json::object();
  // The bag's keys are already unique: appended without a search, in linear time.
  auto& members = Members(props);
  for (const auto& e : c.properties.entries())
    members.emplace_back(ToUtf8(e.key), ValueToJson(e.value));
  // `members` refers into `props`, so the object may be moved away only after the last append.
  jc["properties"] = std::move(props);
  return jc;
}

// The member of an object whose key matches `key` without regard to case; nullptr for none.
Json* FindKey(Json& object, std::u16string_view key) {
  for (auto& [k, v] : Members(object)) {
    if (EqualsIgnoreCase(FromUtf8(k), key)) return &v;
  }
  return nullptr;
}

// Whether a saved value is what it was.
bool SameValue(const Variant& a, const Variant& b) {
  // Fonts are compared by content, because two Font objects can describe the same font. A font
  // never equals a value of another type.
  if (a.type() == Variant::Type::kFont || b.type() == Variant::Type::kFont) {
    return a.type() == b.type() && a.font() && b.font() && a.font()->SameAs(*b.font());
  }
  // Settled before ==, so that a text and a number, or an empty value and one that is not, never
  // count as the same.
  if (a.IsText() != b.IsText() || a.IsEmpty() != b.IsEmpty()) return false;
  return a == b;
}

// Brings a form file's tree to the form's values now, keeping what the file says where the form
// holds what it held when the text was read, and notes whether anything changed.
class FileUpdate {
 public:
  // Holds references to all three arguments, which must outlive the update. `form` and `every_key`
  // describe the form now; `source` holds the text and both kinds of record from the time of
  // reading.
  FileUpdate(const FormRecord& form, const FormRecord& every_key, const FormSource& source)
      : form_(form), every_key_(every_key), source_(source) {}

  bool changed() const { return changed_; }

  void Form(Json& root) {
    const FormRecord& was = source_.saved;
    Text(root, "name", form_.name, was.name);
    Text(root, "caption", form_.caption, was.caption);
    Number(root, "left", form_.left, was.left);
    Number(root, "top", form_.top, was.top);
    Number(root, "width", form_.width, was.width);
    Number(root, "height", form_.height, was.height);
    Controls(root);
  }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  void Set(Json& object, const char* key, Json value) {
    // An existing key is overwritten where it stands; a missing one is added at the end.
    object[key] = std::move(value);
    changed_ = true;
  }
  void Number(Json& object, const char* key, float now, float was) {
    // Compared with the value at reading time and not with the tree, so a key the file left out
    // stays out as long as its value has not moved.
    if (now != was) Set(object, key, SingleToJson(now));
  }
  void Text(Json& object, const char* key, const std::u16string& now, const std::u16string& was) {
    if (now != was) Set(object, key, ToUtf8(now));
  }

  void Controls(Json& root) {
    Json old = Json::array();
    if (const auto it = root.find("controls"); it != root.end() && it->is_array()) old = *it;
    Json now = Json::array();
    for (size_t i = 0; i < form_.controls.size(); ++i) {
      const ControlRecord& c = form_.controls[i];
      const size_t at = FindJson(old, c.name);
      const size_t was = FindRecord(source_.saved, c.name);
      // A control missing from the old text or the old record has nothing to keep and is written
      // in full. A control given a new name counts as such a new one.
      if (at == kNone || was == kNone) {
        now.push_back(ControlToJson(c));
        changed_ = true;
        continue;
      }
      if (at != i) changed_ = true;  // in another order
      // Starting from a copy of the old entry keeps the keys that no field of the record covers.
      Json jc = old[at];
      // The records are paired by position: every_key_ must list the same controls in the same
      // order as form_, and source_.every_key the same as source_.saved. With a list that is too
      // short, at() throws std::out_of_range.
      Control(jc, c, every_key_.controls.at(i), source_.saved.controls[was],
              source_.every_key.controls.at(was));
      now.push_back(std::move(jc));
    }
    // Needed for a control removed from the end: with n1, n2, n3 before and n1, n2 now, both keep
    // their places and the order check above sees nothing.
    if (old.size() != now.size()) changed_ = true;  // a control removed
    if (changed_) root["controls"] = std::move(now);
  }

  static size_t FindJson(const Json& controls, const std::u16string& name) {
    for (size_t i = 0; i < controls.size(); ++i) {
      const Json& c = controls[i];
      if (!c.is_object()) continue;
      const auto it = c.find("name");
      if (it != c.end() && it->is_string() &&
          EqualsIgnoreCase(FromUtf8(it->get<std::string>()), name))
        return i;
    }
    return kNone;
  }
  static size_t FindRecord(const FormRecord& form, const std::u16string& name) {
    for (size_t i = 0; i < form.controls.size(); ++i) {
      if (EqualsIgnoreCase(form.controls[i].name, name)) return i;
    }
    return kNone;
  }

  void Control(Json& jc, const ControlRecord& c, const ControlRecord& every_key,
               const ControlRecord& was, const ControlRecord& was_every_key) {
    Number(jc, "left", c.left, was.left);
    Number(jc, "top", c.top, was.top);
    Number(jc, "width", c.width, was.width);
    Number(jc, "height", c.height, was.height);
    // operator[] adds a null member when the entry has no "properties". It is taken out again if
    // there is nothing to save, so the entry does not gain an empty object; `props` dangles after
    // the erase, hence the immediate return.
    Json* props = &jc["properties"];
    if (props->is_null()) {
      if (c.properties.entries().empty()) {
        jc.erase("properties");
        return;
      }
      *props = Json::object();
    }
    if (props->is_object())
      Properties(*props, c.properties, every_key.properties, was_every_key.properties);
  }

  // Works in two passes. The first updates the keys the file already has, from `every_key`, since
  // `saved` leaves out values equal to their defaults: if MaxLength went from 5 back to a default
  // of 0, the file must say 0 and not keep 5. The second appends keys that are new to the file,
  // after the first loop has ended, because growing the member vector would invalidate its
  // iteration.
  void Properties(Json& props, const PropertyBag& saved, const PropertyBag& every_key,
                  const PropertyBag& was) {
    const auto unchanged = [&](const std::u16string& key, const Variant& now) {
      return was.Contains(key) && SameValue(was.ReadProperty(key, Variant()), now);
    };
    for (auto& [key, value] : Members(props)) {
      const std::u16string k = FromUtf8(key);
      if (!every_key.Contains(k)) continue;  // a key the control does not save
      const Variant now = every_key.ReadProperty(k, Variant());
      // The tree's own value stays, so a number the file writes as 1.0 is not turned into 1.
      if (unchanged(k, now)) continue;
      value = ValueToJson(now);
      changed_ = true;
    }
    for (const auto& e : saved.entries()) {
      // A key the file lacks is added only if its value changed since the reading; one that
      // already had this value then was left out of the file and stays out.
      if (FindKey(props, e.key) != nullptr || unchanged(e.key, e.value)) continue;
      Members(props).emplace_back(ToUtf8(e.key), ValueToJson(e.value));
      changed_ = true;
    }
  }

  const FormRecord& form_;
  const FormRecord& every_key_;
  const FormSource& source_;
  bool changed_ = false;
};

}  // namespace

// Letters are the ASCII ones: "n1" and "txt_2" are names, "1n", "_n" and "Größe" are not. The test
// for an empty name must come before name[0] is read. ObjectNameRule words the same rule for
// messages and must change with it.
bool IsObjectName(std::u16string_view name) {
  const auto letter = [](char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  };
  const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  if (name.empty() || name.size() > kMaxObjectNameLength || !letter(name[0])) return false;
  for (const char16_t c : name) {
    if (!letter(c) && !digit(c) && c != u'_') return false;
  }
  return true;
}

std::string ObjectNameRule() {
  return "letters, digits and _, starting with a letter, at most " +
         std::to_string(kMaxObjectNameLength) + " characters";
}

std::string EchoInput(std::string_view utf8) {
  size_t characters = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so every other byte starts a character.
    // Cutting at such a byte never splits a character.
    const bool starts_character = (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
    // The counter is compared before it rises, so a text of exactly kMaxEchoedCharacters comes
    // back whole and the next character brings the cut. With a limit of 3, "abcd" would give
    // "abc...".
    if (starts_character && characters++ == kMaxEchoedCharacters)
      return std::string(utf8.substr(0, i)) + "...";
  }
  return std::string(utf8);
}

Error LoadError(std::string_view label, const ControlRecord& control, const Error& e) {
  std::string message = std::string(label) + ": control \"" + ToUtf8(control.name) + "\": ";
  // An error that names no member of this control gives an empty key, and the message then goes
  // straight from the control to the description.
  const std::u16string_view key = e.MemberOf(control.name);
  if (!key.empty()) message += "key \"" + EchoInput(ToUtf8(key)) + "\": ";
  return Error(kErrFormFile, u"", FromUtf8(message) + e.description());
}

FormRecord ParseFormFile(std::string_view json, std::string_view label, const ClassLookup& lookup) {
  FormRecord form;
  form.file = std::string(label);
  ControlsReader controls(label, lookup, form);
  // Controls are checked during the parse and the form's own fields after it. A bad control is
  // therefore reported before a negative form width, even when the width stands earlier in the
  // file. Any failure throws, so no half-filled record is returned.
  const Json root = ParseJson(json, label, [&](const Json& c) { controls.Add(c); });
  try {
    ReadFormFields(root, label, form);
    return form;
  } catch (const Json::exception& e) {
    // A backstop: the checks above leave the JSON library nothing to refuse.
    Refuse(label, "", JsonMessage(e.what()));
  }
}

std::string SerializeFormFile(const FormRecord& form) {
  Json root = Json::object();
  root["format"] = kFormat;
  root["name"] = ToUtf8(form.name);
  root["caption"] = ToUtf8(form.caption);
  root["left"] = SingleToJson(form.left);
  root["top"] = SingleToJson(form.top);
  root["width"] = SingleToJson(form.width);
  root["height"] = SingleToJson(form.height);
  Json controls = Json::array();
  for (const auto& c : form.controls) controls.push_back(ControlToJson(c));
  root["controls"] = std::move(controls);
  return Dump(root);
}

std::string SerializeFormFile(const FormRecord& form, const FormRecord& every_key,
                              const FormSource& source) {
  Json root;
  try {
    // If the old text does not parse, or is not an object, there is nothing to update and the form
    // is written from its record alone.
    root = Json::parse(source.text);
  } catch (const Json::exception&) {
    return SerializeFormFile(form);
  }
  if (!root.is_object()) return SerializeFormFile(form);
  FileUpdate update(form, every_key, source);
  update.Form(root);
  // With no change the old text is returned byte for byte, layout included; after a change the
  // whole tree is written again with the indentation of Dump.
  return update.changed() ? Dump(root) : source.text;
}

std::string ReadFormText(const std::filesystem::path& file, std::string_view label) {
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO, and O_NOCTTY
  // keeps a terminal from becoming the controlling one. The S_ISREG test below then refuses both.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) Refuse(label, "", "cannot be read: " + std::string(std::strerror(errno)));
  // Closes the descriptor on each way out, including the exceptions that Refuse throws.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  // Type and size are asked of the open descriptor, not of the path, so they describe the very
  // file that is read even if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0)
    Refuse(label, "", "cannot be read: " + std::string(std::strerror(errno)));
  if (!S_ISREG(st.st_mode)) Refuse(label, "", "not a form file: not a regular file");
  // Tested before the buffer is sized, so an oversized file costs no memory.
  if (st.st_size > static_cast<off_t>(kMaxFormFileBytes))
    Refuse(label, "",
           "not a form file: larger than " + std::to_string(kMaxFormFileBytes) + " bytes");
  std::string text;
  text.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  // One read may return fewer bytes than asked for, so it repeats until the size from fstat is
  // reached; bytes appended to the file since then are not read. A call interrupted by a signal is
  // tried again.
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Refuse(label, "", "cannot be read: " + std::string(std::strerror(errno)));
    if (n == 0) break;  // the file shrank meanwhile: what is there
    got += static_cast<size_t>(n);
  }
  // Cuts off the zero bytes left at the end when the file turned out shorter than its size had
  // said.
  text.resize(got);
  return text;
}

FormRecord ReadFormFile(const std::filesystem::path& file, const ClassLookup& lookup,
                        std::string_view label) {
  // Messages name the file by its path when no label is given.
  const std::string name = label.empty() ? file.string() : std::string(label);
  return ParseFormFile(ReadFormText(file, name), name, lookup);
}

void WriteFormFile(const std::filesystem::path& file, const FormRecord& form) {
  const std::filesystem::path target = platform::ReplaceTarget(file);
  // The text is complete before ReplaceFile is entered, so an exception while it is being built
  // leaves the file as it was.
  platform::ReplaceFile(target, SerializeFormFile(form));
  platform::RemoveStaleTemporaries(target.parent_path());
}

std::string WriteFormFile(const std::filesystem::path& file, const FormRecord& form,
                          const FormRecord& every_key, const FormSource& source) {
  // Returns the text it wrote, which is source.text itself when nothing changed; the file is
  // replaced in that case too.
  std::string text = SerializeFormFile(form, every_key, source);
  platform::ReplaceFile(platform::ReplaceTarget(file), text);
  return text;
}

}  // namespace dremal
