// The Qt Designer plugin: every public control of the library in Designer's widget box, in the
// group "Dremal", with its toolbox picture. A control dropped on a form is a ControlWidget at
// design time; its design properties (design_properties.h) are its dynamic properties (those of
// an enumeration real properties of the class), which Designer's property editor shows; those the
// user changed go into the .ui file (stdset="0"), and uic turns them into setProperty calls. A
// colour's companions (BackColorSystem, BackColorRgb) are shown beside it and never written: a
// change through them goes back to Designer as a change of the number. A control with property
// pages has the task-menu entry "Edit Dremal properties...".
//
//   QT_PLUGIN_PATH=/usr/lib/x86_64-linux-gnu/qt6/plugins designer   # finds
//   designer/libdremal_designer.so
#pragma once

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <functional>
#include <memory>
#include <vector>

#include "dremal/framework/class_registry.h"

class QDesignerFormEditorInterface;

namespace dremal::designer {

class ControlWidget;

// One control class in the widget box.
class ControlWidgetInterface : public QDesignerCustomWidgetInterface {
 public:
  // `on_initialize` runs at Designer's first initialize of any class of the collection.
  ControlWidgetInterface(const ControlClass& cls,
                         std::function<void(QDesignerFormEditorInterface*)> on_initialize);

  QString name() const override;  // the C++ class: dremal::designer::NumInputBox
  QString group() const override;
  QString toolTip() const override;
  QString whatsThis() const override;
  QString includeFile() const override;
  QIcon icon() const override;
  bool isContainer() const override { return false; }
  // A widget at design time when it shows on a form of Designer's, in run mode otherwise (a
  // preview).
  QWidget* createWidget(QWidget* parent) override;
  bool isInitialized() const override { return initialized_; }
  void initialize(QDesignerFormEditorInterface* core) override;
  // The new widget as the widget box drops it: its name and design size. Its design
  // properties are the widget's own dynamic properties, at the values a newly placed control
  // has; Designer lists them and writes those that the user changed.
  QString domXml() const override;

 private:
  const ControlClass& cls_;
  std::function<void(QDesignerFormEditorInterface*)> on_initialize_;
  QDesignerFormEditorInterface* core_ = nullptr;
  bool initialized_ = false;
};

class DremalDesignerPlugin : public QObject, public QDesignerCustomWidgetCollectionInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
  Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

 public:
  explicit DremalDesignerPlugin(QObject* parent = nullptr);
  ~DremalDesignerPlugin() override;
  // In the order the library declares its classes.
  QList<QDesignerCustomWidgetInterface*> customWidgets() const override;

 private:
  void RegisterExtensions(QDesignerFormEditorInterface* core);

  std::vector<std::unique_ptr<ControlWidgetInterface>> widgets_;
  bool registered_ = false;
};

}  // namespace dremal::designer
