/*
 * Runs a control's life on a form: it checks and stores the geometry, drives the creation,
 * property, resize and show steps, and passes notifications and events to the host. CreateControl
 * has to come before RunPlacement or RunLoad, since both use the control unchecked. Geometry
 * changes end in GeometryChanged, and the resized_ flag decides whether a new size also reaches
 * the control at once.
 */
#include "dremal/host/site_base.h"

#include <cmath>

#include "dremal/framework/control.h"
#include "dremal/framework/error.h"
#include "dremal/framework/font.h"
#include "dremal/host/form_base.h"
#include "dremal/host/host_base.h"
#include "dremal/host/trace_format.h"

namespace dremal {

Rect CheckedRect(Rect r) {
  // The finite test is needed beside the sign test because positive infinity passes >= 0.
  const bool size_ok =
      std::isfinite(r.width) && std::isfinite(r.height) && r.width >= 0 && r.height >= 0;
  if (!size_ok || !std::isfinite(r.left) || !std::isfinite(r.top))
    throw Error::Standard(kErrInvalidPropertyValue);
  return r;
}

SiteBase::SiteBase(FormBase& form, const ControlClass& cls, std::u16string name)
    : form_(form),
      cls_(cls),
      name_(std::move(name)),
      width_(cls.design_width),
      height_(cls.design_height) {}

SiteBase::~SiteBase() = default;

HostBase& SiteBase::host() const { return form_.host(); }

void SiteBase::CreateControl() {
  control_ = cls_.create(*this);
  ControlCreated();
}

void SiteBase::PlaceAt(const Rect& rect) {
  (void)CheckedRect(rect);
  left_ = rect.left;
  top_ = rect.top;
  width_ = rect.width;
  height_ = rect.height;
  GeometryChanged();
}

void SiteBase::ResizeAndShow() {
  // Set before the call, so a size the control changes inside its own Resize runs Resize again,
  // while one set in InitProperties is only stored.
  resized_ = true;
  control_->Resize();
  Resized();
  control_->Show();
  if (ambient().UserMode() && cls_.invisible_at_run_time) SetVisible(false);
}

void SiteBase::RunPlacement(const std::optional<Rect>& rect) {
  try {
    if (rect) PlaceAt(*rect);
    control_->InitProperties();
    ResizeAndShow();
  } catch (Error& e) {
    e.NameWhere(name_);
    throw;
  }
}

template <class Step>
void SiteBase::LoadStep(LoadErrors errors, Step step) {
  try {
    step();
  } catch (Error& e) {
    e.NameWhere(name_);
    // Rethrows the same Error, now carrying the control's name; other exception types pass through
    // unnamed in either mode.
    if (errors == LoadErrors::kRaise) throw;
    host().LoadFailed(*this, e);
  }
}

void SiteBase::RunLoad(const Rect& rect, const PropertyBag& bag, LoadErrors errors) {
  try {
    // Outside LoadStep, so a bad rect raises even under kReport, before the control has read
    // anything.
    PlaceAt(rect);
  } catch (Error& e) {
    e.NameWhere(name_);
    throw;
  }
  // A value the control refuses names its key already ("n1.MaxLength"); the rest, the control.
  LoadStep(errors, [&] { control_->ReadProperties(bag); });
  resized_ = true;
  LoadStep(errors, [&] { control_->Resize(); });
  Resized();
  LoadStep(errors, [&] { control_->Show(); });
  // Comes last so that it overrides any visibility set while the properties were read.
  if (ambient().UserMode() && cls_.invisible_at_run_time) SetVisible(false);
}

void SiteBase::UserMouse(MouseAction action, int16_t button, int16_t shift, float x, float y) {
  if (MouseHandler& h = control_->surface.Handler(action)) h(button, shift, x, y);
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
  // This also ends the recursion when a control sets the same size again from its Resize.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  GeometryChanged();
  // control_ is still null while the control's constructor runs. At 1500x800, a height of 300 set
  // during ReadProperties is just stored, and the load's single Resize then sees 1500x300.
  if (control_ && resized_) {
    control_->Resize();
    Resized();
  }
}

void SiteBase::ScaleToContainer(float&, float&) const {
  // The control and its form both measure in twips.
}

const Ambient& SiteBase::ambient() const { return host(); }

void SiteBase::PropertyChanged(std::u16string_view property) {
  if (host().tracing()) host().Trace(NotifyLine(name_, property));
}

void SiteBase::RaiseEvent(const EventInfo& event, std::span<Variant> args) {
  // Traced before the handler runs, so the line shows the arguments as the control raised them.
  if (host().tracing()) host().Trace(EventLine(name_, event, args, host().namer()));
  host().RunEventHandler(name_, event, args);
}

ParentForm* SiteBase::Form() { return &form_; }

HostServices& SiteBase::services() { return host(); }

FontPtr SiteBase::WidgetFont() const { return host().Font()->Clone(); }

}  // namespace dremal
