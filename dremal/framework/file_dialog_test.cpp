/*
 * Exercises the writing of chosen names into the record and the reading of its text blocks.
 * Writing is driven by two tables: one compares texts and offsets for the forms the flags select,
 * the other tries limits at and just below the exact fit and expects a refused choice to leave
 * both markers in place. Each table case gets fresh buffers, so no result leaks into the next. The
 * reading tests use literals with embedded NULs, where the terminator that the compiler adds often
 * counts as part of the block.
 */
#include "dremal/framework/file_dialog.h"

#include <gtest/gtest.h>

#include <string>

namespace dremal {
namespace {

// A record whose name and title buffers may take `size` characters and hold a marker, so that
// a buffer left alone shows.
struct Buffers {
  // The record points at this object's own strings, so a copy of a Buffers would still write into
  // the original's.
  explicit Buffers(int32_t size, int32_t flags = 0) : file("#"), title("#") {
    record.Flags = flags;
    record.lpstrFile = &file;
    record.nMaxFile = size;
    record.lpstrFileTitle = &title;
    record.nMaxFileTitle = size;
  }
  std::string file, title;
  OpenFileName record;
};

TEST(StoreChosenFilesTest, NamesInTheFormsOfTheFlags) {
  constexpr int32_t kMulti = kOfnAllowMultiselect;
  constexpr int32_t kExplorer = kOfnAllowMultiselect | kOfnExplorer;
  struct Case {
    const char* label;
    int32_t flags;
    ChosenFiles files;
    // Built with an explicit length, because a string made from a plain literal would end at the
    // first NUL.
    std::string file;  // what the buffer holds
    // Written without its NUL, which the comparison adds.
    std::string title;
    int16_t offset, extension;
  };
  // The offsets are bytes. In "C:\Data\a.txt" the name starts at 8 and the point is at 9, so the
  // extension is at 10; with its NUL the text has 14 bytes. The root folder "C:\" has 3 bytes and
  // still gets a separator, so its first name is at 4. Each kana takes 3 bytes, which puts the
  // last case's extension at 3 + 9 + 1 = 13.
  const Case cases[] = {
      {"one full name",
       kExplorer,
       {u"", {u"C:\\Data\\a.txt"}},
       std::string("C:\\Data\\a.txt\0", 14),
       "a.txt",
       8,
       10},
      {"one name in a folder",
       0,
       {u"C:\\Data", {u"a.txt"}},
       std::string("C:\\Data\\a.txt\0", 14),
       "a.txt",
       8,
       10},
      {"the root folder",
       kExplorer,
       {u"C:\\", {u"a", u"b"}},
       std::string("C:\\\0a\0b\0\0", 9),
       "a",
       4,
       0},
      {"a name without extension",
       0,
       {u"", {u"D:\\x\\README"}},
       std::string("D:\\x\\README\0", 12),
       "README",
       5,
       11},
      {"a point in the folder only",
       0,
       {u"", {u"D:\\v1.2\\make"}},
       std::string("D:\\v1.2\\make\0", 13),
       "make",
       8,
       12},
      {"explorer multi-selection",
       kExplorer,
       {u"C:\\Data", {u"a.txt", u"b.txt"}},
       std::string("C:\\Data\0a.txt\0b.txt\0\0", 21),
       "a.txt",
       8,
       0},
      {"old-style multi-selection",
       kMulti,
       {u"C:\\Data", {u"a.txt", u"b.txt"}},
       std::string("C:\\Data a.txt b.txt\0", 20),
       "a.txt",
       8,
       0},
      {"several without 512: the first",
       kOfnExplorer,
       {u"C:\\Data", {u"a.txt", u"b.txt"}},
       std::string("C:\\Data\\a.txt\0", 14),
       "a.txt",
       8,
       10},
      {"UTF-8 names",
       0,
       {u"", {u"C:\\データ.txt"}},
       std::string("C:\\データ.txt\0", 17),
       "データ.txt",
       3,
       13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // 64 characters hold every text of the table, so the limits play no part here.
    Buffers b(64, c.flags);
    // An assertion, not an expectation: a failed store ends the test, as the comparisons after it
    // would only repeat the failure.
    ASSERT_EQ(StoreChosenFiles(b.record, c.files), 0);
    EXPECT_EQ(b.file, c.file);
    EXPECT_EQ(b.title, c.title + std::string(1, '\0'));
    EXPECT_EQ(b.record.nFileOffset, c.offset);
    EXPECT_EQ(b.record.nFileExtension, c.extension);
  }
}

// The limits count characters (UTF-16 units), NULs included, not the bytes of the UTF-8 text.
TEST(StoreChosenFilesTest, NamesThatDoNotFitLeaveTheBuffersAlone) {
  const ChosenFiles one{u"", {u"C:\\abc.txt"}};     // 10 characters and a NUL
  const ChosenFiles two{u"C:\\D", {u"a", u"b"}};    // "C:\D\0a\0b\0\0": 10 characters
  const ChosenFiles japanese{u"", {u"日本語"}};     // 3 characters (9 bytes) and a NUL
  const ChosenFiles beyond{u"", {u"a\U0001F600"}};  // 1 + a surrogate pair, and a NUL
  struct Case {
    const char* label;
    int32_t size, flags;
    ChosenFiles files;
    int32_t expected;
  };
  // The size is used for both limits, and no title here is longer than its file text, so the name
  // buffer's limit decides. In the last case the empty name comes second, which shows that the
  // names after the first are checked too.
  const Case cases[] = {
      {"exactly full", 11, 0, one, 0},
      {"one byte short", 10, 0, one, kCdlBufferTooSmall},
      {"a buffer of one byte", 1, 0, one, kCdlBufferTooSmall},
      {"a buffer of no bytes", 0, 0, one, kCdlBufferTooSmall},
      {"a negative size", -5, 0, one, kCdlBufferTooSmall},
      {"the final NUL of several names", 9, kOfnAllowMultiselect | kOfnExplorer, two,
       kCdlBufferTooSmall},
      {"several names exactly full", 10, kOfnAllowMultiselect | kOfnExplorer, two, 0},
      {"three Japanese characters in four", 4, 0, japanese, 0},
      {"three Japanese characters in three", 3, 0, japanese, kCdlBufferTooSmall},
      {"a character past U+FFFF counts two", 4, 0, beyond, 0},
      {"a character past U+FFFF in three", 3, 0, beyond, kCdlBufferTooSmall},
      {"no name", 64, 0, ChosenFiles{u"C:\\", {}}, kCdlInvalidFileName},
      {"an empty name", 64, kOfnAllowMultiselect, ChosenFiles{u"C:\\", {u"a", u""}},
       kCdlInvalidFileName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Buffers b(64, c.flags);
    // Replaces the 64 given to the constructor, which would accept every one of these names.
    b.record.nMaxFile = c.size;
    b.record.nMaxFileTitle = c.size;
    EXPECT_EQ(StoreChosenFiles(b.record, c.files), c.expected);
    if (c.expected != 0) {
      EXPECT_EQ(b.file, "#");
      EXPECT_EQ(b.title, "#");
    }
  }
  // No title buffer: the name alone counts.
  Buffers b(11);
  // With a null title pointer neither the title's limit nor its text is looked at; the name and
  // its NUL fill the 11 characters exactly.
  b.record.lpstrFileTitle = nullptr;
  EXPECT_EQ(StoreChosenFiles(b.record, one), 0);
  // No name buffer at all.
  b.record.lpstrFile = nullptr;
  // A missing buffer is reported as too small, before anything is written through the pointer.
  EXPECT_EQ(StoreChosenFiles(b.record, one), kCdlBufferTooSmall);
}

TEST(RecordTextTest, Utf16UnitsCountsCharactersAsTheControlsDo) {
  EXPECT_EQ(Utf16Units(""), 0u);
  // A NUL inside the text counts like any other character, which the limits rely on.
  EXPECT_EQ(Utf16Units(std::string("a\0b", 3)), 3u);
  // Three kana and four ASCII characters make 7 units, though the text has 13 bytes.
  EXPECT_EQ(Utf16Units("データ.txt"), 7u);
  EXPECT_EQ(Utf16Units("\U0001F600"), 2u);
  std::string name = "C:\\x";
  name.push_back('\0');
  EXPECT_EQ(BufferText(&name), u"C:\\x");
  EXPECT_EQ(BufferText(nullptr), u"");
}

TEST(RecordTextTest, ReadsNoFurtherThanItsLimit) {
  const std::string unended = "abcdef";  // no NUL within the first 4 bytes
  EXPECT_EQ(RecordText(unended.data(), 4), u"abcd");
  // The limit would allow all five bytes, but the NUL at index 2 comes first.
  EXPECT_EQ(RecordText("ab\0cd", 5), u"ab");
  EXPECT_EQ(RecordText(unended.data(), 0), u"");
  EXPECT_EQ(RecordText(nullptr, 10), u"");
  EXPECT_EQ(RecordText(nullptr), u"");
  EXPECT_EQ(RecordText("注文"), u"注文");
}

TEST(FilterPairsTest, PairsOfTheBlockAndItsWholeText) {
  const char block[] = "Text\0*.txt\0All\0*.*\0";  // the literal adds the second NUL
  const auto pairs = FilterPairs(block);
  ASSERT_EQ(pairs.size(), 2u);
  // The second pair is the one checked, since reaching it proves that the walk steps over the
  // first pair correctly.
  EXPECT_EQ(pairs[1].first, u"All");
  EXPECT_EQ(pairs[1].second, u"*.*");
  // The texts take 5, 6, 4 and 4 characters with their NULs, and the closing NUL makes 20.
  EXPECT_EQ(FilterBlockText(block), std::u16string(u"Text\0*.txt\0All\0*.*\0\0", 20));
  // A description without a pattern is dropped.
  EXPECT_TRUE(FilterPairs("Text\0").empty());
  // "B" is followed directly by the closing NUL, so only the pair before it is kept.
  EXPECT_EQ(FilterPairs("A\0*.a\0B\0").size(), 1u);
  EXPECT_TRUE(FilterPairs(nullptr).empty());
  EXPECT_EQ(FilterBlockText(nullptr), u"");
}

}  // namespace
}  // namespace dremal
