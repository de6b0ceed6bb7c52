/*
 * Pins down the coercion and equality rules of Variant, mostly through tables of a value and its
 * expected result. Failing conversions run inside ErrorOf, which turns the thrown Error into a
 * number that can be compared with the expected code.
 */
#include "dremal/framework/variant.h"

#include <gtest/gtest.h>

#include <optional>

#include "dremal/framework/error.h"
#include "dremal/framework/font.h"
#include "dremal/framework/text.h"

namespace dremal {
namespace {

// Returns 0 when f raises nothing, so a conversion that wrongly succeeds fails the comparison with
// the expected code. Exceptions of other types pass through to the test framework.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.number();
  }
  return 0;
}

// Empty equals "" and 0 but not "0", since a text is compared by its characters and not by the
// number it spells.
TEST(VariantTest, EmptyConvertsToNothingOfEveryType) {
  const Variant e;
  EXPECT_EQ(e.ToText(), u"");
  EXPECT_EQ(e.ToDouble(), 0);
  EXPECT_EQ(e.ToInt16(), 0);
  EXPECT_FALSE(e.ToBool());
  EXPECT_TRUE(e == Variant::Text(u""));
  EXPECT_TRUE(e == Variant::Int32(0));
  EXPECT_FALSE(e == Variant::Text(u"0"));
}

TEST(VariantTest, NumberNeverEqualsText) {
  EXPECT_FALSE(Variant::Int32(1) == Variant::Text(u"1"));
  EXPECT_FALSE(Variant::Text(u"1") == Variant::Double(1));
  EXPECT_TRUE(Variant::Int16(1) == Variant::Double(1.0));
  EXPECT_TRUE(Variant::Bool(true) == Variant::Int32(-1));
}

TEST(VariantTest, NumbersToText) {
  struct Row {
    Variant value;
    std::u16string text;
  };
  // The rows cover the added leading zero, the exponent form, the cut to 15 digits, and a raw
  // boolean other than -1, which still reads "True".
  const Row rows[] = {
      {Variant::Int32(5), u"5"},
      {Variant::Double(0.5), u"0.5"},
      {Variant::Double(-0.5), u"-0.5"},
      {Variant::Double(1e20), u"1E+20"},
      {Variant::Double(100), u"100"},
      {Variant::Single(0.1f), u"0.1"},
      {Variant::Double(1.0 / 3), u"0.333333333333333"},
      {Variant::Int16(-32768), u"-32768"},
      {Variant::Bool(true), u"True"},
      {Variant::Bool(false), u"False"},
      {Variant::BoolRaw(5), u"True"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.text));
    EXPECT_EQ(r.value.ToText(), r.text);
  }
}

TEST(VariantTest, IntegerConversionsRoundHalvesToEvenAndOverflow) {
  struct Row {
    Variant value;
    std::optional<int16_t> int16;  // nullopt: overflow
  };
  // The pairs on either side of a limit show that rounding comes before the range check: -32768.5
  // goes to the even -32768 and fits, while 32767.5 goes to 32768 and does not.
  const Row rows[] = {
      {Variant::Double(2.5), 2},
      {Variant::Double(3.5), 4},
      {Variant::Double(-2.5), -2},
      {Variant::Double(2.4999), 2},
      {Variant::Text(u"2.5"), 2},
      {Variant::Text(u" 7 "), 7},
      {Variant::Double(32767.4), 32767},
      {Variant::Double(32767.5), std::nullopt},
      {Variant::Double(-32768.5), -32768},
      {Variant::Int32(40000), std::nullopt},
      {Variant::Text(u"1e10"), std::nullopt},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.value.ToText()));
    if (r.int16) {
      EXPECT_EQ(r.value.ToInt16(), *r.int16);
    } else {
      EXPECT_EQ(ErrorOf([&] { (void)r.value.ToInt16(); }), kErrOverflow);
    }
  }
  EXPECT_EQ(Variant::Double(2147483647.4).ToInt32(), 2147483647);
  // The half rounds to the even 2147483648, one past the largest int32_t.
  EXPECT_EQ(ErrorOf([] { (void)Variant::Double(2147483647.5).ToInt32(); }), kErrOverflow);
  EXPECT_EQ(ErrorOf([] { (void)Variant::Double(1e39).ToSingle(); }), kErrOverflow);
}

TEST(VariantTest, TextThatIsNotANumberIsATypeMismatch) {
  // "True" belongs here because only ToBool knows the boolean words. "1,5" shows that a comma is
  // not taken as a decimal point.
  for (const char16_t* t : {u"abc", u"-", u"1e", u"True", u"1,5"}) {
    SCOPED_TRACE(ToUtf8(t));
    EXPECT_EQ(ErrorOf([&] { (void)Variant::Text(t).ToDouble(); }), kErrTypeMismatch);
  }
  // The text is well formed but too large for a double, so the error is overflow and not type
  // mismatch.
  EXPECT_EQ(ErrorOf([] { (void)Variant::Text(u"1e999").ToDouble(); }), kErrOverflow);
  EXPECT_EQ(ErrorOf([] { (void)Variant::FromFont(Font::Make(u"A", 9)).ToText(); }),
            kErrTypeMismatch);
}

// The raw 5 survives ToBoolRaw and ToInt16, whereas a number converted to a boolean is normalised:
// Int32(7) gives -1.
TEST(VariantTest, BooleansKeepTheirRawValue) {
  const Variant b = Variant::BoolRaw(5);
  EXPECT_EQ(b.ToBoolRaw(), 5);
  EXPECT_TRUE(b.ToBool());
  EXPECT_EQ(b.ToInt16(), 5);
  EXPECT_EQ(Variant::Int32(7).ToBoolRaw(), -1);
  EXPECT_TRUE(Variant::Text(u"true").ToBool());
  EXPECT_FALSE(Variant::Text(u"False").ToBool());
  EXPECT_TRUE(Variant::Text(u"3").ToBool());
  EXPECT_EQ(ErrorOf([] { (void)Variant::Text(u"yes").ToBool(); }), kErrTypeMismatch);
}

// Two fonts made with the same name and size are still unequal, because the pointers are compared
// and not what they describe.
TEST(VariantTest, FontsAndObjectsCompareByIdentity) {
  const FontPtr a = Font::Make(u"Arial", 9);
  const FontPtr b = Font::Make(u"Arial", 9);
  EXPECT_TRUE(Variant::FromFont(a) == Variant::FromFont(a));
  EXPECT_FALSE(Variant::FromFont(a) == Variant::FromFont(b));
  EXPECT_EQ(Variant::FromFont(a).ToFont(), a);
  // A number asked for as an object raises its own error, object required, and not the type
  // mismatch of the other conversions.
  EXPECT_EQ(ErrorOf([] { (void)Variant::Int32(1).ToObject(); }), kErrObjectRequired);
}

}  // namespace
}  // namespace dremal
