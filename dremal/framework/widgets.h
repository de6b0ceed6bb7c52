// The host's intrinsic widgets, as the controls use them. A backend implements each
// interface; a control creates its widgets through the WidgetFactory of its site and owns them.
//
// Widget events are delivered to the control through the on_... handlers it installs;
// by-reference arguments are references, so a change made by the handler reaches the widget
// (a KeyAscii set to 0 keeps the character out of a text box). A value set by code raises the
// widget's notification (on_change, on_click) only when it differs from the old one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dremal/framework/font.h"
#include "dremal/framework/member_table.h"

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

// A text box. Positions and lengths count UTF-16 units.
class TextBox : public TextWidget {
 public:
  virtual const std::u16string& Text() const = 0;
  // Sets the text; when it differs, the caret goes to the start and on_change follows.
  // MaxLength does not limit a text set by code.
  virtual void SetText(std::u16string text) = 0;
  virtual int32_t SelStart() const = 0;
  // Error 380 for a negative value; beyond the end means the end. The selection becomes empty.
  virtual void SetSelStart(int32_t v) = 0;
  virtual int32_t SelLength() const = 0;
  // Error 380 for a negative value; the selection ends at the end of the text at most.
  virtual void SetSelLength(int32_t v) = 0;
  virtual std::u16string SelText() const = 0;
  // Replaces the selection (or inserts at the caret); the caret goes after the inserted text.
  virtual void SetSelText(std::u16string text) = 0;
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

// A check box. Value: 0 unchecked, 1 checked, 2 grayed.
class CheckBox : public TextWidget {
 public:
  virtual std::u16string Caption() const = 0;
  virtual void SetCaption(std::u16string v) = 0;
  virtual int16_t Value() const = 0;
  virtual void SetValue(int16_t v) = 0;  // Error 380 outside 0 to 2
  virtual int32_t Alignment() const = 0;
  virtual void SetAlignment(int32_t v) = 0;
};

// An option button; the buttons in one container are one group.
class OptionButton : public TextWidget {
 public:
  virtual std::u16string Caption() const = 0;
  virtual void SetCaption(std::u16string v) = 0;
  virtual bool Value() const = 0;
  virtual void SetValue(bool v) = 0;
};

// What a combo box and a list box share.
class ListWidget : public TextWidget {
 public:
  virtual int16_t ListCount() const = 0;
  virtual int16_t ListIndex() const = 0;
  virtual void SetListIndex(int16_t v) = 0;  // Error 380 outside -1 to ListCount - 1
  virtual std::u16string List(int16_t index) const = 0;
  virtual void SetList(int16_t index, std::u16string v) = 0;
  virtual int32_t ItemData(int16_t index) const = 0;
  virtual void SetItemData(int16_t index, int32_t v) = 0;
  virtual int16_t NewIndex() const = 0;
  virtual void AddItem(std::u16string item, std::optional<int16_t> index = std::nullopt) = 0;
  virtual void RemoveItem(int16_t index) = 0;
  virtual void Clear() = 0;
};

class ComboBox : public ListWidget {
 public:
  virtual std::u16string Text() const = 0;
  virtual void SetText(std::u16string v) = 0;
  std::function<void()> on_change;
};

class ListBox : public ListWidget {
 public:
  virtual int32_t HorizontalExtent() const = 0;
  virtual void SetHorizontalExtent(int32_t pixels) = 0;
};

class Frame : public TextWidget {
 public:
  virtual std::u16string Caption() const = 0;
  virtual void SetCaption(std::u16string v) = 0;
  virtual int16_t BorderStyle() const = 0;
  virtual void SetBorderStyle(int16_t v) = 0;
};

class Line : public Widget {
 public:
  virtual float X1() const = 0;
  virtual float Y1() const = 0;
  virtual float X2() const = 0;
  virtual float Y2() const = 0;
  virtual void SetPoints(float x1, float y1, float x2, float y2) = 0;
  virtual Color BorderColor() const = 0;
  virtual void SetBorderColor(Color c) = 0;
};

class CommandButton : public TextWidget {
 public:
  virtual std::u16string Caption() const = 0;
  virtual void SetCaption(std::u16string v) = 0;
  const MemberTable& Members() const override;
};

// A control array of widgets of one kind, indexed from its lowest element.
template <class W>
class WidgetArray {
 public:
  virtual ~WidgetArray() = default;
  virtual int16_t Count() const = 0;
  virtual int16_t LBound() const = 0;
  virtual int16_t UBound() const = 0;
  // Error 340 for an index the array does not hold.
  virtual W& Item(int16_t index) = 0;
  // Creates element `index` as a hidden copy of the lowest element, in the same container;
  // Error 360 when the element exists already.
  virtual W& Load(int16_t index) = 0;
  // Removes element `index`; Error 340 when it does not exist.
  virtual void Unload(int16_t index) = 0;
};

// Creates a control's child widgets; the control owns what it creates.
class WidgetFactory {
 public:
  virtual ~WidgetFactory() = default;
  virtual std::unique_ptr<TextBox> CreateTextBox(std::u16string name) = 0;
  virtual std::unique_ptr<Image> CreateImage(std::u16string name) = 0;
};

}  // namespace dremal
