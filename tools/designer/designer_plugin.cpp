#include "tools/designer/designer_plugin.h"

#include <QIcon>
#include <QPixmap>
#include <QTimer>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerPropertyEditorInterface>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QtDesigner/QExtensionManager>
#include <algorithm>

#include "dremal/designer/widgets.h"
#include "dremal/host/qt/qt_convert.h"
#include "dremal/module/classes.h"
#include "dremal/module/toolbox_pictures.h"
#include "tools/designer/design_properties.h"
#include "tools/designer/qt_values.h"
#include "tools/designer/task_menu.h"

namespace dremal::designer {

namespace {

const QString kGroup = QStringLiteral("Dremal");
const QString kNamespace = QStringLiteral("dremal::designer::");
const QString kInclude = QStringLiteral("dremal/designer/widgets.h");

// numInputBox for NumInputBox: what Designer numbers the new widgets' object names from.
QString ObjectNameOf(const std::u16string& class_name) {
  QString n = qt::ToQString(class_name);
  if (!n.isEmpty()) n[0] = n[0].toLower();
  return n;
}

// Whether a design property's value differs from what a newly placed control has: what
// Designer marks as changed and writes into the .ui file.
bool ChangedFromFirst(const ControlWidget& w, const QString& name, const QVariant& value) {
  const DesignProperty* p = FindDesignProperty(w.control_class(), qt::FromQString(name));
  return p == nullptr || value != ToQVariant(p->first_value, p->member->type);
}

// Puts a property's value into Designer's property sheet and, when the widget is the one being
// edited, into its property editor; the property is marked as changed only when the value is
// not the one a newly placed control has (a refused value leaves no mark of its own). A colour's
// companion is read from the widget, as Designer's sheet reads it, and carries the mark of its
// colour.
void ShowInDesigner(QDesignerFormEditorInterface* core, ControlWidget& w, const QString& name,
                    const QVariant& value) {
  if (core == nullptr) return;
  auto* sheet = qt_extension<QDesignerPropertySheetExtension*>(core->extensionManager(), &w);
  if (sheet == nullptr) return;
  const int index = sheet->indexOf(name);
  if (index < 0) return;
  bool changed = false;
  if (const DesignProperty* color = ColorOfCompanion(w.control_class(), qt::FromQString(name))) {
    const QString color_name = qt::ToQString(color->name);
    changed = ChangedFromFirst(w, color_name, w.property(color_name.toLatin1().constData()));
  } else {
    sheet->setProperty(index, value);
    changed = ChangedFromFirst(w, name, value);
  }
  sheet->setChanged(index, changed);
  QDesignerPropertyEditorInterface* editor = core->propertyEditor();
  if (editor != nullptr && editor->object() == &w) {
    editor->setPropertyValue(name, sheet->property(index), changed);
  }
}

}  // namespace

// --- ControlWidgetInterface ----------------------------------------------------------------

ControlWidgetInterface::ControlWidgetInterface(
    const ControlClass& cls, std::function<void(QDesignerFormEditorInterface*)> on_initialize)
    : cls_(cls), on_initialize_(std::move(on_initialize)) {}

QString ControlWidgetInterface::name() const { return kNamespace + qt::ToQString(cls_.name); }
QString ControlWidgetInterface::group() const { return kGroup; }

QString ControlWidgetInterface::toolTip() const {
  QString tip = qt::ToQString(cls_.name);
  if (cls_.invisible_at_run_time) tip += QStringLiteral(" (invisible at run time)");
  return tip;
}

QString ControlWidgetInterface::whatsThis() const { return toolTip(); }
QString ControlWidgetInterface::includeFile() const { return kInclude; }

QIcon ControlWidgetInterface::icon() const {
  const auto bmp = ToolboxPicture(cls_.toolbox_picture);
  if (!bmp) return {};
  QPixmap picture;
  picture.loadFromData(bmp->data(), static_cast<uint>(bmp->size()), "BMP");
  return QIcon(picture);
}

QWidget* ControlWidgetInterface::createWidget(QWidget* parent) {
  ControlWidget* w = NewControlWidget(cls_.name, parent);
  if (w == nullptr) return nullptr;
  // Designer builds a form it opens before it puts it in its form window: where the widget is
  // is known when it first shows.
  w->SetDesignScopeFinder([](QWidget& widget) -> QWidget* {
    return QDesignerFormWindowInterface::findFormWindow(&widget);
  });
  // Designer's property sheet keeps its own copy of a value: a value the control did not keep
  // goes back there once Designer's assignment has returned, so the editor and the .ui file
  // show what the control has.
  QObject::connect(w, &ControlWidget::propertyAdjusted, w,
                   [core = core_, w](const QString& name, const QVariant& value) {
                     QTimer::singleShot(
                         0, w, [core, w, name, value] { ShowInDesigner(core, *w, name, value); });
                   });
  return w;
}

void ControlWidgetInterface::initialize(QDesignerFormEditorInterface* core) {
  if (initialized_) return;
  core_ = core;
  if (on_initialize_) on_initialize_(core);
  initialized_ = true;
}

QString ControlWidgetInterface::domXml() const {
  const ControlWidget probe(cls_.name, nullptr);
  const QSize size = probe.sizeHint();
  QString xml =
      QStringLiteral(
          "<ui language=\"c++\" displayname=\"%1\">\n <widget class=\"%2\" name=\"%3\">\n")
          .arg(qt::ToQString(cls_.name), name(), ObjectNameOf(cls_.name));
  xml += QStringLiteral(
             "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>%1</width>"
             "<height>%2</height></rect></property>\n")
             .arg(size.width())
             .arg(size.height());
  xml += QStringLiteral(" </widget>\n</ui>\n");
  return xml;
}

// --- DremalDesignerPlugin ------------------------------------------------------------------

DremalDesignerPlugin::DremalDesignerPlugin(QObject* parent) : QObject(parent) {
  // The widget box lists the group's controls in this order: by name, as a reader looks them up.
  std::vector<const ControlClass*> classes;
  for (const ControlClass& c : ControlClasses()) classes.push_back(&c);
  std::sort(classes.begin(), classes.end(),
            [](const ControlClass* a, const ControlClass* b) { return a->name < b->name; });
  for (const ControlClass* c : classes) {
    widgets_.push_back(std::make_unique<ControlWidgetInterface>(
        *c, [this](QDesignerFormEditorInterface* core) { RegisterExtensions(core); }));
  }
}

DremalDesignerPlugin::~DremalDesignerPlugin() = default;

QList<QDesignerCustomWidgetInterface*> DremalDesignerPlugin::customWidgets() const {
  QList<QDesignerCustomWidgetInterface*> out;
  for (const auto& w : widgets_) out.push_back(w.get());
  return out;
}

void DremalDesignerPlugin::RegisterExtensions(QDesignerFormEditorInterface* core) {
  if (registered_ || core == nullptr) return;
  QExtensionManager* manager = core->extensionManager();
  manager->registerExtensions(new PropertyPagesTaskMenuFactory(LibraryPropertyPages(), manager),
                              Q_TYPEID(QDesignerTaskMenuExtension));
  registered_ = true;
}

}  // namespace dremal::designer
