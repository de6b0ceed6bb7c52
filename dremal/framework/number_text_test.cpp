/*
 * Checks the conversions of number_text.h in three ways: fixed tables of input and expected
 * result, comparison with std::from_chars or with the two separate calls on random texts, and
 * round trips from value to text and back. The tables and comparisons go through small helpers
 * that hold the expectations, while one generator makes texts for two of the tests and another
 * makes doubles for two of the round trips. The random engines start from constant seeds and each
 * test builds its own data, so tests can run in any order and a failure comes back on the next
 * run.
 */
#include "dremal/framework/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dremal/framework/text.h"

namespace dremal::platform {
namespace {

using namespace std::string_literals;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

struct ParseRow {
  std::u16string text;
  ParseStatus status;
  double value;  // compared only for kOk
};

// The status is compared first, and the value only when both sides are kOk, so a wrong status
// gives one failure instead of a second one about a value that has no meaning.
void ExpectParse(const ParseRow& row) {
  const ParseResult r = ParseNumber(row.text);
  EXPECT_EQ(r.status, row.status);
  if (row.status == ParseStatus::kOk && r.status == ParseStatus::kOk) {
    // The comparison is exact, without a tolerance, because the parser promises the nearest
    // double; a result one step off must fail.
    EXPECT_EQ(r.value, row.value);
    // -0.0 == 0.0 holds, so the comparison above cannot tell "-0" from "0"; the sign bit can.
    EXPECT_EQ(std::signbit(r.value), std::signbit(row.value));
  }
}

TEST(NumberTextParse, AcceptsTheGrammar) {
  // Several rows probe the exponent: in "0e99999" the zero mantissa wins over an exponent that
  // would overflow any other digit, and the long run of zeros before the 5 must not count towards
  // the exponent's size. 9007199254740993 is 2^53 + 1, midway between 2^53 and 2^53 + 2. 4.9e-324
  // is nearest to the smallest denormal, about 4.94e-324.
  const ParseRow rows[] = {
      {u"5", ParseStatus::kOk, 5},
      {u".5", ParseStatus::kOk, 0.5},
      {u"5.", ParseStatus::kOk, 5},
      {u"+5", ParseStatus::kOk, 5},
      {u"-1.5e-3", ParseStatus::kOk, -1.5e-3},
      {u" 1D2 ", ParseStatus::kOk, 100},
      {u"1d-2", ParseStatus::kOk, 0.01},
      {u"1E+3", ParseStatus::kOk, 1000},
      {u"2e3", ParseStatus::kOk, 2000},
      {u"5.E1", ParseStatus::kOk, 50},
      {u".5e1", ParseStatus::kOk, 5},
      {u"007", ParseStatus::kOk, 7},
      {u"\t 12 \t", ParseStatus::kOk, 12},
      {u"-0", ParseStatus::kOk, -0.0},
      {u"0.000", ParseStatus::kOk, 0},
      {u"0e99999", ParseStatus::kOk, 0},
      {u"1e0000000000000000000000005", ParseStatus::kOk, 1e5},
      {u"0.1", ParseStatus::kOk, 0.1},
      // Correct rounding: halfway between two doubles goes to the even one.
      {u"9007199254740993", ParseStatus::kOk, 9007199254740992.0},
      {u"1.7976931348623157e308", ParseStatus::kOk, 1.7976931348623157e308},
      {u"4.9e-324", ParseStatus::kOk, 4.9406564584124654e-324},
      {u"1e-320", ParseStatus::kOk, 1e-320},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(ToUtf8(row.text));
    ExpectParse(row);
  }
}

TEST(NumberTextParse, OverflowAndUnderflow) {
  // The limits are those of rounding, not of the digits as written. The largest double is about
  // 1.7976931348623157e308 and the point halfway to the next step about 1.7976931348623158e308, so
  // a text ending in 59 is already out of range. At the low end 2e-324 lies under half of the
  // smallest denormal (about 2.47e-324) and becomes zero. "1000e306" is 1e309, so mantissa and
  // exponent have to be judged together.
  const ParseRow rows[] = {
      {u"1e309", ParseStatus::kOverflow, 0},
      {u"-1e400", ParseStatus::kOverflow, 0},
      {u"1.7976931348623159e308", ParseStatus::kOverflow, 0},
      {u"1e99999999999999999999", ParseStatus::kOverflow, 0},
      {u"1000e306", ParseStatus::kOverflow, 0},
      // Underflow is no error: the value becomes a zero of the text's sign.
      {u"1e-400", ParseStatus::kOk, 0},
      {u"-1e-400", ParseStatus::kOk, -0.0},
      {u"2e-324", ParseStatus::kOk, 0},
      {u"0.001e-322", ParseStatus::kOk, 0},
      {u"1e-99999999999999999999", ParseStatus::kOk, 0},
      {u"0.0000000001e-99999999999999999999", ParseStatus::kOk, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(ToUtf8(row.text));
    ExpectParse(row);
  }
}

TEST(NumberTextParse, RefusesWhatIsNotANumber) {
  // The element type is std::u16string and the last two rows use the s suffix so that the NUL
  // stays in the text. As a plain literal, "1\0" would end at the NUL and turn into the valid
  // number "1".
  const std::u16string rows[] = {
      u"",
      u"  ",
      u"\t",
      u".",
      u"-",
      u"+",
      u"-.",
      u"1e",
      u"1e+",
      u"1E-",
      u"e5",
      u".e5",
      u"1.2.3",
      u"--1",
      u"+-1",
      u"1 2",
      u"- 1",
      u"1 e5",
      u"1E 5",
      u"1e5.5",
      u"1e5e5",
      u"1,5",  // the point is "." in every locale
      u"1,000",
      u"0x10",
      u"inf",
      u"Infinity",
      u"nan",
      u"1f",
      u"5%",
      u"$5",
      u"\uFF11\uFF12",  // full-width digits
      u"\u00A01",       // only spaces and tabs are blanks
      u"1\n",
      u"\r1",
      u"1\0"s,
      u"\0"s,
  };
  for (const auto& text : rows) {
    SCOPED_TRACE(ToUtf8(text));
    EXPECT_EQ(ParseNumber(text).status, ParseStatus::kSyntax);
    // German writes one and a half as "1,5", so this second call shows that such a locale does not
    // make the comma acceptable.
    EXPECT_EQ(ParseNumber(text, 1031).status, ParseStatus::kSyntax);  // German
  }
}

TEST(NumberTextParse, LocaleDoesNotChangeThePoint) {
  for (const int32_t locale : {1033, 1031, 1036, 1041}) {
    SCOPED_TRACE(locale);
    const ParseResult r = ParseNumber(u"1.5", locale);
    EXPECT_EQ(r.status, ParseStatus::kOk);
    EXPECT_EQ(r.value, 1.5);
  }
}

// Texts beyond the stack buffer take another path; they must give the same answers.
TEST(NumberTextParse, VeryLongTexts) {
  // 1 << 20 is 1048576 characters, far more digits than a double can hold, which makes the parser
  // deal with the length itself.
  const size_t kMega = 1 << 20;
  // The row carries a name because its text may be a megabyte long; the trace below prints the
  // name so that a failure stays readable.
  struct Row {
    const char* name;
    std::u16string text;
    ParseStatus status;
    double value;
  };
  // The expected values follow from adding the digit position to the exponent. kMega nines are
  // just under 10^kMega, so with e-(kMega - 1) they give 9.99..., which rounds to 10. A 1 after
  // 400 fraction zeros is 1e-401: e401 lifts it to 1, and e720 makes it 1e319, an overflow. In the
  // last row the far-off 1 puts the text just above the midpoint, so it rounds up to ...994 where
  // the short text gives ...992; dropping late digits would break it.
  const Row rows[] = {
      {"a megabyte of nines", std::u16string(kMega, u'9'), ParseStatus::kOverflow, 0},
      {"nines with a negative exponent",
       std::u16string(kMega, u'9') + u"e-" + FromUtf8(std::to_string(kMega - 1)), ParseStatus::kOk,
       10},
      {"1 and 400 zeros, e-400", u"1" + std::u16string(400, u'0') + u"e-400", ParseStatus::kOk, 1},
      {"a megabyte of fraction zeros", u"0." + std::u16string(kMega, u'0') + u"1", ParseStatus::kOk,
       0},
      {"fraction zeros lifted by the exponent", u"0." + std::u16string(400, u'0') + u"1e401",
       ParseStatus::kOk, 1},
      {"fraction zeros and an overflowing exponent", u"-0." + std::u16string(400, u'0') + u"1e720",
       ParseStatus::kOverflow, 0},
      {"long blanks around", std::u16string(1000, u' ') + u"42" + std::u16string(1000, u'\t'),
       ParseStatus::kOk, 42},
      {"long digits, then junk", std::u16string(5000, u'1') + u"x", ParseStatus::kSyntax, 0},
      {"long digits with a correctly rounded tail",
       u"9007199254740993." + std::u16string(300, u'0') + u"1", ParseStatus::kOk,
       9007199254740994.0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ExpectParse({row.text, row.status, row.value});
  }
}

// A typed text of a random shape and its std::from_chars form: up to 21 integer and 10
// fraction digits, a sign, a '+', an exponent of any letter, some beyond the double's range.
struct RandomText {
  std::string typed;
  // std::from_chars accepts neither a leading '+' nor D as the exponent letter, so this form
  // leaves out the '+' and uses "e"; sign, digits and exponent value are those of `typed`.
  std::string standard;
};

// The engine is taken by reference, so each call goes on with its sequence; a copy would give the
// same text every time.
RandomText MakeRandomText(std::mt19937& random) {
  std::uniform_int_distribution<int> length(0, 21);
  std::uniform_int_distribution<int> exponent(-340, 340);
  const char* const letters[] = {"e", "E", "d", "D"};
  std::string integer;
  std::string fraction;
  for (int k = length(random); k > 0; --k) integer += static_cast<char>('0' + random() % 10);
  // Halving a length of 0 to 21 gives 0 to 10 fraction digits.
  for (int k = length(random) / 2; k > 0; --k) fraction += static_cast<char>('0' + random() % 10);
  // Both parts can come out empty, and a mantissa needs at least one digit. This fallback also
  // keeps the text from being empty, which the look at typed[0] below relies on.
  if (integer.empty() && fraction.empty()) integer = "0";
  RandomText t;
  t.standard = (random() % 3 == 0 ? "-" : "") + integer;
  // Without fraction digits, about one text in four still gets the point, which gives forms such
  // as "12."; an empty integer part gives forms such as ".5".
  if (!fraction.empty() || random() % 4 == 0) t.standard += "." + fraction;
  t.typed = t.standard;
  if (t.typed[0] != '-' && random() % 4 == 0) t.typed = "+" + t.typed;
  if (random() % 2 == 0) {
    // About a third of the exponents span the whole range. The others are divided by 15, and 340 /
    // 15 truncates to 22, so they fall within -22 to 22, where the power of ten is exact in a
    // double.
    const int e = random() % 3 == 0 ? exponent(random) : exponent(random) / 15;
    t.standard += "e" + std::to_string(e);
    t.typed += letters[random() % 4] + std::to_string(e);
  }
  return t;
}

// Typed texts of every shape, some on the exact fast path and some past it (more than 2^53,
// more than 19 digits, powers of ten beyond 22), against std::from_chars on the same text.
TEST(NumberTextParse, AgreesWithFromCharsOnRandomTexts) {
  std::mt19937 random(99);
  for (int i = 0; i < 20000; ++i) {
    const RandomText t = MakeRandomText(random);
    const std::string& standard = t.standard;
    SCOPED_TRACE(t.typed);
    double expected = 0;
    const auto r = std::from_chars(standard.data(), standard.data() + standard.size(), expected);
    const ParseResult got = ParseNumber(FromUtf8(t.typed));
    // Overflow and underflow both arrive here and from_chars leaves `expected` untouched, so there
    // is no value to compare. The parser may answer kOverflow, or kOk with a zero, but must not
    // call the text a syntax error.
    if (r.ec == std::errc::result_out_of_range) {
      // from_chars does not say which end of the range was passed.
      EXPECT_NE(got.status, ParseStatus::kSyntax);
      if (got.status == ParseStatus::kOk) {
        EXPECT_EQ(got.value, 0);
      }
      continue;
    }
    // These are assertions, not expectations: the value checks below mean nothing if either side
    // failed to read the text.
    ASSERT_EQ(r.ec, std::errc{});
    ASSERT_EQ(got.status, ParseStatus::kOk);
    EXPECT_EQ(got.value, expected);
    EXPECT_EQ(std::signbit(got.value), std::signbit(expected));
  }
}

// ParseNumberAndFormat gives what ParseNumber and then FormatNumberTo give, whether it lays a
// text out from its own digits or formats the value.
void ExpectParseAndFormatAgree(std::u16string_view text) {
  const ParseResult expected = ParseNumber(text);
  char expected_text[kNumberTextChars];
  const size_t expected_length =
      expected.status == ParseStatus::kOk ? FormatNumberTo(expected.value, expected_text) : 0;
  char got_text[kNumberTextChars];
  // 99 is longer than the buffer, so it cannot pass for a real length; if the call left `length`
  // alone on a refused text, the comparison with 0 would fail.
  size_t got_length = 99;
  const ParseResult got = ParseNumberAndFormat(text, 1033, got_text, got_length);
  // A failed ASSERT leaves only this helper, not the calling test, so the caller's loop goes on
  // with its next text.
  ASSERT_EQ(got.status, expected.status);
  ASSERT_EQ(got_length, expected_length);
  if (got.status != ParseStatus::kOk) return;
  // Comparing bit patterns also tells -0.0 from 0.0, which == would treat as equal.
  EXPECT_EQ(std::bit_cast<uint64_t>(got.value), std::bit_cast<uint64_t>(expected.value));
  // Both arrays start uninitialised, so only the characters within the reported length are read.
  EXPECT_EQ(std::string(got_text, got_length), std::string(expected_text, expected_length));
}

TEST(NumberTextParseAndFormat, AgreesWithParseThenFormat) {
  // The edges: 15 digits against 16, the plain layout's ends (1E15, 1E-4 and 1E-5), the
  // smallest normal double and the denormals below it, the largest double, zeros of both
  // signs, trailing and leading zeros, overflow, underflow and syntax errors.
  const char16_t* const edges[] = {
      u"0", u"-0", u"0.000", u"-0e5", u"12", u"-3.5", u"007", u"007.50", u".5", u"5.", u"+1.5e3",
      u"1e", u"-", u"", u" 1 2", u"1e3", u"1e-5", u"1.5e-3", u"0.0001", u"0.00001", u"1e-4",
      u"99999.999999999", u"123456789012345", u"1234567890123456", u"999999999999999",
      u"9999999999999999", u"1e15", u"1e14", u"100000000000000", u"1000000000000000",
      u"0.1000000000000001", u"0.100000000000001", u"0.123456789012345", u"1.23456789012345e-10",
      u"2.2250738585072014e-308", u"2.22507385850720e-308", u"2.22507385850721e-308",
      u"2.2250738585072e-308", u"1e-308", u"1e-307", u"4.9e-324", u"1e-320", u"1e-400",
      u"-1e-400", u"1.79769313486231e308", u"1.79769313486232e308", u"1.7976931348623157e308",
      u"1e308", u"1e309", u"-1e400", u"1e22", u"1e23", u"1.5e22", u"9007199254740993",
      u"  42  ", u"\t-7E+02\t", u"1D2", u"3.14159", u"65535", u"-32768", u"19.95"};
  for (const char16_t* text : edges) {
    SCOPED_TRACE(ToUtf8(text));
    ExpectParseAndFormatAgree(text);
  }
  std::mt19937 random(2027);
  // Lengths of 1 to 17 fall on both sides of the 15-digit limit, so texts laid out from their own
  // digits and texts formatted from the value both occur.
  std::uniform_int_distribution<int> digits(1, 17);
  std::uniform_int_distribution<int> point(0, 17);
  std::uniform_int_distribution<int> exponent(-330, 330);
  for (int i = 0; i < 20000; ++i) {
    // Random texts of every shape, and typed decimals of 1 to 17 digits with the point anywhere
    // and exponents across the whole range, most of them at most 15 digits long.
    const RandomText t = MakeRandomText(random);
    SCOPED_TRACE(t.typed);
    ExpectParseAndFormatAgree(FromUtf8(t.typed));
    std::string typed = random() % 2 == 0 ? "-" : "";
    const int count = digits(random);
    const int at = point(random);
    // The point goes in front of digit number `at`: with three digits 407, at 0 gives ".407", at 1
    // gives "4.07", and at 3 or more gives "407" without a point. The first digit is 1 to 9, so
    // `count` is exactly the number of digits from the first nonzero one on.
    for (int k = 0; k < count; ++k) {
      if (k == at) typed += '.';
      typed += static_cast<char>('0' + (k == 0 ? 1 + random() % 9 : random() % 10));
    }
    if (random() % 2 == 0) typed += "e" + std::to_string(exponent(random));
    // The earlier trace is still in scope, so a failure from here on lists both texts; this one is
    // the text under test.
    SCOPED_TRACE(typed);
    ExpectParseAndFormatAgree(FromUtf8(typed));
  }
}

struct FormatRow {
  double value;
  std::u16string text;
};

TEST(NumberTextFormat, Double) {
  // Many rows turn on rounding to 15 digits before trailing zeros go: 0.1 + 0.2 is
  // 0.30000000000000004, at 15 digits .300000000000000, printed as .3. The smallest denormal shows
  // 15 digits of its exact value, not the single digit that would be enough to read it back.
  const FormatRow rows[] = {
      {.5, u" .5"},
      {-.5, u"-.5"},
      {7, u" 7"},
      {1.5, u" 1.5"},
      {1000, u" 1000"},
      {100, u" 100"},
      {0, u" 0"},
      {-0.0, u" 0"},
      {1e20, u" 1E+20"},
      {1e17, u" 1E+17"},
      {1.5e20, u" 1.5E+20"},
      {1e100, u" 1E+100"},
      {123456789012345678.0, u" 1.23456789012346E+17"},
      {0.1 + 0.2, u" .3"},
      {1.0 / 3, u" .333333333333333"},
      {2.0 / 3, u" .666666666666667"},
      {-2.0 / 3, u"-.666666666666667"},
      {0.0001, u" .0001"},
      {0.00012345, u" .00012345"},
      {0.00001, u" 1E-05"},
      {-1e-7, u"-1E-07"},
      {1.7976931348623157e308, u" 1.79769313486232E+308"},
      {-1.7976931348623157e308, u"-1.79769313486232E+308"},
      {4.94065645841247e-324, u" 4.94065645841247E-324"},
      {2.2250738585072014e-308, u" 2.2250738585072E-308"},  // the smallest normal
      {999999999999999, u" 999999999999999"},
      {-999999999999999, u"-999999999999999"},
      {1e15, u" 1E+15"},
      // Rounding to 15 digits carries into the next power of ten, which decides the notation.
      {999999999999999.9, u" 1E+15"},
      {0.00009999999999999999, u" .0001"},
      {0.0000999999999999999, u" 9.99999999999999E-05"},
      {0.9999999999999999, u" 1"},
      {9.9999999999999999e-5, u" .0001"},
      // 15 shortest digits are kept as they are; 16 are rounded.
      {0.123456789012345, u" .123456789012345"},
      {0.1234567890123456, u" .123456789012346"},
      {123456.7890123456, u" 123456.789012346"},
      {1234567.891, u" 1234567.891"},
      {100000000000000, u" 100000000000000"},
      {12345678901234.5, u" 12345678901234.5"},
      {0.5e-300, u" 5E-301"},
      {kInf, u" 1.#INF"},
      {-kInf, u"-1.#INF"},
      {kNan, u" NaN"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(ToUtf8(row.text));
    EXPECT_EQ(FormatNumber(row.value), row.text);
  }
}

TEST(NumberTextFormat, Float) {
  // The notation changes between 9999999, the last whole number with seven digits, and 1e7.
  // 16777216 has eight digits, so it is rounded to seven and printed as 1.677722E+07.
  const struct {
    float value;
    std::u16string text;
  } rows[] = {
      {0.1f, u" .1"},  // from the float at 7 digits, not from the double .100000001490116
      {-2.5f, u"-2.5"},
      {0.f, u" 0"},
      {-0.f, u" 0"},
      {1.f / 3, u" .3333333"},
      {1234567.f, u" 1234567"},
      {9999999.f, u" 9999999"},
      {1e7f, u" 1E+07"},
      {16777216.f, u" 1.677722E+07"},
      {0.0001f, u" .0001"},
      {1e-5f, u" 1E-05"},
      {3.4028235e38f, u" 3.402823E+38"},
      {1.4e-45f, u" 1.401298E-45"},
      {123.456f, u" 123.456"},
      {std::numeric_limits<float>::infinity(), u" 1.#INF"},
      {std::numeric_limits<float>::quiet_NaN(), u" NaN"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(ToUtf8(row.text));
    EXPECT_EQ(FormatNumber(row.value), row.text);
  }
}

TEST(NumberTextFormat, ShortestDouble) {
  // The rows sit on both sides of the layout limits: 1e20 is written out and 1e21 is not, 0.000001
  // is written out and 1e-7 is not. 0.1 + 0.2 keeps all 17 digits here because fewer would read
  // back as another double.
  const struct {
    double value;
    std::string text;
  } rows[] = {
      {100, "100"},
      {100000, "100000"},
      {123456789012345680000.0, "123456789012345680000"},
      {1e20, "100000000000000000000"},
      {1e21, "1e+21"},
      {1.5e300, "1.5e+300"},
      {0.1, "0.1"},
      {-0.5, "-0.5"},
      {262.5, "262.5"},
      {1.5, "1.5"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e-7, "1e-7"},
      {1.5e-7, "1.5e-7"},
      {-1.5e-7, "-1.5e-7"},
      {0.000001, "0.000001"},
      {0.0000015, "0.0000015"},
      {1.23e-18, "1.23e-18"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {0, "0"},
      {-0.0, "0"},
      {kNan, "NaN"},
      {kInf, "Infinity"},
      {-kInf, "-Infinity"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(FormatShortest(row.value), row.text);
  }
}

TEST(NumberTextFormat, ShortestFloat) {
  // The digits must be the shortest for a float: 0.1f widened to double would need
  // "0.10000000149011612". The smallest float denormal, about 1.4e-45, prints as "1e-45" because
  // no other float is nearer to that text.
  const struct {
    float value;
    std::string text;
  } rows[] = {
      {0.1f, "0.1"},
      {-2.5f, "-2.5"},
      {16777216.f, "16777216"},
      {3.4028235e38f, "3.4028235e+38"},
      {1e-7f, "1e-7"},
      {1.4e-45f, "1e-45"},
      {-0.f, "0"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(FormatShortest(row.value), row.text);
  }
}

// Doubles from random bit patterns (all magnitudes), random decimals (the plain range) and
// short typed decimals.
std::vector<double> RandomDoubles() {
  std::mt19937_64 random(20240611);
  std::vector<double> values;
  for (int i = 0; i < 3000; ++i) {
    double x = std::bit_cast<double>(random());
    // Patterns with all exponent bits set are infinities or NaN and are dropped, so this loop adds
    // at most 3000 values.
    if (std::isfinite(x)) values.push_back(x);
  }
  std::uniform_real_distribution<double> mantissa(-10, 10);
  // Powers from -8 to 18 carry the values across both ends of FormatNumber's plain layout, 1E-4
  // and 1E15.
  std::uniform_int_distribution<int> exponent(-8, 18);
  for (int i = 0; i < 3000; ++i) {
    values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
  }
  // Decimals of 1 to 15 digits, as typed: their shortest digits are already the rounded ones.
  std::uniform_int_distribution<int> digit_count(1, 15);
  std::uniform_int_distribution<int> scale(-330, 300);
  for (int i = 0; i < 3000; ++i) {
    const int digits = digit_count(random);
    // The limit is ten to the power `digits`, so the remainder has at most that many digits: 3
    // gives 0 to 999.
    const uint64_t limit = static_cast<uint64_t>(std::pow(10.0, digits));
    std::string text = std::to_string(random() % limit) + "e" + std::to_string(scale(random));
    // The zero matters: from_chars leaves x alone when the text is out of range, as
    // 999999999999999e300 is, and such a text then adds a plain 0 to the values.
    double x = 0;
    std::from_chars(text.data(), text.data() + text.size(), x);
    values.push_back(x);
  }
  return values;
}

// The value rounded to `digits` significant digits, read back as a double.
template <typename T>
double Rounded(T x, int digits) {
  char buffer[64];
  // In scientific format the precision counts the digits after the point, and one stands before
  // it, hence digits - 1: 15 significant digits are asked for as 14. With T as float the digits
  // come from the float itself, while the result is read as a double because ParseNumber returns
  // one.
  const auto r =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, digits - 1);
  double rounded = 0;
  std::from_chars(buffer, r.ptr, rounded);
  return rounded;
}

TEST(NumberTextRoundTrip, FormatNumberReadsBackAsFifteenDigits) {
  for (const double x : RandomDoubles()) {
    const std::u16string text = FormatNumber(x);
    SCOPED_TRACE(ToUtf8(text));
    const ParseResult r = ParseNumber(text);
    ASSERT_EQ(r.status, ParseStatus::kOk);
    // The text keeps only 15 digits, so the value to expect is x rounded to 15 digits, not x. The
    // blank that FormatNumber puts before positive numbers is read by ParseNumber as a leading
    // blank.
    EXPECT_EQ(r.value, Rounded(x, 15));
  }
}

TEST(NumberTextRoundTrip, FormatNumberFloatReadsBackAsSevenDigits) {
  std::mt19937 random(7);
  for (int i = 0; i < 3000; ++i) {
    // std::mt19937 returns uint_fast32_t, which is 64 bits wide on some platforms; the cast gives
    // bit_cast the size of a float.
    const float x = std::bit_cast<float>(static_cast<uint32_t>(random()));
    // The texts of infinities and NaN are not numbers to ParseNumber, so they have no round trip.
    if (!std::isfinite(x)) continue;
    const std::u16string text = FormatNumber(x);
    SCOPED_TRACE(ToUtf8(text));
    const ParseResult r = ParseNumber(text);
    ASSERT_EQ(r.status, ParseStatus::kOk);
    EXPECT_EQ(r.value, Rounded(x, 7));
  }
}

TEST(NumberTextRoundTrip, FormatShortestReadsBackExactly) {
  for (const double x : RandomDoubles()) {
    const std::string text = FormatShortest(x);
    SCOPED_TRACE(text);
    double back = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(r.ec, std::errc{});
    // The end pointer shows that the whole text was read; without this check, a number followed by
    // stray characters would pass.
    ASSERT_EQ(r.ptr, text.data() + text.size());
    // Negative zero is written as "0", so its sign is not expected back.
    EXPECT_EQ(back, x == 0 ? 0.0 : x);
    const float f = static_cast<float>(x);
    // A double beyond the float range narrows to infinity and is skipped. One too small narrows to
    // a denormal or a zero and is still checked; a negative zero reads back as 0, which ==
    // accepts.
    if (!std::isfinite(f)) continue;
    const std::string float_text = FormatShortest(f);
    float float_back = 0;
    std::from_chars(float_text.data(), float_text.data() + float_text.size(), float_back);
    EXPECT_EQ(float_back, f) << float_text;
  }
}

}  // namespace
}  // namespace dremal::platform
