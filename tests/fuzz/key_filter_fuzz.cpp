// Fuzz target of the NumInputBox key filter, driven as a user drives it through the headless
// host. The input chooses the class (NumInputBox or NumInputBoxR), the Mode, a MaxLength, and up
// to 200 user actions on txtInput: typed characters (mostly those the filter has rules for),
// named keys with any Shift, Ctrl and Alt (Backspace, Delete, the arrows, Home, End, Enter,
// Escape, Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+A, Ctrl+Z, Ctrl+Y), and selections, some out of range.
//
// The clipboard starts empty, so a paste only brings back text that was copied from the box.
// Properties, after every action:
//   - in modes 0 to 3 the text holds only characters the mode's table can accept: digits, "-",
//     and in the decimal modes "." and the exponent letters E, e, D, d;
//   - the text is never longer than MaxLength (a paste, which the control makes through
//     SelText, is cut to the room left; an undo or redo brings back a text the box held);
//   - until the first paste, a decimal mode's text holds at most one "." and one exponent
//     letter (pasted text is not filtered, and undo and redo bring pasted texts back);
//   - the selection lies within the text.
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "dremal/controls/numeric/num_input_box.h"
#include "dremal/framework/error.h"
#include "dremal/framework/keys_and_colors.h"
#include "dremal/host/headless/headless_host.h"
#include "dremal/host/headless/headless_widgets.h"
#include "dremal/module/classes.h"
#include "tests/fuzz/fuzz_input.h"

namespace dremal::fuzz {
namespace {

using headless::HeadlessTextBox;

constexpr size_t kMaxActions = 200;
// Copying and pasting the whole text doubles it; a run ends when the text is this long.
constexpr size_t kMaxTextUnits = 4096;
constexpr int32_t kLongestMaxLength = 12;
// What the filter has rules for, and a few it refuses.
constexpr std::u16string_view kTyped = Alphabet(u"0123456789-.eEdD-.e \b\r+,x\uFF11");
constexpr char16_t kCtrlA = 1, kCtrlC = 3, kCtrlV = 22, kCtrlX = 24, kCtrlY = 25, kCtrlZ = 26;

struct NamedKey {
  int16_t code;
  char16_t ch;  // the character it makes without Alt; 0 for none
};
constexpr NamedKey kNamedKeys[] = {
    {kKeyBackspace, u'\b'}, {kKeyDelete, 0},    {kKeyLeft, 0},    {kKeyRight, 0}, {kKeyHome, 0},
    {kKeyEnd, 0},           {kKeyEnter, u'\r'}, {kKeyEscape, 27}, {'C', kCtrlC},  {'X', kCtrlX},
    {'V', kCtrlV},          {'A', kCtrlA},      {'Z', kCtrlZ},    {'Y', kCtrlY},
};

bool Allowed(char16_t c, int32_t mode) {
  if ((c >= u'0' && c <= u'9') || c == u'-') return true;
  const bool decimal = mode == kModePlusMinusDecimal || mode == kModePlusDecimal;
  return decimal && std::u16string_view(u".EeDd").find(c) != std::u16string_view::npos;
}

size_t CountOf(std::u16string_view text, std::u16string_view of) {
  size_t n = 0;
  for (char16_t c : text) n += of.find(c) != std::u16string_view::npos;
  return n;
}

class KeyFilterRun {
 public:
  explicit KeyFilterRun(FuzzInput& in) : in_(in), form_(host_.NewForm(u"Form1")) {
    const ControlClass& cls =
        *FindControlClass(in.Bool() ? std::u16string_view(u"NumInputBoxR") : u"NumInputBox");
    box_ = &dynamic_cast<NumInputBox&>(form_.Place(cls, u"n1").control());
    mode_ = static_cast<int32_t>(in.Below(kModeFree + 1));
    box_->SetMode(mode_);
    max_length_ = in.Bool() ? in.Between(1, kLongestMaxLength) : 0;
    Input().SetMaxLength(max_length_);
    host_.SetUserMode(true);
  }

  void Run() {
    for (size_t i = 0; i < kMaxActions && !in_.empty() && Input().Text().size() <= kMaxTextUnits;
         ++i) {
      Act();
      Check();
    }
  }

 private:
  HeadlessTextBox& Input() { return *dynamic_cast<HeadlessTextBox*>(box_->FirstWidget()); }

  void Act() {
    switch (in_.Below(8)) {
      case 0:
        Select();
        break;
      case 1:
        PressNamedKey();
        break;
      default:
        TypeCharacter(in_.UnitFrom(kTyped));
        break;
    }
  }

  void TypeCharacter(char16_t c) {
    std::pair<int16_t, int16_t> key = UsKeyOf(c);
    if (c == u'\b') key = {kKeyBackspace, 0};
    if (c == u'\r') key = {kKeyEnter, 0};
    if (key.first == 0) key = {kKeyIme, 0};
    Input().UserKey(key.first, key.second, c);
  }

  void PressNamedKey() {
    const NamedKey& key = kNamedKeys[in_.Below(std::size(kNamedKeys))];
    int16_t shift = static_cast<int16_t>(in_.Below(8));
    const bool letter = key.code >= 'A' && key.code <= 'Z';
    if (letter) shift |= kShiftCtrl;
    std::optional<char16_t> ch;
    if (key.ch != 0 && (shift & kShiftAlt) == 0) ch = key.ch;
    if (key.code == 'V' && (shift & kShiftCtrl) != 0 && !host_.ClipboardText().empty())
      pasted_ = true;
    Input().UserKey(key.code, shift, ch);
  }

  void Select() {
    const auto len = static_cast<int32_t>(Input().Text().size());
    const int32_t start = in_.Between(-2, len + 2);
    const int32_t length = in_.Between(-2, len + 2);
    Input().UserSelect(start, length);
  }

  void Check() {
    HeadlessTextBox& box = Input();
    const std::u16string& text = box.Text();
    const auto len = static_cast<int32_t>(text.size());
    FUZZ_CHECK(
        box.SelStart() >= 0 && box.SelLength() >= 0 && box.SelStart() + box.SelLength() <= len,
        "selection " << box.SelStart() << "+" << box.SelLength() << " in " << Hex(text));
    if (max_length_ > 0) {
      FUZZ_CHECK(len <= max_length_, "mode " << mode_ << ": " << Hex(text)
                                             << " is longer than MaxLength " << max_length_);
    }
    if (mode_ == kModeFree) return;
    for (char16_t c : text) {
      FUZZ_CHECK(Allowed(c, mode_), "mode " << mode_ << " let in " << Hex(std::u16string(1, c))
                                            << ": " << ToUtf8(text));
    }
    if (pasted_) return;
    FUZZ_CHECK(CountOf(text, u".") <= 1 && CountOf(text, u"EeDd") <= 1,
               "mode " << mode_ << " typed " << ToUtf8(text));
  }

  FuzzInput& in_;
  headless::HeadlessHost host_;
  headless::HeadlessForm& form_;
  NumInputBox* box_ = nullptr;
  int32_t mode_ = 0;
  int32_t max_length_ = 0;
  bool pasted_ = false;
};

}  // namespace
}  // namespace dremal::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dremal::fuzz::FuzzInput in(data, size);
  dremal::fuzz::KeyFilterRun(in).Run();
  return 0;
}
