// The state every widget model shares, and what it does with the user's input, written once for
// every backend: the headless host's widgets are these models; the Qt host's widgets are views
// that show a model's state and hand the user's input to it. A model keeps the truth (position,
// visibility, colours, check state, items, selection ...), checks what code sets (the widget's
// own errors), and raises the widget's notification only when a value set by code differs.
// A backend derives from a model and gives it the site's services and the focus; a view also
// overrides the ...Shown() hooks to show what changed.
//
//   class HeadlessCheckBox : public CheckBoxModel { ... MoveFocusHere() ... };
//   box.SetValue(kChecked);   // on_click; again: nothing
//   box.UserKey(u' ', 0, u' ');   // KeyDown, KeyPress, the box unchecks (on_click), KeyUp
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dremal/framework/control.h"
#include "dremal/framework/host.h"
#include "dremal/framework/keys_and_colors.h"
#include "dremal/framework/widgets.h"

namespace dremal {

class OptionGroup;
class WidgetModelBase;

// What a factory tells a model it creates.
struct WidgetSpec {
  std::u16string name;
  std::optional<int16_t> index;  // in a widget array
  // The frame the widget sits in (nullptr: the control's surface).
  WidgetModelBase* container = nullptr;
  // The option group of that container.
  std::shared_ptr<OptionGroup> group;
  FontPtr font;  // the widget's first font (the ambient font's copy)
  TextBoxStyle text_box;
  int16_t combo_style = kComboDropDown;
  bool sorted = false;
};

class WidgetModelBase {
 public:
  using MouseAction = dremal::MouseAction;

  explicit WidgetModelBase(const WidgetSpec& spec)
      : name_(spec.name), index_(spec.index), container_(spec.container) {}
  virtual ~WidgetModelBase() = default;
  WidgetModelBase(const WidgetModelBase&) = delete;
  WidgetModelBase& operator=(const WidgetModelBase&) = delete;

  virtual Widget& AsWidget() = 0;
  WidgetModelBase* container() const { return container_; }
  // Frames, lines, labels and images take neither the focus nor keys.
  virtual bool TakesFocus() const { return true; }

  // --- the user's input
  // A click: what the widget does with it (check, select, press), then Click.
  virtual void UserClick();
  void UserDblClick();
  void UserMouse(MouseAction action, int16_t button, int16_t shift, float x, float y);
  // One key: the focus comes here, KeyDown, the widget's key-down command (HandleKeyDown),
  // KeyPress for a key that makes a character (KeyAscii 0 keeps it from the widget), the
  // widget's own handling, KeyUp with the key as it was pressed, then the form's handling of
  // Enter and Escape (KeyDone). A view splits it: KeyPressed on the press, KeyReleased on the
  // release.
  void UserKey(int16_t key_code, int16_t shift, std::optional<char16_t> ch);
  void KeyPressed(int16_t key_code, int16_t shift, std::optional<char16_t> ch);
  void KeyReleased(int16_t key_code, int16_t shift);
  // A key that a window of the widget's own handles (a combo box's open list): KeyDown, and
  // KeyPress for a key that makes a character, without the widget's handling; false when a
  // handler kept the key from the widget (KeyCode or KeyAscii set to 0). Its release raises
  // KeyUp only: the form does not see the key.
  bool KeyEventsPressed(int16_t key_code, int16_t shift, std::optional<char16_t> ch);
  void KeyEventsReleased(int16_t key_code, int16_t shift);
  // The user places the caret or selects text (text widgets); others only take the focus.
  virtual void UserSelect(int32_t start, std::optional<int32_t> length);
  virtual void UserDrop(const std::vector<std::u16string>& files) { (void)files; }
  // The user picks item `index` of a list (list and combo boxes; ignored by others). The focus
  // stays where it is; an index the list does not hold changes nothing.
  virtual void UserPick(int16_t index) { (void)index; }
  // The focus left the widget.
  void ReceiveLostFocus();
  // The focus came to the widget.
  void ReceiveGotFocus();

 protected:
  // --- what the backend gives
  virtual HostServices& services() = 0;
  // The user's action moves the focus here (traced by the backend).
  virtual void MoveFocusHere() = 0;
  // A key of the user's is done with here (after its KeyUp): the backend hands it to the
  // widget's form, where Enter and Escape click the default and cancel buttons
  // (FormBase::DialogKey).
  virtual void KeyDone(int16_t key_code, int16_t shift) {
    (void)key_code;
    (void)shift;
  }
  // Whether the widget's form sits in a dialog that takes a plain Enter even from a multi-line
  // text box (FormBase::InDialog).
  virtual bool FormInDialog() const { return false; }

  // --- what the widget does with a key
  // On key-down, after KeyDown (with the key as its handler left it) and before KeyPress: the
  // commands of keys that also make a character (a text box's Ctrl+A, Ctrl+Z).
  virtual void HandleKeyDown(int16_t key_code, int16_t shift) {
    (void)key_code;
    (void)shift;
  }
  // After KeyDown and KeyPress.
  virtual void HandleCharacter(char16_t c) { (void)c; }
  virtual void HandleKey(int16_t key_code, int16_t shift) {
    (void)key_code;
    (void)shift;
  }

  // The widget's key events (KeyDown, KeyPress, KeyUp); nullptr for a widget that has none
  // (images, lines), which takes no keys.
  virtual TextWidget* KeyEvents() { return nullptr; }

  // --- what a view shows again
  virtual void GeometryShown() {}
  virtual void VisibleShown() {}
  virtual void EnabledShown() {}

  std::u16string name_;
  std::optional<int16_t> index_;
  WidgetModelBase* container_;
  float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
};

// The Widget members of a model of interface I.
template <class I>
class WidgetModel : public I, public WidgetModelBase {
 public:
  explicit WidgetModel(const WidgetSpec& spec) : WidgetModelBase(spec) {}
  Widget& AsWidget() override { return *this; }
  const std::u16string& Name() const override { return name_; }
  std::optional<int16_t> Index() const override { return index_; }
  float Left() const override { return left_; }
  float Top() const override { return top_; }
  float Width() const override { return width_; }
  float Height() const override { return height_; }
  void Move(float l, float t, float w, float h) override {
    left_ = l;
    top_ = t;
    width_ = w;
    height_ = h;
    GeometryShown();
  }
  bool Visible() const override { return visible_; }
  void SetVisible(bool v) override {
    visible_ = v;
    VisibleShown();
  }
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool v) override {
    enabled_ = v;
    EnabledShown();
  }
  // Error 5 for a widget that is hidden, disabled or takes no focus.
  void SetFocus() override {
    if (!visible_ || !enabled_ || !TakesFocus()) throw Error::Standard(kErrInvalidCall);
    MoveFocusHere();
  }
};

// Colours and a shared font, for the widgets that show text.
template <class I>
class TextWidgetModel : public WidgetModel<I> {
 public:
  TextWidgetModel(const WidgetSpec& spec, Color back, Color fore)
      : WidgetModel<I>(spec), back_color_(back), fore_color_(fore), font_(spec.font) {}
  TextWidget* KeyEvents() override { return this; }
  Color BackColor() const override { return back_color_; }
  void SetBackColor(Color c) override {
    back_color_ = c;
    ColorsShown();
  }
  Color ForeColor() const override { return fore_color_; }
  void SetForeColor(Color c) override {
    fore_color_ = c;
    ColorsShown();
  }
  FontPtr Font() const override { return font_; }
  void SetFont(FontPtr f) override {
    font_ = std::move(f);
    FontShown();
  }

 protected:
  virtual void ColorsShown() {}
  virtual void FontShown() {}

  Color back_color_;
  Color fore_color_;
  FontPtr font_;
};

// A caption, for the widgets that show one.
template <class I>
class CaptionModel : public TextWidgetModel<I> {
 public:
  using TextWidgetModel<I>::TextWidgetModel;
  std::u16string Caption() const override { return caption_; }
  void SetCaption(TextArg v) override {
    caption_ = std::move(v).text();
    CaptionShown();
  }

 protected:
  virtual void CaptionShown() {}

 private:
  std::u16string caption_;
};

// A caption with its alignment, 0 to kLast; Error 380 for another.
template <class I, int32_t kLast>
class AlignedCaptionModel : public CaptionModel<I> {
 public:
  using CaptionModel<I>::CaptionModel;
  int32_t Alignment() const override { return alignment_; }
  void SetAlignment(int32_t v) override {
    if (v < 0 || v > kLast) throw Error::Standard(kErrInvalidPropertyValue);
    alignment_ = v;
    AlignmentShown();
  }

 protected:
  virtual void AlignmentShown() {}

 private:
  int32_t alignment_ = 0;
};

// The option buttons of one container: selecting one clears the others. The group has one
// Tab stop, as a classic option group has: its selected button, or its first when none is
// selected; the arrow keys move between the others.
class OptionGroup {
 public:
  class Member {
   public:
    virtual ~Member() = default;
    // Cleared because another button of the group was selected: nothing is raised.
    virtual void ClearedByGroup() = 0;
    virtual bool Selected() const = 0;
    // Whether the button is the group's Tab stop: told when it joins and whenever that changes.
    virtual void TabStopShown(bool /*is_tab_stop*/) {}

   private:
    friend class OptionGroup;
    Member* previous_ = nullptr;  // the group's members in the order they joined
    Member* next_ = nullptr;
  };
  // The Tab stop is the first selected member in the order they joined, or the first member.
  // Joining and leaving take constant time unless the stop was the selected member that leaves.
  void Join(Member* m);
  void Leave(Member* m);
  // Clears every member but `selected`.
  void Select(Member* selected);
  // Finds the Tab stop again and tells the old and the new one; members call it when their
  // value changes.
  void ShowTabStop();
  // Tells `m` whether it is the Tab stop: for a view made after its member joined.
  void TellTabStop(Member* m) const { m->TabStopShown(m == stop_); }

 private:
  Member* FirstSelected() const;
  void MoveStop(Member* stop);

  Member* first_ = nullptr;
  Member* last_ = nullptr;
  Member* stop_ = nullptr;
};

}  // namespace dremal
