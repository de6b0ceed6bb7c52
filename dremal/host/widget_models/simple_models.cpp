/*
 * Setters of the small models; a range check comes before the store, so a rejected value leaves
 * the model and its view as they were.
 */
#include "dremal/host/widget_models/simple_models.h"

#include <algorithm>

#include "dremal/host/text_editing.h"

namespace dremal {

namespace {

constexpr int32_t kLastFrameBorder = 1;  // single line
constexpr int32_t kLastLineStyle = 6;    // inside solid
constexpr int16_t kMaxLineWidth = 8192;

}  // namespace

void CommandButtonModel::HandleCharacter(char16_t c) {
  if (c == u' ' || c == kKeyEnter) UserClick();
}

void FrameModel::SetBorderStyle(int16_t v) {
  CheckRange(v, kLastFrameBorder);
  border_style_ = v;
  BorderShown();
}

// The ends keep their order and the rectangle is normalised: (5, 1) to (2, 4) gives left 2, top 1,
// width 3, height 3.
void LineModel::SetPoints(float x1, float y1, float x2, float y2) {
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  left_ = std::min(x1, x2);
  top_ = std::min(y1, y2);
  width_ = std::abs(x2 - x1);
  height_ = std::abs(y2 - y1);
  LineShown();
}

// With positive w and h the line always falls from top left to bottom right; an earlier opposite
// slope is lost.
void LineModel::Move(float l, float t, float w, float h) { SetPoints(l, t, l + w, t + h); }

void LineModel::SetBorderColor(Color c) {
  border_color_ = c;
  LineShown();
}

void LineModel::SetBorderWidth(int16_t v) {
  if (v < 1 || v > kMaxLineWidth) throw Error::Standard(kErrInvalidPropertyValue);
  border_width_ = v;
  LineShown();
}

void LineModel::SetBorderStyle(int16_t v) {
  CheckRange(v, kLastLineStyle);
  border_style_ = v;
  LineShown();
}

}  // namespace dremal
