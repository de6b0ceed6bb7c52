/*
 * Works out where caret keys lead, sorts keys and characters into commands and edit kinds, and
 * keeps the undo steps and the text with its selection. Offsets count UTF-16 units. The move
 * functions take a text and a caret and return a position; EditableText hands it to PlaceCaret,
 * which makes it a caret or a selection. EditHistory never touches the text: Record needs the text
 * as it was before the edit, and Undo and Redo return an edit to apply. The returned selection
 * must be set after that edit, because Replace puts the caret behind what it inserted.
 */
#include "dremal/host/text_editing.h"

#include <algorithm>

#include "dremal/framework/keys_and_colors.h"

namespace dremal {

namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

int32_t LineStart(std::u16string_view text, int32_t at) {
  while (at > 0 && text[at - 1] != u'\n') --at;
  return at;
}

// Stops before the \r of a "\r\n", so the end of a line is a caret position in front of the whole
// break.
int32_t LineEnd(std::u16string_view text, int32_t at) {
  const auto n = static_cast<int32_t>(text.size());
  while (at < n && text[at] != u'\r' && text[at] != u'\n') ++at;
  return at;
}

// The caret moved to the line above (-1) or below (+1), in the same column as far as it goes.
int32_t VerticalMove(std::u16string_view text, int32_t caret, int direction) {
  const int32_t start = LineStart(text, caret);
  const int32_t column = caret - start;
  int32_t target_start = 0;
  if (direction < 0) {
    if (start == 0) return caret;
    // start - 1 is the \n that ends the line above, so the scan back from there finds that line's
    // start.
    target_start = LineStart(text, start - 1);
  } else {
    const auto n = static_cast<int32_t>(text.size());
    int32_t end = LineEnd(text, caret);
    if (end >= n) return caret;
    // Steps onto the \n of a pair so that end + 1 is the next line's first unit. In "abc\r\nd"
    // from caret 2, end goes from 3 to 4, the target line starts at 5, and column 2 is cut to that
    // line's end, 6.
    if (text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n') ++end;
    target_start = end + 1;
  }
  return std::min(target_start + column, LineEnd(text, target_start));
}

// The caret moved `count` lines down (up when negative), in the same column as far as the line
// it lands on goes; it stops at the first or the last line.
int32_t LinesMove(std::u16string_view text, int32_t caret, int32_t count) {
  // The column is taken once, before the loops, so short lines passed on the way do not shrink it.
  // In "abcd\nx\nefgh", caret 3 moved by 2 goes through line starts 5 and 7 and lands on 10, still
  // in column 3.
  const int32_t column = caret - LineStart(text, caret);
  int32_t start = LineStart(text, caret);
  const auto n = static_cast<int32_t>(text.size());
  for (; count < 0 && start > 0; ++count) start = LineStart(text, start - 1);
  for (; count > 0; --count) {
    int32_t end = LineEnd(text, start);
    if (end >= n) break;
    if (text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n') ++end;
    start = end + 1;
  }
  return std::min(start + column, LineEnd(text, start));
}

// A white space of a word move: what QChar::isSpace calls one.
bool IsWordSpace(char16_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// The punctuation that is a word of its own in a word move.
bool IsWordSeparator(char16_t c) {
  // The underscore is not in the list, so a name such as a_b is passed over as one word.
  static constexpr std::u16string_view kSeparators = u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\";
  return kSeparators.find(c) != std::u16string_view::npos;
}

// Ctrl+Right within the line [start, end): over the word (a run of separators, or of other
// characters that are not white space), then over the white space after it.
int32_t NextWordStart(std::u16string_view text, int32_t at, int32_t end) {
  // Reads text[at] unchecked, so the caller must ensure at < end. On white space neither run
  // moves, and only the loop over white space advances.
  if (IsWordSeparator(text[at])) {
    while (at < end && IsWordSeparator(text[at])) ++at;
  } else {
    while (at < end && !IsWordSpace(text[at]) && !IsWordSeparator(text[at])) ++at;
  }
  while (at < end && IsWordSpace(text[at])) ++at;
  return at;
}

// Ctrl+Left within the line starting at `start`: back over white space, then over the word.
int32_t PreviousWordStart(std::u16string_view text, int32_t at, int32_t start) {
  while (at > start && IsWordSpace(text[at - 1])) --at;
  if (at > start && IsWordSeparator(text[at - 1])) {
    while (at > start && IsWordSeparator(text[at - 1])) --at;
  } else {
    while (at > start && !IsWordSpace(text[at - 1]) && !IsWordSeparator(text[at - 1])) --at;
  }
  return at;
}

// The caret moved by a word as a QTextCursor moves it: within a line, to the next word's start
// (+1) or the start of the word before the caret (-1); from a line's end to the next line's
// start, from a line's start to the previous line's end.
int32_t WordMove(std::u16string_view text, int32_t caret, int direction) {
  const auto n = static_cast<int32_t>(text.size());
  const int32_t start = LineStart(text, caret);
  const int32_t end = LineEnd(text, caret);
  if (direction > 0) {
    if (caret < end) return NextWordStart(text, caret, end);
    // Past this test the caret stands on a line break, so text[next] is a valid \r or \n.
    if (caret >= n) return caret;
    int32_t next = end;
    if (text[next] == u'\r' && next + 1 < n && text[next + 1] == u'\n') ++next;
    return next + 1;
  }
  if (caret > start) return PreviousWordStart(text, caret, start);
  if (start == 0) return caret;
  // LineEnd stops before a \r, so a "\r\n" is crossed in one move.
  return LineEnd(text, LineStart(text, start - 1));
}

}  // namespace

void CheckNotNegative(int32_t v) {
  if (v < 0) throw Error::Standard(kErrInvalidPropertyValue);
}

void CheckRange(int32_t v, int32_t last) {
  if (v < 0 || v > last) throw Error::Standard(kErrInvalidPropertyValue);
}

std::u16string_view FitToRoom(std::u16string_view text, int32_t room) {
  // A negative room would become a huge size_t in the cast below, and the whole text would seem to
  // fit.
  if (room < 0) room = 0;
  if (text.size() <= static_cast<size_t>(room)) return text;
  // The text is longer than room here, so text[fit] exists when the pair is tested.
  auto fit = static_cast<size_t>(room);
  // The first half of a pair goes with the second.
  if (fit > 0 && IsHighSurrogate(text[fit - 1]) && IsLowSurrogate(text[fit])) --fit;
  return text.substr(0, fit);
}

std::optional<char16_t> ClipboardCharacterOf(int16_t key_code, int16_t shift) {
  constexpr char16_t kCtrlC = 3, kCtrlV = 22;
  // The shift state is compared as a whole, so Ctrl+Shift+Insert gives nullopt. The character
  // returned is one CharacterEdit acts on.
  if (key_code != kKeyInsert) return std::nullopt;
  if (shift == kShiftShift) return kCtrlV;
  if (shift == kShiftCtrl) return kCtrlC;
  return std::nullopt;
}

EditCommand EditCommandOf(int16_t key_code, int16_t shift) {
  constexpr int16_t kKeyA = 'A', kKeyY = 'Y', kKeyZ = 'Z';
  if (shift == kShiftCtrl) {
    if (key_code == kKeyA) return EditCommand::kSelectAll;
    if (key_code == kKeyZ) return EditCommand::kUndo;
    if (key_code == kKeyY) return EditCommand::kRedo;
  }
  if (shift == (kShiftCtrl | kShiftShift) && key_code == kKeyZ) return EditCommand::kRedo;
  return EditCommand::kNone;
}

EditKind KindOfCharacter(char16_t c) {
  constexpr char16_t kBackspace = 8, kEnter = 13;
  if (c == kBackspace) return EditKind::kBackspace;
  // Enter counts as typing, so a run of typing can span several lines and still be undone as one
  // step. Ctrl+V (22) falls through to kOther.
  if (c >= 0x20 || c == kEnter) return EditKind::kTyping;
  return EditKind::kOther;
}

TextEdit DiffEdit(std::u16string_view before, std::u16string_view after) {
  size_t head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
  size_t tail = 0;
  // The tail may not reach into the head, or repeated characters would be counted twice. From "aa"
  // to "aaa" the head is 2, which leaves no room for a tail, and the edit inserts "a" at 2.
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
    ++tail;
  }
  return TextEdit{static_cast<int32_t>(head), static_cast<int32_t>(before.size() - head - tail),
                  std::u16string(after.substr(head, after.size() - head - tail))};
}

void EditHistory::Record(std::u16string_view text, int32_t sel_start, int32_t sel_length,
                         const TextEdit& edit, EditKind kind) {
  // A view into the text before the edit; edit.start must not lie beyond its end, or substr
  // throws. The step stores a copy.
  const std::u16string_view removed =
      text.substr(static_cast<size_t>(edit.start), static_cast<size_t>(edit.length));
  if (removed == edit.text) return;
  if (Join(edit, removed, kind)) return;
  // Drops the undone steps, which no longer fit the text once a new edit is made.
  steps_.resize(done_);
  steps_.push_back(
      Step{edit.start, std::u16string(removed), edit.text, sel_start, sel_length, kind});
  done_ = steps_.size();
  // A kOther step is closed at once, so nothing joins it.
  open_ = kind != EditKind::kOther;
}

bool EditHistory::Join(const TextEdit& edit, std::u16string_view removed, EditKind kind) {
  // With undone steps present, steps_.back() is not the last step in the text, so joining it would
  // corrupt the history.
  if (!open_ || done_ == 0 || done_ != steps_.size()) return false;
  Step& last = steps_.back();
  if (last.kind != kind) return false;
  const auto inserted_end = last.start + static_cast<int32_t>(last.inserted.size());
  switch (kind) {
    case EditKind::kTyping:
      // Typing over a selection removes text and so starts a step; only pure insertions right
      // behind the last one are added. The step keeps the selection from before its first edit.
      if (edit.length != 0 || edit.start != inserted_end) return false;
      last.inserted += edit.text;
      return true;
    case EditKind::kBackspace:
      // Backspace runs leftwards, so removed text goes in front. In "abc" from caret 3, "c" is
      // removed at 2, then "b" at 1: 1 + 1 equals the old start 2, and the step becomes "bc" at 1.
      if (!edit.text.empty() || edit.start + edit.length != last.start) return false;
      last.removed.insert(0, removed);
      last.start = edit.start;
      return true;
    case EditKind::kDelete:
      // With Delete the caret stays put while the following text moves up, so the start stays
      // equal and removed text is appended.
      if (!edit.text.empty() || edit.start != last.start) return false;
      last.removed += removed;
      return true;
    default:
      return false;
  }
}

std::optional<EditHistory::Restore> EditHistory::Undo() {
  if (done_ == 0) return std::nullopt;
  // The step stays in steps_ beyond done_, where Redo finds it.
  const Step& s = steps_[--done_];
  open_ = false;
  // The recorded step reversed: what it inserted is the stretch to replace, and what it removed
  // comes back.
  return Restore{TextEdit{s.start, static_cast<int32_t>(s.inserted.size()), s.removed}, s.sel_start,
                 s.sel_length};
}

std::optional<EditHistory::Restore> EditHistory::Redo() {
  if (done_ >= steps_.size()) return std::nullopt;
  const Step& s = steps_[done_++];
  // Without this, typing right after a redo would join the redone step.
  open_ = false;
  return Restore{TextEdit{s.start, static_cast<int32_t>(s.removed.size()), s.inserted},
                 s.start + static_cast<int32_t>(s.inserted.size()), 0};
}

void EditHistory::Clear() {
  steps_.clear();
  done_ = 0;
  open_ = false;
}

bool EditableText::SetText(std::u16string text) {
  if (text == text_) return false;
  text_ = std::move(text);
  // Reached only for a different text; setting an equal one leaves the selection alone.
  sel_start_ = sel_length_ = anchor_ = 0;
  return true;
}

void EditableText::SetSelStart(int32_t v) {
  CheckNotNegative(v);
  sel_start_ = anchor_ = std::min<int32_t>(v, static_cast<int32_t>(text_.size()));
  sel_length_ = 0;
}

void EditableText::SetSelLength(int32_t v) {
  CheckNotNegative(v);
  // sel_start_ never exceeds the text's size, so the upper limit is not negative.
  sel_length_ = std::min<int32_t>(v, static_cast<int32_t>(text_.size()) - sel_start_);
  // With the anchor at the start, Caret() is the selection's end, and a later Shift move shifts
  // that end.
  anchor_ = sel_start_;
}

void EditableText::SetMaxLength(int32_t v) {
  CheckNotNegative(v);
  // The present text is not cut; the limit takes effect when edits are worked out through
  // RoomLeft.
  max_length_ = v;
}

bool EditableText::Replace(const TextEdit& edit) {
  std::u16string next = text_;
  // Works on a copy, so a start beyond the end throws before text_ changes. MaxLength is not
  // checked here; the edit must already be cut to fit.
  next.replace(edit.start, edit.length, edit.text);
  const bool changed = next != text_;
  text_ = std::move(next);
  sel_start_ = anchor_ = edit.start + static_cast<int32_t>(edit.text.size());
  sel_length_ = 0;
  return changed;
}

void EditableText::Select(int32_t start, int32_t length) {
  const auto len = static_cast<int32_t>(text_.size());
  sel_start_ = anchor_ = std::clamp(start, 0, len);
  // Limits the length against what remains after the start, so start + length is never computed
  // and cannot overflow.
  sel_length_ = std::clamp(length, 0, len - sel_start_);
}

int32_t EditableText::Caret() const {
  // The end of a selection away from where it started.
  return anchor_ == sel_start_ ? sel_start_ + sel_length_ : sel_start_;
}

void EditableText::PlaceCaret(int32_t to, bool extend) {
  to = std::clamp(to, 0, static_cast<int32_t>(text_.size()));
  if (extend) {
    // An empty selection starts a new one here; otherwise the anchor stays while the other end
    // moves.
    if (sel_length_ == 0) anchor_ = sel_start_;
    // The caret may cross the anchor. With anchor 3, a move to 1 gives start 1 and length 2, and
    // Caret() returns 1; a move to 5 gives start 3 and length 2, and Caret() returns 5.
    sel_start_ = std::min(anchor_, to);
    sel_length_ = std::abs(to - anchor_);
  } else {
    sel_start_ = anchor_ = to;
    sel_length_ = 0;
  }
}

bool EditableText::MoveCaret(int16_t key_code, int16_t shift, bool multi_line) {
  const bool extend = (shift & kShiftShift) != 0;
  // Without Shift, Up, Down, Home and End count from the selection's start, whichever end the
  // caret is at.
  const int32_t caret = extend ? Caret() : sel_start_;
  const int32_t sel_end = sel_start_ + sel_length_;
  if ((shift & kShiftCtrl) != 0) {
    // By word, and to the ends of the whole text, from where the caret is.
    switch (key_code) {
      case kKeyLeft:
      case kKeyRight:
        PlaceCaret(WordMove(text_, Caret(), key_code == kKeyLeft ? -1 : 1), extend);
        return true;
      case kKeyHome:
        PlaceCaret(0, extend);
        return true;
      case kKeyEnd:
        PlaceCaret(static_cast<int32_t>(text_.size()), extend);
        return true;
      default:
        // Other keys go on to the switch below, so Ctrl+Up and Ctrl+Down act like Up and Down.
        break;
    }
  }
  switch (key_code) {
    case kKeyLeft:
      // Without Shift, a selection collapses to its near end instead of moving: from 2 to 5
      // selected, Left gives 2 and Right gives 5. PlaceCaret clamps a step past either end of the
      // text.
      PlaceCaret(sel_length_ > 0 && !extend ? sel_start_ : caret - 1, extend);
      return true;
    case kKeyRight:
      PlaceCaret(sel_length_ > 0 && !extend ? sel_end : (extend ? caret : sel_end) + 1, extend);
      return true;
    case kKeyHome:
      PlaceCaret(multi_line ? LineStart(text_, caret) : 0, extend);
      return true;
    case kKeyEnd:
      PlaceCaret(multi_line ? LineEnd(text_, caret) : static_cast<int32_t>(text_.size()), extend);
      return true;
    case kKeyUp:
    case kKeyDown:
      // Reports the key as not handled, with caret and selection unchanged.
      if (!multi_line) return false;
      PlaceCaret(VerticalMove(text_, caret, key_code == kKeyUp ? -1 : 1), extend);
      return true;
    default:
      return false;
  }
}

void EditableText::MoveLines(int32_t count, bool extend) {
  // Uses the same starting point as MoveCaret: the moving end when extending, else the selection's
  // start.
  PlaceCaret(LinesMove(text_, extend ? Caret() : sel_start_, count), extend);
}

}  // namespace dremal
