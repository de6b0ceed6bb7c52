// Variant: the tagged value that properties, arguments, stored values and saved settings move
// in, with the classic coercion rules.
//
//   Variant v = Variant::Text(u"2.5");
//   v.ToInt16();            // 2 (halves go to the even neighbour)
//   Variant().ToText();     // u"" (empty converts to "", false or 0)
//   Variant::Double(0.5).ToText();  // u"0.5"
//   Variant::Int32(1) == Variant::Text(u"1");  // false: a number never equals a text
//
// Conversions raise Error 13 (type mismatch) for a value that has no such form and Error 6
// (overflow) for a number outside the target range.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace dremal {

class Object;
class Font;
class Variant;

using FontPtr = std::shared_ptr<Font>;
using ObjectPtr = std::shared_ptr<Object>;

// A one-dimensional array with its lower bound.
struct VariantArray {
  int32_t lower_bound = 0;
  std::vector<Variant> items;
};

class Variant {
 public:
  enum class Type {
    kEmpty,
    kMissing,
    kInt16,
    kInt32,
    kSingle,
    kDouble,
    kBool,
    kText,
    kFont,
    kObject,
    kArray
  };

  Variant() = default;
  static Variant Missing();
  static Variant Int16(int16_t v);
  static Variant Int32(int32_t v);
  static Variant Single(float v);
  static Variant Double(double v);
  // A boolean from a C++ bool: -1 or 0.
  static Variant Bool(bool v);
  // A boolean that keeps its raw 16-bit value (bool:5).
  static Variant BoolRaw(int16_t raw);
  static Variant Text(std::u16string v);
  // A text given in UTF-8 (FromUtf8 of text.h): Variant::Text("Größe").
  static Variant Text(std::string_view utf8);
  static Variant FromFont(FontPtr f);
  static Variant FromObject(ObjectPtr o);
  static Variant Array(VariantArray a);

  Type type() const { return type_; }
  bool IsEmpty() const { return type_ == Type::kEmpty; }
  bool IsMissing() const { return type_ == Type::kMissing; }
  bool IsNumeric() const;  // int16, int32, single, double, bool
  bool IsText() const { return type_ == Type::kText; }

  // Raw access; each requires the matching type().
  int16_t int16() const { return std::get<int16_t>(value_); }
  int32_t int32() const { return std::get<int32_t>(value_); }
  float single() const { return std::get<float>(value_); }
  double dbl() const { return std::get<double>(value_); }
  int16_t bool_raw() const { return std::get<BoolValue>(value_).raw; }
  const std::u16string& text() const { return std::get<std::u16string>(value_); }
  const FontPtr& font() const { return std::get<FontPtr>(value_); }
  const ObjectPtr& object() const { return std::get<ObjectPtr>(value_); }
  const VariantArray& array() const { return *std::get<std::shared_ptr<VariantArray>>(value_); }

  // Coercions (see the header comment for the errors).
  std::u16string ToText() const&;
  // Moves a text out instead of copying it.
  std::u16string ToText() &&;
  double ToDouble() const;
  float ToSingle() const;
  int16_t ToInt16() const;
  int32_t ToInt32() const;
  bool ToBool() const;
  // A boolean's raw value as it is; any other value through ToBool (-1 or 0).
  int16_t ToBoolRaw() const;
  FontPtr ToFont() const;      // Error 13 unless a font
  ObjectPtr ToObject() const;  // Error 424 unless an object or font

  // Equality of the classic comparison: empty equals "" and 0; numbers compare by value; a
  // number never equals a text; objects compare by identity.
  friend bool operator==(const Variant& a, const Variant& b);

 private:
  struct MissingValue {};
  struct BoolValue {
    int16_t raw;
  };
  // The factories' one constructor: the value built in place, without a second move.
  template <class T>
  Variant(Type type, T&& value)
      : type_(type), value_(std::in_place_type<std::decay_t<T>>, std::forward<T>(value)) {}
  Type type_ = Type::kEmpty;
  std::variant<std::monostate, MissingValue, int16_t, int32_t, float, double, BoolValue,
               std::u16string, FontPtr, ObjectPtr, std::shared_ptr<VariantArray>>
      value_;
};

// Rounds to the nearest integer, halves to the even neighbour, as the integer conversions do.
double RoundHalfEven(double v);

// The text of a number as a variant converts it: up to 15 significant digits (7 for a single),
// no leading blank, a zero before the point ("5", "0.5", "-0.5", "1E+20").
std::u16string NumberToText(double v);
std::u16string NumberToText(float v);

}  // namespace dremal
