// ShadowedLine: an etched separator. Two parallel line widgets, a shadow-coloured one (Line1)
// and a highlight-coloured one (Line2) a few twips apart, look like a groove in the form. On
// every resize both lines are stretched over the control's length and the control's thickness
// is forced to 25 twips. It has no value and shows no messages.
//
//   line.SetMode(kShadowedLineVertical);   // takes effect at the next Resize
//   site.SetSize(25, 2000);                // Line1 from (x, 0) to (x, 2000), Line2 8 to its right
//   line.SetY1(15);                        // moves only Line1; Line2 follows at the next Resize
#pragma once

#include <cstdint>
#include <memory>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/control.h"
#include "dremal/framework/enumerations.h"
#include "dremal/framework/property.h"

namespace dremal {

// Values of Mode (ShadowedLine_Mode).
inline constexpr int32_t kShadowedLineHorizontal =
    EnumerationConstant(u"ShadowedLine_Mode", u"Horizonrtal");
inline constexpr int32_t kShadowedLineVertical =
    EnumerationConstant(u"ShadowedLine_Mode", u"Vertical");

// ShadowedLine's saved field; its initialiser is the first value and the saved default.
struct ShadowedLineFields {
  int32_t mode = kShadowedLineHorizontal;
};

class ShadowedLine : public Control {
 public:
  // The thickness every Resize of a horizontal or vertical line gives the control, and the
  // distance of Line2 from Line1 across a horizontal and a vertical line (twips).
  static constexpr float kThickness = 25;
  static constexpr float kHorizontalOffset = 5;
  static constexpr float kVerticalOffset = 8;

  explicit ShadowedLine(ControlSite& site);

  static const ControlClass& Class();
  static const MemberTable& Table();
  const MemberTable& Members() const override { return Table(); }

  int32_t Mode() const { return fields_.mode; }
  // Any 16-bit value is kept (Error 6 outside that range, nothing changes); only 0 and 1
  // place the lines at the next Resize, other values leave the lines and the size alone.
  void SetMode(int32_t v);
  // Line1's end points (twips, in the control's own coordinates). A set moves Line1 only.
  float X1() const { return line1_->X1(); }
  void SetX1(float v);
  float X2() const { return line1_->X2(); }
  void SetX2(float v);
  float Y1() const { return line1_->Y1(); }
  void SetY1(float v);
  float Y2() const { return line1_->Y2(); }
  void SetY2(float v);

  // Mode (saved, ShadowedLine_Mode) and Line1's end points (never saved): shadowed_line.cpp.
  static const Prop<ShadowedLine, int32_t> kMode;
  static const Prop<ShadowedLine, float> kX1;
  static const Prop<ShadowedLine, float> kX2;
  static const Prop<ShadowedLine, float> kY1;
  static const Prop<ShadowedLine, float> kY2;

  void InitProperties() override;
  void ReadProperties(const PropertyBag& bag) override;
  void WriteProperties(PropertyBag& bag) override;
  void Resize() override;
  Widget* FindWidget(std::u16string_view name, std::optional<int16_t> index) override;

  // InitProperties (1), ReadProperties (2) and WriteProperties (3) are declared, never raised.

 private:
  Line& line1() const { return *line1_; }
  void ResizeHorizontal();
  void ResizeVertical();

  ShadowedLineFields fields_;
  std::unique_ptr<Line> line1_;  // shadow
  std::unique_ptr<Line> line2_;  // highlight
};

}  // namespace dremal
