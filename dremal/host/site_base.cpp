#include "dremal/host/site_base.h"

#include <cmath>

#include "dremal/framework/control.h"
#include "dremal/framework/error.h"

namespace dremal {

Rect CheckedRect(Rect r) {
  const bool size_ok =
      std::isfinite(r.width) && std::isfinite(r.height) && r.width >= 0 && r.height >= 0;
  if (!size_ok || !std::isfinite(r.left) || !std::isfinite(r.top))
    throw Error::Standard(kErrInvalidPropertyValue);
  return r;
}

SiteBase::SiteBase(const ControlClass& cls, std::u16string name)
    : cls_(cls), name_(std::move(name)), width_(cls.design_width), height_(cls.design_height) {}

SiteBase::~SiteBase() = default;

void SiteBase::CreateControl() { control_ = cls_.create(*this); }

void SiteBase::RunPlacement(const std::optional<Rect>& rect) {
  if (rect) {
    MoveTo(rect->left, rect->top);
    SetSize(rect->width, rect->height);
  }
  control_->InitProperties();
  control_->Resize();
  control_->Show();
  if (ambient().UserMode() && cls_.invisible_at_run_time) SetVisible(false);
}

void SiteBase::RunLoad(const Rect& rect, const PropertyBag& bag) {
  MoveTo(rect.left, rect.top);
  SetSize(rect.width, rect.height);
  control_->ReadProperties(bag);
  control_->Resize();
  control_->Show();
  if (ambient().UserMode() && cls_.invisible_at_run_time) SetVisible(false);
}

const MemberTable& SiteBase::Members() const {
  static const MemberTable table =
      MemberTableBuilder<SiteBase>(u"Extender")
          .Property(u"Name", &SiteBase::Name)
          .Property(u"Left", &SiteBase::Left, &SiteBase::SetLeft)
          .Property(u"Top", &SiteBase::Top, &SiteBase::SetTop)
          .Property(u"Width", &SiteBase::Width, &SiteBase::SetWidth)
          .Property(u"Height", &SiteBase::Height, &SiteBase::SetHeight)
          .Property(u"Visible", &SiteBase::Visible, &SiteBase::SetVisible)
          .Build();
  return table;
}

void SiteBase::SetVisible(bool v) {
  visible_ = v;
  VisibilityChanged();
}

void SiteBase::MoveTo(float left, float top) {
  (void)CheckedRect({left, top, width_, height_});
  left_ = left;
  top_ = top;
  GeometryChanged();
}

void SiteBase::SetSize(float width, float height) {
  (void)CheckedRect({left_, top_, width, height});
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  GeometryChanged();
  if (control_) control_->Resize();
}

void SiteBase::ScaleToContainer(float&, float&) const {
  // The control and its form both measure in twips.
}

}  // namespace dremal
