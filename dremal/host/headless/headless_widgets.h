// The headless host's widgets: in-memory widgets with the exact semantics the controls rely
// on, and the user actions the runner drives them with (typing, keys, selection, clicks,
// mouse events, dropped files).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dremal/framework/control.h"
#include "dremal/framework/widgets.h"
#include "dremal/host/text_editing.h"

namespace dremal::headless {

class HeadlessSite;

// State and user actions shared by every headless widget.
class HeadlessWidgetBase {
 public:
  HeadlessWidgetBase(HeadlessSite& owner, std::u16string name)
      : owner_(owner), name_(std::move(name)) {}
  virtual ~HeadlessWidgetBase();

  virtual Widget& AsWidget() = 0;
  HeadlessSite& owner() const { return owner_; }
  // "n1.txtInput"; a plain host control's own widget is named as the control ("b1").
  std::string TraceName() const;

  void UserClick();
  void UserDblClick();
  using MouseAction = dremal::MouseAction;
  void UserMouse(MouseAction action, int16_t button, int16_t shift, float x, float y);
  // A key pressed while the widget has the focus; `ch` is the character it makes, if any.
  virtual void UserKey(int16_t key_code, int16_t shift, std::optional<char16_t> ch);
  virtual void UserSelect(int32_t start, std::optional<int32_t> length);
  virtual void UserDrop(const std::vector<std::u16string>& files);
  // Raised when the focus leaves the widget.
  void ReceiveLostFocus();

 protected:
  void MoveFocusHere();

  HeadlessSite& owner_;
  std::u16string name_;
  float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  Color back_color_ = 0x80000005;
  Color fore_color_ = 0x80000008;
  FontPtr font_;
};

template <class I>
class HeadlessWidget : public I, public HeadlessWidgetBase {
 public:
  using HeadlessWidgetBase::HeadlessWidgetBase;
  Widget& AsWidget() override { return *this; }
  const std::u16string& Name() const override { return name_; }
  float Left() const override { return left_; }
  float Top() const override { return top_; }
  float Width() const override { return width_; }
  float Height() const override { return height_; }
  void Move(float l, float t, float w, float h) override {
    left_ = l;
    top_ = t;
    width_ = w;
    height_ = h;
  }
  bool Visible() const override { return visible_; }
  void SetVisible(bool v) override { visible_ = v; }
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool v) override { enabled_ = v; }
  void SetFocus() override;
};

template <class I>
class HeadlessTextWidget : public HeadlessWidget<I> {
 public:
  using HeadlessWidget<I>::HeadlessWidget;
  Color BackColor() const override { return this->back_color_; }
  void SetBackColor(Color c) override { this->back_color_ = c; }
  Color ForeColor() const override { return this->fore_color_; }
  void SetForeColor(Color c) override { this->fore_color_ = c; }
  FontPtr Font() const override { return this->font_; }
  void SetFont(FontPtr f) override { this->font_ = std::move(f); }
};

class HeadlessTextBox : public HeadlessTextWidget<TextBox> {
 public:
  HeadlessTextBox(HeadlessSite& owner, std::u16string name);

  const std::u16string& Text() const override { return text_; }
  void SetText(std::u16string text) override;
  int32_t SelStart() const override { return sel_start_; }
  void SetSelStart(int32_t v) override;
  int32_t SelLength() const override { return sel_length_; }
  void SetSelLength(int32_t v) override;
  std::u16string SelText() const override;
  void SetSelText(std::u16string text) override;
  int32_t MaxLength() const override { return max_length_; }
  void SetMaxLength(int32_t v) override;
  int32_t Alignment() const override { return alignment_; }
  void SetAlignment(int32_t v) override;
  int32_t IMEMode() const override { return ime_mode_; }
  void SetIMEMode(int32_t v) override { ime_mode_ = v; }
  void SetBuiltInClipboardKeys(bool on) override { builtin_clipboard_ = on; }

  void UserKey(int16_t key_code, int16_t shift, std::optional<char16_t> ch) override;
  void UserSelect(int32_t start, std::optional<int32_t> length) override;
  void UserDrop(const std::vector<std::u16string>& files) override;

 private:
  // The box's own handling of a character that reached it.
  void HandleCharacter(char16_t c);
  void HandleKey(int16_t key_code, int16_t shift);
  void Apply(const std::optional<TextEdit>& edit);
  void Replace(int32_t start, int32_t length, std::u16string_view with);

  std::u16string text_;
  int32_t sel_start_ = 0;
  int32_t sel_length_ = 0;
  int32_t max_length_ = 0;
  int32_t alignment_ = 0;
  int32_t ime_mode_ = 0;
  bool builtin_clipboard_ = true;
};

class HeadlessImage : public HeadlessWidget<Image> {
 public:
  using HeadlessWidget<Image>::HeadlessWidget;
  int32_t Picture() const override { return picture_; }
  void SetPicture(int32_t id) override { picture_ = id; }

 private:
  int32_t picture_ = 0;
};

class HeadlessCommandButton : public HeadlessTextWidget<CommandButton> {
 public:
  using HeadlessTextWidget<CommandButton>::HeadlessTextWidget;
  std::u16string Caption() const override { return caption_; }
  void SetCaption(std::u16string v) override { caption_ = std::move(v); }

 private:
  std::u16string caption_;
};

}  // namespace dremal::headless
