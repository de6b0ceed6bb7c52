// The plugin in Designer's own form editor (its components library, as Designer's main window
// builds it): what the property editor assigns and what the form window saves. A process of its
// own, as Designer is, so that the plugin's widget classes are initialised with that editor.
#include <QApplication>
#include <QColor>
#include <QFile>
#include <QTest>
#include <QXmlStreamReader>
#include <QtDesigner/QDesignerComponents>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerFormWindowManagerInterface>
#include <QtDesigner/QDesignerIntegration>
#include <QtDesigner/QDesignerPropertyEditorInterface>
#include <map>
#include <memory>

#include "dremal/designer/widgets.h"
#include "dremal/framework/keys_and_colors.h"

namespace dremal::designer {

namespace {

// The .ui file's properties of each widget: widget name -> property name -> the text of its
// value ("2147483663" for <UInt>2147483663</UInt>).
std::map<QString, std::map<QString, QString>> UiProperties(const QString& xml) {
  std::map<QString, std::map<QString, QString>> out;
  QXmlStreamReader r(xml);
  QString widget;
  while (!r.atEnd()) {
    if (!r.readNext() || !r.isStartElement()) continue;
    if (r.name() == QLatin1String("widget")) {
      widget = r.attributes().value(QLatin1String("name")).toString();
    } else if (r.name() == QLatin1String("property")) {
      const QString name = r.attributes().value(QLatin1String("name")).toString();
      out[widget][name] = r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    }
  }
  return out;
}

}  // namespace

class DesignerFormEditorTest : public QObject {
  Q_OBJECT

 private slots:
  // In Designer's own form editor: a colour chosen through a companion is written into the .ui
  // file as the number alone (the companions never), marked as changed, a colour reset to a new
  // control's is not written, and a system colour comes back by name when the file is opened
  // again. The widgets are the plugin's (its own copy
  // of the library), so they are read through the meta-object system.
  void designerWritesTheColourAsItsNumber() {
    QCoreApplication::addLibraryPath(QStringLiteral(DREMAL_DESIGNER_PLUGINS));
    QDesignerComponents::initializeResources();
    QDesignerFormEditorInterface* core = QDesignerComponents::createFormEditor(this);
    QDesignerComponents::initializePlugins(core);
    const std::unique_ptr<QWidget> editor_parent(new QWidget);
    core->setPropertyEditor(QDesignerComponents::createPropertyEditor(core, editor_parent.get()));
    // What ties the editor's parts together in Designer's main window.
    new QDesignerIntegration(core, core);
    QFile file(QStringLiteral(DREMAL_DESIGNER_TESTDATA "/colours.ui"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString original = QString::fromUtf8(file.readAll());

    // A form window as Designer's window holds one (not shown: a control loads when the test
    // reads its member).
    const auto open = [&](const QString& contents) {
      QDesignerFormWindowInterface* fw =
          core->formWindowManager()->createFormWindow(editor_parent.get());
      fw->setContents(contents);
      return fw;
    };
    const auto member = [](QWidget* w, const char* name) {
      QVariant v;
      QMetaObject::invokeMethod(w, "memberValue", Q_RETURN_ARG(QVariant, v),
                                Q_ARG(QString, QString::fromLatin1(name)));
      return v.toUInt();
    };
    const std::unique_ptr<QDesignerFormWindowInterface> fw(open(original));
    auto* price = fw->mainContainer()->findChild<QWidget*>(QStringLiteral("txtPrice"));
    auto* notes = fw->mainContainer()->findChild<QWidget*>(QStringLiteral("txtNotes"));
    QVERIFY(price != nullptr && notes != nullptr);
    fw->cursor()->setWidgetProperty(price, QStringLiteral("BackColorSystem"),
                                    QVariant::fromValue(SystemColor::ButtonFace));
    fw->cursor()->setWidgetProperty(notes, QStringLiteral("ForeColorRgb"), QColor(1, 2, 3));
    // Reset (the property editor's reset button) gives back a new control's colour, which is
    // then no longer marked as changed.
    auto* quantity = fw->mainContainer()->findChild<QWidget*>(QStringLiteral("txtQuantity"));
    fw->cursor()->resetWidgetProperty(quantity, QStringLiteral("BackColorRgb"));
    QCoreApplication::processEvents();
    QCOMPARE(member(quantity, "BackColor"), kColorWindowBackground);
    QCOMPARE(member(price, "BackColor"), kColorButtonFace);
    QCOMPARE(member(notes, "ForeColor"), uint32_t{0x00030201});

    const QString saved = fw->contents();
    QVERIFY2(!saved.contains(QStringLiteral("ColorSystem")) &&
                 !saved.contains(QStringLiteral("ColorRgb")),
             qPrintable(saved));
    auto props = UiProperties(saved);
    QCOMPARE(props[QStringLiteral("txtQuantity")].count(QStringLiteral("BackColor")), size_t{0});
    QCOMPARE(props[QStringLiteral("txtPrice")][QStringLiteral("BackColor")],
             QString::number(kColorButtonFace));
    // The hand-written companions of the original come out as the numbers.
    QCOMPARE(props[QStringLiteral("txtNotes")][QStringLiteral("BackColor")],
             QString::number(0x00996633));
    QCOMPARE(props[QStringLiteral("txtNotes")][QStringLiteral("ForeColor")],
             QString::number(0x00030201));
    QVERIFY(saved.contains(QStringLiteral("<UInt>%1</UInt>").arg(kColorButtonFace)));

    const std::unique_ptr<QDesignerFormWindowInterface> again(open(saved));
    auto* price_again = again->mainContainer()->findChild<QWidget*>(QStringLiteral("txtPrice"));
    QVERIFY(price_again != nullptr);
    QCOMPARE(price_again->property("BackColorSystem").toInt(), int(SystemColor::ButtonFace));
    QCOMPARE(member(price_again, "BackColor"), kColorButtonFace);
  }
};

}  // namespace dremal::designer

QTEST_MAIN(dremal::designer::DesignerFormEditorTest)
#include "designer_form_editor_test.moc"
