// Fuzz target of the number/text conversions: the input read as a text (UTF-8), and its first
// bytes read as a double and as a float.
//
// Properties:
//   - the shortest form reads back to the same value, and has the digits of the correctly
//     rounded shortest decimal (checked against printf with rising precision);
//   - the 15-digit form of a double is stable: format(parse(format(x))) = format(x); only the
//     few largest doubles, whose 15-digit form rounds past the double range, overflow;
//   - a text reads the same in every locale, never as a non-finite number, and its value
//     satisfies both properties above;
//   - read and laid out in one call, a text gives ParseNumber's result and FormatNumber's text.
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>

#include "dremal/framework/number_text.h"
#include "dremal/framework/text.h"
#include "tests/fuzz/fuzz_input.h"

namespace dremal::fuzz {
namespace {

constexpr int32_t kLocales[] = {1033, 1041, 1031, 1036, 2052, 0, -1};
// Below this magnitude no 15-digit form rounds past the double range (1.79769313486232E+308).
constexpr double kFifteenDigitOverflow = 1.79769313486231e308;

// Significant digits without leading or trailing zeros, and the exponent of the first digit, of a
// number written with digits, an optional point and an optional exponent ("1.5e+21", "0.001").
std::pair<std::string, int> Decimal(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  int exponent = 0;
  if (const size_t e = text.find_first_of("eE"); e != std::string_view::npos) {
    exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    text = text.substr(0, e);
  }
  std::string digits;
  int point = static_cast<int>(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '.') {
      point = static_cast<int>(i);
    } else {
      digits += text[i];
    }
  }
  const size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return {"0", 0};
  const size_t last = digits.find_last_not_of('0');
  return {digits.substr(first, last - first + 1), exponent + point - static_cast<int>(first) - 1};
}

// The fewest significant digits that read back to `value`, and the correctly rounded decimal of
// that many digits when it reads back (at the bottom of a binade the nearest decimal can fall
// outside the value's rounding interval while its neighbour above is inside: then nullopt).
template <class T>
std::pair<size_t, std::optional<std::pair<std::string, int>>> ShortestDecimal(T value) {
  const T magnitude = std::fabs(value);
  const auto reads_back = [&](const char* text) {
    return (std::is_same_v<T, float> ? std::strtof(text, nullptr) : std::strtod(text, nullptr)) ==
           magnitude;
  };
  char nearest[64];
  char up[64];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(nearest, sizeof nearest, "%.*e", precision - 1, static_cast<double>(magnitude));
    if (reads_back(nearest)) return {precision, Decimal(nearest)};
    // The decimal one unit above in the last digit: m.mmm e X as the integer mmmm + 1.
    const auto [digits, exponent] = Decimal(nearest);
    std::string mantissa =
        digits + std::string(static_cast<size_t>(precision) - digits.size(), '0');
    std::snprintf(up, sizeof up, "%llue%d", std::stoull(mantissa) + 1, exponent - precision + 1);
    if (reads_back(up)) return {precision, std::nullopt};
  }
  return {17, std::nullopt};
}

template <class T>
T ReadBack(std::string_view text, ParseStatus* status) {
  const ParseResult r = ParseNumber(FromUtf8(text));
  *status = r.status;
  return static_cast<T>(r.value);
}

template <class T>
void CheckShortest(T value) {
  const std::string text = FormatShortest(value);
  ParseStatus status;
  const T back = ReadBack<T>(text, &status);
  FUZZ_CHECK(status == ParseStatus::kOk && back == value,
             "value " << static_cast<double>(value) << " prints as " << text);
  if (value != 0) {
    FUZZ_CHECK(std::signbit(back) == std::signbit(value), text << " loses the sign");
    const auto [digits, nearest] = ShortestDecimal(value);
    FUZZ_CHECK(Decimal(text).first.size() == digits, text << " has not the fewest digits");
    FUZZ_CHECK(!nearest || Decimal(text) == *nearest, text << " is not the nearest shortest");
  }
}

void CheckFifteenDigits(double value) {
  const std::u16string text = FormatNumber(value);
  const ParseResult r = ParseNumber(text);
  if (r.status == ParseStatus::kOverflow) {
    FUZZ_CHECK(std::fabs(value) >= kFifteenDigitOverflow, ToUtf8(text) << " overflows");
    return;
  }
  FUZZ_CHECK(r.status == ParseStatus::kOk, ToUtf8(text) << " does not read back");
  const std::u16string again = FormatNumber(r.value);
  FUZZ_CHECK(again == text, ToUtf8(text) << " reads back and prints as " << ToUtf8(again));
}

void CheckDouble(double d) {
  if (!std::isfinite(d)) return;
  CheckShortest(d);
  CheckFifteenDigits(d);
}

// The 7-digit form of a float is not checked for stability: 7 digits do not always tell floats
// apart (the float nearest to 1E+28 prints as 9.999999E+27).
void CheckFloat(float f) {
  if (std::isfinite(f)) CheckShortest(f);
}

// ParseNumberAndFormat against ParseNumber, then FormatNumber of its value.
void CheckReadAndLaidOut(std::u16string_view text, const ParseResult& read) {
  char laid_out[kNumberTextChars];
  size_t length = 0;
  const ParseResult both = ParseNumberAndFormat(text, kLocales[0], laid_out, length);
  const bool same_value = both.status != ParseStatus::kOk ||
                          (both.value == read.value &&
                           std::signbit(both.value) == std::signbit(read.value));
  FUZZ_CHECK(both.status == read.status && same_value,
             "\"" << ToUtf8(text) << "\" reads otherwise when laid out in the same call");
  if (read.status != ParseStatus::kOk) {
    FUZZ_CHECK(length == 0, "\"" << ToUtf8(text) << "\" is no number but is laid out");
    return;
  }
  const std::string expected = ToUtf8(FormatNumber(read.value));
  FUZZ_CHECK(std::string(laid_out, length) == expected,
             "\"" << ToUtf8(text) << "\" is laid out as " << std::string(laid_out, length)
                   << ", not " << expected);
}

void CheckText(std::u16string_view text) {
  const ParseResult r = ParseNumber(text);
  for (const int32_t locale : kLocales) {
    const ParseResult other = ParseNumber(text, locale);
    FUZZ_CHECK(other.status == r.status && (r.status != ParseStatus::kOk || other.value == r.value),
               "\"" << ToUtf8(text) << "\" reads otherwise in locale " << locale);
  }
  CheckReadAndLaidOut(text, r);
  if (r.status != ParseStatus::kOk) return;
  FUZZ_CHECK(std::isfinite(r.value), "\"" << ToUtf8(text) << "\" reads as " << r.value);
  CheckDouble(r.value);
  if (std::fabs(r.value) <= FLT_MAX) CheckFloat(static_cast<float>(r.value));
}

}  // namespace
}  // namespace dremal::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dremal::fuzz;
  CheckDouble(FuzzInput(data, size).Raw<double>());
  CheckFloat(FuzzInput(data, size).Raw<float>());
  CheckText(dremal::FromUtf8(FuzzInput(data, size).Rest()));
  return 0;
}
