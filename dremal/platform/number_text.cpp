#include "dremal/platform/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

namespace dremal::platform {

namespace {

// Texts up to this length are converted in a stack buffer; longer ones (a pasted page of
// digits) in a heap buffer of their own length.
constexpr size_t kStackChars = 128;
// The exponent is saturated here while scanning: far past both ends of the double range, far
// below the int64_t limit even after adding the position of the first significant digit.
constexpr int64_t kExponentCap = int64_t{1} << 50;
// Room for every text the formatters write (the longest is about 26 characters).
constexpr size_t kFormatChars = 48;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Checks `text` (already trimmed) against the grammar and writes its std::from_chars form to
// `out`, which has room for text.size() characters: no '+' before the mantissa and 'e' as the
// exponent letter. Then converts it.
ParseResult ParseTrimmed(std::u16string_view text, char* out) {
  constexpr ParseResult kSyntaxError{ParseStatus::kSyntax, 0};
  const size_t n = text.size();
  size_t i = 0;
  char* o = out;

  bool negative = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    if (negative) *o++ = '-';
    ++i;
  }

  // Where the first significant digit is: `integer_significant` digits from it to the point,
  // or `fraction_zeros` zeros between the point and it. Decides overflow against underflow.
  int64_t integer_significant = 0;
  int64_t fraction_zeros = 0;
  bool nonzero = false;
  size_t mantissa_digits = 0;
  for (; i < n && IsDigit(text[i]); ++i) {
    const char c = static_cast<char>(text[i]);
    if (nonzero || c != '0') {
      nonzero = true;
      ++integer_significant;
    }
    *o++ = c;
    ++mantissa_digits;
  }
  if (i < n && text[i] == u'.') {
    *o++ = '.';
    for (++i; i < n && IsDigit(text[i]); ++i) {
      const char c = static_cast<char>(text[i]);
      if (!nonzero) {
        if (c == '0') {
          ++fraction_zeros;
        } else {
          nonzero = true;
        }
      }
      *o++ = c;
      ++mantissa_digits;
    }
  }
  if (mantissa_digits == 0) return kSyntaxError;

  int64_t exponent = 0;
  if (i < n && (text[i] == u'E' || text[i] == u'e' || text[i] == u'D' || text[i] == u'd')) {
    *o++ = 'e';
    ++i;
    bool exponent_negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
      exponent_negative = text[i] == u'-';
      *o++ = static_cast<char>(text[i]);
      ++i;
    }
    size_t exponent_digits = 0;
    for (; i < n && IsDigit(text[i]); ++i) {
      exponent = std::min(exponent * 10 + (text[i] - u'0'), kExponentCap);
      *o++ = static_cast<char>(text[i]);
      ++exponent_digits;
    }
    if (exponent_digits == 0) return kSyntaxError;
    if (exponent_negative) exponent = -exponent;
  }
  if (i != n) return kSyntaxError;

  if (!nonzero) return {ParseStatus::kOk, negative ? -0.0 : 0.0};

  double value = 0;
  const auto [end, ec] = std::from_chars(out, o, value);
  if (ec == std::errc{} && end == o) return {ParseStatus::kOk, value};
  if (ec == std::errc::result_out_of_range) {
    // The power of ten of the first significant digit: far positive is an overflow, far
    // negative an underflow, which reads as a zero.
    const int64_t magnitude =
        (integer_significant > 0 ? integer_significant - 1 : -(fraction_zeros + 1)) + exponent;
    if (magnitude > 0) return {ParseStatus::kOverflow, 0};
    return {ParseStatus::kOk, negative ? -0.0 : 0.0};
  }
  return kSyntaxError;  // not reached: the text was checked above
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
  if (d.count == 0 || d.count > 15) {
    const auto r =
        std::to_chars(buffer, buffer + kFormatChars, magnitude, std::chars_format::scientific, 14);
    ReadScientific(buffer, r.ptr, d);
  }
  return WriteClassic(negative, d, 15, out);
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

}  // namespace

ParseResult ParseNumber(std::u16string_view text, int32_t /*locale_id*/) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  const std::u16string_view trimmed = text.substr(first, last - first);
  if (trimmed.size() <= kStackChars) {
    char buffer[kStackChars];
    return ParseTrimmed(trimmed, buffer);
  }
  std::string buffer(trimmed.size(), '\0');
  return ParseTrimmed(trimmed, buffer.data());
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

}  // namespace dremal::platform
