// Number <-> text conversions shared by Variant, the numeric controls and the runner.
//
// ParseNumber is the locale-aware text-to-number conversion:
//   [blanks] [+|-] digits [. digits] [(E|e|D|d) [+|-] digits] [blanks]
// with at least one digit in the mantissa ("5", ".5", "5.", "-1.5e-3", " 1D2 ").
//   ParseNumber(u" 1.5e3 ")  -> {kOk, 1500}
//   ParseNumber(u"-")        -> {kSyntax}
//   ParseNumber(u"1e999")    -> {kOverflow}
//
// FormatNumber is the invariant number-to-text conversion: "." as point, at most 15
// significant digits (7 for a single), trailing zeros and point removed, no digit before the
// point below 1, a leading blank for zero and positive numbers, exponent notation "E+NN" /
// "E-NN" from 1E15 up (1E7 for a single) and below 1E-4... see number_text.cpp for the exact rules.
//   FormatNumber(0.5)    -> u" .5"
//   FormatNumber(-0.5)   -> u"-.5"
//   FormatNumber(1e20)   -> u" 1E+20"
//
// FormatShortest lays out the shortest digits that read back to the same value, as
// ECMAScript's Number-to-String does ("100", "0.1", "-0.5", "1e+21", "1e-7").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dremal::platform {

enum class ParseStatus { kOk, kSyntax, kOverflow };

struct ParseResult {
  ParseStatus status = ParseStatus::kSyntax;
  double value = 0;
};

// locale_id is the host's LocaleID; "." is the decimal point in every locale.
ParseResult ParseNumber(std::u16string_view text, int32_t locale_id = 1033);

std::u16string FormatNumber(double value);
std::u16string FormatNumber(float value);

std::string FormatShortest(double value);
std::string FormatShortest(float value);

}  // namespace dremal::platform
