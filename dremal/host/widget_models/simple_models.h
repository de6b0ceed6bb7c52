// The models of the widgets that hold little more than what they show: a label, an image, a
// command button (a click, Space or Enter presses it), a frame (a caption, a border, and the
// option group of the buttons made in it) and a line (two points, a colour, a width and a
// style). Each checks what code sets with the widget's own error (380 for a value out of range).
#pragma once

#include "dremal/host/widget_models/widget_model.h"

namespace dremal {

class LabelModel : public AlignedCaptionModel<Label, 2> {
 public:
  explicit LabelModel(const WidgetSpec& spec)
      : AlignedCaptionModel(spec, kColorButtonFace, kColorButtonText) {}
  bool TakesFocus() const override { return false; }
};

class ImageModel : public WidgetModel<Image> {
 public:
  explicit ImageModel(const WidgetSpec& spec) : WidgetModel(spec) {}
  int32_t Picture() const override { return picture_; }
  void SetPicture(int32_t id) override {
    picture_ = id;
    PictureShown();
  }
  bool TakesFocus() const override { return false; }

 protected:
  // A view shows the new picture.
  virtual void PictureShown() {}

 private:
  int32_t picture_ = 0;
};

class CommandButtonModel : public CaptionModel<CommandButton> {
 public:
  explicit CommandButtonModel(const WidgetSpec& spec)
      : CaptionModel(spec, kColorButtonFace, kColorButtonText) {}
  bool Default() const override { return default_; }
  void SetDefault(bool v) override {
    default_ = v;
    RolesShown();
  }
  bool Cancel() const override { return cancel_; }
  void SetCancel(bool v) override { cancel_ = v; }

 protected:
  void HandleCharacter(char16_t c) override;
  // A view shows whether the button is the default one.
  virtual void RolesShown() {}

 private:
  bool default_ = false;
  bool cancel_ = false;
};

class FrameModel : public CaptionModel<Frame> {
 public:
  explicit FrameModel(const WidgetSpec& spec)
      : CaptionModel(spec, kColorButtonFace, kColorButtonText),
        group_(std::make_shared<OptionGroup>()) {}
  int16_t BorderStyle() const override { return border_style_; }
  void SetBorderStyle(int16_t v) override;
  bool TakesFocus() const override { return false; }
  // The group of the option buttons made in the frame.
  const std::shared_ptr<OptionGroup>& group() const { return group_; }

 protected:
  virtual void BorderShown() {}

 private:
  std::shared_ptr<OptionGroup> group_;
  int16_t border_style_ = 1;
};

class LineModel : public WidgetModel<Line> {
 public:
  explicit LineModel(const WidgetSpec& spec) : WidgetModel(spec) {}
  float X1() const override { return x1_; }
  float Y1() const override { return y1_; }
  float X2() const override { return x2_; }
  float Y2() const override { return y2_; }
  void SetPoints(float x1, float y1, float x2, float y2) override;
  // The rectangle between the points; Move puts the points at its corners.
  void Move(float l, float t, float w, float h) override;
  Color BorderColor() const override { return border_color_; }
  void SetBorderColor(Color c) override;
  int16_t BorderWidth() const override { return border_width_; }
  void SetBorderWidth(int16_t v) override;
  int16_t BorderStyle() const override { return border_style_; }
  void SetBorderStyle(int16_t v) override;
  bool TakesFocus() const override { return false; }

 protected:
  virtual void LineShown() {}

 private:
  float x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  Color border_color_ = kColorWindowText;
  int16_t border_width_ = 1;
  int16_t border_style_ = 1;
};

}  // namespace dremal
