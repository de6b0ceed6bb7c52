// A form of the Qt host (a top-level window) and the site of each control on it: the form and
// site bases over Qt Widgets. Each control has a QWidget of its own on the window, its surface,
// at the control's position and size; its child widgets sit on that surface, and the user's
// mouse on the surface itself goes to the control's surface handlers.
//
//   QtForm& form = host.NewForm(u"Form1");
//   NumInputBox& n1 = form.Place<NumInputBox>(u"n1", {120, 120, 2400, 390});
//   auto& n2 = form.Place<NumInputBox>(QStringLiteral("n2"));   // a name in UTF-8 or a QString
//   form.on_query_close = [&] { return /* every entry is valid */ true; };
//   form.on_close = [&] { /* the user closes the window: save what is to be kept */ };
//   form.Show();
#pragma once

#include <QString>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/widgets.h"
#include "dremal/host/form_base.h"
#include "dremal/host/site_base.h"

class QWidget;

namespace dremal::qt {

class QtHost;
class QtForm;
class QtWidgetBase;
class FormWindow;

using Rect = dremal::Rect;

class QtSite : public SiteOf<QtForm, QtHost> {
 public:
  QtSite(QtForm& form, const ControlClass& cls, std::u16string name);
  ~QtSite() override;
  // The control's own widget on the form window; its child widgets sit on it.
  QWidget& surface() const { return *surface_; }

  // --- ControlSite
  void Refresh() override;

 protected:
  void GeometryChanged() override { PlaceSurface(); }
  void VisibilityChanged() override;

 private:
  void PlaceSurface();

  std::unique_ptr<QWidget> surface_;
};

// The site whose surface `w` is; nullptr for any other widget.
const QtSite* SiteOfSurface(const QWidget& w);

class QtForm : public FormOf<QtSite, QtHost> {
 public:
  QtForm(HostBase& host, std::u16string name, int32_t hwnd, Rect rect);
  ~QtForm() override;

  QWidget& window() const;

  // Placing a control (FormOf::Place), also with its name as a QString. (Only a QString itself
  // is taken here, so that a string literal still means UTF-8.)
  using FormOf<QtSite, QtHost>::Place;
  template <class C, class S>
    requires std::same_as<S, QString>
  C& Place(const S& name, std::optional<Rect> rect = std::nullopt) {
    return Place<C>(name.toStdU16String(), rect);
  }
  template <class C, class S>
    requires std::same_as<S, QString>
  C& Place(const S& name, Rect rect) {
    return Place<C>(name.toStdU16String(), rect);
  }

  // Left, Top, Width and Height are the window's position (of its frame) and the size of its
  // inside, in twips. What was set reads back as it was while the window keeps the pixels it
  // gave; after the user moves or resizes the window, the twips of its new pixels.

  // Shows the window and makes it the active one.
  void Show();
  void Withdraw() override;

  // Runs first when the user closes the window (its close button, Alt+F4, QWidget::close):
  // false keeps the window open, and so does an error it raises.
  std::function<bool()> on_query_close;
  // Runs when the user closes the window, before it closes.
  std::function<void()> on_close;

  // --- the focus as the trace knows it (the widgets report what Qt does with the focus)
  // The focus moved to `widget` between the form's widgets: traced as `focus ...` unless the
  // trace has it there already; nullptr: to a widget the trace does not name (nothing traced).
  void TraceFocus(QtWidgetBase* widget);
  // The window gave `widget` the focus when it was activated: at the first activation the trace
  // takes it silently (the headless host's form has no focus until a user action); later it is
  // a move that Qt saw no focus events for, as in FocusMovedUnseen.
  void FocusOnActivation(QtWidgetBase& widget);
  // Code moved the focus to `widget` in a window that is not active: Qt only keeps the widget
  // for the window's next activation and sends no focus events, so the move is traced now and
  // the widget that had the focus receives LostFocus, as when the window is active.
  void FocusMovedUnseen(QtWidgetBase& widget);
  // Forgets a widget that is going away.
  void ForgetFocus(const QtWidgetBase* widget);

 protected:
  std::unique_ptr<QtSite> NewSite(const ControlClass& cls, std::u16string name) override;
  Rect CurrentRect() const override;
  void RectChanged() override;
  void CaptionChanged() override;
  void TopMostChanged() override;

 private:
  friend class FormWindow;

  std::unique_ptr<FormWindow> window_;
  QtWidgetBase* traced_focus_ = nullptr;  // where the trace last put the focus
};

}  // namespace dremal::qt
