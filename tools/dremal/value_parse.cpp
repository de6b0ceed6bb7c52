#include "tools/dremal/value_parse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "dremal/framework/text.h"
#include "tools/dremal/fail.h"

namespace dremal::cli {

namespace {

// A number of a type prefix (`int16:`, `bool:`) that must be whole and within [lo, hi].
bool WholeWithin(double d, double lo, double hi) {
  // NaN fails the first comparison and the infinities fail the range, so the integer casts that
  // follow a successful check are well defined.
  return d == std::trunc(d) && d >= lo && d <= hi;
}

Variant TypedValue(const std::string& s, size_t colon) {
  const std::string kind = s.substr(0, colon);
  // The number is read as a double for every prefix, so int16:3.0 gives 3 while int16:3.5 is
  // refused as not whole.
  const auto num = ParseDouble(std::string_view(s).substr(colon + 1));
  if (!num) Refuse("bad number in " + EchoInput(s));
  const double d = *num;
  constexpr double kInt16Min = std::numeric_limits<int16_t>::min();
  constexpr double kInt16Max = std::numeric_limits<int16_t>::max();
  if (kind == "int16") {
    if (!WholeWithin(d, kInt16Min, kInt16Max)) Refuse("not an int16: " + EchoInput(s));
    return Variant::Int16(static_cast<int16_t>(d));
  }
  if (kind == "int32") {
    if (!WholeWithin(d, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()))
      Refuse("not an int32: " + EchoInput(s));
    return Variant::Int32(static_cast<int32_t>(d));
  }
  if (kind == "single") return Variant::Single(static_cast<float>(d));
  if (kind == "double") return Variant::Double(d);
  if (kind == "bool") {
    if (!WholeWithin(d, kInt16Min, kInt16Max)) Refuse("not a bool: " + EchoInput(s));
    // The number itself is handed on, so bool:2 is not reduced to true here.
    return Variant::BoolRaw(static_cast<int16_t>(d));
  }
  Refuse("unknown value type " + EchoInput(kind));
}

Variant HexValue(const std::string& s) {
  uint32_t v = 0;
  // from_chars does not accept the 0x prefix, hence the offset of 2. Reading unsigned lets all 32
  // bits be written: 0xFFFFFFFF becomes -1, and a larger value is refused as out of range.
  auto r = std::from_chars(s.data() + 2, s.data() + s.size(), v, 16);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.size() == 2)
    Refuse("bad hexadecimal number " + EchoInput(s));
  return Variant::Int32(static_cast<int32_t>(v));
}

Variant DecimalValue(const std::string& s) {
  // 42 becomes an Int32 and 2147483648 a Double. Integers beyond 64 bits fail here and go on to
  // ParseDouble.
  if (auto i = ParseInteger(s)) {
    if (*i >= std::numeric_limits<int32_t>::min() && *i <= std::numeric_limits<int32_t>::max())
      return Variant::Int32(static_cast<int32_t>(*i));
    return Variant::Double(static_cast<double>(*i));
  }
  std::string t = s;
  if (t.starts_with("-.")) t.insert(1, "0");
  if (t.starts_with(".")) t.insert(0, "0");
  if (auto d = ParseDouble(t)) return Variant::Double(*d);
  Refuse("bad number " + EchoInput(s));
}

bool StartsLikeNumber(const std::string& s) {
  return !s.empty() && (std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '-' ||
                        s[0] == '.' || s[0] == '+');
}

bool OpensArray(const Token& t) { return !t.quoted && t.text.starts_with("["); }
bool ClosesArray(const Token& t) { return !t.quoted && t.text == "]"; }

// An array from its `[` token through its `]`, inside `depth` arrays.
Variant ArrayValue(const std::vector<Token>& tokens, size_t& i, const ObjectLookup& lookup,
                   int depth);

Variant OneValue(const std::vector<Token>& tokens, size_t& i, const ObjectLookup& lookup,
                 int depth) {
  const Token& t = tokens[i];
  if (OpensArray(t)) return ArrayValue(tokens, i, lookup, depth);
  ++i;
  return ParseValue(t, lookup);
}

Variant ArrayValue(const std::vector<Token>& tokens, size_t& i, const ObjectLookup& lookup,
                   int depth) {
  // The outermost array has depth 0, so 64 levels pass and the 65th is refused before it recurses
  // further.
  if (depth >= kMaxArrayNesting)
    Refuse("arrays nest deeper than " + std::to_string(kMaxArrayNesting) + " levels");
  const Token& open = tokens[i++];
  VariantArray a;
  const std::string head = open.text.substr(1);
  // The lower bound is attached to the bracket: in [@1 1 2 ] the head is @1, giving bound 1 and
  // the items 1 and 2.
  if (head.starts_with("@")) {
    auto lb = ParseInteger(std::string_view(head).substr(1));
    if (!lb) Refuse("bad lower bound in " + EchoInput(open.text));
    a.lower_bound = static_cast<int32_t>(*lb);
  } else if (!head.empty()) {
    Refuse("a blank must follow [");
  }
  while (true) {
    if (i >= tokens.size()) Refuse("an array is not closed");
    if (ClosesArray(tokens[i])) {
      ++i;
      break;
    }
    // OneValue leaves i after the whole item, including a nested array's closing bracket, so the
    // next bare ] belongs to this array.
    a.items.push_back(OneValue(tokens, i, lookup, depth + 1));
  }
  return Variant::Array(std::move(a));
}

}  // namespace

int ArrayNesting(const std::vector<Token>& tokens) {
  int depth = 0, deepest = 0;
  for (const Token& t : tokens) {
    if (OpensArray(t)) deepest = std::max(deepest, ++depth);
    // A stray ] at depth 0 is ignored; counting it would hide later nesting. The tokens ] [ [ ]
    // give 2.
    if (ClosesArray(t) && depth > 0) --depth;
  }
  return deepest;
}

std::optional<double> ParseDouble(std::string_view s) {
  double d = 0;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  // from_chars takes no leading plus sign, so it is skipped first.
  if (b != e && *b == '+') ++b;
  auto r = std::from_chars(b, e, d);
  // The end check refuses trailing characters, as in 1.5x.
  if (r.ec != std::errc() || r.ptr != e) return std::nullopt;
  return d;
}

std::optional<int64_t> ParseInteger(std::string_view s) {
  int64_t v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

float NumberArg(const Token& t) {
  const auto d = ParseDouble(t.text);
  // A quoted "12" is refused too, although its text parses.
  if (!d || t.quoted) Refuse("\"" + EchoInput(t.text) + "\" is not a number");
  return static_cast<float>(*d);
}

int32_t IntegerArg(const Token& t) {
  const auto i = ParseInteger(t.text);
  if (!i || t.quoted || *i < std::numeric_limits<int32_t>::min() ||
      *i > std::numeric_limits<int32_t>::max())
    Refuse("\"" + EchoInput(t.text) + "\" is not an integer");
  return static_cast<int32_t>(*i);
}

Variant ParseValue(const Token& t, const ObjectLookup& lookup) {
  if (t.quoted) return Variant::Text(DecodeText(t.text));
  return ParseValueText(t.text, lookup);
}

Variant ParseValueText(const std::string& s, const ObjectLookup& lookup) {
  // Text that still carries its own quotes has its escapes decoded here. This test precedes the
  // colon test, so a colon inside the quotes is not taken for a type prefix.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') {
    try {
      return Variant::Text(DecodeEscapes(std::string_view(s).substr(1, s.size() - 2)));
    } catch (const std::invalid_argument& e) {
      Refuse(e.what());
    }
  }
  if (s == "true") return Variant::Bool(true);
  if (s == "false") return Variant::Bool(false);
  if (s == "empty") return Variant();
  if (s == "missing") return Variant::Missing();
  if (const size_t colon = s.find(':'); colon != std::string::npos) return TypedValue(s, colon);
  if (s.starts_with("0x") || s.starts_with("0X")) return HexValue(s);
  if (StartsLikeNumber(s)) return DecimalValue(s);
  return lookup(s);  // a bare name: an object
}

std::vector<Variant> ParseValues(const std::vector<Token>& tokens, size_t first,
                                 const ObjectLookup& lookup) {
  std::vector<Variant> out;
  // Each call moves i forward by at least one token, which ends the loop.
  size_t i = first;
  while (i < tokens.size()) out.push_back(OneValue(tokens, i, lookup, 0));
  return out;
}

}  // namespace dremal::cli
