// The host's intrinsic widgets, as the controls use them. A backend implements each
// interface; a control creates its widgets through the WidgetFactory of its site and owns them.
//
// Widget events are delivered to the control through the on_... handlers it installs;
// by-reference arguments are references, so a change made by the handler reaches the widget
// (a KeyAscii set to 0 keeps the character out of a text box). A value set by code raises the
// widget's notification (on_change, on_click) only when it differs from the old one. Text
// parameters are TextArg (UTF-16, or UTF-8); texts come back as std::u16string.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dremal/framework/font.h"
#include "dremal/framework/member_table.h"
#include "dremal/framework/text.h"

namespace dremal {

using KeyHandler = std::function<void(int16_t& key_code, int16_t& shift)>;
using KeyPressHandler = std::function<void(int16_t& key_ascii)>;
using MouseHandler = std::function<void(int16_t& button, int16_t& shift, float& x, float& y)>;

// What every widget has.
class Widget : public Object {
 public:
  // "txtInput"; Index() is the element's index in a widget array, nullopt outside one.
  virtual const std::u16string& Name() const = 0;
  virtual std::optional<int16_t> Index() const { return std::nullopt; }
  // "txtInput", "optItem(2)" for an element: how its members' errors name it.
  std::u16string ObjectName() const override;

  virtual float Left() const = 0;
  virtual float Top() const = 0;
  virtual float Width() const = 0;
  virtual float Height() const = 0;
  virtual void Move(float left, float top, float width, float height) = 0;
  void SetLeft(float v) { Move(v, Top(), Width(), Height()); }
  void SetTop(float v) { Move(Left(), v, Width(), Height()); }
  void SetWidth(float v) { Move(Left(), Top(), v, Height()); }
  void SetHeight(float v) { Move(Left(), Top(), Width(), v); }
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool v) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool v) = 0;
  // Moves the focus to the widget.
  virtual void SetFocus() = 0;

  std::function<void()> on_click;
  std::function<void()> on_dbl_click;
  std::function<void()> on_got_focus;
  std::function<void()> on_lost_focus;
  MouseHandler on_mouse_down;
  MouseHandler on_mouse_move;
  MouseHandler on_mouse_up;
};

// Appearance shared by the widgets that show text.
class TextWidget : public Widget {
 public:
  virtual Color BackColor() const = 0;
  virtual void SetBackColor(Color c) = 0;
  virtual Color ForeColor() const = 0;
  virtual void SetForeColor(Color c) = 0;
  virtual FontPtr Font() const = 0;
  virtual void SetFont(FontPtr f) = 0;

  KeyHandler on_key_down;
  KeyPressHandler on_key_press;
  KeyHandler on_key_up;
};

// A text box. Positions and lengths count UTF-16 units. A multi-line box ends its lines with
// "\r\n"; Home and End go to the start and end of the caret's line, Up and Down to the line
// above and below.
class TextBox : public TextWidget {
 public:
  virtual const std::u16string& Text() const = 0;
  // Sets the text; when it differs, the caret goes to the start and on_change follows.
  // MaxLength does not limit a text set by code.
  virtual void SetText(TextArg text) = 0;
  virtual int32_t SelStart() const = 0;
  // Error 380 for a negative value; beyond the end means the end. The selection becomes empty.
  virtual void SetSelStart(int32_t v) = 0;
  virtual int32_t SelLength() const = 0;
  // Error 380 for a negative value; the selection ends at the end of the text at most.
  virtual void SetSelLength(int32_t v) = 0;
  virtual std::u16string SelText() const = 0;
  // Replaces the selection (or inserts at the caret); the caret goes after the inserted text.
  virtual void SetSelText(TextArg text) = 0;
  virtual int32_t MaxLength() const = 0;
  virtual void SetMaxLength(int32_t v) = 0;  // Error 380 for a negative value; 0 = no limit
  // 0 left, 1 right, 2 centre.
  virtual int32_t Alignment() const = 0;
  virtual void SetAlignment(int32_t v) = 0;
  virtual int32_t IMEMode() const = 0;
  virtual void SetIMEMode(int32_t v) = 0;
  // Whether the box copies, cuts and pastes on Ctrl+C, Ctrl+X and Ctrl+V by itself (true by
  // default). A control that handles those keys itself turns it off, so nothing happens twice.
  virtual void SetBuiltInClipboardKeys(bool on) = 0;
  // A locked box takes no edits from the user; code still sets its text.
  virtual bool Locked() const = 0;
  virtual void SetLocked(bool v) = 0;
  // Fixed when the box is created (TextBoxStyle).
  virtual bool MultiLine() const = 0;
  virtual int32_t ScrollBars() const = 0;

  std::function<void()> on_change;
  std::function<void(const std::vector<std::u16string>& files)> on_files_dropped;

  const MemberTable& Members() const override;
};

// A picture (the toolbox picture of a control invisible at run time).
class Image : public Widget {
 public:
  virtual int32_t Picture() const = 0;
  virtual void SetPicture(int32_t resource_id) = 0;
  const MemberTable& Members() const override;
};

// A text shown as it is (the host's own Label control).
class Label : public TextWidget {
 public:
  virtual std::u16string Caption() const = 0;
  virtual void SetCaption(TextArg v) = 0;
  // 0 left, 1 right, 2 centre; Error 380 otherwise.
  virtual int32_t Alignment() const = 0;
  virtual void SetAlignment(int32_t v) = 0;
  const MemberTable& Members() const override;
};

// Check states of a check box.
inline constexpr int16_t kUnchecked = 0;
inline constexpr int16_t kChecked = 1;
inline constexpr int16_t kGrayed = 2;

// A check box. A click by the user checks an unchecked or grayed box and unchecks a checked
// one; Space does the same. on_click follows every change of Value, by the user or by code.
class CheckBox : public TextWidget {
 public:
  virtual std::u16string Caption() const = 0;
  virtual void SetCaption(TextArg v) = 0;
  virtual int16_t Value() const = 0;
  virtual void SetValue(int16_t v) = 0;  // Error 380 outside 0 to 2
  // 0 box on the left, 1 box on the right; Error 380 otherwise.
  virtual int32_t Alignment() const = 0;
  virtual void SetAlignment(int32_t v) = 0;
  const MemberTable& Members() const override;
};

// An option button. The buttons created in one container (a control's surface, or one frame)
// are one group: a button that becomes selected clears the others, which raise nothing. The
// user selects a button by a click or Space (on_click, unless it was selected already); on_click
// also follows every change of Value by code.
class OptionButton : public TextWidget {
 public:
  virtual std::u16string Caption() const = 0;
  virtual void SetCaption(TextArg v) = 0;
  virtual bool Value() const = 0;
  virtual void SetValue(bool v) = 0;
  // 0 button on the left, 1 on the right; Error 380 otherwise.
  virtual int32_t Alignment() const = 0;
  virtual void SetAlignment(int32_t v) = 0;
  const MemberTable& Members() const override;
};

// What a combo box and a list box share: items with a text and a 32-bit item number, and the
// selected index (-1: none). A change of ListIndex, by the user (a pick, Up, Down, Home, End)
// or by code, raises on_click; a set to the same index raises nothing. Adding or removing
// items moves the selection with its item and raises nothing.
//
// Errors: ListIndex outside -1 to ListCount - 1: 380; List, ItemData (and a list box's
// Selected) with an index the list does not hold: 381; AddItem at an index beyond ListCount,
// or past 32767 items, and RemoveItem of an index the list does not hold: 5.
//
// A sorted list adds an item without an index after every item that collates before it or
// equal to it: texts compare unit by unit, letters folded to one case (ASCII, Latin-1 and
// full-width Latin), so equal texts keep the order they were added in (SortedInsertPosition).
class ListWidget : public TextWidget {
 public:
  virtual int16_t ListCount() const = 0;
  virtual int16_t ListIndex() const = 0;
  virtual void SetListIndex(int16_t v) = 0;
  virtual std::u16string List(int16_t index) const = 0;
  virtual void SetList(int16_t index, TextArg v) = 0;
  virtual int32_t ItemData(int16_t index) const = 0;
  virtual void SetItemData(int16_t index, int32_t v) = 0;
  // The index of the item added last; -1 after Clear or RemoveItem.
  virtual int16_t NewIndex() const = 0;
  // Appends (a sorted list: inserts in order) when `index` is omitted, else inserts there.
  virtual void AddItem(TextArg item, std::optional<int16_t> index = std::nullopt) = 0;
  // Adds `items` in their order, as AddItem without an index adds them one at a time (a
  // sorted list: each after every item that collates before it or equal to it), in time
  // proportional to n log n; NewIndex is then the last one's index. The texts are moved out
  // of `items` (the caller's vector keeps its room, for the next call). Error 5 when the list
  // cannot hold them all: then nothing is added and `items` is untouched.
  //
  //   std::vector<std::u16string> texts = {u"b", u"A", u"a"};
  //   sorted.AddItems(texts);   // "A", "a", "b"
  virtual void AddItems(std::span<std::u16string> items) = 0;
  virtual void RemoveItem(int16_t index) = 0;
  virtual void Clear() = 0;
  // A number that changes with every change of the items (AddItem, RemoveItem, Clear, List
  // set), by whoever made it: what a control keeps about the items is current while it stays.
  virtual uint64_t ItemsVersion() const = 0;
  // Fixed when the widget is created.
  virtual bool Sorted() const = 0;
  virtual int32_t IMEMode() const = 0;
  virtual void SetIMEMode(int32_t v) = 0;

  // The position at which a sorted list of `items` adds `text`.
  static size_t SortedInsertPosition(const std::vector<std::u16string>& items,
                                     std::u16string_view text);
  // The collation of a sorted list: whether `a` comes before `b`, unit by unit with letters
  // folded to one case (CollatesBefore(u"apple", u"Banana") is true; u"a" and u"A" are equal).
  static bool CollatesBefore(std::u16string_view a, std::u16string_view b);
};

// Styles of a combo box, fixed when it is created.
inline constexpr int16_t kComboDropDown = 0;      // an edit field and a list
inline constexpr int16_t kComboDropDownList = 2;  // a list only; Text is the selected item's

// A combo box. Its Text is the edit field (drop-down combo) or the selected item's text
// (drop-down list). A change of the edit text, typed or set through Text, raises on_change;
// picking an item sets the text without on_change. An edit that no longer shows the selected
// item's text leaves no item selected (without on_click). In the drop-down list style, Text
// set to an item's text (without regard to case) selects it, any other text fails with 383.
class ComboBox : public ListWidget {
 public:
  virtual int16_t Style() const = 0;
  virtual std::u16string Text() const = 0;
  virtual void SetText(TextArg v) = 0;
  virtual int32_t SelStart() const = 0;
  virtual void SetSelStart(int32_t v) = 0;  // Error 380 for a negative value
  virtual int32_t SelLength() const = 0;
  virtual void SetSelLength(int32_t v) = 0;  // Error 380 for a negative value
  virtual std::u16string SelText() const = 0;
  virtual void SetSelText(TextArg v) = 0;
  // A locked combo box takes no edits and no picks from the user; code still sets it.
  virtual bool Locked() const = 0;
  virtual void SetLocked(bool v) = 0;

  std::function<void()> on_change;
  // The user scrolled the open list (a host with a screen; the headless host has no list to
  // scroll).
  std::function<void()> on_scroll;

  const MemberTable& Members() const override;
};

// A list box of one selection. Its horizontal extent (pixels; 0 = no horizontal scrolling)
// is the width the list can be scrolled across.
class ListBox : public ListWidget {
 public:
  virtual int32_t HorizontalExtent() const = 0;
  virtual void SetHorizontalExtent(int32_t pixels) = 0;  // Error 380 for a negative value
  // The selected item's text; set: selects the first item of that text (without regard to
  // case), or none.
  virtual std::u16string Text() const = 0;
  virtual void SetText(TextArg v) = 0;
  // Whether item `index` is selected; setting true selects it (on_click), false clears it.
  virtual bool Selected(int16_t index) const = 0;
  virtual void SetSelected(int16_t index, bool v) = 0;
  virtual int16_t SelCount() const = 0;
  // The first item shown; Error 380 outside 0 to ListCount - 1 (0 on an empty list).
  virtual int16_t TopIndex() const = 0;
  virtual void SetTopIndex(int16_t v) = 0;
  // 0 one column; Error 380 for a negative value.
  virtual int16_t Columns() const = 0;
  virtual void SetColumns(int16_t v) = 0;
  virtual int16_t MultiSelect() const = 0;  // 0: no multiple selection
  virtual bool IntegralHeight() const = 0;  // true: shows whole items only

  const MemberTable& Members() const override;
};

// A frame: a caption and border around the widgets created in it. It is a container of its
// own: its option buttons are one group.
class Frame : public TextWidget {
 public:
  virtual std::u16string Caption() const = 0;
  virtual void SetCaption(TextArg v) = 0;
  // 0 no border, 1 single-line border; Error 380 otherwise.
  virtual int16_t BorderStyle() const = 0;
  virtual void SetBorderStyle(int16_t v) = 0;
  const MemberTable& Members() const override;
};

// A line from (X1, Y1) to (X2, Y2), twips in its container. Its Left, Top, Width and Height
// are those of the rectangle between the points; Move puts the points at its corners.
class Line : public Widget {
 public:
  virtual float X1() const = 0;
  virtual float Y1() const = 0;
  virtual float X2() const = 0;
  virtual float Y2() const = 0;
  virtual void SetPoints(float x1, float y1, float x2, float y2) = 0;
  void SetX1(float v) { SetPoints(v, Y1(), X2(), Y2()); }
  void SetY1(float v) { SetPoints(X1(), v, X2(), Y2()); }
  void SetX2(float v) { SetPoints(X1(), Y1(), v, Y2()); }
  void SetY2(float v) { SetPoints(X1(), Y1(), X2(), v); }
  virtual Color BorderColor() const = 0;
  virtual void SetBorderColor(Color c) = 0;
  // Pixels, 1 to 8192; Error 380 otherwise.
  virtual int16_t BorderWidth() const = 0;
  virtual void SetBorderWidth(int16_t v) = 0;
  // 0 transparent, 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot, 6 inside solid; Error
  // 380 otherwise.
  virtual int16_t BorderStyle() const = 0;
  virtual void SetBorderStyle(int16_t v) = 0;
  const MemberTable& Members() const override;
};

// A command button: a click, Space or Enter presses it (on_click). A form's default button is
// clicked by Enter and its cancel button by Escape when another widget has the focus (the host's
// form decides); a default button is drawn as the form's default.
class CommandButton : public TextWidget {
 public:
  virtual std::u16string Caption() const = 0;
  virtual void SetCaption(TextArg v) = 0;
  // Whether the button is its form's default (Enter) or cancel (Escape) button. Setting one
  // leaves the other buttons as they are: the host's CommandButton control clears them.
  virtual bool Default() const = 0;
  virtual void SetDefault(bool v) = 0;
  virtual bool Cancel() const = 0;
  virtual void SetCancel(bool v) = 0;
  const MemberTable& Members() const override;
};

// A control array of widgets of one kind, indexed from its lowest element.
template <class W>
class WidgetArray {
 public:
  virtual ~WidgetArray() = default;
  virtual int16_t Count() const = 0;
  // Error 340 for an empty array.
  virtual int16_t LBound() const = 0;
  virtual int16_t UBound() const = 0;
  // Whether element `index` exists.
  virtual bool Has(int16_t index) const = 0;
  // Error 340 for an index the array does not hold.
  virtual W& Item(int16_t index) = 0;
  // Creates element `index` as a hidden copy of the lowest element (colours, font, enabled
  // state, position, size, caption), in the same container; Error 360 when the element exists
  // already, 340 for a negative index or an empty array.
  virtual W& Load(int16_t index) = 0;
  // Removes element `index`; Error 340 when it does not exist, 5 for an element made with the
  // array (they live as long as their control).
  virtual void Unload(int16_t index) = 0;
};

// Scroll bars of a multi-line text box, fixed when it is created.
inline constexpr int32_t kScrollNone = 0;
inline constexpr int32_t kScrollHorizontal = 1;
inline constexpr int32_t kScrollVertical = 2;
inline constexpr int32_t kScrollBoth = 3;

// How a text box is made: single-line, or multi-line with fixed scroll bars (a multi-line box
// without a horizontal scroll bar wraps its lines; Enter inserts "\r\n").
struct TextBoxStyle {
  bool multi_line = false;
  int32_t scroll_bars = kScrollNone;
};

// Creates a control's child widgets; the control owns what it creates. `container` is a frame
// of the same control the widget sits in, or nullptr for the control's own surface; option
// buttons in one container are one group. An array is made with `count` elements (0 to
// count - 1), as the control's design has them.
class WidgetFactory {
 public:
  virtual ~WidgetFactory() = default;
  virtual std::unique_ptr<TextBox> CreateTextBox(std::u16string name) = 0;
  virtual std::unique_ptr<TextBox> CreateTextBox(std::u16string name, TextBoxStyle style,
                                                 Frame* container) = 0;
  virtual std::unique_ptr<Image> CreateImage(std::u16string name) = 0;
  virtual std::unique_ptr<Label> CreateLabel(std::u16string name, Frame* container = nullptr) = 0;
  virtual std::unique_ptr<CheckBox> CreateCheckBox(std::u16string name,
                                                   Frame* container = nullptr) = 0;
  virtual std::unique_ptr<OptionButton> CreateOptionButton(std::u16string name,
                                                           Frame* container = nullptr) = 0;
  // An option button in the group of `peer`, a button of this host made by another control
  // (the host's own option buttons on one form share the form as their container).
  virtual std::unique_ptr<OptionButton> CreateGroupedOptionButton(std::u16string name,
                                                                  const OptionButton& peer) = 0;
  // Error 380 for a style other than kComboDropDown and kComboDropDownList.
  virtual std::unique_ptr<ComboBox> CreateComboBox(std::u16string name,
                                                   int16_t style = kComboDropDown,
                                                   Frame* container = nullptr) = 0;
  virtual std::unique_ptr<ListBox> CreateListBox(std::u16string name, bool sorted = false,
                                                 Frame* container = nullptr) = 0;
  virtual std::unique_ptr<Frame> CreateFrame(std::u16string name) = 0;
  virtual std::unique_ptr<Line> CreateLine(std::u16string name) = 0;
  virtual std::unique_ptr<CommandButton> CreateCommandButton(std::u16string name,
                                                             Frame* container = nullptr) = 0;

  virtual std::unique_ptr<WidgetArray<OptionButton>> CreateOptionButtonArray(
      std::u16string name, int16_t count, Frame* container = nullptr) = 0;
  virtual std::unique_ptr<WidgetArray<CommandButton>> CreateCommandButtonArray(
      std::u16string name, int16_t count, Frame* container = nullptr) = 0;
  // Element i has styles[i]; a loaded element takes the lowest element's style.
  virtual std::unique_ptr<WidgetArray<TextBox>> CreateTextBoxArray(
      std::u16string name, const std::vector<TextBoxStyle>& styles, Frame* container = nullptr) = 0;
};

}  // namespace dremal
