// ControlWidget: a library control as a plain QWidget, for widget trees that Qt Designer and
// uic build. Each public control class has its own ControlWidget class (dremal/designer/
// widgets.h, made from the class list: dremal::designer::NumInputBox and so on). The controls
// under one top-level window share one form of a Qt host (the form's Controls, SettingHandle's
// walks, the focus moving between them), and each control's site sits inside its widget.
//
// The control's saved properties are the widget's Qt properties of the same names (the design
// properties of the class, from its member table): a property typed with a library enumeration
// is a real property of the widget class, of that enumeration as a Qt enumeration
// (enums::InputMode::InputMode, which takes an int or a constant's name as well), the others are
// dynamic properties. A colour property (BackColor) is a dynamic property of the library's number
// (0x8000000F for the system's button face, 0x00BBGGRR otherwise), and has two companions that
// the widget class declares (not stored in a .ui file): the system colour by name
// (BackColorSystem, a SystemColor::SystemColor, OwnColor for a colour of one's own) and the
// colour as it shows (BackColorRgb, a QColor); each reads and assigns the same number.
// Properties set before the widget is first shown are the control's saved
// properties: it is loaded from them as a form file loads it (create, ReadProperties, Resize,
// Show). Later ones are assigned through the member table and read back from it, so a refused value
// springs back and a message names the error.
//
// A value refused before the load (one of another type, one that ReadProperties refuses, a
// dynamic property the class does not have, such as a misspelled name; after the load such a
// property is the application's own and left alone) opens no box while a form is set up: the
// control keeps its default for it and loads the rest, and the error is kept until every control of
// the form is loaded (when the window is first shown). Then it is reported, naming form, control
// and property ("OrderForm.txtQuantity.MaxLength"), through controlError, else the host's error
// handler (QtHost::SetErrorHandler), else qWarning.
//
//   Ui::OrderForm ui;              // uic: new dremal::designer::NumInputBox(form), then
//   ui.setupUi(&window);           //      setProperty("Mode", QVariant(3)) ...
//   window.show();                 // the controls are loaded here
//   auto& qty = ui.txtQuantity->control<dremal::NumInputBox>();
#pragma once

#include <QColor>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/property_bag.h"
#include "dremal/host/qt/qt_form.h"
#include "dremal/host/qt/qt_host.h"

namespace dremal::designer {

class FormScope;
struct DesignProperty;

class ControlWidget : public QWidget {
  Q_OBJECT

 public:
  // A widget of the library class of that name; Error 5 for a name the library lacks. The
  // design properties start as the class places them.
  ControlWidget(std::u16string_view class_name, QWidget* parent);
  ~ControlWidget() override;

  const ControlClass& control_class() const { return cls_; }

  // The control, loaded first when it is not yet (a call before the window is shown loads it
  // from the properties set so far).
  Control& control();
  template <class C>
  C& control() {
    return dynamic_cast<C&>(control());
  }
  // The control's site on the shared form, loaded first as control() is.
  qt::QtSite& site();
  // The host of the shared form (its trace sink, message-box handler, user mode ...). Created
  // with the first widget of a window, in run mode unless the widget is at design time.
  qt::QtHost& host();

  // The widget lives in a form editor: its control is at design time, and it shares a form
  // with the other controls under `scope` (the editor's form window). Before the first load.
  Q_INVOKABLE void SetDesignScope(QWidget* scope);
  // The same, decided when the control is loaded (a form editor builds a form before it puts
  // it in its window): `find` gives the editor's form window of the widget, or nullptr when the
  // widget is not in one (a preview), and the control runs.
  void SetDesignScopeFinder(std::function<QWidget*(QWidget&)> find);
  bool loaded() const { return site_ != nullptr; }
  // Sets every design property from the loaded control, as it has them now (after the control
  // changed them itself, in its property pages), without assigning them again.
  void ShowProperties();

  // The control's property of that name (without regard to case, without index), read through
  // its member table and converted as a design property is; an invalid QVariant when the
  // control has no such property or raises an error. Through the meta-object system, so that a
  // plugin's widget answers with the plugin's own copy of the library:
  //   QMetaObject::invokeMethod(w, "memberValue", Q_RETURN_ARG(QVariant, v), Q_ARG(QString, n));
  Q_INVOKABLE QVariant memberValue(const QString& name);

  QSize sizeHint() const override;

 signals:
  // An error that the control raised while it was loaded or a property was assigned; `where`
  // names form, control and property ("OrderForm.txtQuantity.MaxLength"). With no receiver
  // connected, the error goes to the host instead (its error handler; else a box, or qWarning
  // for a value refused before the load), carrying `where` as Error::where().
  void controlError(int number, const QString& description, const QString& where);
  // A design property was assigned a value the control did not keep (it refused or changed it),
  // or a property shows another value because another one was assigned (a colour and its
  // companions): the property now shows `value`, what the control has. A form editor that keeps
  // its own copy of the property, or shows it, takes it from here.
  void propertyAdjusted(const QString& name, const QVariant& value);

 protected:
  // The value of a design property that the widget class declares as a real property, as a
  // dynamic property would hold it (an int for an enumeration), and its assignment: taken as
  // a dynamic property's change is.
  QVariant DesignValue(const char* name) const;
  void SetDesignValue(const char* name, const QVariant& value);

  // The companions of the colour property `name`: the index of its system colour among
  // SystemColorNames() (kOwnColorChoice for a colour of one's own), and the colour as it shows
  // (a system colour from the widget's palette). Choosing kOwnColorChoice for a system colour
  // keeps its look as a colour of one's own; assigning the colour a property shows changes
  // nothing (a system colour stays one). A choice without a name and an invalid QColor are
  // refused (380, reported as a refused value of the companion is).
  int ColorChoice(const char* name) const;
  void SetColorChoice(const char* name, int choice);
  QColor ShownColor(const char* name) const;
  void SetShownColor(const char* name, const QColor& color);
  // The colour a newly placed control has.
  void ResetColor(const char* name);

  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  friend class FormScope;

  void Load();
  // The control on the shared form, from the saved properties: the key that the error of its
  // ReadProperties names (Error::MemberOf) is kept aside with the error and left out, and the
  // load runs again without it; an error that names no saved key passes on.
  qt::QtSite& LoadSite(const Rect& rect);
  // Takes a dynamic property's new value: into the saved properties before the load, into the
  // control through its member table after it.
  void TakeProperty(const QByteArray& name);
  // The control is loaded again under the widget's new object name, with what it saves.
  void Rename();
  void Unload();
  // Gives what was kept aside to the form's scope, named after the control.
  void HandOverKept(const std::u16string& control_name);
  // A refused value of `property`: kept aside before the load, reported at once after it.
  void Refused(std::u16string property, Error e);
  // Reports an error of the loaded control, its place named with the form's name in front.
  // `kept` (refused before the load): qWarning instead of a box when nothing takes it.
  void Report(const Error& e, bool kept = false);
  std::u16string SiteName() const;
  // A design property's value as the widget holds it, and its setting without taking it.
  QVariant Held(const QByteArray& name) const;
  void Hold(const DesignProperty& p, const QVariant& value);
  // Assigns the colour property `name` as a dynamic property's change is taken, unless it holds
  // `color` already.
  void SetColor(const char* name, uint32_t color);
  // Tells a form editor what the companions of colour property `p` show now.
  void ShowCompanions(const DesignProperty& p);

  const ControlClass& cls_;
  PropertyBag saved_;
  std::shared_ptr<FormScope> scope_;
  QWidget* design_scope_ = nullptr;
  std::function<QWidget*(QWidget&)> find_design_scope_;
  qt::QtSite* site_ = nullptr;
  bool showing_ = false;      // ShowProperties is setting the dynamic properties
  bool load_failed_ = false;  // the load at the window's first show raised an error
  // Refused before the load: the property and its error, until the control is loaded.
  std::vector<std::pair<std::u16string, Error>> kept_;
  // The values of the design properties that the widget class declares.
  std::map<QByteArray, QVariant> declared_;
};

}  // namespace dremal::designer
