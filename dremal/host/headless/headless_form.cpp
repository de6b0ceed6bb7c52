/*
 * Keeps track of the widget that has the focus on a form and notifies the one that loses it. The
 * pointer does not own the widget, so it is cleared before widgets are destroyed.
 */
#include "dremal/host/headless/headless_form.h"

#include "dremal/host/headless/headless_host.h"
#include "dremal/host/headless/headless_widgets.h"
#include "dremal/host/trace_format.h"

namespace dremal::headless {

// --- HeadlessSite -----------------------------------------------------------------------

HeadlessSite::HeadlessSite(HeadlessForm& form, const ControlClass& cls, std::u16string name)
    : SiteOf(form, cls, std::move(name)) {
  widgets_ = std::make_unique<HeadlessWidgetFactory>(*this);
}

// The control goes first, while the form link in the base still works, because the destructors of
// its widgets call ForgetWidget through it.
HeadlessSite::~HeadlessSite() { DestroyControl(); }

// --- HeadlessForm -----------------------------------------------------------------------

HeadlessForm::~HeadlessForm() {
  focused_ = nullptr;
  // Done here and not left to the base, because dying widgets still access focused_.
  DestroySites();
}

std::unique_ptr<HeadlessSite> HeadlessForm::NewSite(const ControlClass& cls, std::u16string name) {
  return std::make_unique<HeadlessSite>(*this, cls, std::move(name));
}

void HeadlessForm::Close() {
  focused_ = nullptr;
  FormOf::Close();
}

void HeadlessForm::MoveFocus(HeadlessWidgetBase* widget) {
  if (focused_ == widget) return;
  HeadlessWidgetBase* previous = focused_;
  // Set before LostFocus is delivered, so a handler already sees the new focus.
  focused_ = widget;
  if (widget != nullptr && host().tracing()) host().Trace(FocusLine(widget->TraceName()));
  DeliverLostFocus(previous);
}

void HeadlessForm::DeliverLostFocus(HeadlessWidgetBase* widget) {
  if (widget != nullptr) host().DeliverLostFocus([widget] { widget->ReceiveLostFocus(); });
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
