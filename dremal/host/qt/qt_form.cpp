#include "dremal/host/qt/qt_form.h"

#include <QCloseEvent>
#include <QWidget>
#include <cmath>

#include "dremal/framework/error.h"
#include "dremal/framework/font.h"
#include "dremal/framework/number_text.h"
#include "dremal/framework/text.h"
#include "dremal/host/qt/qt_convert.h"
#include "dremal/host/qt/qt_host.h"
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
      form_.host().Guard([&] { close = form_.on_query_close(); });
      if (!close) {
        e->ignore();
        return;
      }
    }
    if (form_.on_close) form_.host().Guard(form_.on_close);
    e->accept();
  }

 private:
  QtForm& form_;
};

// --- QtSite ------------------------------------------------------------------------------

QtSite::QtSite(QtForm& form, const ControlClass& cls, std::u16string name)
    : SiteBase(cls, std::move(name)),
      form_(form),
      surface_(std::make_unique<QWidget>(&form.window())) {
  PlaceSurface();
  if (form.window().isVisible()) surface_->show();
}

// The control and its widgets go before the surface they sit on.
QtSite::~QtSite() { DestroyControl(); }

QtHost& QtSite::host() const { return form_.host(); }

void QtSite::VisibilityChanged() { surface_->setVisible(visible_); }

void QtSite::PlaceSurface() {
  const QtHost& h = host();
  const int x = h.ToPixelsX(left_), y = h.ToPixelsY(top_);
  surface_->setGeometry(x, y, std::max(0, h.ToPixelsX(left_ + width_) - x),
                        std::max(0, h.ToPixelsY(top_ + height_) - y));
}

const Ambient& QtSite::ambient() const { return host(); }

void QtSite::Refresh() { surface_->update(); }

void QtSite::PropertyChanged(std::u16string_view property) {
  if (host().tracing()) host().Trace(NotifyLine(name_, property));
}

void QtSite::RaiseEvent(const EventInfo& event, std::span<Variant> args) {
  if (host().tracing()) host().Trace(EventLine(name_, event, args, {}));
}

ParentForm* QtSite::Form() { return &form_; }

HostServices& QtSite::services() { return host(); }

std::unique_ptr<TextBox> QtSite::CreateTextBox(std::u16string name) {
  auto box = std::make_unique<QtTextBox>(*this, std::move(name), surface_.get());
  box->SetFont(host().Font()->Clone());
  return box;
}

std::unique_ptr<Image> QtSite::CreateImage(std::u16string name) {
  return std::make_unique<QtImage>(*this, std::move(name), surface_.get());
}

// --- QtForm ------------------------------------------------------------------------------

QtForm::QtForm(QtHost& host, std::u16string name, int32_t hwnd, Rect rect)
    : host_(host), name_(std::move(name)), caption_(name_), hwnd_(hwnd), rect_(rect) {
  window_ = std::make_unique<FormWindow>(*this);
  // The controls' widgets inherit the ambient font from the window.
  window_->setFont(ToQFont(*host_.Font()));
  window_->setWindowTitle(ToQString(caption_));
  SetRect(rect);
}

QtForm::~QtForm() {
  sites_.Clear();
  window_.reset();
}

QWidget& QtForm::window() const { return *window_; }

const MemberTable& QtForm::Members() const {
  static const MemberTable table = MemberTableBuilder<QtForm>(u"Form")
                                       .Property(u"Caption", &QtForm::Caption, &QtForm::SetCaption)
                                       .Property(u"Left", &QtForm::Left, &QtForm::SetLeft)
                                       .Property(u"Top", &QtForm::Top, &QtForm::SetTop)
                                       .Property(u"Width", &QtForm::Width, &QtForm::SetWidth)
                                       .Property(u"Height", &QtForm::Height, &QtForm::SetHeight)
                                       .Property(u"hWnd", &QtForm::hWnd)
                                       .Property(u"TopMost", &QtForm::TopMost, &QtForm::SetTopMost)
                                       .Build();
  return table;
}

void QtForm::SetCaption(std::u16string v) {
  caption_ = std::move(v);
  window_->setWindowTitle(ToQString(caption_));
}

void QtForm::SetRect(Rect r) {
  rect_ = CheckedRect(r);
  // Set first: the window's own events report the same pixels and leave the twips alone.
  window_->move(host_.ToPixelsX(r.left), host_.ToPixelsY(r.top));
  window_->resize(std::max(1, host_.ToPixelsX(r.width)), std::max(1, host_.ToPixelsY(r.height)));
}

Rect QtForm::CurrentRect() const {
  const QPoint p = window_->pos();
  const QSize s = window_->size();
  Rect r = rect_;
  if (host_.ToPixelsX(r.left) != p.x()) r.left = host_.ToTwipsX(p.x());
  if (host_.ToPixelsY(r.top) != p.y()) r.top = host_.ToTwipsY(p.y());
  if (std::max(1, host_.ToPixelsX(r.width)) != s.width()) r.width = host_.ToTwipsX(s.width());
  if (std::max(1, host_.ToPixelsY(r.height)) != s.height()) r.height = host_.ToTwipsY(s.height());
  return r;
}

void QtForm::SetTopMost(bool v) { host_.SetTopMost(*this, v); }

void QtForm::SetTopMostState(bool v) {
  topmost_ = v;
  const bool shown = window_->isVisible();
  window_->setWindowFlag(Qt::WindowStaysOnTopHint, v);
  // Changing a window's flags hides it.
  if (shown) window_->show();
}

void QtForm::Move(float left, float top) {
  SetRect({left, top, Width(), Height()});
  if (host_.tracing()) {
    host_.Trace("window " + ToUtf8(name_) + " move " + FormatShortest(left) + " " +
                FormatShortest(top));
  }
}

QtSite& QtForm::Place(const ControlClass& cls, std::u16string name, std::optional<Rect> rect) {
  QtSite& site = sites_.Add(std::move(name), *this, cls);
  site.RunPlacement(rect);
  return site;
}

QtSite& QtForm::Load(const ControlClass& cls, std::u16string name, Rect rect,
                     const PropertyBag& bag) {
  QtSite& site = sites_.Add(std::move(name), *this, cls);
  site.RunLoad(rect, bag);
  return site;
}

void QtForm::Show() {
  window_->show();
  window_->activateWindow();
}

void QtForm::Close() { sites_.Close(); }

}  // namespace dremal::qt
