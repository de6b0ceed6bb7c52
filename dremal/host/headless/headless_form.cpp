#include "dremal/host/headless/headless_form.h"

#include <algorithm>

#include "dremal/framework/error.h"
#include "dremal/framework/number_text.h"
#include "dremal/framework/text.h"
#include "dremal/host/headless/headless_host.h"
#include "dremal/host/headless/headless_widgets.h"

namespace dremal::headless {

// --- HeadlessSite -----------------------------------------------------------------------

HeadlessSite::HeadlessSite(HeadlessForm& form, const ControlClass& cls, std::u16string name)
    : SiteBase(cls, std::move(name)), form_(form) {}

HeadlessSite::~HeadlessSite() { DestroyControl(); }

HeadlessHost& HeadlessSite::host() const { return form_.host(); }

const Ambient& HeadlessSite::ambient() const { return host(); }

void HeadlessSite::PropertyChanged(std::u16string_view property) {
  if (host().tracing()) host().Trace(NotifyLine(name_, property));
}

void HeadlessSite::RaiseEvent(const EventInfo& event, std::span<Variant> args) {
  if (host().tracing()) host().Trace(EventLine(name_, event, args, host().namer()));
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
    : host_(host), name_(std::move(name)), caption_(name_), hwnd_(hwnd), rect_(CheckedRect(rect)) {}

HeadlessForm::~HeadlessForm() {
  focused_ = nullptr;
  sites_.Clear();
}

const MemberTable& HeadlessForm::Members() const {
  static const MemberTable table =
      MemberTableBuilder<HeadlessForm>(u"Form")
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
  host_.Trace("window " + ToUtf8(name_) + " move " + FormatShortest(left) + " " +
              FormatShortest(top));
}

HeadlessSite& HeadlessForm::Place(const ControlClass& cls, std::u16string name,
                                  std::optional<Rect> rect) {
  HeadlessSite& site = sites_.Add(std::move(name), *this, cls);
  site.RunPlacement(rect);
  return site;
}

HeadlessSite& HeadlessForm::Load(const ControlClass& cls, std::u16string name, Rect rect,
                                 const PropertyBag& bag) {
  HeadlessSite& site = sites_.Add(std::move(name), *this, cls);
  site.RunLoad(rect, bag);
  return site;
}

void HeadlessForm::Close() {
  focused_ = nullptr;
  sites_.Close();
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
