#include "dremal/host/qt/qt_form.h"

#include <QCloseEvent>
#include <QWidget>
#include <cmath>

#include "dremal/framework/error.h"
#include "dremal/framework/font.h"
#include "dremal/framework/text.h"
#include "dremal/host/headless/trace_format.h"
#include "dremal/host/qt/qt_convert.h"
#include "dremal/host/qt/qt_host.h"
#include "dremal/host/qt/qt_widgets.h"
#include "dremal/platform/number_text.h"

namespace dremal::qt {

// The form's top-level window; it tells the form when the user closes it.
class FormWindow : public QWidget {
 public:
  explicit FormWindow(QtForm& form) : form_(form) {}

 protected:
  void closeEvent(QCloseEvent* e) override {
    if (form_.on_close) form_.host().Guard(form_.on_close);
    e->accept();
  }

 private:
  QtForm& form_;
};

// --- QtSite ------------------------------------------------------------------------------

QtSite::QtSite(QtForm& form, const ControlClass& cls, std::u16string name)
    : form_(form),
      cls_(cls),
      name_(std::move(name)),
      width_(cls.design_width),
      height_(cls.design_height),
      surface_(std::make_unique<QWidget>(&form.window())) {
  PlaceSurface();
  if (form.window().isVisible()) surface_->show();
}

QtSite::~QtSite() { DestroyControl(); }

QtHost& QtSite::host() const { return form_.host(); }

void QtSite::CreateControl() { control_ = cls_.create(*this); }

void QtSite::DestroyControl() { control_.reset(); }

const MemberTable& QtSite::Members() const {
  static const MemberTable table = MemberTableBuilder<QtSite>(u"Extender")
                                       .Property(u"Name", &QtSite::Name)
                                       .Property(u"Left", &QtSite::Left, &QtSite::SetLeft)
                                       .Property(u"Top", &QtSite::Top, &QtSite::SetTop)
                                       .Property(u"Width", &QtSite::Width, &QtSite::SetWidth)
                                       .Property(u"Height", &QtSite::Height, &QtSite::SetHeight)
                                       .Property(u"Visible", &QtSite::Visible, &QtSite::SetVisible)
                                       .Build();
  return table;
}

void QtSite::SetVisible(bool v) {
  visible_ = v;
  surface_->setVisible(v);
}

void QtSite::MoveTo(float left, float top) {
  left_ = left;
  top_ = top;
  PlaceSurface();
}

void QtSite::PlaceSurface() {
  const QtHost& h = host();
  const int x = h.ToPixelsX(left_), y = h.ToPixelsY(top_);
  surface_->setGeometry(x, y, std::max(0, h.ToPixelsX(left_ + width_) - x),
                        std::max(0, h.ToPixelsY(top_ + height_) - y));
}

const Ambient& QtSite::ambient() const { return host(); }

void QtSite::SetSize(float width, float height) {
  if (width < 0 || height < 0) throw Error::Standard(kErrInvalidPropertyValue);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  PlaceSurface();
  if (control_) control_->Resize();
}

void QtSite::ScaleToContainer(float&, float&) const {
  // The control and its form both measure in twips.
}

void QtSite::Refresh() { surface_->update(); }

void QtSite::PropertyChanged(std::u16string_view property) {
  if (host().tracing()) host().Trace("notify " + ToUtf8(name_) + " " + ToUtf8(property));
}

void QtSite::RaiseEvent(const EventInfo& event, std::span<Variant> args) {
  if (!host().tracing()) return;
  std::string line = "event " + ToUtf8(name_) + "." + ToUtf8(event.name);
  if (!args.empty()) {
    line += '(';
    for (size_t i = 0; i < args.size(); ++i) {
      if (i > 0) line += ", ";
      line +=
          (i < event.params.size() ? ToUtf8(event.params[i].name) : "Arg" + std::to_string(i + 1)) +
          "=" + headless::FormatPlain(args[i], {});
    }
    line += ')';
  }
  host().Trace(line);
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
  by_name_.clear();
  sites_.clear();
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
  rect_ = r;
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
    host_.Trace("window " + ToUtf8(name_) + " move " + platform::FormatShortest(left) + " " +
                platform::FormatShortest(top));
  }
}

std::vector<Object*> QtForm::Controls() {
  std::vector<Object*> out;
  out.reserve(sites_.size());
  for (auto& s : sites_) out.push_back(s.get());
  return out;
}

void QtForm::CheckNewName(std::u16string_view name) const {
  if (name.empty()) throw Error(kErrInvalidPropertyValue, u"", u"A control needs a name");
  if (by_name_.find(name) != by_name_.end()) {
    throw Error(kErrInvalidPropertyValue, u"",
                u"A control named " + std::u16string(name) + u" is already on the form");
  }
}

QtSite& QtForm::Add(const ControlClass& cls, std::u16string name) {
  CheckNewName(name);
  sites_.push_back(std::make_unique<QtSite>(*this, cls, std::move(name)));
  QtSite& site = *sites_.back();
  try {
    site.CreateControl();
  } catch (...) {
    sites_.pop_back();
    throw;
  }
  by_name_.emplace(site.name(), &site);
  return site;
}

QtSite& QtForm::Place(const ControlClass& cls, std::u16string name, std::optional<Rect> rect) {
  QtSite& site = Add(cls, std::move(name));
  if (rect) {
    site.MoveTo(rect->left, rect->top);
    site.SetSize(rect->width, rect->height);
  }
  Control& c = site.control();
  c.InitProperties();
  c.Resize();
  c.Show();
  if (host_.UserMode() && cls.invisible_at_run_time) site.SetVisible(false);
  return site;
}

QtSite& QtForm::Load(const ControlClass& cls, std::u16string name, Rect rect,
                     const PropertyBag& bag) {
  QtSite& site = Add(cls, std::move(name));
  site.MoveTo(rect.left, rect.top);
  site.SetSize(rect.width, rect.height);
  Control& c = site.control();
  c.ReadProperties(bag);
  c.Resize();
  c.Show();
  if (host_.UserMode() && cls.invisible_at_run_time) site.SetVisible(false);
  return site;
}

QtSite* QtForm::Find(std::u16string_view name) {
  const auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second;
}

void QtForm::Show() {
  window_->show();
  window_->activateWindow();
}

void QtForm::Close() {
  for (auto& s : sites_) s->control().Terminate();
  by_name_.clear();
  sites_.clear();
}

}  // namespace dremal::qt
