#include "dremal/host/qt/qt_form.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QWidget>
#include <algorithm>
#include <typeinfo>

#include "dremal/framework/control.h"
#include "dremal/host/host_base.h"
#include "dremal/host/qt/qt_accessibility.h"
#include "dremal/host/qt/qt_convert.h"
#include "dremal/host/qt/qt_views.h"
#include "dremal/host/qt/qt_widgets.h"
#include "dremal/host/trace_format.h"

namespace dremal::qt {

// The form's top-level window; it tells the form when the user closes it.
class FormWindow : public QWidget {
 public:
  explicit FormWindow(QtForm& form) : form_(form) {}

 protected:
  void closeEvent(QCloseEvent* e) override {
    if (form_.on_query_close) {
      bool close = false;
      form_.FormBase::host().Guard([&] { close = form_.on_query_close(); });
      if (!close) {
        e->ignore();
        return;
      }
    }
    if (form_.on_close) form_.FormBase::host().Guard(form_.on_close);
    e->accept();
  }
  // The widgets made when first seen are made before the window shows, as the others were:
  // made under a window that is shown, each would post its layouts' events to a long queue.
  void setVisible(bool visible) override {
    if (visible && !isVisible()) {
      for (const auto& site : form_.sites()) site->WindowShowing();
    }
    QWidget::setVisible(visible);
  }
  void showEvent(QShowEvent* e) override {
    NameForAccessibility(form_);
    QWidget::showEvent(e);
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (form_.on_resize) form_.FormBase::host().Guard(form_.on_resize);
  }

 private:
  QtForm& form_;
};

namespace {

// A control's surface: the user's mouse on it, where no child widget is, goes to the control.
// It is known as a surface by its class (SiteOfSurface), and so carries no property or object
// name of its own: it costs what a plain QWidget does.
class SurfaceWidget final : public QWidget {
 public:
  SurfaceWidget(QtSite& site, QWidget* parent) : QWidget(parent), site_(site) {
    setMouseTracking(true);
  }
  const QtSite& site() const { return site_; }

 protected:
  void mousePressEvent(QMouseEvent* e) override { Deliver(MouseAction::kDown, *e, e->button()); }
  void mouseMoveEvent(QMouseEvent* e) override { Deliver(MouseAction::kMove, *e, e->buttons()); }
  void mouseReleaseEvent(QMouseEvent* e) override { Deliver(MouseAction::kUp, *e, e->button()); }

 private:
  void Deliver(MouseAction action, const QMouseEvent& e, Qt::MouseButtons buttons) {
    HostBase& host = site_.SiteBase::host();
    const QPointF p = e.position();
    const auto x = static_cast<float>(p.x()) * host.TwipsPerPixelX();
    const auto y = static_cast<float>(p.y()) * host.TwipsPerPixelY();
    host.Guard(
        [&] { site_.UserMouse(action, MouseButtonBits(buttons), ShiftBits(e.modifiers()), x, y); });
  }

  QtSite& site_;
};

// Whether the control hears the user's mouse on its own area.
bool TakesMouse(const Surface& s) {
  return static_cast<bool>(s.on_mouse_down) || static_cast<bool>(s.on_mouse_move) ||
         static_cast<bool>(s.on_mouse_up);
}

}  // namespace

const QtSite* SiteOfSurface(const QWidget& w) {
  // The class has no subclasses, so its exact type says it (a dynamic_cast walks the whole
  // hierarchy of every other widget asked, a QLineEdit's among them).
  if (typeid(w) != typeid(SurfaceWidget)) return nullptr;
  return &static_cast<const SurfaceWidget&>(w).site();
}

// --- QtSite ------------------------------------------------------------------------------

template <class F>
void QtSite::EachMade(F&& f) const {
  for (QtWidgetBase* w : placed_) {
    if (QWidget* q = w->ShownWidget()) f(*w, *q);
  }
}

QtSite::QtSite(QtForm& form, const ControlClass& cls, std::u16string name)
    : SiteOf(form, cls, std::move(name)) {
  widgets_ = std::make_unique<QtWidgetFactory>(*this);
}

// The control and its widgets go before the surface they sit on.
QtSite::~QtSite() { DestroyControl(); }

void QtSite::ControlCreated() {
  created_ = true;
  if (TakesMouse(control().surface)) MakeSurface();
}

QWidget& QtSite::MakeSurface() {
  if (surface_) return *surface_;
  QWidget& window = form().window();
  QWidget* const bottom = Bottom();
  surface_ = std::make_unique<SurfaceWidget>(*this, &window);
  PlaceSurface();
  // The surface takes the place of the widgets in the window's stacking order.
  if (bottom != nullptr) {
    surface_->stackUnder(bottom);
  } else {
    StackUnderLaterSites(*surface_);
  }
  for (QtWidgetBase* w : placed_) {
    QWidget* q = w->ShownWidget();
    if (q == nullptr) {
      w->PlaceChanged();  // made on the surface when it is to be seen
      continue;
    }
    const QPoint at = q->pos() - origin_;
    q->setParent(surface_.get());
    q->move(at);
    w->ClipToControl(*q);  // the surface clips it now
    // A new parent hides the widget: it shows again as the control shows it.
    q->setVisible(w->WidgetVisible());
  }
  if (!visible_) {
    surface_->hide();
  } else if (window.isVisible()) {
    surface_->show();
  }
  return *surface_;
}

QWidget& QtSite::container() const { return surface_ ? *surface_ : form().window(); }

QRect QtSite::Area() const {
  const HostBase& h = SiteBase::host();
  const int x = ToPixelsX(h, left_), y = ToPixelsY(h, top_);
  return {x, y, std::max(0, ToPixelsX(h, left_ + width_) - x),
          std::max(0, ToPixelsY(h, top_ + height_) - y)};
}

void QtSite::TakeWidget(QtWidgetBase& widget, QWidget* parent) {
  QWidget& window = form().window();
  if (parent != &container()) {
    // In a frame of the control's: the frame places and shows it.
    QWidget* q = widget.ShownWidget();
    if (q != nullptr && parent != nullptr && parent->isVisible()) q->show();
    return;
  }
  if (std::find(placed_.begin(), placed_.end(), &widget) == placed_.end())
    placed_.push_back(&widget);
  if (widget.ShownWidget() == nullptr) return;  // taken again when it is made
  QWidget& q = *widget.ShownWidget();
  // Made after the control was: it goes in the control's place in the stacking order.
  if (created_ && parent == &window) StackUnderLaterSites(q);
  if (ShowsOn(parent)) {
    // A widget made after its window is shown must be shown itself.
    if (parent->isVisible()) q.show();
  } else {
    // Kept hidden when the window shows.
    q.hide();
  }
}

void QtSite::ForgetWidget(const QtWidgetBase& widget) { std::erase(placed_, &widget); }

QWidget* QtSite::ShownBefore(const QtWidgetBase& widget) const {
  const auto at = std::find(placed_.begin(), placed_.end(), &widget);
  for (auto it = std::make_reverse_iterator(at); it != placed_.rend(); ++it) {
    if (QWidget* q = (*it)->ShownWidget()) return q;
  }
  const auto& sites = form().sites();
  auto it = PlaceInForm();
  while (it != sites.begin()) {
    --it;
    if (QWidget* q = (*it)->LastShown()) return q;
  }
  return nullptr;
}

QWidget* QtSite::LastShown() const {
  for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) {
    if (QWidget* q = (*it)->ShownWidget()) return q;
  }
  return nullptr;
}

QPoint QtSite::OffsetOn(const QWidget* parent) const {
  return parent == &form().window() ? origin_ : QPoint();
}

bool QtSite::ShowsOn(const QWidget* parent) const { return visible_ || parent != &form().window(); }

QWidget* QtSite::Bottom() const {
  if (surface_) return surface_.get();
  for (QtWidgetBase* w : placed_) {
    if (QWidget* q = w->ShownWidget()) return q;
  }
  return nullptr;
}

std::vector<std::unique_ptr<QtSite>>::const_iterator QtSite::PlaceInForm() const {
  const auto& sites = form().sites();
  return std::find_if(sites.begin(), sites.end(),
                      [this](const auto& s) { return s.get() == this; });
}

void QtSite::StackUnderLaterSites(QWidget& w) const {
  const auto& sites = form().sites();
  auto it = PlaceInForm();
  if (it == sites.end()) return;  // being added: the last site
  for (++it; it != sites.end(); ++it) {
    if (QWidget* bottom = (*it)->Bottom(); bottom != nullptr) {
      w.stackUnder(bottom);
      return;
    }
  }
}

void QtSite::GeometryChanged() {
  const QPoint was = origin_;
  const QRect area = Area();
  origin_ = area.topLeft();
  if (surface_) {
    PlaceSurface();
    return;
  }
  if (origin_ == was) return;
  const QPoint by = origin_ - was;
  EachMade([by](QtWidgetBase&, QWidget& q) { q.move(q.pos() + by); });
  // A new size clips them after the control's Resize.
}

void QtSite::ClipWidgets() {
  if (surface_) return;
  EachMade([](QtWidgetBase& w, QWidget& q) { w.ClipToControl(q); });
}

void QtSite::VisibilityChanged() {
  if (surface_) {
    surface_->setVisible(visible_);
    return;
  }
  for (QtWidgetBase* w : placed_) {
    if (QWidget* q = w->ShownWidget()) {
      q->setVisible(visible_ && w->WidgetVisible());
    } else {
      w->PlaceChanged();  // made now if it is to be seen
    }
  }
}

void QtSite::WindowShowing() {
  if (surface_) return;  // its widgets hear of their surface's show
  for (QtWidgetBase* w : placed_) {
    if (w->ShownWidget() == nullptr) w->PlaceChanged();
  }
}

void QtSite::PlaceSurface() { surface_->setGeometry(Area()); }

void QtSite::Refresh() {
  if (surface_) {
    surface_->update();
    return;
  }
  EachMade([](QtWidgetBase&, QWidget& q) { q.update(); });
}

// --- QtForm ------------------------------------------------------------------------------

QtForm::QtForm(HostBase& host, std::u16string name, int32_t hwnd, Rect rect)
    : FormOf(host, std::move(name), hwnd, rect) {
  window_ = std::make_unique<FormWindow>(*this);
  MarkFormWindow(*window_);
  // The controls' widgets inherit the ambient font from the window.
  window_->setFont(ToQFont(*host.Font()));
  CaptionChanged();
  RectChanged();
}

// The controls go before the window they sit on.
QtForm::~QtForm() {
  DestroySites();
  window_.reset();
}

QWidget& QtForm::window() const { return *window_; }

std::unique_ptr<QtSite> QtForm::NewSite(const ControlClass& cls, std::u16string name) {
  return std::make_unique<QtSite>(*this, cls, std::move(name));
}

void QtForm::CaptionChanged() { window_->setWindowTitle(ToQString(Caption())); }

void QtForm::RectChanged() {
  const HostBase& h = FormBase::host();
  // Set first: the window's own events report the same pixels and leave the twips alone.
  window_->move(ToPixelsX(h, rect_.left), ToPixelsY(h, rect_.top));
  window_->resize(std::max(1, ToPixelsX(h, rect_.width)), std::max(1, ToPixelsY(h, rect_.height)));
}

Rect QtForm::CurrentRect() const {
  const HostBase& h = FormBase::host();
  const QPoint p = window_->pos();
  const QSize s = window_->size();
  Rect r = rect_;
  if (ToPixelsX(h, r.left) != p.x()) r.left = ToTwipsX(h, p.x());
  if (ToPixelsY(h, r.top) != p.y()) r.top = ToTwipsY(h, p.y());
  if (std::max(1, ToPixelsX(h, r.width)) != s.width()) r.width = ToTwipsX(h, s.width());
  if (std::max(1, ToPixelsY(h, r.height)) != s.height()) r.height = ToTwipsY(h, s.height());
  return r;
}

void QtForm::TopMostChanged() {
  const bool shown = window_->isVisible();
  window_->setWindowFlag(Qt::WindowStaysOnTopHint, TopMost());
  // Changing a window's flags hides it.
  if (shown) window_->show();
}

void QtForm::Show() {
  window_->show();
  window_->activateWindow();
}

void QtForm::Withdraw() { window_->hide(); }

void QtForm::TraceFocus(QtWidgetBase* widget) {
  if (widget == traced_focus_) return;
  traced_focus_ = widget;
  HostBase& h = FormBase::host();
  if (widget != nullptr && h.tracing()) h.Trace(FocusLine(widget->TraceName()));
}

void QtForm::FocusOnActivation(QtWidgetBase& widget) {
  if (traced_focus_ == nullptr) {
    traced_focus_ = &widget;
    return;
  }
  FocusMovedUnseen(widget);
}

void QtForm::FocusMovedUnseen(QtWidgetBase& widget) {
  QtWidgetBase* previous = traced_focus_;
  if (previous == &widget) return;
  TraceFocus(&widget);
  if (previous != nullptr) previous->RaiseLostFocus();
}

void QtForm::ForgetFocus(const QtWidgetBase* widget) {
  if (traced_focus_ == widget) traced_focus_ = nullptr;
}

}  // namespace dremal::qt
