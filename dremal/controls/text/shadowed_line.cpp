#include "dremal/controls/text/shadowed_line.h"

#include <cstdint>

#include "dremal/framework/error.h"
#include "dremal/framework/keys_and_colors.h"

namespace dremal {

namespace {

constexpr int32_t kToolboxPicture = 30005;
// The control's design surface, and where the lines are designed on it.
constexpr float kDesignWidth = 4395, kDesignHeight = 30;
constexpr float kDesignLength = 4320;
constexpr float kLine1DesignY = 5, kLine2DesignY = 0;

const ShadowedLineFields kFirst;

void PlaceDesigned(Line& line, float y, Color colour) {
  line.SetPoints(0, y, kDesignLength, y);
  line.SetBorderColor(colour);
}

}  // namespace

ShadowedLine::ShadowedLine(ControlSite& host_site)
    : Control(host_site),
      line1_(host_site.widgets().CreateLine(u"Line1")),
      line2_(host_site.widgets().CreateLine(u"Line2")) {
  PlaceDesigned(*line1_, kLine1DesignY, kColorButtonShadow);
  PlaceDesigned(*line2_, kLine2DesignY, kColorButtonHighlight);
}

const ControlClass& ShadowedLine::Class() {
  static const ControlClass c =
      ClassOf<ShadowedLine>(u"ShadowedLine", kDesignWidth, kDesignHeight, kToolboxPicture);
  return c;
}

const MemberTable& ShadowedLine::Table() {
  using T = ShadowedLine;
  static const MemberTable table = MemberTableBuilder<T>(u"ShadowedLine")
                                       .Property(u"Mode", &T::Mode, &T::SetMode)
                                       .AsEnum(u"ShadowedLine_Mode")
                                       .Property(u"X1", &T::X1, &T::SetX1)
                                       .Property(u"X2", &T::X2, &T::SetX2)
                                       .Property(u"Y1", &T::Y1, &T::SetY1)
                                       .Property(u"Y2", &T::Y2, &T::SetY2)
                                       .PersistenceEvents(1)
                                       .Build();
  return table;
}

void ShadowedLine::SetMode(int32_t v) {
  // A saved mode is read back as a 16-bit number: a value that would not read back is
  // refused here, so every form the control writes can be opened again.
  RequireInt16(v);
  fields_.mode = v;
  Changed(u"Mode");
}

void ShadowedLine::SetEnd(void (Line::*set)(float), float v, std::u16string_view property) {
  (line1_.get()->*set)(v);
  Changed(property);
}

void ShadowedLine::SetX1(float v) { SetEnd(&Line::SetX1, v, u"X1"); }
void ShadowedLine::SetX2(float v) { SetEnd(&Line::SetX2, v, u"X2"); }
void ShadowedLine::SetY1(float v) { SetEnd(&Line::SetY1, v, u"Y1"); }
void ShadowedLine::SetY2(float v) { SetEnd(&Line::SetY2, v, u"Y2"); }

void ShadowedLine::InitProperties() { fields_ = kFirst; }

void ShadowedLine::ReadProperties(const PropertyBag& bag) {
  // Saved forms may carry the mode as a 16-bit number; it is kept as a 32-bit one.
  fields_.mode = ReadSaved(bag, u"Mode", static_cast<int16_t>(kFirst.mode));
}

void ShadowedLine::WriteProperties(PropertyBag& bag) {
  WriteSaved(bag, u"Mode", fields_.mode, kFirst.mode);
}

void ShadowedLine::Resize() {
  if (fields_.mode == kShadowedLineHorizontal) {
    ResizeHorizontal();
  } else if (fields_.mode == kShadowedLineVertical) {
    ResizeVertical();
  }
}

void ShadowedLine::ResizeHorizontal() {
  const float w = site().Width();
  Line& a = *line1_;
  a.SetPoints(0, a.Y1(), w, a.Y2());
  line2_->SetPoints(0, a.Y1() + kHorizontalOffset, w, a.Y2() + kHorizontalOffset);
  // A changed height makes the host resize the control again, which finds the same values.
  site().SetSize(site().Width(), kThickness);
}

void ShadowedLine::ResizeVertical() {
  const float h = site().Height();
  Line& a = *line1_;
  a.SetPoints(a.X1(), 0, a.X1(), h);
  const float x = a.X1() + kVerticalOffset;
  line2_->SetPoints(x, 0, x, h);
  site().SetSize(kThickness, site().Height());
}

Widget* ShadowedLine::FindWidget(std::u16string_view name, std::optional<int16_t> index) {
  return MatchWidget(name, index, {line1_.get(), line2_.get()});
}

}  // namespace dremal
