// A form of the Qt host (a top-level window) and the site of each control on it: the form and
// site bases over Qt Widgets. A control's child widgets sit on the form window itself, at the
// control's position plus their own, each showing the control's visibility with its own, and
// stacked in the form's control order. Only a control that hears the user's mouse on its own
// area, where none of its widgets is (its surface handlers), has a QWidget of its own there,
// its surface: its widgets then sit on that surface, and the mouse on the surface goes to the
// control's handlers. (A widget makes its own look and takes its own mouse and drops: a
// control without surface handlers has nothing that a surface would show or hear.)
//
//   QtForm& form = host.NewForm(u"Form1");
//   NumInputBox& n1 = form.Place<NumInputBox>(u"n1", {120, 120, 2400, 390});
//   auto& n2 = form.Place<NumInputBox>(QStringLiteral("n2"));   // a name in UTF-8 or a QString
//   form.on_query_close = [&] { return /* every entry is valid */ true; };
//   form.on_close = [&] { /* the user closes the window: save what is to be kept */ };
//   form.Show();
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
  // The control's own widget on the form window, which its child widgets sit on; nullptr when
  // the control has none (its widgets sit on the window).
  QWidget* surface() const { return surface_.get(); }
  // What a widget of the control sits on when it is in none of the control's frames: its
  // surface, else the form window (a widget made later, too, goes there).
  QWidget& container() const;
  // The control's surface, made now if it has none: its widgets move onto it. (A holder that
  // puts the control into a widget of its own, as the designer's plugin does, needs one.)
  QWidget& MakeSurface();
  // The control's area on the form window, in pixels (its surface's geometry when it has one).
  QRect Area() const;
  // The Qt widgets of the control that sit on its surface or on the window itself (not those
  // in a frame of the control's), in the order they were made.
  const std::vector<QtWidgetBase*>& placed_widgets() const { return placed_; }

  // --- for the widgets (QtWidgetBase)
  // Takes a new widget of the control that sits on `parent`: one on the window or the surface
  // is the site's to place and show; it shows now if the window does and the control and the
  // widget are visible, and sits under the widgets of the controls after this one. A widget
  // whose Qt widget is made later (ShownWidget null) is taken again when it is made.
  void TakeWidget(QtWidgetBase& widget, QWidget* parent);
  void ForgetWidget(const QtWidgetBase& widget);
  // The Qt widget made last for the widgets before `widget` on the window or the surface: the
  // control's placed before it, else the earlier controls'; nullptr when there is none.
  QWidget* ShownBefore(const QtWidgetBase& widget) const;
  // Where the site puts a widget on `parent`: the control's offset on the window (0, 0 on the
  // surface or a frame).
  QPoint OffsetOn(const QWidget* parent) const;
  // Whether a widget that the control shows may show on `parent`: on the window, only while
  // the control is visible.
  bool ShowsOn(const QWidget* parent) const;
  // Whether the widgets on the window are clipped to the control's area yet: from its first
  // Resize on (before it the control has not laid them out in it).
  bool Clips() const { return resized(); }

  // The form window is about to show: a widget on it whose Qt widget is made when it is to be
  // seen makes it now (QtWidgetBase::PlaceChanged). One call for the form, where each widget
  // that waits for it would otherwise filter every event of the window.
  void WindowShowing();

  // --- ControlSite
  void Refresh() override;

 protected:
  void GeometryChanged() override;
  void VisibilityChanged() override;
  // A control with surface handlers gets its surface.
  void ControlCreated() override;
  void Resized() override { ClipWidgets(); }

 private:
  void PlaceSurface();
  void ClipWidgets();
  // The control's widget lowest in the window's stacking order (its surface's, when it has
  // one); nullptr for a control with no widget on the window.
  QWidget* Bottom() const;
  // The control's Qt widget on the window or its surface made last; nullptr for none.
  QWidget* LastShown() const;
  // Puts `w` under the widgets of the controls after this one in the form's order.
  void StackUnderLaterSites(QWidget& w) const;
  // This site's place in the form's list of sites; the list's end while it is being added.
  std::vector<std::unique_ptr<QtSite>>::const_iterator PlaceInForm() const;
  // Calls `f(widget, qt_widget)` for each of the control's widgets whose Qt widget is made.
  template <class F>
  void EachMade(F&& f) const;

  std::unique_ptr<QWidget> surface_;
  std::vector<QtWidgetBase*> placed_;
  QPoint origin_;         // the control's top left on the window, in pixels
  bool created_ = false;  // the control's constructor has returned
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
