#include "dremal/host/headless/headless_form.h"

#include <algorithm>

#include "dremal/framework/error.h"
#include "dremal/framework/text.h"
#include "dremal/host/headless/headless_host.h"
#include "dremal/host/headless/headless_widgets.h"
#include "dremal/platform/number_text.h"

namespace dremal::headless {

// --- HeadlessSite -----------------------------------------------------------------------

HeadlessSite::HeadlessSite(HeadlessForm& form, const ControlClass& cls, std::u16string name)
    : form_(form), cls_(cls), name_(std::move(name)), width_(cls.design_width), height_(cls.design_height) {}

HeadlessSite::~HeadlessSite() { DestroyControl(); }

HeadlessHost& HeadlessSite::host() const { return form_.host(); }

void HeadlessSite::CreateControl() { control_ = cls_.create(*this); }

void HeadlessSite::DestroyControl() { control_.reset(); }

const MemberTable& HeadlessSite::Members() const {
  static const MemberTable table = MemberTableBuilder<HeadlessSite>(u"Extender")
                                       .Property(u"Name", &HeadlessSite::Name)
                                       .Property(u"Left", &HeadlessSite::Left, &HeadlessSite::SetLeft)
                                       .Property(u"Top", &HeadlessSite::Top, &HeadlessSite::SetTop)
                                       .Property(u"Width", &HeadlessSite::Width, &HeadlessSite::SetWidth)
                                       .Property(u"Height", &HeadlessSite::Height, &HeadlessSite::SetHeight)
                                       .Property(u"Visible", &HeadlessSite::Visible, &HeadlessSite::SetVisible)
                                       .Build();
  return table;
}

const Ambient& HeadlessSite::ambient() const { return host(); }

void HeadlessSite::SetSize(float width, float height) {
  if (width < 0 || height < 0) throw Error::Standard(kErrInvalidPropertyValue);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  if (control_) control_->Resize();
}

void HeadlessSite::ScaleToContainer(float&, float&) const {
  // The control and its form both measure in twips.
}

void HeadlessSite::PropertyChanged(std::u16string_view property) {
  if (!host().tracing()) return;
  host().Trace("notify " + ToUtf8(name_) + " " + ToUtf8(property));
}

void HeadlessSite::RaiseEvent(const EventInfo& event, std::span<Variant> args) {
  if (!host().tracing()) {
    host().RunEventHandler(name_, event, args);
    return;
  }
  std::string line = "event " + ToUtf8(name_) + "." + ToUtf8(event.name);
  if (!args.empty()) {
    line += '(';
    for (size_t i = 0; i < args.size(); ++i) {
      if (i > 0) line += ", ";
      line += (i < event.params.size() ? ToUtf8(event.params[i].name) : "Arg" + std::to_string(i + 1)) + "=" +
              FormatPlain(args[i], host().namer());
    }
    line += ')';
  }
  host().Trace(line);
  host().RunEventHandler(name_, event, args);
}

ParentForm* HeadlessSite::Form() { return &form_; }

HostServices& HeadlessSite::services() { return host(); }

std::unique_ptr<TextBox> HeadlessSite::CreateTextBox(std::u16string name) {
  auto box = std::make_unique<HeadlessTextBox>(*this, std::move(name));
  box->SetFont(host().Font()->Clone());
  return box;
}

std::unique_ptr<Image> HeadlessSite::CreateImage(std::u16string name) {
  return std::make_unique<HeadlessImage>(*this, std::move(name));
}

// --- HeadlessForm -----------------------------------------------------------------------

HeadlessForm::HeadlessForm(HeadlessHost& host, std::u16string name, int32_t hwnd, Rect rect)
    : host_(host), name_(std::move(name)), caption_(name_), hwnd_(hwnd), rect_(rect) {}

HeadlessForm::~HeadlessForm() {
  focused_ = nullptr;
  sites_.clear();
}

const MemberTable& HeadlessForm::Members() const {
  static const MemberTable table = MemberTableBuilder<HeadlessForm>(u"Form")
                                       .Property(u"Caption", &HeadlessForm::Caption, &HeadlessForm::SetCaption)
                                       .Property(u"Left", &HeadlessForm::Left, &HeadlessForm::SetLeft)
                                       .Property(u"Top", &HeadlessForm::Top, &HeadlessForm::SetTop)
                                       .Property(u"Width", &HeadlessForm::Width, &HeadlessForm::SetWidth)
                                       .Property(u"Height", &HeadlessForm::Height, &HeadlessForm::SetHeight)
                                       .Property(u"hWnd", &HeadlessForm::hWnd)
                                       .Property(u"TopMost", &HeadlessForm::TopMost, &HeadlessForm::SetTopMost)
                                       .Build();
  return table;
}

void HeadlessForm::SetTopMost(bool v) { host_.SetTopMost(*this, v); }

void HeadlessForm::Move(float left, float top) {
  rect_.left = left;
  rect_.top = top;
  host_.Trace("window " + ToUtf8(name_) + " move " + platform::FormatShortest(left) + " " +
              platform::FormatShortest(top));
}

std::vector<Object*> HeadlessForm::Controls() {
  std::vector<Object*> out;
  out.reserve(sites_.size());
  for (auto& s : sites_) out.push_back(s.get());
  return out;
}

void HeadlessForm::CheckNewName(std::u16string_view name) const {
  if (name.empty()) throw Error(kErrInvalidPropertyValue, u"", u"A control needs a name");
  for (const auto& s : sites_) {
    if (EqualsIgnoreCase(s->name(), name)) {
      throw Error(kErrInvalidPropertyValue, u"", u"A control named " + std::u16string(name) + u" is already on the form");
    }
  }
}

HeadlessSite& HeadlessForm::Add(const ControlClass& cls, std::u16string name) {
  CheckNewName(name);
  sites_.push_back(std::make_unique<HeadlessSite>(*this, cls, std::move(name)));
  HeadlessSite& site = *sites_.back();
  try {
    site.CreateControl();
  } catch (...) {
    sites_.pop_back();
    throw;
  }
  return site;
}

HeadlessSite& HeadlessForm::Place(const ControlClass& cls, std::u16string name, std::optional<Rect> rect) {
  HeadlessSite& site = Add(cls, std::move(name));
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

HeadlessSite& HeadlessForm::Load(const ControlClass& cls, std::u16string name, Rect rect, const PropertyBag& bag) {
  HeadlessSite& site = Add(cls, std::move(name));
  site.MoveTo(rect.left, rect.top);
  site.SetSize(rect.width, rect.height);
  Control& c = site.control();
  c.ReadProperties(bag);
  c.Resize();
  c.Show();
  if (host_.UserMode() && cls.invisible_at_run_time) site.SetVisible(false);
  return site;
}

HeadlessSite* HeadlessForm::Find(std::u16string_view name) {
  for (auto& s : sites_) {
    if (EqualsIgnoreCase(s->name(), name)) return s.get();
  }
  return nullptr;
}

void HeadlessForm::Close() {
  for (auto& s : sites_) s->control().Terminate();
  focused_ = nullptr;
  sites_.clear();
}

void HeadlessForm::MoveFocus(HeadlessWidgetBase* widget) {
  if (focused_ == widget) return;
  HeadlessWidgetBase* previous = focused_;
  focused_ = widget;
  if (widget != nullptr) host_.Trace("focus " + widget->TraceName());
  DeliverLostFocus(previous);
}

void HeadlessForm::DeliverLostFocus(HeadlessWidgetBase* widget) {
  // Widgets that keep taking the focus back from each other would never end; past a few
  // nested moves the focus simply stays where it went.
  constexpr int kMaxNestedLostFocus = 8;
  if (widget == nullptr || lost_focus_depth_ >= kMaxNestedLostFocus) return;
  ++lost_focus_depth_;
  try {
    widget->ReceiveLostFocus();
  } catch (...) {
    --lost_focus_depth_;
    throw;
  }
  --lost_focus_depth_;
}

void HeadlessForm::Leave() {
  HeadlessWidgetBase* previous = focused_;
  focused_ = nullptr;
  DeliverLostFocus(previous);
}

void HeadlessForm::ForgetWidget(HeadlessWidgetBase* widget) {
  if (focused_ == widget) focused_ = nullptr;
}

}  // namespace dremal::headless
