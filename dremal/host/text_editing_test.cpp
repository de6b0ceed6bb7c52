/*
 * Drives EditableText directly, without a form, and compares its text and selection after each
 * step. MoveCaret and MoveLines act on the object at once, while CharacterEdit and DeleteEdit
 * return an optional edit that takes effect when the test hands it to Replace. Positions count
 * UTF-16 units, so the CR LF between two lines takes two of them.
 */
#include "dremal/host/text_editing.h"

#include <gtest/gtest.h>

#include "dremal/framework/keys_and_colors.h"

namespace dremal {
namespace {

// The caret keys in single-line and multi-line texts, with and without Shift.
TEST(EditableTextTest, CaretKeys) {
  struct Row {
    const char* name;
    std::u16string text;
    // The selection set before the first key; a length of 0 is a bare caret.
    int32_t start, length;
    // The second number is a bit mask: 1 is Shift, 2 is Ctrl and 3 is both.
    std::vector<std::pair<int16_t, int16_t>> keys;  // code, shift
    // Decides what a line is for Home and End: End in "ab\r\ncd" goes to 6 when false, but from
    // the first line to 2 when true.
    bool multi_line;
    // The start is the lower end even after selecting backwards: Shift+Left twice from 2 gives
    // start 0, length 2. Which end moves shows only through a further key.
    int32_t sel_start, sel_length;
  };
  // Columns count from the line's first unit. In "abc\r\nde" the second line starts at 5, so
  // position 6 is column 1 and Up leads to 1. In "abc\r\nd" Down from column 3 finds a line of one
  // unit and stops at its end, 6.
  const Row rows[] = {
      {"left from the end", u"abc", 3, 0, {{kKeyLeft, 0}}, false, 2, 0},
      {"left collapses a selection to its start", u"abcd", 1, 2, {{kKeyLeft, 0}}, false, 1, 0},
      {"right collapses a selection to its end", u"abcd", 1, 2, {{kKeyRight, 0}}, false, 3, 0},
      {"shift+right twice", u"abcd", 0, 0, {{kKeyRight, 1}, {kKeyRight, 1}}, false, 0, 2},
      {"shift+left shrinks from the moving end",
       u"abcd",
       0,
       0,
       {{kKeyRight, 1}, {kKeyRight, 1}, {kKeyLeft, 1}},
       false,
       0,
       1},
      {"shift+left past the anchor", u"abcd", 2, 0, {{kKeyLeft, 1}, {kKeyLeft, 1}}, false, 0, 2},
      {"home and end of a single line", u"ab\r\ncd", 1, 0, {{kKeyEnd, 0}}, false, 6, 0},
      {"end of the caret's line", u"ab\r\ncd", 0, 0, {{kKeyEnd, 0}}, true, 2, 0},
      {"home of the second line", u"ab\r\ncd", 5, 0, {{kKeyHome, 0}}, true, 4, 0},
      {"up keeps the column", u"abc\r\nde", 6, 0, {{kKeyUp, 0}}, true, 1, 0},
      {"down stops at a shorter line", u"abc\r\nd", 3, 0, {{kKeyDown, 0}}, true, 6, 0},
      {"up on the first line stays", u"abc", 2, 0, {{kKeyUp, 0}}, true, 2, 0},
      {"down on the last line stays", u"a\r\nbc", 4, 0, {{kKeyDown, 0}}, true, 4, 0},
      {"shift+end selects to the line's end", u"ab\r\ncd", 0, 0, {{kKeyEnd, 1}}, true, 0, 2},
      // Ctrl: the ends of the whole text, and words.
      {"ctrl+home from the last line", u"ab\r\ncd", 5, 0, {{kKeyHome, 2}}, true, 0, 0},
      {"ctrl+end from the first line", u"ab\r\ncd", 1, 0, {{kKeyEnd, 2}}, true, 6, 0},
      {"ctrl+shift+end selects to the end", u"ab\r\ncd", 1, 0, {{kKeyEnd, 3}}, true, 1, 5},
      {"ctrl+right over a word and its spaces", u"one  two", 0, 0, {{kKeyRight, 2}}, false, 5, 0},
      {"ctrl+right from inside a word", u"one two", 1, 0, {{kKeyRight, 2}}, false, 4, 0},
      {"ctrl+right: a run of separators is a word",
       u"a,, b",
       0,
       0,
       {{kKeyRight, 2}, {kKeyRight, 2}},
       false,
       4,
       0},
      {"ctrl+right stops at the line's end", u"ab  \r\ncd", 0, 0, {{kKeyRight, 2}}, true, 4, 0},
      {"ctrl+right from a line's end to the next line",
       u"ab\r\ncd",
       2,
       0,
       {{kKeyRight, 2}},
       true,
       4,
       0},
      {"ctrl+right at the end stays", u"ab", 2, 0, {{kKeyRight, 2}}, false, 2, 0},
      {"ctrl+left back over spaces and a word", u"one two  ", 9, 0, {{kKeyLeft, 2}}, false, 4, 0},
      {"ctrl+left from a line's start to the line before",
       u"ab\r\ncd",
       4,
       0,
       {{kKeyLeft, 2}},
       true,
       2,
       0},
      {"ctrl+left over separators", u"x.y", 2, 0, {{kKeyLeft, 2}}, false, 1, 0},
      {"ctrl+shift+left selects the word", u"one two", 7, 0, {{kKeyLeft, 3}}, false, 4, 3},
      {"ctrl+left moves from the selection's moving end",
       u"one two",
       0,
       0,
       {{kKeyRight, 1}, {kKeyRight, 1}, {kKeyLeft, 2}},
       false,
       0,
       0},
      {"a Japanese run is one word",
       u"\u65e5\u672c\u3000\u8a9e",
       0,
       0,
       {{kKeyRight, 2}},
       false,
       3,
       0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A fresh object for each row, so that no selection or moving end carries over from the row
    // before.
    EditableText t;
    t.SetText(r.text);
    t.Select(r.start, r.length);
    // True means that the key is a caret key here, not that the caret moved: Up on the first line
    // stays at 2 and still returns true.
    for (auto [code, shift] : r.keys) EXPECT_TRUE(t.MoveCaret(code, shift, r.multi_line));
    EXPECT_EQ(t.SelStart(), r.sel_start);
    EXPECT_EQ(t.SelLength(), r.sel_length);
  }
  EditableText single;
  // Up has no meaning in a single line, and Delete is no caret key even in a multi-line text; both
  // are left to the caller.
  EXPECT_FALSE(single.MoveCaret(kKeyUp, 0, false));
  EXPECT_FALSE(single.MoveCaret(kKeyDelete, 0, true));
}

// Lines up and down keep the column as far as each line goes and stop at the first and last.
TEST(EditableTextTest, MoveLines) {
  EditableText t;
  // The lines start at 0, 6, 9, 15 and 19, and the text ends at 23.
  t.SetText(u"abcd\r\nx\r\nefgh\r\nij\r\nklmn");
  t.Select(3, 0);
  t.MoveLines(2, false);
  EXPECT_EQ(t.SelStart(), 12);  // "efgh", column 3: the column of the first line, not of "x"
  t.MoveLines(5, false);
  EXPECT_EQ(t.SelStart(), 22);  // the last line, column 3
  // Only the moving end goes up: column 3 of "ij" is cut to its end, 15 + 2 = 17, while 22 stays
  // as the anchor.
  t.MoveLines(-1, true);
  EXPECT_EQ(t.SelStart(), 17);  // the end of "ij", selected back from 22
  EXPECT_EQ(t.SelLength(), 5);
  t.MoveLines(-10, false);
  EXPECT_EQ(t.SelStart(), 2);  // the first line, in the column of the selection's start
}

// The least that CharacterEdit can be given as services: a clipboard kept in memory and neutral
// answers for the rest. The members that return references have no neutral answer, so they throw,
// and a test that reaches one fails.
class NoServices : public HostServices {
 public:
  int32_t MsgBox(std::u16string_view, int32_t, std::u16string_view, std::u16string_view,
                 int32_t) override {
    return 0;
  }
  std::u16string ClipboardText() override { return clipboard; }
  void SetClipboardText(std::u16string_view t) override { clipboard = t; }
  float ScreenWidth() const override { return 0; }
  float ScreenHeight() const override { return 0; }
  float TwipsPerPixelX() const override { return 15; }
  float TwipsPerPixelY() const override { return 15; }
  int32_t SetTopMost(ParentForm&, bool) override { return 0; }
  int32_t MeasureText(std::u16string_view, const FontPtr&) override { return 0; }
  const platform::PathMapping& paths() const override { throw Error::Standard(kErrInvalidCall); }
  platform::SettingsStore& settings() override { throw Error::Standard(kErrInvalidCall); }
  FileDialogService& file_dialog() override { throw Error::Standard(kErrInvalidCall); }
  // Shared by the two clipboard methods, so a text that is set can be read back.
  std::u16string clipboard;
};

// Enter starts a line only in a multi-line box, within MaxLength as typing is.
TEST(CharacterEditTest, EnterInAMultiLineBox) {
  NoServices services;
  EditableText t;
  t.SetText(u"ab");
  t.Select(1, 0);
  // The second flag in the braces is the multi-line one. An empty result means that the key makes
  // no edit.
  EXPECT_FALSE(CharacterEdit(t, u'\r', {true, false}, services));
  ASSERT_TRUE(t.Replace(*CharacterEdit(t, u'\r', {true, true}, services)));
  EXPECT_EQ(t.Text(), u"a\r\nb");
  EXPECT_EQ(t.SelStart(), 3);
  // The text is now four units long, so the limit leaves room for one: CR LF needs two and is
  // refused, while the "x" below fits.
  t.SetMaxLength(5);
  // Room for one unit only: a line break is never cut in half.
  EXPECT_FALSE(CharacterEdit(t, u'\r', {true, true}, services));
  ASSERT_TRUE(t.Replace(*CharacterEdit(t, u'x', {true, true}, services)));
  EXPECT_EQ(t.Text(), u"a\r\nxb");
}

// Backspace and Delete take a line break whole in a multi-line box.
TEST(CharacterEditTest, LineBreaksGoWhole) {
  NoServices services;
  EditableText t;
  t.SetText(u"a\r\nb");
  // Position 3 is just after the LF, so Backspace has to reach back over two units, to 1.
  t.Select(3, 0);
  ASSERT_TRUE(t.Replace(*CharacterEdit(t, u'\b', {true, true}, services)));
  EXPECT_EQ(t.Text(), u"ab");
  t.SetText(u"a\r\nb");
  // Position 1 is just before the CR; Delete takes the same two units from the other side.
  t.Select(1, 0);
  ASSERT_TRUE(t.Replace(*DeleteEdit(t, true)));
  EXPECT_EQ(t.Text(), u"ab");
  t.SetText(u"a\r\nb");
  t.Select(3, 0);
  // In a single-line box CR and LF are two ordinary units, so only the LF before the caret goes.
  ASSERT_TRUE(t.Replace(*CharacterEdit(t, u'\b', {true, false}, services)));
  EXPECT_EQ(t.Text(), u"a\rb");
}

}  // namespace
}  // namespace dremal
