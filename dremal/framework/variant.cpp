#include "dremal/framework/variant.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "dremal/framework/error.h"
#include "dremal/framework/font.h"
#include "dremal/framework/number_text.h"
#include "dremal/framework/text.h"

namespace dremal {

namespace {

std::u16string WithLeadingZero(std::u16string t) {
  // The invariant form puts a blank before zero and positive numbers and no digit before the
  // point; a variant's text has neither quirk.
  if (!t.empty() && t[0] == u' ') t.erase(0, 1);
  if (t.starts_with(u".")) {
    t.insert(0, 1, u'0');
  } else if (t.starts_with(u"-.")) {
    // The zero goes in after the sign, so "-.5" becomes "-0.5". A text such as "1E+20" matches
    // neither branch and stays as it is.
    t.insert(1, 1, u'0');
  }
  return t;
}

std::u16string IntegerText(int64_t v) {
  // std::to_string gives only ASCII digits and a minus sign, so widening it char by char yields
  // valid UTF-16.
  const std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

double TextToDouble(const std::u16string& t) {
  const auto r = ParseNumber(t);
  // Overflow is tested first because the next test catches every status other than kOk and would
  // report it as a type mismatch.
  if (r.status == ParseStatus::kOverflow) throw Error::Standard(kErrOverflow);
  if (r.status != ParseStatus::kOk) throw Error::Standard(kErrTypeMismatch);
  return r.value;
}

// Cuts blanks and tabs at both ends and nothing else, so line breaks stay. A text of blanks alone
// gives an empty result.
std::u16string Trim(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == u' ' || s[b] == u'\t')) ++b;
  while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t')) --e;
  return std::u16string(s.substr(b, e - b));
}

}  // namespace

Variant Variant::Missing() { return Variant(Type::kMissing, MissingValue{}); }
Variant Variant::Int16(int16_t x) { return Variant(Type::kInt16, x); }
Variant Variant::Int32(int32_t x) { return Variant(Type::kInt32, x); }
Variant Variant::Single(float x) { return Variant(Type::kSingle, x); }
Variant Variant::Double(double x) { return Variant(Type::kDouble, x); }
Variant Variant::Bool(bool x) { return BoolRaw(x ? -1 : 0); }
// The raw number survives: BoolRaw(5) gives "True" in ToText but 5 in ToInt16, and it does not
// equal Bool(true), whose number is -1.
Variant Variant::BoolRaw(int16_t raw) { return Variant(Type::kBool, BoolValue{raw}); }
Variant Variant::Text(std::u16string x) { return Variant(Type::kText, std::move(x)); }
Variant Variant::Text(std::string_view utf8) { return Text(FromUtf8(utf8)); }
Variant Variant::FromFont(FontPtr f) { return Variant(Type::kFont, std::move(f)); }
Variant Variant::FromObject(ObjectPtr o) { return Variant(Type::kObject, std::move(o)); }
Variant Variant::Array(VariantArray a) {
  // Copies of the variant share this one array, which array() hands out as const.
  return Variant(Type::kArray, std::make_shared<VariantArray>(std::move(a)));
}

bool Variant::IsNumeric() const {
  switch (type_) {
    case Type::kInt16:
    case Type::kInt32:
    case Type::kSingle:
    case Type::kDouble:
    case Type::kBool:
      return true;
    default:
      return false;
  }
}

std::u16string Variant::ToText() && {
  // The variant keeps its text tag, but its text is moved from, so it must not be read for its old
  // value afterwards.
  if (type_ == Type::kText) return std::move(*std::get_if<std::u16string>(&value_));
  return static_cast<const Variant&>(*this).ToText();
}

std::u16string Variant::ToText() const& {
  switch (type_) {
    case Type::kEmpty:
      return {};
    case Type::kInt16:
      return IntegerText(int16());
    case Type::kInt32:
      return IntegerText(int32());
    case Type::kSingle:
      return NumberToText(single());
    case Type::kDouble:
      return NumberToText(dbl());
    case Type::kBool:
      return bool_raw() != 0 ? u"True" : u"False";
    case Type::kText:
      return text();
    default:
      throw Error::Standard(kErrTypeMismatch);
  }
}

double Variant::ToDouble() const {
  switch (type_) {
    case Type::kEmpty:
      return 0;
    case Type::kInt16:
      return int16();
    case Type::kInt32:
      return int32();
    case Type::kSingle:
      return single();
    case Type::kDouble:
      return dbl();
    case Type::kBool:
      return bool_raw();
    case Type::kText:
      return TextToDouble(text());
    default:
      throw Error::Standard(kErrTypeMismatch);
  }
}

float Variant::ToSingle() const {
  if (type_ == Type::kSingle) return single();
  const double d = ToDouble();
  // Infinities and NaN skip the check and pass through. Only a finite number that turns infinite
  // as a float overflows, such as 1E+39.
  if (std::isfinite(d) && std::fabs(d) > static_cast<double>(FLT_MAX)) {
    // Values that round to FLT_MAX still fit.
    if (static_cast<float>(d) == std::numeric_limits<float>::infinity() ||
        static_cast<float>(d) == -std::numeric_limits<float>::infinity()) {
      throw Error::Standard(kErrOverflow);
    }
  }
  return static_cast<float>(d);
}

double RoundHalfEven(double v) {
  const double r = std::round(v);
  // std::round moves halves away from zero, so exact halves are rounded at half scale instead: 2.5
  // gives 2 * round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
  if (std::fabs(v - std::trunc(v)) == 0.5) {
    return 2.0 * std::round(v / 2.0);
  }
  return r;
}

int16_t Variant::ToInt16() const {
  if (type_ == Type::kInt16) return int16();
  if (type_ == Type::kBool) return bool_raw();
  const double r = RoundHalfEven(ToDouble());
  // The range is checked after rounding: 32767.4 fits, while 32767.5 rounds to 32768 and
  // overflows. The negated form also rejects NaN, for which both comparisons are false.
  if (!(r >= -32768.0 && r <= 32767.0)) throw Error::Standard(kErrOverflow);
  return static_cast<int16_t>(r);
}

int32_t Variant::ToInt32() const {
  if (type_ == Type::kInt32) return int32();
  if (type_ == Type::kInt16) return int16();
  if (type_ == Type::kBool) return bool_raw();
  const double r = RoundHalfEven(ToDouble());
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw Error::Standard(kErrOverflow);
  return static_cast<int32_t>(r);
}

bool Variant::ToBool() const {
  switch (type_) {
    case Type::kEmpty:
      return false;
    case Type::kBool:
      return bool_raw() != 0;
    case Type::kText: {
      // The trimmed copy serves only the two words; a number is parsed from the untrimmed text,
      // and a text that is neither raises the parser's error.
      const std::u16string t = Trim(text());
      if (EqualsIgnoreCase(t, u"True")) return true;
      if (EqualsIgnoreCase(t, u"False")) return false;
      return TextToDouble(text()) != 0;
    }
    default:
      return ToDouble() != 0;
  }
}

int16_t Variant::ToBoolRaw() const {
  if (type_ == Type::kBool) return bool_raw();
  return ToBool() ? -1 : 0;
}

FontPtr Variant::ToFont() const {
  if (type_ == Type::kFont) return font();
  if (type_ == Type::kObject) {
    // An object that is not a font, or a null object, leaves the cast null and falls through to
    // Error 13.
    if (auto f = std::dynamic_pointer_cast<Font>(object())) return f;
  }
  throw Error::Standard(kErrTypeMismatch);
}

ObjectPtr Variant::ToObject() const {
  if (type_ == Type::kObject) return object();
  if (type_ == Type::kFont) return font();
  throw Error::Standard(kErrObjectRequired);
}

bool operator==(const Variant& a, const Variant& b) {
  using T = Variant::Type;
  const auto is_empty_like = [](const Variant& v) { return v.type() == T::kEmpty; };
  if (is_empty_like(a) && is_empty_like(b)) return true;
  if (a.IsText() || b.IsText()) {
    if (a.IsText() && b.IsText()) return a.text() == b.text();
    // Empty equals the empty text; a number never equals a text.
    if (is_empty_like(a)) return b.text().empty();
    if (is_empty_like(b)) return a.text().empty();
    return false;
  }
  if ((a.IsNumeric() || is_empty_like(a)) && (b.IsNumeric() || is_empty_like(b))) {
    // Types may differ here: Bool(true) equals Int32(-1), and empty equals 0. A single is widened,
    // so Single(0.1f) does not equal Double(0.1).
    return a.ToDouble() == b.ToDouble();
  }
  if (a.type() == T::kMissing || b.type() == T::kMissing) return a.type() == b.type();
  if ((a.type() == T::kFont || a.type() == T::kObject) &&
      (b.type() == T::kFont || b.type() == T::kObject)) {
    // ToObject brings both to one pointer type, so a font held as kFont equals the same font held
    // as kObject.
    return a.ToObject() == b.ToObject();
  }
  if (a.type() == T::kArray && b.type() == T::kArray) {
    // The items are compared with this same operator, so nested arrays work and an empty item
    // equals a 0.
    return a.array().lower_bound == b.array().lower_bound && a.array().items == b.array().items;
  }
  return false;
}

std::u16string NumberToText(double v) { return WithLeadingZero(FormatNumber(v)); }
std::u16string NumberToText(float v) { return WithLeadingZero(FormatNumber(v)); }

}  // namespace dremal
