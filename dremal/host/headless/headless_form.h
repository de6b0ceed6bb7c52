// A headless form and the site of each control on it: the form and site bases in memory, with
// the headless host's focus (no widget has it until a user action or SetFocus moves it there).
//
//   HeadlessForm& form = host.NewForm(u"Form1");
//   HeadlessSite& n1 = form.Place(*FindControlClass(u"NumInputBox"), u"n1");
//   form.MoveFocus(&dynamic_cast<HeadlessWidgetBase&>(*n1.control().FirstWidget()));
#pragma once

#include <memory>
#include <string>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/widgets.h"
#include "dremal/host/form_base.h"
#include "dremal/host/site_base.h"

namespace dremal::headless {

class HeadlessHost;
class HeadlessForm;
class HeadlessWidgetBase;

using Rect = dremal::Rect;

class HeadlessSite : public SiteOf<HeadlessForm, HeadlessHost> {
 public:
  HeadlessSite(HeadlessForm& form, const ControlClass& cls, std::u16string name);
  ~HeadlessSite() override;
};

class HeadlessForm : public FormOf<HeadlessSite, HeadlessHost> {
 public:
  using FormOf::FormOf;
  ~HeadlessForm() override;

  void Close() override;

  // --- focus
  HeadlessWidgetBase* focused() const { return focused_; }
  // Moves the focus (traced), then the widget that had it receives LostFocus.
  void MoveFocus(HeadlessWidgetBase* widget);
  // The focus leaves for a window outside the form, then the widget that had it gets LostFocus.
  void Leave();
  // Forgets a widget that is going away.
  void ForgetWidget(HeadlessWidgetBase* widget);

 protected:
  std::unique_ptr<HeadlessSite> NewSite(const ControlClass& cls, std::u16string name) override;

 private:
  void DeliverLostFocus(HeadlessWidgetBase* widget);

  HeadlessWidgetBase* focused_ = nullptr;
};

}  // namespace dremal::headless
