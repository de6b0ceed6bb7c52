// A form of the Qt host (a top-level window) and the site of each control on it. The site is
// also the host's extender object of the control: it has the host's Name, Left, Top, Width,
// Height and Visible and forwards every other member name to the control. Each control has a
// QWidget of its own on the window, its surface, at the control's position and size; its
// child widgets sit on that surface.
//
//   QtForm& form = host.NewForm(u"Form1");
//   NumInputBox& n1 = form.Place<NumInputBox>(u"n1", Rect{120, 120, 2400, 390});
//   form.on_query_close = [&] { return /* every entry is valid */ true; };
//   form.on_close = [&] { /* the user closes the window: save what is to be kept */ };
//   form.Show();
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/host.h"
#include "dremal/framework/property_bag.h"
#include "dremal/framework/text.h"
#include "dremal/framework/widgets.h"
#include "dremal/host/site_base.h"

class QWidget;

namespace dremal::qt {

class QtHost;
class QtForm;
class FormWindow;

using Rect = dremal::Rect;

class QtSite : public SiteBase {
 public:
  QtSite(QtForm& form, const ControlClass& cls, std::u16string name);
  ~QtSite() override;

  QtForm& form() const { return form_; }
  QtHost& host() const;
  // The control's own widget on the form window; its child widgets sit on it.
  QWidget& surface() const { return *surface_; }

  // --- ControlSite
  const Ambient& ambient() const override;
  void Refresh() override;
  void PropertyChanged(std::u16string_view property) override;
  void RaiseEvent(const EventInfo& event, std::span<Variant> args) override;
  ParentForm* Form() override;
  HostServices& services() override;
  WidgetFactory& widgets() override { return *this; }

  // --- WidgetFactory
  std::unique_ptr<TextBox> CreateTextBox(std::u16string name) override;
  std::unique_ptr<Image> CreateImage(std::u16string name) override;

 protected:
  void GeometryChanged() override { PlaceSurface(); }
  void VisibilityChanged() override;

 private:
  void PlaceSurface();

  QtForm& form_;
  std::unique_ptr<QWidget> surface_;
};

class QtForm : public Object, public ParentForm {
 public:
  QtForm(QtHost& host, std::u16string name, int32_t hwnd, Rect rect);
  ~QtForm() override;

  QtHost& host() const { return host_; }
  const std::u16string& name() const { return name_; }
  QWidget& window() const;

  // --- properties (by name as well)
  const MemberTable& Members() const override;
  std::u16string Caption() const { return caption_; }
  void SetCaption(std::u16string v);
  int32_t hWnd() const override { return hwnd_; }
  // The window's position (of its frame) and the size of its inside, in twips. What was set
  // reads back as it was while the window keeps the pixels it gave; after the user moves or
  // resizes the window, the twips of its new pixels.
  float Left() const override { return CurrentRect().left; }
  void SetLeft(float v) { SetRect({v, Top(), Width(), Height()}); }
  float Top() const override { return CurrentRect().top; }
  void SetTop(float v) { SetRect({Left(), v, Width(), Height()}); }
  float Width() const override { return CurrentRect().width; }
  void SetWidth(float v) { SetRect({Left(), Top(), v, Height()}); }
  float Height() const override { return CurrentRect().height; }
  void SetHeight(float v) { SetRect({Left(), Top(), Width(), v}); }
  bool TopMost() const { return topmost_; }
  void SetTopMost(bool v);
  // The window stays above the others or not (the host's window placement service).
  void SetTopMostState(bool v);
  // A control moves the form (traced as `window FORM move L T`).
  void Move(float left, float top) override;
  std::vector<Object*> Controls() override { return sites_.Objects(); }

  // --- controls
  // Placed as a designer places it: create, InitProperties, Resize, Show. Without a rect the
  // control takes its design size at 0, 0.
  QtSite& Place(const ControlClass& cls, std::u16string name,
                std::optional<Rect> rect = std::nullopt);
  template <class C>
  C& Place(std::u16string name, std::optional<Rect> rect = std::nullopt) {
    return static_cast<C&>(Place(C::Class(), std::move(name), rect).control());
  }
  // Created from saved properties: create, ReadProperties, Resize, Show.
  QtSite& Load(const ControlClass& cls, std::u16string name, Rect rect, const PropertyBag& bag);
  QtSite* Find(std::u16string_view name) const { return sites_.Find(name); }
  const std::vector<std::unique_ptr<QtSite>>& sites() const { return sites_.sites(); }
  // Shows the window and makes it the active one.
  void Show();
  // Ends every control (Terminate) and removes them.
  void Close();

  // Runs first when the user closes the window (its close button, Alt+F4, QWidget::close):
  // false keeps the window open, and so does an error it raises.
  std::function<bool()> on_query_close;
  // Runs when the user closes the window, before it closes.
  std::function<void()> on_close;

 private:
  friend class FormWindow;
  void SetRect(Rect r);
  Rect CurrentRect() const;

  QtHost& host_;
  std::u16string name_;
  std::u16string caption_;
  int32_t hwnd_;
  Rect rect_;
  bool topmost_ = false;
  std::unique_ptr<FormWindow> window_;
  // Declared after the window: the controls go first.
  SiteList<QtSite> sites_;
};

}  // namespace dremal::qt
