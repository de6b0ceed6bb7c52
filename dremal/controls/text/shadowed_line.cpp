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

using S = ShadowedLine;
const Prop<S, int32_t> S::kMode{u"Mode",
                                &S::fields_,
                                &ShadowedLineFields::mode,
                                kFirst.mode,
                                {.enumeration = u"ShadowedLine_Mode"}};
const Prop<S, float> S::kX1{u"X1", &S::line1, &Line::X1, &Line::SetX1, 0};
const Prop<S, float> S::kX2{u"X2", &S::line1, &Line::X2, &Line::SetX2, 0};
const Prop<S, float> S::kY1{u"Y1", &S::line1, &Line::Y1, &Line::SetY1, 0};
const Prop<S, float> S::kY2{u"Y2", &S::line1, &Line::Y2, &Line::SetY2, 0};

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
  static const MemberTable table = [] {
    MemberTableBuilder<T> b(u"ShadowedLine");
    AddProperty(b, T::kMode, &T::Mode, &T::SetMode);
    AddProperty(b, T::kX1, &T::X1, &T::SetX1);
    AddProperty(b, T::kX2, &T::X2, &T::SetX2);
    AddProperty(b, T::kY1, &T::Y1, &T::SetY1);
    AddProperty(b, T::kY2, &T::Y2, &T::SetY2).PersistenceEvents(1);
    return b.Build();
  }();
  return table;
}

void ShadowedLine::SetMode(int32_t v) {
  // A saved mode is read back as a 16-bit number: a value that would not read back is
  // refused here, so every form the control writes can be opened again.
  kMode.Named(*this, [&] { RequireInt16(v); });
  kMode.Set(*this, v);
}

// A set moves Line1 only.
void ShadowedLine::SetX1(float v) { kX1.Set(*this, v); }
void ShadowedLine::SetX2(float v) { kX2.Set(*this, v); }
void ShadowedLine::SetY1(float v) { kY1.Set(*this, v); }
void ShadowedLine::SetY2(float v) { kY2.Set(*this, v); }

void ShadowedLine::InitProperties() { fields_ = kFirst; }

void ShadowedLine::ReadProperties(const PropertyBag& bag) {
  // Saved forms may carry the mode as a 16-bit number; it is kept as a 32-bit one.
  kMode.NamedKey(*this, bag, [&] {
    fields_.mode = ReadSaved(bag, kMode.key(), static_cast<int16_t>(kMode.first()));
  });
}

void ShadowedLine::WriteProperties(PropertyBag& bag) { kMode.Write(*this, bag); }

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
