// Number <-> text conversions shared by Variant, the numeric controls and the runner.
//
// ParseNumber is the locale-aware text-to-number conversion:
//   [blanks] [+|-] digits [. digits] [(E|e|D|d) [+|-] digits] [blanks]
// with at least one digit in the mantissa ("5", ".5", "5.", "-1.5e-3", " 1D2 "). Blanks are
// spaces and tabs. The result is the correctly rounded double nearest to the text.
//   ParseNumber(u" 1.5e3 ")  -> {kOk, 1500}
//   ParseNumber(u"-")        -> {kSyntax}
//   ParseNumber(u"1e999")    -> {kOverflow}
//   ParseNumber(u"1e-999")   -> {kOk, 0}       (underflow is not an error)
//
// FormatNumber is the invariant number-to-text conversion: "." as point, at most 15
// significant digits (7 for a float), trailing zeros and point removed, no digit before the
// point below 1, a leading blank for zero and positive numbers, exponent notation "E+NN" /
// "E-NN" from 1E15 up (1E7 for a float) and below 1E-4.
//   FormatNumber(0.5)    -> u" .5"
//   FormatNumber(-0.5)   -> u"-.5"
//   FormatNumber(1e20)   -> u" 1E+20"
//   FormatNumber(1e-5)   -> u" 1E-05"
//   FormatNumber(0.1f)   -> u" .1"
//
// FormatShortest lays out the shortest digits that read back to the same value, as
// ECMAScript's Number-to-String does ("100", "0.1", "-0.5", "1e+21", "1e-7").
//
// docs/number-text.md describes the accepted grammar and the output rules for users.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dremal {

enum class ParseStatus { kOk, kSyntax, kOverflow };

struct ParseResult {
  ParseStatus status = ParseStatus::kSyntax;
  double value = 0;  // meaningful only for kOk
};

// locale_id is the host's LocaleID; "." is the decimal point in every locale, and thousands
// separators, full-width digits, hexadecimal and the words "Infinity"/"NaN" are refused
// (kSyntax) in every locale. A magnitude beyond the double range is kOverflow; a magnitude
// below the smallest denormal reads as a zero of the text's sign (kOk). Never throws.
ParseResult ParseNumber(std::u16string_view text, int32_t locale_id = 1033);

// Room for every text FormatNumber writes (the longest is about 26 characters).
inline constexpr size_t kNumberTextChars = 48;

// FormatNumber(value) as ASCII into `out`, without allocating; returns its length.
size_t FormatNumberTo(double value, char (&out)[kNumberTextChars]);

// ParseNumber(text, locale_id) and, when it reads a number, FormatNumberTo(its value, out) in
// one call, without allocating: `length` is the formatted text's length, 0 unless kOk. A text
// of at most 15 significant digits (nearly every typed one) is laid out from its own digits,
// which are the value's, without converting the value back.
//   ParseNumberAndFormat(u"007.50", 1033, out, length)  -> {kOk, 7.5}; out " 7.5", length 4
ParseResult ParseNumberAndFormat(std::u16string_view text, int32_t locale_id,
                                 char (&out)[kNumberTextChars], size_t& length);

// Negative zero prints as u" 0". Infinities print as u" 1.#INF" / u"-1.#INF", NaN as u" NaN"
// (ParseNumber never produces them and does not read these texts back).
std::u16string FormatNumber(double value);
std::u16string FormatNumber(float value);

// Negative zero prints as "0"; NaN as "NaN"; infinities as "Infinity" / "-Infinity".
std::string FormatShortest(double value);
std::string FormatShortest(float value);

}  // namespace dremal
