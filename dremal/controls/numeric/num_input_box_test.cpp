// Tests of NumInputBox through its public surface: the key filter of each Mode as the user
// types into txtInput, the validation and canonical text of ValidateValue and Cancel, the
// typed conversions ValSng, ValDbl, ValInt and ValLng, and the stored-value methods.
#include "dremal/controls/numeric/num_input_box.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "dremal/framework/error.h"
#include "dremal/framework/text.h"
#include "dremal/host/headless/headless_host.h"
#include "dremal/host/headless/headless_widgets.h"
#include "dremal/module/classes.h"

namespace dremal {
namespace {

using headless::HeadlessTextBox;

// Used as one bit of a shift mask: the clipboard test ORs it with 1 for Ctrl+Shift+X and with 4
// for Ctrl+Alt+V.
constexpr int16_t kShiftCtrl = 2;

// The key code and shift state a US keyboard gives for a character, as the runner does.
std::pair<int16_t, int16_t> KeyOf(char16_t c) {
  // Letter keys report the uppercase code in either case, and the shift state tells the cases
  // apart: 'e' (101) gives {69, 0} and 'E' gives {69, 1}.
  if (c >= u'a' && c <= u'z') return {static_cast<int16_t>(c - 32), 0};
  if (c >= u'A' && c <= u'Z') return {static_cast<int16_t>(c), 1};
  if (c >= u'0' && c <= u'9') return {static_cast<int16_t>(c), 0};
  // The clipboard characters map back to the letter key that makes them, so typing character 3
  // arrives as key 67 with Ctrl held, not as key 3.
  switch (c) {
    case 3:
      return {67, kShiftCtrl};  // Ctrl+C
    case 22:
      return {86, kShiftCtrl};  // Ctrl+V
    case 24:
      return {88, kShiftCtrl};  // Ctrl+X
    case 8:
      return {8, 0};
    case 9:
      return {9, 0};
    case 13:
      return {13, 0};
    case 27:
      return {27, 0};
    case u' ':
      return {32, 0};
    case u'-':
      return {189, 0};
    case u'.':
      return {190, 0};
    case u',':
      return {188, 0};
    case u'/':
      return {191, 0};
    case u'+':
      return {187, 1};
    // Characters without a case of their own, such as the full-width digit and the hiragana of the
    // key table, share one key code. Type still passes the character itself, so the filter can
    // tell them apart.
    default:
      return {229, 0};
  }
}

// Drives a control hosted on a headless form: Place puts it there, Type sends keys through its
// text box, and trace_ collects what the host reports. Box and Input look the control up through
// site_ on each call, so they follow the latest placement, and a reference kept from an earlier
// one must not be used after form_.Close().
class NumInputBoxTest : public ::testing::Test {
 protected:
  // form_ is a reference obtained from host_, so host_ has to stay declared before it; members are
  // initialised in declaration order, not in the order written here.
  NumInputBoxTest() : form_(host_.NewForm(u"Form1")) {
    // Installed in the constructor body, when trace_ is already constructed, because the sink
    // appends to it through this.
    host_.SetTraceSink([this](const std::string& line) { trace_.push_back(line); });
  }

  // Places a control as a designer does; the host then runs (UserMode true) unless asked not to.
  NumInputBox& Place(bool run = true, std::u16string_view cls = u"NumInputBox") {
    // A test that places a second control itself leaves site_ alone, so Box and Input go on
    // meaning n1.
    site_ = &form_.Place(*FindControlClass(cls), u"n1");
    host_.SetUserMode(run);
    // Drops whatever placing and the mode switch reported, so a test sees just the lines its own
    // actions cause.
    trace_.clear();
    return Box();
  }

  // The reference cast throws std::bad_cast for another type, so the NumInputBoxR class must also
  // yield a NumInputBox for the shared tables to run.
  NumInputBox& Box() { return dynamic_cast<NumInputBox&>(site_->control()); }
  // Relies on the inner text box being the first widget of the control. Setting text here or
  // through the control bypasses the key filter; only keys sent by Type or UserKey meet it.
  HeadlessTextBox& Input() {
    return *dynamic_cast<HeadlessTextBox*>(site_->control().FirstWidget());
  }

  // Sends a whole key stroke with code, shift state and character, so the key events and the
  // filter run as they do for a user.
  void Type(char16_t c) {
    const auto [code, shift] = KeyOf(c);
    Input().UserKey(code, shift, c);
  }
  // Each character is judged against the text and caret left by the one before, so the order of
  // the characters decides what is accepted.
  void Type(std::u16string_view text) {
    for (char16_t c : text) Type(c);
  }

  // Trace lines that start with `prefix`, in order.
  std::vector<std::string> Lines(std::string_view prefix) const {
    // Matching by prefix lets a caller choose how narrow to be: "event n1.KeyPress" finds every
    // key press of n1, while "event n1.KeyPress(KeyAscii=0)" finds just those reported with 0.
    std::vector<std::string> out;
    for (const auto& l : trace_) {
      if (l.starts_with(prefix)) out.push_back(l);
    }
    return out;
  }
  std::vector<std::string> Boxes() const { return Lines("msgbox "); }

  headless::HeadlessHost host_;
  headless::HeadlessForm& form_;
  // Null until Place runs. A test that uses form_.Load instead assigns it by hand, because Box and
  // Input dereference it.
  headless::HeadlessSite* site_ = nullptr;
  std::vector<std::string> trace_;
};

// --- key filter ------------------------------------------------------------------------

// One key typed with the caret (or selection) at `start`/`length` of `text`, in each of the
// modes 0 to 3. `accept[m]` says whether mode m lets the character through; when it does, the
// box shows `accepted` afterwards, otherwise `text` unchanged.
struct KeyRow {
  const char* name;
  std::u16string text;
  // Counted from 0 as a gap between characters: 2 in "12" is behind the last digit.
  int32_t start;
  // 0 means a plain caret; with a larger length an accepted key replaces the selected characters.
  int32_t length;
  char16_t ch;
  std::array<bool, 4> accept;
  // Left empty in rows where no mode accepts the key, because the test then compares with `text`
  // and does not read it.
  std::u16string accepted;
};

constexpr std::array<bool, 4> kAll{true, true, true, true};
constexpr std::array<bool, 4> kNone{false, false, false, false};
// Applies to a minus at the start of the number. A minus after an exponent letter uses kAll, since
// that rule ignores the mode.
constexpr std::array<bool, 4> kSigned{true, false, true, false};   // modes 0 and 2
// Exponent letters follow the same modes as the point, so modes 2 and 3 refuse both even where the
// position would be right.
constexpr std::array<bool, 4> kDecimal{true, true, false, false};  // modes 0 and 1

// The filter weighs the whole text and the start of the selection and does not discount the
// selected characters: with the point of "1.5" selected, a new point is still refused because one
// exists. A minus over the selected "12" passes because the selection starts at 0. An exponent
// letter at caret 1 of "15" has a digit on its left and no point on its right, giving "1e5"; at
// caret 1 of "1.5" the point on the right refuses it.
const KeyRow kKeyRows[] = {
    // Backspace is accepted everywhere except in front of a leading minus.
    {"backspace deletes left of the caret", u"12", 2, 0, 8, kAll, u"1"},
    {"backspace at caret 0 is accepted and deletes nothing", u"12", 0, 0, 8, kAll, u"12"},
    {"backspace deletes the selection", u"123", 1, 1, 8, kAll, u"13"},
    {"enter is refused", u"12", 2, 0, 13, kNone, u""},
    {"digit 0 into an empty box", u"", 0, 0, u'0', kAll, u"0"},
    {"digit 9 between digits", u"12", 1, 0, u'9', kAll, u"192"},
    {"digit after an exponent minus", u"1e-", 3, 0, u'5', kAll, u"1e-5"},
    {"digit after a leading minus", u"-12", 1, 0, u'5', kAll, u"-512"},
    // Minus at caret 0: only the signed modes.
    {"minus into an empty box", u"", 0, 0, u'-', kSigned, u"-"},
    {"minus in front of 12", u"12", 0, 0, u'-', kSigned, u"-12"},
    {"minus over a selection starting at 0", u"12", 0, 2, u'-', kSigned, u"-"},
    // Rule M: minus after an exponent letter, in every mode.
    {"minus after e", u"1e", 2, 0, u'-', kAll, u"1e-"},
    {"minus after E", u"1E5", 2, 0, u'-', kAll, u"1E-5"},
    {"minus after d", u"1d", 2, 0, u'-', kAll, u"1d-"},
    {"minus after D", u"1D", 2, 0, u'-', kAll, u"1D-"},
    {"minus after a digit", u"12", 1, 0, u'-', kNone, u""},
    {"minus at the end after a digit", u"15", 2, 0, u'-', kNone, u""},
    {"minus after e with a minus right of the caret", u"1e-5", 2, 0, u'-', kNone, u""},
    {"second minus after e-", u"1e-", 3, 0, u'-', kNone, u""},
    {"minus after a point", u"1.", 2, 0, u'-', kNone, u""},
    // Rule P: one point, never right of an exponent letter; decimal modes only.
    {"point at the end of 12", u"12", 2, 0, u'.', kDecimal, u"12."},
    {"point into an empty box", u"", 0, 0, u'.', kDecimal, u"."},
    {"point at caret 0 of 5", u"5", 0, 0, u'.', kDecimal, u".5"},
    {"second point at the end", u"1.5", 3, 0, u'.', kNone, u""},
    {"second point at caret 0", u"1.5", 0, 0, u'.', kNone, u""},
    {"point left of e", u"1e5", 1, 0, u'.', kDecimal, u"1.e5"},
    {"point right after e", u"1e5", 2, 0, u'.', kNone, u""},
    {"point at the end of 1e5", u"1e5", 3, 0, u'.', kNone, u""},
    {"point right of D", u"1D5", 3, 0, u'.', kNone, u""},
    {"point replacing the only point", u"1.5", 1, 1, u'.', kNone, u""},
    // Rule X: one exponent letter, after a digit, with no point right of the caret.
    {"e between the digits of 15", u"15", 1, 0, u'e', kDecimal, u"1e5"},
    {"E at the end of 15", u"15", 2, 0, u'E', kDecimal, u"15E"},
    {"d at the end of 15", u"15", 2, 0, u'd', kDecimal, u"15d"},
    {"D at the end of 15", u"15", 2, 0, u'D', kDecimal, u"15D"},
    {"e at caret 0", u"15", 0, 0, u'e', kNone, u""},
    {"e into an empty box", u"", 0, 0, u'e', kNone, u""},
    {"second exponent letter", u"1e5", 3, 0, u'E', kNone, u""},
    {"d after an E", u"1E5", 3, 0, u'd', kNone, u""},
    {"e with a point right of the caret", u"1.5", 1, 0, u'e', kNone, u""},
    {"e at the end of 1.5", u"1.5", 3, 0, u'e', kDecimal, u"1.5e"},
    {"e right after a point", u"1.", 2, 0, u'e', kNone, u""},
    {"e right after a lone minus", u"-", 1, 0, u'e', kNone, u""},
    {"e after minus and a digit", u"-1", 2, 0, u'e', kDecimal, u"-1e"},
    // Everything else is refused in modes 0 to 3.
    {"space", u"1", 1, 0, u' ', kNone, u""},
    {"plus", u"1", 1, 0, u'+', kNone, u""},
    {"comma", u"1", 1, 0, u',', kNone, u""},
    {"slash", u"1", 1, 0, u'/', kNone, u""},
    {"letter a", u"1", 1, 0, u'a', kNone, u""},
    {"letter x", u"1", 1, 0, u'x', kNone, u""},
    {"tab", u"1", 1, 0, 9, kNone, u""},
    {"escape", u"1", 1, 0, 27, kNone, u""},
    {"Ctrl+C character", u"1", 1, 0, 3, kNone, u""},
    {"Ctrl+V character", u"1", 1, 0, 22, kNone, u""},
    {"Ctrl+X character", u"1", 1, 0, 24, kNone, u""},
    {"full-width digit one", u"1", 1, 0, u'\uFF11', kNone, u""},
    {"hiragana a", u"1", 1, 0, u'\u3042', kNone, u""},
    // A text that starts with "-" and the caret at 0: nothing at all.
    {"digit in front of a leading minus", u"-12", 0, 0, u'5', kNone, u""},
    {"backspace in front of a leading minus", u"-12", 0, 0, 8, kNone, u""},
    {"digit over a selection from 0", u"-12", 0, 3, u'5', kNone, u""},
    {"backspace over a selection from 0", u"-12", 0, 3, 8, kNone, u""},
    {"minus in front of a leading minus", u"-12", 0, 0, u'-', kNone, u""},
    {"point in front of a leading minus", u"-12", 0, 0, u'.', kNone, u""},
};

// Both classes share the filter and the validation; the tables run on each.
constexpr std::u16string_view kClasses[] = {u"NumInputBox", u"NumInputBoxR"};

// Runs each row in four modes on both classes with a new control every time, so no text, caret or
// mode carries over from one case to the next.
TEST_F(NumInputBoxTest, KeyFilterTableInModes0To3) {
  for (const std::u16string_view cls : kClasses) {
    for (const KeyRow& row : kKeyRows) {
      for (int32_t mode = 0; mode <= 3; ++mode) {
        SCOPED_TRACE(ToUtf8(cls) + ": " + row.name + ", mode " + std::to_string(mode));
        NumInputBox& box = Place(true, cls);
        box.SetMode(mode);
        // Set directly on the widget, so a row can start from a text that its mode would not let a
        // user type, such as "-12" in mode 3.
        Input().SetText(row.text);
        // Has to follow SetText, because the positions refer to the new text.
        Input().UserSelect(row.start, row.length);
        trace_.clear();

        Type(row.ch);

        const bool accepted = row.accept[static_cast<size_t>(mode)];
        EXPECT_EQ(ToUtf8(Input().Text()), ToUtf8(accepted ? row.accepted : row.text));
        // The host sees the key after the filter: a refused character arrives as 0, an accepted
        // 'e' as 101.
        const int16_t seen = accepted ? static_cast<int16_t>(row.ch) : 0;
        // Exactly one event is expected even for a refused key; refusing changes the value, it
        // does not suppress the event.
        EXPECT_EQ(
            Lines("event n1.KeyPress"),
            std::vector<std::string>{"event n1.KeyPress(KeyAscii=" + std::to_string(seen) + ")"});
        // Ends this case so that the next pass can place a new n1.
        form_.Close();
      }
    }
  }
}

TEST_F(NumInputBoxTest, TypingAFullExponentNumberAcceptsEveryKey) {
  // No mode is set, so this also pins that a new control accepts both a leading minus and a point.
  Place();
  Type(u"-1.5e-3");
  EXPECT_EQ(ToUtf8(Input().Text()), "-1.5e-3");
  // The text alone would not show that a key was refused and reported as 0, so the events are
  // counted too: none with 0, and seven in total for the seven characters.
  EXPECT_EQ(Lines("event n1.KeyPress(KeyAscii=0)").size(), 0u);
  EXPECT_EQ(Lines("event n1.KeyPress").size(), 7u);
}

TEST_F(NumInputBoxTest, FreeModeRaisesNoKeyPressAndFiltersNothing) {
  NumInputBox& box = Place();
  box.SetMode(kModeFree);
  // A leading minus with the caret at 0 is the state in which modes 0 to 3 refuse every key, which
  // makes it the strongest contrast to free mode.
  Input().SetText(u"-12");
  Input().UserSelect(0, 0);
  trace_.clear();
  Type(u"a.\r.-e+5");
  // Eight keys add seven characters: the carriage return leaves none. The rest lands in front of
  // "-12", including the second point and the letters.
  EXPECT_EQ(ToUtf8(Input().Text()), "a..-e+5-12");
  // In free mode the host gets KeyDown and KeyUp for each key but has no KeyPress with which to
  // alter the character.
  EXPECT_TRUE(Lines("event n1.KeyPress").empty());
  EXPECT_EQ(Lines("event n1.KeyDown").size(), 8u);
  EXPECT_EQ(Lines("event n1.KeyUp").size(), 8u);
}

TEST_F(NumInputBoxTest, HostCanChangeTheKeyAsciiAfterTheFilter) {
  Place();
  // A refused letter that the host turns into a digit reaches the box as that digit.
  host_.SetEventHandler(u"n1", u"KeyPress", u"KeyAscii", Variant::Int16(u'7'));
  // The filter turns 'x' into 0, then the handler writes 55, the code of '7', and that value is
  // what the box inserts. The host therefore has the last word over the filter.
  Type(u'x');
  EXPECT_EQ(ToUtf8(Input().Text()), "7");
  // An accepted digit that the host refuses never reaches the box.
  host_.SetEventHandler(u"n1", u"KeyPress", u"KeyAscii", Variant::Int16(0));
  Type(u'5');
  EXPECT_EQ(ToUtf8(Input().Text()), "7");
  // The trace holds the value handed to the host, not what the handler left: 0 for the refused 'x'
  // and 53 for the accepted '5', although the handler changed them to 55 and 0.
  EXPECT_EQ(Lines("event n1.KeyPress"),
            (std::vector<std::string>{"event n1.KeyPress(KeyAscii=0)",
                                      "event n1.KeyPress(KeyAscii=53)"}));
}

TEST_F(NumInputBoxTest, ClipboardKeysActOnKeyDownInEveryMode) {
  // Includes mode 4, the free mode, because the clipboard keys must not depend on whether the
  // filter is active.
  for (int32_t mode = 0; mode <= 4; ++mode) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    NumInputBox& box = Place();
    box.SetMode(mode);
    Input().SetText(u"123");
    Input().UserSelect(1, 1);
    // Modes 0 to 3 refuse character 3 as a key press, so the copy has to come from the key code
    // and the Ctrl bit on key down.
    Input().UserKey(67, kShiftCtrl, char16_t{3});  // Ctrl+C
    EXPECT_EQ(ToUtf8(host_.ClipboardText()), "2");
    EXPECT_EQ(ToUtf8(Input().Text()), "123");
    Input().UserSelect(0, 2);
    // Cutting the first two characters of "123" leaves "3" with the caret at 0, which is where the
    // next paste goes. The extra Shift bit must not stop the cut.
    Input().UserKey(88, kShiftCtrl | 1, char16_t{24});  // Ctrl+Shift+X
    EXPECT_EQ(ToUtf8(host_.ClipboardText()), "12");
    EXPECT_EQ(ToUtf8(Input().Text()), "3");
    // Pasted text is not filtered, and is pasted once.
    host_.SetClipboardText(u"a-b");
    Input().UserKey(86, kShiftCtrl, char16_t{22});  // Ctrl+V at the caret (0)
    EXPECT_EQ(ToUtf8(Input().Text()), "a-b3");
    // With no character there is no key press to act on, yet the text is pasted again, now at
    // caret 3 behind the first "a-b". That pins both the key down path and the caret position
    // after a paste.
    Input().UserKey(86, kShiftCtrl | 4, std::nullopt);  // Ctrl+Alt+V makes no character
    EXPECT_EQ(ToUtf8(Input().Text()), "a-ba-b3");
    // Ctrl+C with nothing selected puts the empty selection on the clipboard.
    Input().UserKey(67, kShiftCtrl, char16_t{3});
    // Replaces the pasted "a-b" that was there before, so an empty copy is not skipped.
    EXPECT_EQ(ToUtf8(host_.ClipboardText()), "");
    form_.Close();
  }
}

// --- validation ------------------------------------------------------------------------

struct ValidateRow {
  const char* name;
  // Assigned through SetText, so it can hold what the key filter would refuse, such as "abc" or
  // "1.2.3".
  std::u16string text;
  bool limit_check = false;
  double lower = 0;
  double upper = 0;
  // 0 means no limit. Otherwise it is compared with the canonical text: ".5" fails at 2 because
  // "0.5" has three characters.
  int16_t max_length = 0;
  bool result = true;
  // The whole text after validation: the canonical form on success, otherwise the input with at
  // most a dangling exponent completed.
  std::u16string after;
  std::string message;  // the prompt of the one error box, or "" for none
  // Expected true only where the text cannot be converted; a range or length failure returns false
  // and leaves the flag clear.
  bool err_flag = false;
  int32_t mode = kModePlusMinusDecimal;
};

// Compared in full with the prompt, so the line breaks, the double space and the full-width colon
// and tilde all matter.
const std::string kConversionMessage =
    "Conversion error.\rCorrect input value.\rEffective input value：\r"
    "Negative value -1.79769313486232E308 ～ -4.94065645841247E-324\r"
    "Positive value  4.94065645841247E-324 ～  1.79769313486232E308";
const std::string kLengthMessage =
    "The character number of converted value\rovered the defined maximum limitation.\r";

// Takes the limits already formatted, because the message has its own number style: a space in
// place of the plus sign and no zero before the point, so 0.5 appears as " .5" and -2.5 as "-2.5".
// The text box, in contrast, shows 0.5 as "0.5".
std::string RangeMessage(const std::string& lower, const std::string& upper) {
  return "Input value out of defined range.\r" + lower + "≦ Input ≦" + upper;
}

// The rows pin an order of steps: complete a dangling exponent, convert, check the range, check
// the length, then write the canonical text. "1e" with limits 5 to 10 becomes "1e0", converts to
// 1, fails the range and stays "1e0". "1000" with an upper limit of 100 and MaxLength 2 breaks
// both rules but reports just the range. Canonical text has at most 15 significant digits and
// turns to exponent form from 1E+15 on.
const ValidateRow kValidateRows[] = {
    {.name = "point without a leading digit", .text = u".5", .after = u"0.5"},
    {.name = "negative point", .text = u"-.5", .after = u"-0.5"},
    {.name = "leading zeros", .text = u"007", .after = u"7"},
    {.name = "trailing zero", .text = u"1.50", .after = u"1.5"},
    {.name = "trailing point", .text = u"5.", .after = u"5"},
    {.name = "small exponent", .text = u"1e3", .after = u"1000"},
    {.name = "D exponent", .text = u"1D-2", .after = u"0.01"},
    {.name = "large exponent", .text = u"1e20", .after = u"1E+20"},
    {.name = "1e17", .text = u"1e17", .after = u"1E+17"},
    {.name = "1e15 is written with an exponent", .text = u"1e15", .after = u"1E+15"},
    {.name = "fifteen nines stay", .text = u"999999999999999", .after = u"999999999999999"},
    {.name = "16 nines round to 1E+16", .text = u"9999999999999999", .after = u"1E+16"},
    {.name = "19 digits cut to 15",
     .text = u"1234567890123456789",
     .after = u"1.23456789012346E+18"},
    {.name = "16 digits after the point cut to 15",
     .text = u"0.1234567890123456",
     .after = u"0.123456789012346"},
    {.name = "16 digits around the point",
     .text = u"123456789012345.6",
     .after = u"123456789012346"},
    {.name = "dangling e", .text = u"1e", .after = u"1"},
    {.name = "dangling e minus", .text = u"1e-", .after = u"1"},
    {.name = "dangling D", .text = u"1D", .after = u"1"},
    {.name = "dangling d minus", .text = u"2.5d-", .after = u"2.5"},
    {.name = "empty box without limits", .text = u"", .after = u""},
    {.name = "sign is not checked in mode 3",
     .text = u"-5.0",
     .after = u"-5",
     .mode = kModePlusInteger},
    // Conversion failures keep the text as it was after the exponent completion.
    {.name = "lone minus",
     .text = u"-",
     .result = false,
     .after = u"-",
     .message = kConversionMessage,
     .err_flag = true},
    {.name = "letters",
     .text = u"abc",
     .result = false,
     .after = u"abc",
     .message = kConversionMessage,
     .err_flag = true},
    {.name = "exponent plus is not completed",
     .text = u"1e+",
     .result = false,
     .after = u"1e+",
     .message = kConversionMessage,
     .err_flag = true},
    {.name = "two points",
     .text = u"1.2.3",
     .result = false,
     .after = u"1.2.3",
     .message = kConversionMessage,
     .err_flag = true},
    {.name = "beyond the double range",
     .text = u"1e309",
     .result = false,
     .after = u"1e309",
     .message = kConversionMessage,
     .err_flag = true},
    {.name = "exponent without mantissa",
     .text = u"e5",
     .result = false,
     .after = u"e5",
     .message = kConversionMessage,
     .err_flag = true},
    // Limits are inclusive and apply only with LimitCheck.
    {.name = "upper limit itself",
     .text = u"100",
     .limit_check = true,
     .upper = 100,
     .after = u"100"},
    {.name = "lower limit itself", .text = u"0", .limit_check = true, .upper = 100, .after = u"0"},
    {.name = "just above the upper limit",
     .text = u"100.0001",
     .limit_check = true,
     .upper = 100,
     .result = false,
     .after = u"100.0001",
     .message = RangeMessage(" 0", " 100")},
    {.name = "just below the lower limit",
     .text = u"-.0001",
     .limit_check = true,
     .upper = 100,
     .result = false,
     .after = u"-.0001",
     .message = RangeMessage(" 0", " 100")},
    {.name = "negative and fractional limits in the message",
     .text = u"7",
     .limit_check = true,
     .lower = -2.5,
     .upper = 0.5,
     .result = false,
     .after = u"7",
     .message = RangeMessage("-2.5", " .5")},
    {.name = "refused text keeps its exponent completion",
     .text = u"1e",
     .limit_check = true,
     .lower = 5,
     .upper = 10,
     .result = false,
     .after = u"1e0",
     .message = RangeMessage(" 5", " 10")},
    {.name = "empty box counts as 0 against the limits and stays empty",
     .text = u"",
     .limit_check = true,
     .lower = 1,
     .upper = 10,
     .result = false,
     .after = u"",
     .message = RangeMessage(" 1", " 10")},
    {.name = "equal limits do not limit",
     .text = u"1000",
     .limit_check = true,
     .lower = 5,
     .upper = 5,
     .after = u"1000"},
    {.name = "limits off", .text = u"1000", .lower = 1, .upper = 10, .after = u"1000"},
    // The length of the canonical text against MaxLength.
    {.name = "canonical text longer than MaxLength",
     .text = u".5",
     .max_length = 2,
     .result = false,
     .after = u".5",
     .message = kLengthMessage},
    {.name = "canonical text as long as MaxLength",
     .text = u".5",
     .max_length = 3,
     .after = u"0.5"},
    {.name = "exponent expands past MaxLength",
     .text = u"1e3",
     .max_length = 3,
     .result = false,
     .after = u"1e3",
     .message = kLengthMessage},
    {.name = "MaxLength 0 never limits", .text = u"1234567890123", .after = u"1234567890123"},
    {.name = "range is checked before length",
     .text = u"1000",
     .limit_check = true,
     .upper = 100,
     .max_length = 2,
     .result = false,
     .after = u"1000",
     .message = RangeMessage(" 0", " 100")},
    // Free mode is never validated.
    {.name = "free mode keeps letters", .text = u"abc", .after = u"abc", .mode = kModeFree},
    {.name = "free mode keeps the typed form",
     .text = u"1.50",
     .after = u"1.50",
     .mode = kModeFree},
    {.name = "free mode ignores the limits",
     .text = u"1000",
     .limit_check = true,
     .upper = 100,
     .after = u"1000",
     .mode = kModeFree},
};

TEST_F(NumInputBoxTest, ValidateValueTable) {
  for (const std::u16string_view cls : kClasses) {
    for (const ValidateRow& row : kValidateRows) {
      // Validation shows its message box in both states, unlike the setters, which show a box at
      // design time and raise at run time.
      for (const bool run : {false, true}) {
        SCOPED_TRACE(ToUtf8(cls) + ": " + row.name + (run ? ", run time" : ", design time"));
        NumInputBox& box = Place(run, cls);
        box.SetMode(row.mode);
        box.SetLimitCheck(row.limit_check);
        // The upper limit goes first. Both limits are 0 on a new control, so setting a lower limit
        // of 5 before an upper limit of 10 would be refused.
        box.SetUpperLimit(row.upper);
        box.SetLowerLimit(row.lower);
        box.SetMaxLength(row.max_length);
        // MaxLength does not cut a text set this way: "1000" with a MaxLength of 2 has to come
        // back whole.
        box.SetText(row.text);
        trace_.clear();

        EXPECT_EQ(box.ValidateValue(), row.result);
        EXPECT_EQ(ToUtf8(box.Text()), ToUtf8(row.after));
        // The comparison covers the entire list, so a second box after the first failure would
        // fail the test as well.
        const std::vector<std::string> expected_boxes =
            row.message.empty()
                ? std::vector<std::string>{}
                : std::vector<std::string>{"msgbox 16 \"Warning!!\" " +
                                           QuoteText(FromUtf8(row.message)) + " -> 1"};
        EXPECT_EQ(Boxes(), expected_boxes);
        EXPECT_EQ(box.ErrFlag(), row.err_flag);
        // Cancel is the negation, and a second run finds the same (already canonical) answer.
        trace_.clear();
        // Cancel validates anew instead of returning a remembered result, so a failing row shows
        // its box again.
        EXPECT_EQ(box.Cancel(), !row.result);
        EXPECT_EQ(Boxes(), expected_boxes);
        form_.Close();
      }
    }
  }
}

TEST_F(NumInputBoxTest, ValidationRaisesChangeOnlyWhenTheTextChanges) {
  NumInputBox& box = Place();
  int changes = 0;
  box.Change.Connect([&] { ++changes; });
  box.SetText(u"1.50");
  // Discards a Change raised by SetText itself, leaving just those that validation causes.
  changes = 0;
  EXPECT_TRUE(box.ValidateValue());
  EXPECT_EQ(changes, 1);
  // The first run rewrote "1.50" as "1.5"; the second finds the text already canonical and must
  // not write it again.
  EXPECT_TRUE(box.ValidateValue());
  EXPECT_EQ(changes, 1);
}

TEST_F(NumInputBoxTest, LoadedLimitsInTheWrongOrderAreReportedByEveryValidation) {
  PropertyBag bag;
  // Loading is the way to get 5 below 1 into the control, because the setters refuse that order.
  bag.Put(u"LimitCheck", Variant::Bool(true));
  bag.Put(u"LowerLimit", Variant::Double(5));
  bag.Put(u"UpperLimit", Variant::Double(1));
  host_.SetUserMode(true);
  site_ = &form_.Load(*FindControlClass(u"NumInputBox"), u"n1", {0, 0, 3165, 780}, bag);
  NumInputBox& box = Box();
  EXPECT_EQ(box.LowerLimit(), 5);
  EXPECT_EQ(box.UpperLimit(), 1);
  // A number between the two values, an empty text and a dangling exponent all meet the same
  // message: the order of the limits is checked before the value is compared with them.
  for (const char16_t* text : {u"3", u"", u"1e"}) {
    SCOPED_TRACE(ToUtf8(text));
    box.SetText(text);
    trace_.clear();
    EXPECT_FALSE(box.ValidateValue());
    EXPECT_EQ(Boxes(), std::vector<std::string>{
                           "msgbox 16 \"Warning!!\" \"Irregal limitation for input.\" -> 1"});
  }
  // Completion of the exponent comes before the check of the limits, so the last text has changed
  // although validation failed.
  EXPECT_EQ(ToUtf8(box.Text()), "1e0");
}

TEST_F(NumInputBoxTest, LostFocusValidatesOnlyWhenAsked) {
  NumInputBox& box = Place();
  Type(u".5");
  form_.Leave();
  // Nothing switched the validation on, so this also pins that a new control validates when it
  // loses the focus.
  EXPECT_EQ(ToUtf8(box.Text()), "0.5");
  EXPECT_EQ(form_.focused(), nullptr);

  // A failed validation takes the focus back to the text box.
  Type(u"-");
  // Set directly, so the text is a lone minus whatever the filter made of the key typed before it.
  box.SetText(u"-");
  form_.Leave();
  EXPECT_EQ(form_.focused(), static_cast<headless::HeadlessWidgetBase*>(&Input()));
  EXPECT_EQ(Boxes().size(), 1u);

  box.SetValidateAtLostFocus(false);
  box.SetText(u"1.50");
  trace_.clear();
  form_.Leave();
  EXPECT_EQ(ToUtf8(box.Text()), "1.50");
  EXPECT_EQ(form_.focused(), nullptr);
  // The streamed front() is evaluated only when the expectation fails, that is when trace_ has a
  // line, so an empty trace does not reach it.
  EXPECT_TRUE(trace_.empty()) << trace_.front();
  // The setting governs the lost focus alone; a direct call still validates and rewrites the text.
  EXPECT_TRUE(box.ValidateValue());
  EXPECT_EQ(ToUtf8(box.Text()), "1.5");
}

TEST_F(NumInputBoxTest, ABoxDisabledWhileFocusedFailsWithoutRaisingFromTheFocusChange) {
  NumInputBox& box = Place();
  Type(u'-');
  // Disabled while it holds the focus and a text that cannot convert, so the failed validation has
  // no enabled box to return the focus to.
  box.SetEnabled(false);
  trace_.clear();
  // The message box still appears, but no error may escape into the focus change, and the form
  // ends up with nothing focused.
  EXPECT_NO_THROW(form_.Leave());
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(form_.focused(), nullptr);
  EXPECT_EQ(ToUtf8(box.Text()), "-");
  // Enabled again, it keeps the user as before.
  box.SetEnabled(true);
  // The focus was lost for good above, so it has to be given back before Leave can cause another
  // lost focus.
  Input().SetFocus();
  form_.Leave();
  EXPECT_EQ(form_.focused(), static_cast<headless::HeadlessWidgetBase*>(&Input()));
}

TEST_F(NumInputBoxTest, TwoFailingBoxesDoNotHandTheFocusBackAndForthForever) {
  Place();
  headless::HeadlessSite& second = form_.Place(*FindControlClass(u"NumInputBox"), u"n2");
  auto& second_input = *dynamic_cast<HeadlessTextBox*>(second.control().FirstWidget());
  // Fills n2 without typing, so the focus stays out of n2 until MoveFocus brings it there.
  dynamic_cast<NumInputBox&>(second.control()).SetText(u"-");
  Type(u'-');
  trace_.clear();

  form_.MoveFocus(&second_input);

  // n1 fails and takes the focus back; n2, losing it, fails and takes it again; the lost
  // focus that reaches n1 while it still handles its own is left alone.
  EXPECT_EQ(Lines("focus "), (std::vector<std::string>{"focus n2.txtInput", "focus n1.txtInput",
                                                       "focus n2.txtInput"}));
  // One box from each control; the second lost focus of n1 is ignored and shows none. Without that
  // guard each failure would trigger the next without end.
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(form_.focused(), static_cast<headless::HeadlessWidgetBase*>(&second_input));
  EXPECT_EQ(ToUtf8(Box().Text()), "-");

  // Both boxes still validate when they lose the focus later.
  trace_.clear();
  // Two boxes again show that the guard lasts just for the handling of one lost focus; if it
  // stayed set, a control would stop validating.
  form_.MoveFocus(&Input());
  EXPECT_EQ(Boxes().size(), 2u);
}

// --- typed conversions -----------------------------------------------------------------

enum class Conv { kSng, kDbl, kInt, kLng };

struct ConvRow {
  const char* name;
  Conv conv;
  std::u16string text;
  // Added to the number of each conversion error: a type mismatch (13) with base 1000 raises 1013,
  // and with base -5 it raises 8.
  int32_t err_base;
  // When empty, the row expects an error, and number and description apply instead.
  std::optional<double> value;  // the result, or nullopt when it raises
  int32_t number = 0;           // the raised number
  std::u16string description;   // the raised description
};

// A double holds single, 16-bit and 32-bit results exactly, so one return type serves the four
// conversions without blurring the comparison.
double Convert(NumInputBox& box, Conv c) {
  switch (c) {
    case Conv::kSng:
      return box.ValSng();
    case Conv::kDbl:
      return box.ValDbl();
    case Conv::kInt:
      return box.ValInt();
    case Conv::kLng:
      return box.ValLng();
  }
  // Not reached for the four Conv values; it gives the function a result on every path.
  return 0;
}

// ValInt goes through a single first and ValLng does not. 2.50000001 becomes 2.5 as a single and
// rounds to the even 2, while ValLng gets 3. Near 32767 singles are about 0.002 apart, so
// 32767.4999 becomes 32767.5, rounds to 32768 and is out of range. With ErrBase 2147480635, adding
// 3012 gives exactly 2147483647, the last number that fits; beyond that Overflow is raised without
// the base.
const ConvRow kConvRows[] = {
    {"ValInt of an empty text", Conv::kInt, u"", 0, 0},
    {"ValInt 2.5 rounds to even", Conv::kInt, u"2.5", 0, 2},
    {"ValInt 3.5 rounds to even", Conv::kInt, u"3.5", 0, 4},
    {"ValInt -2.5 rounds to even", Conv::kInt, u"-2.5", 0, -2},
    {"ValInt 32767", Conv::kInt, u"32767", 0, 32767},
    {"ValInt -32768.5 rounds into range", Conv::kInt, u"-32768.5", 0, -32768},
    {"ValInt 32767.5 rounds out of range", Conv::kInt, u"32767.5", 0, std::nullopt, 3012,
     u"Conversion to integer type error."},
    {"ValInt 40000 with ErrBase 0", Conv::kInt, u"40000", 0, std::nullopt, 3012,
     u"Conversion to integer type error."},
    {"ValInt 40000 with the default ErrBase", Conv::kInt, u"40000", kDefaultErrBase, std::nullopt,
     -2147218492, u"Conversion to integer type error."},
    {"ValInt rounds the single, not the text", Conv::kInt, u"2.50000001", 0, 2},
    {"ValInt 32767.4999 is 32767.5 as a single", Conv::kInt, u"32767.4999", 0, std::nullopt, 3012,
     u"Conversion to integer type error."},
    {"ValLng rounds the text", Conv::kLng, u"2.50000001", 0, 3},
    {"ValInt beyond the single range", Conv::kInt, u"1e39", 0, std::nullopt, 3012,
     u"Conversion to integer type error."},
    {"ValInt of letters", Conv::kInt, u"abc", 1000, std::nullopt, 1013,
     StandardDescription(kErrTypeMismatch)},
    {"ValLng 2.5", Conv::kLng, u"2.5", 0, 2},
    {"ValLng 3.5", Conv::kLng, u"3.5", 0, 4},
    {"ValLng of the largest", Conv::kLng, u"2147483647", 0, 2147483647},
    {"ValLng just beyond", Conv::kLng, u"2147483648", 0, std::nullopt, 3013,
     u"Conversion to long integer type error."},
    {"ValLng 1e10", Conv::kLng, u"1e10", 0, std::nullopt, 3013,
     u"Conversion to long integer type error."},
    {"ValLng of abc", Conv::kLng, u"abc", 0, std::nullopt, 13,
     StandardDescription(kErrTypeMismatch)},
    {"ValLng of abc with the default ErrBase", Conv::kLng, u"abc", kDefaultErrBase, std::nullopt,
     kDefaultErrBase + 13, StandardDescription(kErrTypeMismatch)},
    {"ValSng 1.5", Conv::kSng, u"1.5", 0, 1.5},
    {"ValSng of an empty text", Conv::kSng, u"", 0, 0},
    {"ValSng 1e39", Conv::kSng, u"1e39", 0, std::nullopt, 3010,
     u"Conversion to single type error."},
    {"ValSng -1e39", Conv::kSng, u"-1e39", 0, std::nullopt, 3010,
     u"Conversion to single type error."},
    {"ValSng of a lone minus", Conv::kSng, u"-", 0, std::nullopt, 13,
     StandardDescription(kErrTypeMismatch)},
    {"ValDbl 1e3", Conv::kDbl, u"1e3", 0, 1000},
    {"ValDbl of the uncanonical 1.50", Conv::kDbl, u"1.50", 0, 1.5},
    {"ValDbl 1e309", Conv::kDbl, u"1e309", 0, std::nullopt, 3011,
     u"Conversion to double type error."},
    {"ValDbl of letters", Conv::kDbl, u"x1", -5, std::nullopt, 8,
     StandardDescription(kErrTypeMismatch)},
    // ErrBase + k outside 32 bits raises Overflow instead.
    {"sum above the 32-bit range", Conv::kLng, u"abc", 2147483647, std::nullopt, kErrOverflow,
     StandardDescription(kErrOverflow)},
    {"3013 past the top", Conv::kLng, u"1e10", 2147483000, std::nullopt, kErrOverflow,
     StandardDescription(kErrOverflow)},
    {"3012 just fits", Conv::kInt, u"40000", 2147480635, std::nullopt, 2147483647,
     u"Conversion to integer type error."},
    {"sum at the bottom of the range", Conv::kSng, u"1e39", std::numeric_limits<int32_t>::min(),
     std::nullopt, -2147480638, u"Conversion to single type error."},
};

TEST_F(NumInputBoxTest, TypedConversionTable) {
  for (const ConvRow& row : kConvRows) {
    SCOPED_TRACE(row.name);
    NumInputBox& box = Place();
    box.SetErrBase(row.err_base);
    box.SetText(row.text);
    trace_.clear();
    if (row.value) {
      EXPECT_EQ(Convert(box, row.conv), *row.value);
      EXPECT_FALSE(box.ErrFlag());
    } else {
      // A try block instead of EXPECT_THROW, because the number, description and source of the
      // error are examined too.
      try {
        Convert(box, row.conv);
        ADD_FAILURE() << "no error raised";
      } catch (const Error& e) {
        EXPECT_EQ(e.number(), row.number);
        EXPECT_EQ(ToUtf8(e.description()), ToUtf8(row.description));
        // Conversion errors name a source, whereas errors from the refused setters leave it empty.
        EXPECT_FALSE(e.source().empty());
      }
      EXPECT_TRUE(box.ErrFlag());
    }
    // Conversions report through the raised error and ErrFlag alone; the message box belongs to
    // validation.
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(ToUtf8(box.Text()), ToUtf8(row.text));  // the text itself is never rewritten
    // ErrFlag is not cleared by later successes, so each row needs a new control for its
    // EXPECT_FALSE to mean anything.
    form_.Close();
  }
}

TEST_F(NumInputBoxTest, ErrFlagStaysSetAndConversionsWorkOnAfterAFailure) {
  NumInputBox& box = Place();
  EXPECT_FALSE(box.ErrFlag());
  box.SetText(u"7.5");
  // 7.5 lies midway between 7 and 8 and goes to the even 8; further down -3.5 goes to -4 by the
  // same rule.
  EXPECT_EQ(box.ValInt(), 8);
  box.SetText(u"40000");
  EXPECT_THROW(box.ValInt(), Error);
  EXPECT_TRUE(box.ErrFlag());
  box.SetText(u"-3.5");
  EXPECT_EQ(box.ValInt(), -4);
  EXPECT_EQ(box.ValLng(), -4);
  // The two successful conversions just before must not have cleared the flag.
  EXPECT_TRUE(box.ErrFlag());
  // A successful validation does not reset it either.
  EXPECT_TRUE(box.ValidateValue());
  EXPECT_TRUE(box.ErrFlag());
}

TEST_F(NumInputBoxTest, ConversionsIgnoreTheModeAndTheLocaleOfMessages) {
  NumInputBox& box = Place();
  box.SetMode(kModeFree);
  box.SetErrBase(0);
  box.SetText(u"abc");
  // Free mode accepts "abc" without trying to convert it, so the flag stays clear; ValDbl converts
  // in every mode and therefore fails on the same text.
  EXPECT_TRUE(box.ValidateValue());
  EXPECT_FALSE(box.ErrFlag());
  EXPECT_THROW(box.ValDbl(), Error);
  EXPECT_TRUE(box.ErrFlag());
  // Switches the messages to Japanese. The error number stays 3010 and just the description
  // follows the locale.
  host_.SetLocaleID(1041);
  box.SetText(u"1e39");
  try {
    box.ValSng();
    ADD_FAILURE() << "no error raised";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), 3010);
    EXPECT_EQ(ToUtf8(e.description()), "単精度への変換エラーが生じました。");
  }
}

// --- setters and stored value ----------------------------------------------------------

TEST_F(NumInputBoxTest, RefusedSettersKeepTheOldValue) {
  struct Row {
    const char* name;
    // Makes the one call that has to be refused, given the mode and the limits 2 and 10 set up in
    // the loop.
    std::function<void(NumInputBox&)> set;
    int32_t number;
    // Serves both states: the prompt of the box at design time and the description of the error at
    // run time.
    std::string message;
  };
  // The limit rows step just past the opposite limit: 10.5 is above the upper limit 10, and 1.5 is
  // below the lower limit 2.
  const Row rows[] = {
      {"Mode 5", [](NumInputBox& b) { b.SetMode(5); }, 3000, "Valid value is from 0 to 4."},
      {"Mode -1", [](NumInputBox& b) { b.SetMode(-1); }, 3000, "Valid value is from 0 to 4."},
      {"LowerLimit above UpperLimit", [](NumInputBox& b) { b.SetLowerLimit(10.5); }, 3001,
       "Enter below UpperLimit value."},
      {"UpperLimit below LowerLimit", [](NumInputBox& b) { b.SetUpperLimit(1.5); }, 3001,
       "Enter not less than LowerLimit value."},
  };
  for (const Row& row : rows) {
    for (const bool run : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (run ? ", run time" : ", design time"));
      NumInputBox& box = Place(false);
      box.SetMode(kModePlusInteger);
      box.SetUpperLimit(10);
      box.SetLowerLimit(2);
      // Not a number, to show that a refused setter neither validates nor rewrites the text.
      box.SetText(u"x");
      // Switched after the set-up, so both passes start from a control prepared in the same way at
      // design time.
      host_.SetUserMode(run);
      trace_.clear();
      if (run) {
        try {
          row.set(box);
          ADD_FAILURE() << "no error raised";
        } catch (const Error& e) {
          EXPECT_EQ(e.number(), row.number);
          EXPECT_EQ(ToUtf8(e.description()), row.message);
          EXPECT_TRUE(e.source().empty());
        }
        // A refusal at run time leaves no trace line at all: no box and no property notification.
        EXPECT_TRUE(trace_.empty());
      } else {
        row.set(box);
        // The box is the only line, so the host is not told of a property change that did not
        // happen.
        EXPECT_EQ(trace_,
                  std::vector<std::string>{"msgbox 16 \"Warning!!\" " +
                                           QuoteText(FromUtf8(row.message)) + " -> 1"});
      }
      EXPECT_EQ(box.Mode(), kModePlusInteger);
      EXPECT_EQ(box.LowerLimit(), 2);
      EXPECT_EQ(box.UpperLimit(), 10);
      EXPECT_EQ(ToUtf8(box.Text()), "x");
      form_.Close();
    }
  }
}

TEST_F(NumInputBoxTest, LimitsCanMeetAndMoveInTheRightOrder) {
  NumInputBox& box = Place();
  // To move both limits up, the upper one has to go first; to move both down, the lower one.
  EXPECT_THROW(box.SetLowerLimit(10), Error);  // both 0 on a new control
  box.SetUpperLimit(100);
  box.SetLowerLimit(10);
  box.SetUpperLimit(10);  // equal is accepted both ways
  box.SetLowerLimit(10);
  EXPECT_EQ(box.LowerLimit(), 10);
  EXPECT_EQ(box.UpperLimit(), 10);
  // The refused first call notifies nothing. The last call does notify, although the lower limit
  // already was 10.
  EXPECT_EQ(Lines("notify n1 "),
            (std::vector<std::string>{"notify n1 UpperLimit", "notify n1 LowerLimit",
                                      "notify n1 UpperLimit", "notify n1 LowerLimit"}));
}

TEST_F(NumInputBoxTest, StoreRestoreAndDefaults) {
  NumInputBox& box = Place(false);
  // At design time the default also goes straight into the text, as the next check shows.
  box.SetDefaultValue(u"5");
  EXPECT_EQ(ToUtf8(box.Text()), "5");
  host_.SetUserMode(true);
  int changes = 0;
  box.Change.Connect([&] { ++changes; });

  // Restore before any Store: the box becomes empty.
  box.Restore();
  EXPECT_EQ(ToUtf8(box.Text()), "");
  // One Change for the step from "5" to the empty text; restoring the empty text again adds none.
  EXPECT_EQ(changes, 1);
  box.Restore();
  EXPECT_EQ(changes, 1);  // nothing changed, no Change

  box.SetText(u"12");
  box.Store();
  box.SetText(u"13");
  changes = 0;
  box.Restore();
  EXPECT_EQ(ToUtf8(box.Text()), "12");
  box.Cls();
  EXPECT_EQ(ToUtf8(box.Text()), "");
  box.Cls();
  box.RestoreDefault();
  EXPECT_EQ(ToUtf8(box.Text()), "5");
  // Restore (13 to 12), the first Cls (12 to empty) and RestoreDefault (empty to 5) make three;
  // the second Cls finds the box empty and adds none.
  EXPECT_EQ(changes, 3);

  // DefaultValue is design time only.
  trace_.clear();
  // Refused before anything is touched: default, text and trace are all checked to be as they
  // were.
  try {
    box.SetDefaultValue(u"9");
    ADD_FAILURE() << "no error raised";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrNotAtRunTime);
  }
  EXPECT_EQ(ToUtf8(box.DefaultValue()), "5");
  EXPECT_EQ(ToUtf8(box.Text()), "5");
  EXPECT_TRUE(trace_.empty());
}

TEST_F(NumInputBoxTest, RightAlignedVariantIsTheSameControl) {
  NumInputBox& box = Place(true, u"NumInputBoxR");
  EXPECT_EQ(Input().Alignment(), 1);
  EXPECT_EQ(Input().IMEMode(), 3);
  // Each key passes the filter, including the point right behind the minus; validation then adds
  // the leading zero and drops the trailing one.
  Type(u"-.50");
  EXPECT_TRUE(box.ValidateValue());
  EXPECT_EQ(ToUtf8(box.Text()), "-0.5");
  // Checked again because validation has rewritten the text in between, which must not reset the
  // alignment.
  EXPECT_EQ(Input().Alignment(), 1);
  box.SetErrBase(0);
  box.SetText(u"40000");
  try {
    box.ValInt();
    ADD_FAILURE() << "no error raised";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), 3012);
  }
}

}  // namespace
}  // namespace dremal
