#include "dremal/framework/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>

namespace dremal {

namespace {

// Texts up to this length are converted in a stack buffer; longer ones (a pasted page of
// digits) in a heap buffer of their own length.
constexpr size_t kStackChars = 128;
// The exponent is saturated here while scanning: far past both ends of the double range, far
// below the int64_t limit even after adding the position of the first significant digit.
constexpr int64_t kExponentCap = int64_t{1} << 50;
constexpr size_t kFormatChars = kNumberTextChars;
// The significant digits FormatNumber shows of a double.
constexpr int kFormatDigits = 15;

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// What a scan of a well-formed, trimmed text found.
struct Scanned {
  bool negative = false;
  bool nonzero = false;  // some mantissa digit is not 0
  // The mantissa digits as an integer, exact while significant_digits <= 19.
  uint64_t mantissa = 0;
  int64_t significant_digits = 0;  // from the first nonzero digit on
  int64_t fraction_digits = 0;     // after the point
  // Where the first nonzero digit is: `integer_significant` digits from it to the point, or
  // `fraction_zeros` zeros between the point and it. Decides overflow against underflow.
  int64_t integer_significant = 0;
  int64_t fraction_zeros = 0;
  int64_t exponent = 0;  // saturated at kExponentCap
};

// Reads the digits from text[i] on into `mantissa`, counting them in `count`; returns the
// position after them.
size_t ReadDigits(std::u16string_view text, size_t i, uint64_t& mantissa, int64_t& count) {
  const size_t first = i;
  for (; i < text.size() && IsDigit(text[i]); ++i) mantissa = mantissa * 10 + (text[i] - u'0');
  count += static_cast<int64_t>(i - first);
  return i;
}

// The position of the first character from text[i] on that is not '0'.
size_t SkipZeros(std::u16string_view text, size_t i) {
  while (i < text.size() && text[i] == u'0') ++i;
  return i;
}

// Checks `text` (already trimmed) against the grammar. False for a syntax error.
bool Scan(std::u16string_view text, Scanned& s) {
  const size_t n = text.size();
  size_t i = 0;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) {
    s.negative = text[i] == u'-';
    ++i;
  }
  // Leading zeros are no significant digits: skipped, then every digit up to the point is one.
  const size_t integer_first = i;
  i = ReadDigits(text, SkipZeros(text, i), s.mantissa, s.significant_digits);
  size_t mantissa_digits = i - integer_first;
  s.integer_significant = s.significant_digits;
  if (i < n && text[i] == u'.') {
    const size_t fraction_first = ++i;
    if (s.significant_digits == 0) {
      i = SkipZeros(text, i);
      s.fraction_zeros = static_cast<int64_t>(i - fraction_first);
    }
    i = ReadDigits(text, i, s.mantissa, s.significant_digits);
    s.fraction_digits = static_cast<int64_t>(i - fraction_first);
    mantissa_digits += i - fraction_first;
  }
  s.nonzero = s.significant_digits > 0;
  if (mantissa_digits == 0) return false;

  if (i < n && (text[i] == u'E' || text[i] == u'e' || text[i] == u'D' || text[i] == u'd')) {
    ++i;
    bool exponent_negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
      exponent_negative = text[i] == u'-';
      ++i;
    }
    size_t exponent_digits = 0;
    for (; i < n && IsDigit(text[i]); ++i) {
      s.exponent = std::min(s.exponent * 10 + (text[i] - u'0'), kExponentCap);
      ++exponent_digits;
    }
    if (exponent_digits == 0) return false;
    if (exponent_negative) s.exponent = -s.exponent;
  }
  return i == n;
}

// Writes the std::from_chars form of a scanned text to `out`, which has room for text.size()
// characters: no '+' before the mantissa and 'e' as the exponent letter. Returns the end.
char* WriteFromCharsForm(std::u16string_view text, char* out) {
  char* o = out;
  size_t i = 0;
  if (!text.empty() && text[0] == u'+') i = 1;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    *o++ = (c == u'E' || c == u'D' || c == u'd') ? 'e' : static_cast<char>(c);
  }
  return o;
}

// The correctly rounded value of a scanned text with a nonzero mantissa, by std::from_chars.
ParseResult ConvertExactly(std::u16string_view text, const Scanned& s, char* out) {
  char* const end = WriteFromCharsForm(text, out);
  double value = 0;
  const auto [used, ec] = std::from_chars(out, end, value);
  if (ec == std::errc{} && used == end) return {ParseStatus::kOk, value};
  if (ec == std::errc::result_out_of_range) {
    // The power of ten of the first nonzero digit: far positive is an overflow, far negative
    // an underflow, which reads as a zero.
    const int64_t magnitude =
        (s.integer_significant > 0 ? s.integer_significant - 1 : -(s.fraction_zeros + 1)) +
        s.exponent;
    if (magnitude > 0) return {ParseStatus::kOverflow, 0};
    return {ParseStatus::kOk, s.negative ? -0.0 : 0.0};
  }
  return {ParseStatus::kSyntax, 0};  // not reached: the text was checked by Scan
}

// A decimal in scientific form: digits[0].digits[1]... times ten to the `exponent`, with no
// trailing zero digits (except a lone "0").
struct Decimal {
  char digits[kFormatChars];
  int count = 0;
  int exponent = 0;
};

// Reads the output of std::to_chars in scientific form ("1.2500e-07") of a non-negative value.
void ReadScientific(const char* begin, const char* end, Decimal& d) {
  d.count = 0;
  const char* p = begin;
  for (; p != end && *p != 'e'; ++p) {
    if (*p != '.') d.digits[d.count++] = *p;
  }
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  int exponent = 0;
  bool negative = false;
  if (p != end) ++p;  // 'e'
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  for (; p != end; ++p) exponent = exponent * 10 + (*p - '0');
  d.exponent = negative ? -exponent : exponent;
}

// The classic layout: a blank or "-", plain notation for exponents from -4 to plain_limit - 1,
// otherwise "dE+NN" / "d.dddE-NN". Returns the length written to out.
size_t WriteClassic(bool negative, const Decimal& d, int plain_limit, char* out) {
  char* o = out;
  *o++ = negative ? '-' : ' ';
  if (d.exponent >= -4 && d.exponent < plain_limit) {
    if (d.exponent < 0) {
      *o++ = '.';
      for (int k = -1; k > d.exponent; --k) *o++ = '0';
      for (int k = 0; k < d.count; ++k) *o++ = d.digits[k];
    } else {
      const int integer_digits = d.exponent + 1;
      for (int k = 0; k < integer_digits; ++k) *o++ = k < d.count ? d.digits[k] : '0';
      if (d.count > integer_digits) {
        *o++ = '.';
        for (int k = integer_digits; k < d.count; ++k) *o++ = d.digits[k];
      }
    }
  } else {
    *o++ = d.digits[0];
    if (d.count > 1) {
      *o++ = '.';
      for (int k = 1; k < d.count; ++k) *o++ = d.digits[k];
    }
    *o++ = 'E';
    *o++ = d.exponent < 0 ? '-' : '+';
    const int e = d.exponent < 0 ? -d.exponent : d.exponent;
    if (e >= 100) *o++ = static_cast<char>('0' + e / 100);
    *o++ = static_cast<char>('0' + e / 10 % 10);
    *o++ = static_cast<char>('0' + e % 10);
  }
  return static_cast<size_t>(o - out);
}

// The ECMAScript Number-to-String layout of shortest digits. Returns the length written.
size_t WriteShortest(bool negative, const Decimal& d, char* out) {
  char* o = out;
  if (negative) *o++ = '-';
  const int k = d.count;
  const int n = d.exponent + 1;  // the point sits after n digits
  if (k <= n && n <= 21) {
    for (int j = 0; j < n; ++j) *o++ = j < k ? d.digits[j] : '0';
  } else if (0 < n && n <= 21) {
    for (int j = 0; j < n; ++j) *o++ = d.digits[j];
    *o++ = '.';
    for (int j = n; j < k; ++j) *o++ = d.digits[j];
  } else if (-6 < n && n <= 0) {
    *o++ = '0';
    *o++ = '.';
    for (int j = n; j < 0; ++j) *o++ = '0';
    for (int j = 0; j < k; ++j) *o++ = d.digits[j];
  } else {
    *o++ = d.digits[0];
    if (k > 1) {
      *o++ = '.';
      for (int j = 1; j < k; ++j) *o++ = d.digits[j];
    }
    *o++ = 'e';
    *o++ = n - 1 < 0 ? '-' : '+';
    const auto [end, ec] = std::to_chars(o, out + kFormatChars, n - 1 < 0 ? 1 - n : n - 1);
    o = end;
  }
  return static_cast<size_t>(o - out);
}

std::u16string Widen(const char* text, size_t length) {
  return std::u16string(text, text + length);
}

// FormatNumber(double) into out; returns the length.
size_t WriteNumber(double value, char* out) {
  if (std::isnan(value)) {
    constexpr std::string_view kNan = " NaN";
    return static_cast<size_t>(std::copy(kNan.begin(), kNan.end(), out) - out);
  }
  const bool negative = value < 0;
  if (std::isinf(value)) {
    constexpr std::string_view kInf = " 1.#INF";
    char* o = std::copy(kInf.begin(), kInf.end(), out);
    if (negative) out[0] = '-';
    return static_cast<size_t>(o - out);
  }
  if (value == 0) {
    out[0] = ' ';
    out[1] = '0';
    return 2;
  }
  const double magnitude = std::fabs(value);
  if (magnitude < 1e15 && magnitude == std::floor(magnitude)) {
    // Whole numbers below 1E15 have at most 15 digits and print as they are.
    out[0] = negative ? '-' : ' ';
    const auto r = std::to_chars(out + 1, out + kFormatChars, static_cast<uint64_t>(magnitude));
    return static_cast<size_t>(r.ptr - out);
  }
  char buffer[kFormatChars];
  Decimal d;
  // Shortest digits are cheaper than fixed precision, and for a normal double with at most
  // 15 of them they are the value rounded to 15 digits: half an ulp (at most 2^-53 relative)
  // is less than half a unit in the 15th digit (at least 5e-16 relative).
  if (magnitude >= std::numeric_limits<double>::min()) {
    const auto r =
        std::to_chars(buffer, buffer + kFormatChars, magnitude, std::chars_format::scientific);
    ReadScientific(buffer, r.ptr, d);
  }
  if (d.count == 0 || d.count > kFormatDigits) {
    const auto r = std::to_chars(buffer, buffer + kFormatChars, magnitude,
                                 std::chars_format::scientific, kFormatDigits - 1);
    ReadScientific(buffer, r.ptr, d);
  }
  return WriteClassic(negative, d, kFormatDigits, out);
}

// FormatShortest for double and float: the digits are the shortest of that type.
template <typename T>
std::string Shortest(T value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (value == 0) return "0";
  char buffer[kFormatChars];
  const auto r =
      std::to_chars(buffer, buffer + kFormatChars, std::fabs(value), std::chars_format::scientific);
  Decimal d;
  ReadScientific(buffer, r.ptr, d);
  char out[kFormatChars];
  return std::string(out, WriteShortest(value < 0, d, out));
}

// ParseNumber of `text`, leaving what the scan found in `s`.
ParseResult Read(std::u16string_view text, Scanned& s) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  const std::u16string_view trimmed = text.substr(first, last - first);

  if (!Scan(trimmed, s)) return {ParseStatus::kSyntax, 0};
  if (!s.nonzero) return {ParseStatus::kOk, s.negative ? -0.0 : 0.0};

  // Most typed numbers take the exact fast path: a mantissa of at most 2^53 and a power of ten
  // of at most 22 are both exact doubles, so one multiplication or division rounds correctly.
  const int64_t power = s.exponent - s.fraction_digits;
  if (s.significant_digits <= 19 && s.mantissa <= (uint64_t{1} << 53) && power >= -22 &&
      power <= 22) {
    const auto mantissa = static_cast<double>(s.mantissa);
    const double value =
        power >= 0 ? mantissa * kPowersOfTen[power] : mantissa / kPowersOfTen[-power];
    return {ParseStatus::kOk, s.negative ? -value : value};
  }

  if (trimmed.size() <= kStackChars) {
    char buffer[kStackChars];
    return ConvertExactly(trimmed, s, buffer);
  }
  std::string buffer(trimmed.size(), '\0');
  return ConvertExactly(trimmed, s, buffer.data());
}

// Whether the digits of a scanned text are those FormatNumber shows for the value it reads as:
// a nonzero text of at most 15 significant digits that reads as a normal double. Any decimal
// of at most 15 digits rounds to a double and back to 15 digits unchanged, so its digits are
// both the value's 15 digits and (no other text of 15 digits or fewer reads as that double)
// its shortest ones.
bool IsOwnDigits(const Scanned& s, double value) {
  return s.nonzero && s.significant_digits <= kFormatDigits &&
         std::fabs(value) >= std::numeric_limits<double>::min();
}

// FormatNumber of a text for which IsOwnDigits holds, from its scanned digits.
size_t WriteScanned(const Scanned& s, char* out) {
  Decimal d;
  d.count = static_cast<int>(
      std::to_chars(d.digits, d.digits + kFormatChars, s.mantissa).ptr - d.digits);
  while (d.digits[d.count - 1] == '0') --d.count;  // the first digit is not 0
  // The power of ten of the first digit; the value is normal, so it is within the double's.
  d.exponent = static_cast<int>(
      (s.integer_significant > 0 ? s.integer_significant - 1 : -(s.fraction_zeros + 1)) +
      s.exponent);
  return WriteClassic(s.negative, d, kFormatDigits, out);
}

}  // namespace

ParseResult ParseNumber(std::u16string_view text, int32_t /*locale_id*/) {
  Scanned s;
  return Read(text, s);
}

ParseResult ParseNumberAndFormat(std::u16string_view text, int32_t /*locale_id*/,
                                 char (&out)[kNumberTextChars], size_t& length) {
  Scanned s;
  const ParseResult parsed = Read(text, s);
  length = 0;
  if (parsed.status != ParseStatus::kOk) return parsed;
  length = IsOwnDigits(s, parsed.value) ? WriteScanned(s, out) : WriteNumber(parsed.value, out);
  return parsed;
}

size_t FormatNumberTo(double value, char (&out)[kNumberTextChars]) {
  return WriteNumber(value, out);
}

std::u16string FormatNumber(double value) {
  char out[kFormatChars];
  return Widen(out, WriteNumber(value, out));
}

std::u16string FormatNumber(float value) {
  // Formatting the double would show the float's binary error (.100000001 for 0.1f).
  if (std::isnan(value) || std::isinf(value) || value == 0) {
    return FormatNumber(static_cast<double>(value));
  }
  char buffer[kFormatChars];
  const auto r = std::to_chars(buffer, buffer + kFormatChars, std::fabs(value),
                               std::chars_format::scientific, 6);
  Decimal d;
  ReadScientific(buffer, r.ptr, d);
  char out[kFormatChars];
  return Widen(out, WriteClassic(value < 0, d, 7, out));
}

std::string FormatShortest(double value) { return Shortest(value); }

std::string FormatShortest(float value) { return Shortest(value); }

}  // namespace dremal
