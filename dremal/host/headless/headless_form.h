// A headless form and the site of each control on it. The site is also the host's extender
// object of the control (SiteBase): it has the host's Name, Left, Top, Width, Height and
// Visible and forwards every other member name to the control.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/host.h"
#include "dremal/framework/property_bag.h"
#include "dremal/framework/widgets.h"
#include "dremal/host/site_base.h"

namespace dremal::headless {

class HeadlessHost;
class HeadlessForm;
class HeadlessWidgetBase;

using Rect = dremal::Rect;

class HeadlessSite : public SiteBase {
 public:
  HeadlessSite(HeadlessForm& form, const ControlClass& cls, std::u16string name);
  ~HeadlessSite() override;

  HeadlessForm& form() const { return form_; }
  HeadlessHost& host() const;

  // --- ControlSite
  const Ambient& ambient() const override;
  void Refresh() override {}
  void PropertyChanged(std::u16string_view property) override;
  void RaiseEvent(const EventInfo& event, std::span<Variant> args) override;
  ParentForm* Form() override;
  HostServices& services() override;
  WidgetFactory& widgets() override { return *this; }

  // --- WidgetFactory
  std::unique_ptr<TextBox> CreateTextBox(std::u16string name) override;
  std::unique_ptr<Image> CreateImage(std::u16string name) override;

 private:
  HeadlessForm& form_;
};

class HeadlessForm : public Object, public ParentForm {
 public:
  HeadlessForm(HeadlessHost& host, std::u16string name, int32_t hwnd, Rect rect);
  ~HeadlessForm() override;

  HeadlessHost& host() const { return host_; }
  const std::u16string& name() const { return name_; }

  // --- properties (by name as well)
  const MemberTable& Members() const override;
  std::u16string Caption() const { return caption_; }
  void SetCaption(std::u16string v) { caption_ = std::move(v); }
  int32_t hWnd() const override { return hwnd_; }
  float Left() const override { return rect_.left; }
  void SetLeft(float v) { rect_ = CheckedRect({v, rect_.top, rect_.width, rect_.height}); }
  float Top() const override { return rect_.top; }
  void SetTop(float v) { rect_ = CheckedRect({rect_.left, v, rect_.width, rect_.height}); }
  float Width() const override { return rect_.width; }
  void SetWidth(float v) { rect_ = CheckedRect({rect_.left, rect_.top, v, rect_.height}); }
  float Height() const override { return rect_.height; }
  void SetHeight(float v) { rect_ = CheckedRect({rect_.left, rect_.top, rect_.width, v}); }
  bool TopMost() const { return topmost_; }
  void SetTopMost(bool v);
  void SetTopMostState(bool v) { topmost_ = v; }
  // A control moves the form (traced as `window FORM move L T`).
  void Move(float left, float top) override;
  std::vector<Object*> Controls() override { return sites_.Objects(); }

  // --- controls
  // Placed as a designer places it: create, InitProperties, Resize, Show. Without a rect the
  // control takes its design size.
  HeadlessSite& Place(const ControlClass& cls, std::u16string name,
                      std::optional<Rect> rect = std::nullopt);
  // Created from saved properties: create, ReadProperties, Resize, Show.
  HeadlessSite& Load(const ControlClass& cls, std::u16string name, Rect rect,
                     const PropertyBag& bag);
  HeadlessSite* Find(std::u16string_view name) const { return sites_.Find(name); }
  const std::vector<std::unique_ptr<HeadlessSite>>& sites() const { return sites_.sites(); }
  // Ends every control (Terminate) and removes them.
  void Close();

  // --- focus
  HeadlessWidgetBase* focused() const { return focused_; }
  // Moves the focus (traced), then the widget that had it receives LostFocus.
  void MoveFocus(HeadlessWidgetBase* widget);
  // The focus leaves for a window outside the form, then the widget that had it gets LostFocus.
  void Leave();
  // Forgets a widget that is going away.
  void ForgetWidget(HeadlessWidgetBase* widget);

 private:
  void DeliverLostFocus(HeadlessWidgetBase* widget);

  HeadlessHost& host_;
  std::u16string name_;
  std::u16string caption_;
  int32_t hwnd_;
  Rect rect_;
  bool topmost_ = false;
  SiteList<HeadlessSite> sites_;
  HeadlessWidgetBase* focused_ = nullptr;
  int lost_focus_depth_ = 0;
};

}  // namespace dremal::headless
