#include "dremal/framework/text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace dremal {
namespace {

// Each string kind, literals included, converts without a choice to make; a null pointer does
// not convert at all.
static_assert(std::is_convertible_v<decltype("x"), TextArg>);
static_assert(std::is_convertible_v<decltype(u"x"), TextArg>);
static_assert(std::is_convertible_v<decltype(u8"x"), TextArg>);
static_assert(std::is_convertible_v<std::string, TextArg>);
static_assert(std::is_convertible_v<const std::string&, TextArg>);
static_assert(std::is_convertible_v<std::string_view, TextArg>);
static_assert(std::is_convertible_v<std::u16string, TextArg>);
static_assert(std::is_convertible_v<const std::u16string&, TextArg>);
static_assert(std::is_convertible_v<std::u16string_view, TextArg>);
static_assert(std::is_nothrow_constructible_v<TextArg, std::u16string&&>);
static_assert(!std::is_convertible_v<std::nullptr_t, TextArg>);
static_assert(!std::is_convertible_v<int, TextArg>);

// Every string kind a caller may hold gives the same UTF-16 text; UTF-8 is decoded as FromUtf8
// decodes it, an invalid sequence becoming U+FFFD.
TEST(TextArgTest, EveryStringKindGivesItsUtf16Text) {
  const std::string utf8_japanese = "\xE8\xAD\xA6\xE5\x91\x8A";  // 警告
  struct Row {
    const char* what;
    TextArg arg;
    std::u16string_view expected;
  };
  const Row rows[] = {
      {"UTF-16 literal", u"警告", u"警告"},
      {"UTF-16 view", std::u16string_view(u"Größe"), u"Größe"},
      {"UTF-16 string", std::u16string(u"a\xD800z"), u"a\xD800z"},  // a lone surrogate as it is
      {"UTF-8 literal, Japanese", "警告!!", u"警告!!"},
      {"UTF-8 std::string", utf8_japanese, u"警告"},
      {"UTF-8 view, Latin", std::string_view("Größe"), u"Größe"},
      {"UTF-8 char8_t literal", u8"Größe 警告", u"Größe 警告"},
      {"UTF-8 std::u8string", std::u8string(u8"警告"), u"警告"},
      {"UTF-8 beyond U+FFFF: a surrogate pair", "\xF0\xA0\xAE\xB7", u"\U00020BB7"},
      {"UTF-8 view holding a NUL", std::string_view("a\0b", 3), std::u16string_view(u"a\0b", 3)},
      {"empty", "", u""},
      {"nothing given", TextArg(), u""},
      {"invalid UTF-8 byte", "a\xFFz", u"a\uFFFDz"},
      {"UTF-8 cut short", "a\xE8\xAD", u"a\uFFFD"},
      {"overlong UTF-8", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"UTF-8 of a surrogate", "\xED\xA0\x80", u"\uFFFD"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.arg.text(), r.expected);
  }
}

// A std::u16string handed over moves through to the callee: the buffer that arrives is the
// caller's own.
TEST(TextArgTest, AStringHandedOverMovesWithoutACopy) {
  std::u16string held(1000, u'x');
  const char16_t* buffer = held.data();
  TextArg arg(std::move(held));
  EXPECT_EQ(arg.text().data(), buffer);
  const std::u16string taken = std::move(arg).text();
  EXPECT_EQ(taken.data(), buffer);
  EXPECT_EQ(taken, std::u16string(1000, u'x'));

  const std::u16string kept(1000, u'y');
  const TextArg copy(kept);  // an lvalue is copied; the caller keeps it
  EXPECT_NE(copy.text().data(), kept.data());
  EXPECT_EQ(kept, std::u16string(1000, u'y'));
}

}  // namespace
}  // namespace dremal
