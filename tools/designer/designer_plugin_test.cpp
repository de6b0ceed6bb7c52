// The Designer plugin as Designer and uic use it: loaded with QPluginLoader, it lists every
// public control in the group "Dremal" with its picture and design properties; a widget it
// creates takes a property set through Qt's meta-object system into the control (read back
// through the member table) and springs back from a refused one; a uic form of three
// controls traces the same for the same typed input as the same form loaded from a form file
// on the headless host; and a uic form's refused values are reported once its window shows.
#include <QAction>
#include <QFont>
#include <QLabel>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QtDesigner/QExtensionFactory>
#include <QtDesigner/QExtensionManager>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <algorithm>

#include "dremal/controls/lists/drop_down_combo.h"
#include "dremal/controls/numeric/num_input_box.h"
#include "dremal/controls/text/memo_box.h"
#include "dremal/designer/widgets.h"
#include "dremal/framework/enumerations.h"
#include "dremal/framework/keys_and_colors.h"
#include "dremal/framework/member_table.h"
#include "dremal/host/form_file.h"
#include "dremal/host/qt/qt_property_dialog.h"
#include "dremal/module/classes.h"
#include "dremal/module/toolbox_pictures.h"
#include "tests/support/qt_test_support.h"
#include "tools/designer/design_properties.h"
#include "tools/designer/qt_values.h"
#include "tools/designer/task_menu.h"
#include "ui_bad_values.h"
#include "ui_colours.h"
#include "ui_named_choices.h"
#include "ui_three_controls.h"

namespace dremal::designer {

using qt::testing::Joined;

namespace {

// The property names and their values in a widget box entry's XML.
std::map<QString, QString> DomProperties(const QString& xml, QString* widget_class) {
  std::map<QString, QString> out;
  QXmlStreamReader r(xml);
  while (r.readNextStartElement() || !r.atEnd()) {
    if (r.isStartElement() && r.name() == QLatin1String("widget")) {
      *widget_class = r.attributes().value(QLatin1String("class")).toString();
    } else if (r.isStartElement() && r.name() == QLatin1String("property")) {
      const QString name = r.attributes().value(QLatin1String("name")).toString();
      out[name] = r.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    if (!r.isStartElement()) r.readNext();
  }
  return out;
}

// A value for `p` other than its first one that the control takes at design time without a
// message (an invalid QVariant for none): another flag, colour or constant of its enumeration,
// another name or caption.
QVariant OtherValue(const DesignProperty& p) {
  static const std::vector<std::u16string> kFreeTexts{u"KeyName", u"SectionName", u"Caption",
                                                      u"AppName", u"Title",       u"Prompt"};
  const QVariant first = ToQVariant(p.first_value, p.member->type);
  switch (p.member->type) {
    case ValueType::kText:
      if (std::find(kFreeTexts.begin(), kFreeTexts.end(), p.name) == kFreeTexts.end()) return {};
      return QVariant(first.toString() + QStringLiteral("Abc"));
    case ValueType::kBool:
      return QVariant(!first.toBool());
    case ValueType::kColor:
      return QVariant(uint{0x00336699});
    case ValueType::kEnum:
      for (const EnumConstant& c : FindEnumeration(p.member->enumeration)->values) {
        if (c.value != first.toInt()) return QVariant(int{c.value});
      }
      return {};
    default:
      return {};
  }
}

// The library's number of a colour of one's own that shows as `c`: 0x00BBGGRR.
uint32_t NumberOf(const QColor& c) {
  return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

// What the System companion shows for the colour `number`: its index, or OwnColor.
int ChoiceOf(uint32_t number) {
  return IsSystemColor(number) ? int(SystemColorIndex(number)) : int(SystemColor::OwnColor);
}

// Designer's property sheet as far as the plugin uses it: each design property's value and
// changed mark, which the test sets as Designer's property editor does.
class FakeSheet : public QObject, public QDesignerPropertySheetExtension {
  Q_OBJECT
  Q_INTERFACES(QDesignerPropertySheetExtension)

 public:
  FakeSheet(const QStringList& names, QObject* parent) : QObject(parent), names_(names) {
    values_.resize(names.size());
    changed_.resize(names.size());
  }
  int count() const override { return int(names_.size()); }
  int indexOf(const QString& name) const override { return int(names_.indexOf(name)); }
  QString propertyName(int i) const override { return names_.value(i); }
  QString propertyGroup(int) const override { return {}; }
  void setPropertyGroup(int, const QString&) override {}
  bool hasReset(int) const override { return false; }
  bool reset(int) override { return false; }
  bool isVisible(int) const override { return true; }
  void setVisible(int, bool) override {}
  bool isAttribute(int) const override { return false; }
  void setAttribute(int, bool) override {}
  QVariant property(int i) const override { return values_.value(i); }
  void setProperty(int i, const QVariant& v) override { values_[i] = v; }
  bool isChanged(int i) const override { return changed_.value(i); }
  void setChanged(int i, bool c) override { changed_[i] = c; }
  bool isEnabled(int) const override { return true; }

 private:
  QStringList names_;
  QList<QVariant> values_;
  QList<bool> changed_;
};

// Gives the one widget it is made for a FakeSheet of the design properties of NumInputBox.
class FakeSheetFactory : public QExtensionFactory {
 public:
  FakeSheetFactory(QObject* widget, QExtensionManager* manager)
      : QExtensionFactory(manager), widget_(widget) {}

 protected:
  QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override {
    if (object != widget_ || iid != QLatin1String(Q_TYPEID(QDesignerPropertySheetExtension)))
      return nullptr;
    QStringList names;
    for (const DesignProperty& p : DesignProperties(*FindControlClass(u"NumInputBox")))
      names.push_back(qt::ToQString(p.name));
    return new FakeSheet(names, parent);
  }

 private:
  QObject* widget_;
};

// A form editor with nothing but its extension manager, as the plugin's widgets reach Designer.
class BareFormEditor : public QDesignerFormEditorInterface {
 public:
  BareFormEditor() { setExtensionManager(new QExtensionManager(this)); }
};

}  // namespace

class DesignerPluginTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { errors_.clear(); }
  void initTestCase() {
    QVERIFY(config_.isValid());
    qputenv("DREMAL_CONFIG_HOME", config_.path().toUtf8());
    loader_.setFileName(QStringLiteral(DREMAL_DESIGNER_PLUGIN));
    QVERIFY2(loader_.load(), qPrintable(loader_.errorString()));
    collection_ = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loader_.instance());
    QVERIFY(collection_ != nullptr);
  }

  // Every public control, in alphabetical order, in the group "Dremal", with its picture, the
  // header uic includes, its widget box entry, and each design property on its widget.
  void listsEveryControl() {
    const QList<QDesignerCustomWidgetInterface*> widgets = collection_->customWidgets();
    std::vector<const ControlClass*> classes;
    for (const ControlClass& c : ControlClasses()) classes.push_back(&c);
    std::sort(classes.begin(), classes.end(),
              [](const ControlClass* a, const ControlClass* b) { return a->name < b->name; });
    QCOMPARE(widgets.size(), qsizetype(classes.size()));
    QCOMPARE(widgets.front()->name(), QStringLiteral("dremal::designer::BooleanBox"));
    for (size_t i = 0; i < classes.size(); ++i) {
      QDesignerCustomWidgetInterface& w = *widgets[qsizetype(i)];
      const QString cls = qt::ToQString(classes[i]->name);
      QCOMPARE(w.name(), QStringLiteral("dremal::designer::") + cls);
      QCOMPARE(w.group(), QStringLiteral("Dremal"));
      QCOMPARE(w.includeFile(), QStringLiteral("dremal/designer/widgets.h"));
      QVERIFY2(!w.icon().isNull(), qPrintable(cls));
      QCOMPARE(w.icon().availableSizes().value(0), QSize(16, 15));
      QString dom_class;
      const auto props = DomProperties(w.domXml(), &dom_class);
      QCOMPARE(dom_class, w.name());
      QVERIFY(w.domXml().contains(QStringLiteral("displayname=\"%1\"").arg(cls)));
      QVERIFY(props.count(QStringLiteral("geometry")) == 1);
      // What Designer's property editor lists: a property typed with an enumeration as a real
      // property of that Qt enumeration, with the library's constants; the others as dynamic
      // properties.
      const std::unique_ptr<QWidget> widget(w.createWidget(nullptr));
      const QList<QByteArray> dynamic = widget->dynamicPropertyNames();
      const auto design = DesignProperties(*classes[i]);
      qsizetype declared = 0;
      for (const DesignProperty& p : design) {
        const QByteArray name = qt::ToQString(p.name).toLatin1();
        const QMetaObject& meta = *widget->metaObject();
        const int index = meta.indexOfProperty(name.constData());
        const Enumeration* e = QtEnumerationOf(p);
        QVERIFY2(dynamic.contains(name) == (e == nullptr), qPrintable(cls + u'.' + name));
        QVERIFY2((index >= meta.propertyOffset()) == (e != nullptr), qPrintable(cls + u'.' + name));
        if (IsColorProperty(p)) CheckCompanions(*widget, p);
        if (e == nullptr) continue;
        ++declared;
        const QMetaEnum qe = meta.property(index).enumerator();
        QVERIFY(meta.property(index).isEnumType());
        QCOMPARE(QString::fromLatin1(qe.name()), qt::ToQString(e->name));
        QCOMPARE(qe.keyCount(), int(e->values.size()));
        for (int k = 0; k < qe.keyCount(); ++k) {
          QCOMPARE(QString::fromLatin1(qe.key(k)), qt::ToQString(e->values[size_t(k)].name));
          QCOMPARE(qe.value(k), e->values[size_t(k)].value);
        }
        QCOMPARE(meta.property(index).read(widget.get()).toInt(), p.first_value.ToInt32());
      }
      QCOMPARE(dynamic.size() + declared, qsizetype(design.size()));
    }
  }

  // A colour property has its two companions, shown (designable) and never written (not stored):
  // the system colours by name beside OwnColor, and a QColor; both read the property's number.
  void CheckCompanions(const QWidget& widget, const DesignProperty& p) {
    const QMetaObject& meta = *widget.metaObject();
    const QString where = QString::fromLatin1(meta.className()) + u'.' + qt::ToQString(p.name);
    const uint32_t first = ToQVariant(p.first_value, p.member->type).toUInt();
    for (const std::u16string_view suffix : {kSystemColorSuffix, kRgbColorSuffix}) {
      const QByteArray name = qt::ToQString(p.name + std::u16string(suffix)).toLatin1();
      const int index = meta.indexOfProperty(name.constData());
      QVERIFY2(index >= meta.propertyOffset(), qPrintable(where));
      const QMetaProperty mp = meta.property(index);
      QVERIFY2(mp.isDesignable() && !mp.isStored() && mp.isWritable() && mp.isResettable(),
               qPrintable(where));
      QVERIFY2(ColorOfCompanion(
                   *FindControlClass(qt::FromQString(where.section(u':', -1).section(u'.', 0, 0))),
                   qt::FromQString(QString::fromLatin1(name))) != nullptr,
               qPrintable(where));
      if (suffix == kRgbColorSuffix) {
        QCOMPARE(mp.metaType(), QMetaType::fromType<QColor>());
        QCOMPARE(mp.read(&widget).value<QColor>().rgb(),
                 qt::ToQColor(first, widget.palette()).rgb());
        continue;
      }
      QVERIFY(mp.isEnumType());
      const QMetaEnum qe = mp.enumerator();
      QCOMPARE(QString::fromLatin1(qe.name()), QStringLiteral("SystemColor"));
      QCOMPARE(qe.keyCount(), int(SystemColorNames().size()) + 1);
      QCOMPARE(qe.keyToValue("OwnColor"), kOwnColorChoice);
      for (const SystemColorName& n : SystemColorNames())
        QCOMPARE(qe.keyToValue(qPrintable(qt::ToQString(n.name))), int(n.index));
      QCOMPARE(mp.read(&widget).toInt(), ChoiceOf(first));
    }
  }

  // Each widget at design time, as Designer has it: a property set through QObject::setProperty
  // reaches the control, read back through its member table, and the widget shows what the
  // control has.
  void propertiesReachTheMemberTable() {
    QWidget editor_form;
    for (QDesignerCustomWidgetInterface* w : collection_->customWidgets()) {
      std::unique_ptr<QWidget> widget(w->createWidget(&editor_form));
      QVERIFY2(widget && widget->inherits("dremal::designer::ControlWidget"),
               qPrintable(w->name()));
      QVERIFY(
          QMetaObject::invokeMethod(widget.get(), "SetDesignScope", Q_ARG(QWidget*, &editor_form)));
      QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), w->name());
      const ControlClass* cls = FindControlClass(qt::FromQString(w->name().section(u':', -1)));
      QVERIFY(cls != nullptr);
      connect(widget.get(), SIGNAL(controlError(int, QString, QString)), this,
              SLOT(Record(int, QString)));
      int tried = 0;
      for (const DesignProperty& p : DesignProperties(*cls)) {
        const QVariant value = OtherValue(p);
        if (!value.isValid()) continue;
        const QString name = qt::ToQString(p.name);
        // setProperty answers false for a dynamic property, true for one the class declares.
        QCOMPARE(widget->setProperty(name.toLatin1().constData(), value),
                 QtEnumerationOf(p) != nullptr);
        QVariant now;
        QVERIFY(QMetaObject::invokeMethod(widget.get(), "memberValue", Q_RETURN_ARG(QVariant, now),
                                          Q_ARG(QString, name.toUpper())));
        QVERIFY2(errors_.isEmpty(),
                 qPrintable(w->name() + u' ' + name + u' ' + errors_.join(u',')));
        QCOMPARE(now, value);
        const QVariant shown = widget->property(name.toLatin1().constData());
        if (QtEnumerationOf(p) != nullptr) {
          QCOMPARE(shown.toInt(), value.toInt());
        } else {
          QCOMPARE(shown, value);
        }
        ++tried;
      }
      QVERIFY2(tried > 0 || DesignProperties(*cls).empty(), qPrintable(w->name()));
      // A font goes in as a QFont and comes back with its face.
      for (const DesignProperty& p : DesignProperties(*cls)) {
        if (p.member->type != ValueType::kFont) continue;
        const QString name = qt::ToQString(p.name);
        auto font = widget->property(name.toLatin1().constData()).value<QFont>();
        font.setBold(!font.bold());
        font.setPointSize(14);
        widget->setProperty(name.toLatin1().constData(), font);
        QVariant now;
        QVERIFY(QMetaObject::invokeMethod(widget.get(), "memberValue", Q_RETURN_ARG(QVariant, now),
                                          Q_ARG(QString, name)));
        QCOMPARE(now.value<QFont>().bold(), font.bold());
        QCOMPARE(now.value<QFont>().pointSize(), 14);
        QCOMPARE(now.value<QFont>().family(), font.family());
      }
    }
  }

  // A value the control refuses reports its error and the property springs back.
  void refusedValueSpringsBack() {
    NumInputBox box;
    std::vector<int32_t> errors;
    std::vector<std::pair<QString, QVariant>> adjusted;
    connect(&box, &ControlWidget::controlError,
            [&](int number, const QString&) { errors.push_back(number); });
    connect(
        &box, &ControlWidget::propertyAdjusted,
        [&](const QString& name, const QVariant& value) { adjusted.emplace_back(name, value); });
    box.setProperty("Mode", 3);
    QCOMPARE(box.control<dremal::NumInputBox>().Mode(), 3);
    QVERIFY(adjusted.empty());
    box.setProperty("Mode", 99);
    QCOMPARE(errors.size(), size_t{1});
    QCOMPARE(box.property("Mode").toInt(), 3);
    QCOMPARE(box.control<dremal::NumInputBox>().Mode(), 3);
    // What a form editor's own copy of the property is told.
    QCOMPARE(adjusted.size(), size_t{1});
    QCOMPARE(adjusted[0].first, QStringLiteral("Mode"));
    QCOMPARE(adjusted[0].second, QVariant(3));
  }

  // An enumeration's property takes the number a .ui file of earlier versions holds, a
  // constant's name, and the Qt enumeration; it reads back as the Qt enumeration.
  void enumPropertyTakesNumbersAndNames() {
    NumInputBox box;
    const struct {
      QVariant value;
      int32_t mode;
    } kCases[] = {
        {QVariant(3), 3},
        {QVariant(QStringLiteral("Free")), 4},
        {QVariant::fromValue(enums::InputMode::PM_Integer), 2},
    };
    for (const auto& c : kCases) {
      QVERIFY(box.setProperty("Mode", c.value));
      QCOMPARE(box.control<dremal::NumInputBox>().Mode(), c.mode);
      QCOMPARE(int(box.property("Mode").value<enums::InputMode::InputMode>()), c.mode);
      QCOMPARE(int(box.Mode()), c.mode);
    }
    box.setMode(enums::InputMode::P_decimal);
    QCOMPARE(box.control<dremal::NumInputBox>().Mode(), 1);
    // A name the enumeration lacks is no value of the property: nothing changes.
    QVERIFY(!box.setProperty("Mode", QStringLiteral("Often")));
    QCOMPARE(box.control<dremal::NumInputBox>().Mode(), 1);
  }

  // A uic form as Designer writes it now (a constant by its qualified name) and as earlier
  // versions of the plugin wrote it (the number, as a dynamic property) loads the same values.
  void uicFormTakesNamedChoices() {
    QWidget window;
    Ui::NamedChoices ui;
    ui.setupUi(&window);
    window.show();
    QCOMPARE(ui.txtQuantity->control<dremal::NumInputBox>().Mode(),
             EnumerationConstant(u"InputMode", u"Free"));
    QCOMPARE(ui.txtPrice->control<dremal::NumInputBox>().Mode(),
             EnumerationConstant(u"InputMode", u"P_Integer"));
    QCOMPARE(ui.txtNotes->control<dremal::MemoBox>().ScrollBars(),
             EnumerationConstant(u"ScrollBarsMode", u"barBoth"));
  }

  // A colour set through its number or either companion is one value: the control has it, the
  // other forms show it, and a form editor is told what each shows now. A system colour stays
  // one when its own look is picked, and OwnColor keeps that look as a colour of one's own.
  void colourCompanionsAgree() {
    NumInputBox box;
    std::vector<QString> adjusted;
    std::vector<int32_t> errors;
    connect(&box, &ControlWidget::propertyAdjusted,
            [&](const QString& name, const QVariant&) { adjusted.push_back(name); });
    connect(&box, &ControlWidget::controlError,
            [&](int number, const QString&) { errors.push_back(number); });
    auto& control = box.control<dremal::NumInputBox>();
    const QColor face = qt::ToQColor(kColorButtonFace, box.palette());
    const struct {
      const char* property;
      QVariant value;
      uint32_t number;  // what the control has afterwards
    } kSteps[] = {
        {"BackColor", QVariant(uint{0x00336699}), 0x00336699},
        {"BackColorSystem", QVariant(QStringLiteral("ButtonFace")), kColorButtonFace},
        {"BackColorRgb", QVariant(face), kColorButtonFace},
        {"BackColorSystem", QVariant::fromValue(SystemColor::OwnColor), NumberOf(face)},
        {"BackColorSystem", QVariant(int{13}), 0x8000000Du},
        {"BackColor", QVariant(uint{kColorWindowText}), kColorWindowText},
        {"BackColorRgb", QVariant(QColor(1, 2, 3)), 0x00030201},
    };
    uint32_t before = control.BackColor();
    for (const auto& step : kSteps) {
      const QString where = QString::fromLatin1(step.property) + u' ' + step.value.toString();
      adjusted.clear();
      box.setProperty(step.property, step.value);
      QVERIFY2(errors.empty(), qPrintable(where));
      QCOMPARE(control.BackColor(), step.number);
      QCOMPARE(box.property("BackColor").toUInt(), step.number);
      QCOMPARE(int(box.BackColorSystem()), ChoiceOf(step.number));
      QCOMPARE(box.BackColorRgb().rgb(), qt::ToQColor(step.number, box.palette()).rgb());
      // The other properties are not touched (ForeColor keeps its own).
      QCOMPARE(control.ForeColor(), kColorWindowText);
      const bool changed = step.number != before, by_companion = step.property[9] != '\0';
      QVERIFY2((std::count(adjusted.begin(), adjusted.end(), QStringLiteral("BackColor")) == 1) ==
                   (changed && by_companion),
               qPrintable(where));
      for (const QString& companion :
           {QStringLiteral("BackColorSystem"), QStringLiteral("BackColorRgb")}) {
        QVERIFY2(std::count(adjusted.begin(), adjusted.end(), companion) == (changed ? 1 : 0),
                 qPrintable(where + u' ' + companion));
      }
      before = step.number;
    }
    // A choice without a name and an invalid colour are refused; the colour stays.
    box.setProperty("BackColorSystem", 99);
    box.setBackColorRgb(QColor());
    QCOMPARE(errors, (std::vector<int32_t>{kErrInvalidPropertyValue, kErrInvalidPropertyValue}));
    QCOMPARE(control.BackColor(), uint32_t{0x00030201});
    // Reset (Designer's reset button): the colour of a newly placed control.
    box.resetBackColorRgb();
    QCOMPARE(control.BackColor(), kColorWindowBackground);
    QCOMPARE(int(box.BackColorSystem()), int(SystemColor::WindowBackground));
  }

  // A .ui file that holds a colour's number (as Designer writes it, a system colour among them)
  // and one that names a companion (a hand-written picker colour or system colour) load the
  // same colours through uic, with no error.
  void uicFormTakesColoursBothWays() {
    QWidget window;
    Ui::Colours ui;
    ui.setupUi(&window);
    QStringList reported;
    ui.txtQuantity->host().SetErrorHandler(
        [&](const Error& e, const ErrorOrigin&) { reported.push_back(qt::ToQString(e.where())); });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(reported, QStringList());
    QCOMPARE(ui.txtQuantity->control<dremal::NumInputBox>().BackColor(), uint32_t{255});
    QCOMPARE(ui.txtQuantity->BackColorRgb(), QColor(Qt::red));
    QCOMPARE(ui.txtQuantity->BackColorSystem(), SystemColor::OwnColor);
    QCOMPARE(ui.txtPrice->control<dremal::NumInputBox>().BackColor(), kColorButtonHighlight);
    QCOMPARE(ui.txtPrice->BackColorSystem(), SystemColor::ButtonHighlight);
    auto& notes = ui.txtNotes->control<dremal::MemoBox>();
    QCOMPARE(notes.BackColor(), uint32_t{0x00996633});
    QCOMPARE(notes.ForeColor(), uint32_t{0x8000000D});
    QCOMPARE(ui.txtNotes->property("ForeColor").toUInt(), uint32_t{0x8000000D});
  }

  // In Designer, a value the control refuses springs back in the property sheet, and the
  // property is marked as changed only when what the control kept is not a new control's value.
  void refusedValueLeavesNoChangedMark() {
    QDesignerCustomWidgetInterface* num = nullptr;
    for (QDesignerCustomWidgetInterface* w : collection_->customWidgets()) {
      if (w->name().endsWith(QStringLiteral("::NumInputBox"))) num = w;
    }
    QVERIFY(num != nullptr);
    num->initialize(&core_);
    const struct {
      int kept_before;  // what the control has when Designer assigns the refused value
      bool changed;     // the mark afterwards
    } kCases[] = {{0, false}, {3, true}};
    for (const auto& c : kCases) {
      QWidget editor_form;
      // Run mode (no form window of Designer's), where the refusal reaches controlError
      // instead of the design-time box.
      std::unique_ptr<QWidget> widget(num->createWidget(&editor_form));
      connect(widget.get(), SIGNAL(controlError(int, QString, QString)), this,
              SLOT(Record(int, QString)));
      core_.extensionManager()->registerExtensions(
          new FakeSheetFactory(widget.get(), core_.extensionManager()),
          Q_TYPEID(QDesignerPropertySheetExtension));
      editor_form.show();
      widget->setProperty("Mode", c.kept_before);
      auto* sheet =
          qt_extension<QDesignerPropertySheetExtension*>(core_.extensionManager(), widget.get());
      QVERIFY(sheet != nullptr);
      const int index = sheet->indexOf(QStringLiteral("Mode"));
      // Designer takes the user's value into its sheet, marks it and assigns it.
      sheet->setProperty(index, 99);
      sheet->setChanged(index, true);
      widget->setProperty("Mode", 99);
      QCOMPARE(errors_.size(), 1);
      QTRY_COMPARE(sheet->property(index).toInt(), c.kept_before);
      QCOMPARE(sheet->isChanged(index), c.changed);
      errors_.clear();
    }
  }

  // The properties set before the window shows are the control's saved properties: it is
  // loaded from them (no notification), and its saved form holds exactly them.
  void uicFormLoadsAsAFormFile() {
    QWidget window;
    Ui::ThreeControls ui;
    ui.setupUi(&window);
    window.show();
    QVERIFY(ui.txtQuantity->loaded() && ui.txtNotes->loaded() && ui.chkGift->loaded());
    const FormRecord record =
        ReadFormFile(DREMAL_DESIGNER_TESTDATA "/three_controls.form.json", &FindControlClass);
    const std::vector<ControlWidget*> widgets{ui.txtQuantity, ui.txtNotes, ui.chkGift};
    for (size_t i = 0; i < widgets.size(); ++i) {
      PropertyBag saved;
      widgets[i]->control().WriteProperties(saved);
      QCOMPARE(qt::ToQString(widgets[i]->site().name()), qt::ToQString(record.controls[i].name));
      QCOMPARE(saved.entries().size(), record.controls[i].properties.entries().size());
      for (const auto& e : record.controls[i].properties.entries()) {
        QVERIFY(saved.Contains(e.key));
        QCOMPARE(qt::ToQString(saved.ReadProperty(e.key, {}).ToText()),
                 qt::ToQString(e.value.ToText()));
      }
    }
    // One form: each control sees the other two.
    QCOMPARE(ui.chkGift->site().form().Controls().size(), size_t{3});
  }

  // Loaded, then typed into, the uic form traces as the same form from its form file on the
  // headless host.
  void uicFormTracesAsTheHeadlessHost() {
    QWidget window;
    Ui::ThreeControls ui;
    ui.setupUi(&window);
    std::vector<std::string> qt_trace, headless_trace;
    qt::QtHost& qt_host = ui.txtQuantity->host();
    qt_host.SetTraceSink([&](const std::string& l) { qt_trace.push_back(l); });
    qt_host.SetMsgBoxHandler(
        [](const qt::MsgBoxRequest& r) { return MsgBoxDefaultAnswer(r.style); });
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    headless::HeadlessHost h;
    h.SetUserMode(true);
    h.SetTraceSink([&](const std::string& l) { headless_trace.push_back(l); });
    headless::HeadlessForm& form = h.OpenForm(ReadFormFile(
        DREMAL_DESIGNER_TESTDATA "/three_controls.form.json", &headless::FindHeadlessClass));
    DREMAL_COMPARE_LINES(qt_trace, headless_trace);
    QVERIFY(!qt_trace.empty());
    // The first control has the focus in both, as the window gave it as it showed.
    QCOMPARE(QApplication::focusWidget(),
             dynamic_cast<QWidget*>(ui.txtQuantity->control().FirstWidget()));
    form.Find(u"txtQuantity")->control().FirstWidget()->SetFocus();

    const std::vector<ControlWidget*> widgets{ui.txtQuantity, ui.txtNotes, ui.chkGift};
    const std::vector<std::u16string> typed{u"12a9\b4", u"Hello world", u" "};
    qt_trace.clear();
    headless_trace.clear();
    for (size_t i = 0; i < widgets.size(); ++i) {
      Control& qc = widgets[i]->control();
      Control& hc = form.Find(qt::FromQString(widgets[i]->objectName()))->control();
      if (i > 0) {
        qc.FirstWidget()->SetFocus();
        hc.FirstWidget()->SetFocus();
      }
      const auto steps = qt::testing::StepsOf(typed[i]);
      qt::testing::TypeSteps(dynamic_cast<QWidget*>(qc.FirstWidget()), steps);
      qt::testing::TypeSteps(dynamic_cast<headless::HeadlessWidgetBase&>(*hc.FirstWidget()), steps);
    }
    DREMAL_COMPARE_LINES(qt_trace, headless_trace);
    QVERIFY(qt_trace.size() > 10);
    QCOMPARE(ui.txtQuantity->control<dremal::NumInputBox>().Text(), std::u16string(u"124"));
  }

  // A .ui form with a value of another type, one the control refuses as it loads, a design the
  // control refuses once every value is read (fewer ItemDataNums than ListTexts) and a
  // misspelled property: setupUi opens no box; once the window shows, each is reported once,
  // naming form, control and property, through controlError, else the host's error handler,
  // else qWarning; every control keeps its default for the property named alone and loads the
  // rest as designed, and a box the control itself shows for a design (3001, "Irregal string.")
  // still comes.
  void uicFormReportsRefusedValuesOnceShown() {
    const QStringList expected{
        QStringLiteral("13 Type mismatch BadValues.txtQuantity.MaxLength"),
        QStringLiteral("380 Invalid property value BadValues.txtPrice.MaxLength"),
        QStringLiteral(
            "438 Object doesn't support this property or method BadValues.txtQuantity.Mdoe"),
        QStringLiteral("9 Subscript out of range BadValues.lstFew.ItemDataNums"),
    };
    enum class Receiver { kSignal, kErrorHandler, kWarning };
    for (const Receiver receiver :
         {Receiver::kSignal, Receiver::kErrorHandler, Receiver::kWarning}) {
      QWidget window;
      Ui::BadValues ui;
      ui.setupUi(&window);
      QStringList reported;
      const auto record = [&](int number, const QString& description, const QString& where) {
        reported.push_back(QString::number(number) + u' ' + description + u' ' + where);
      };
      const std::vector<ControlWidget*> widgets{ui.txtQuantity, ui.txtPrice, ui.lstPayment,
                                                ui.lstCodes, ui.lstFew};
      for (ControlWidget* w : widgets) QVERIFY(!w->loaded());
      qt::QtHost& host = ui.txtQuantity->host();
      std::vector<qt::MsgBoxRequest> boxes;
      host.SetMsgBoxHandler([&](const qt::MsgBoxRequest& r) {
        boxes.push_back(r);
        return MsgBoxDefaultAnswer(r.style);
      });
      if (receiver == Receiver::kSignal) {
        for (ControlWidget* w : widgets) connect(w, &ControlWidget::controlError, this, record);
      } else if (receiver == Receiver::kErrorHandler) {
        host.SetErrorHandler([&](const Error& e, const ErrorOrigin&) {
          record(e.number(), qt::ToQString(e.description()), qt::ToQString(e.where()));
        });
      } else {
        QTest::ignoreMessage(QtWarningMsg,
                             "BadValues.txtQuantity.Mdoe: Object doesn't support "
                             "this property or method (438)");
        QTest::ignoreMessage(QtWarningMsg, "BadValues.txtQuantity.MaxLength: Type mismatch (13)");
        QTest::ignoreMessage(QtWarningMsg,
                             "BadValues.txtPrice.MaxLength: Invalid property value (380)");
        QTest::ignoreMessage(QtWarningMsg,
                             "BadValues.lstFew.ItemDataNums: Subscript out of range (9)");
      }
      QVERIFY(reported.isEmpty());
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      if (receiver != Receiver::kWarning) {
        reported.sort();
        QCOMPARE(reported, expected);
      }
      QCOMPARE(boxes.size(), size_t{1});
      QCOMPARE(qt::ToQString(boxes[0].prompt), QStringLiteral("Irregal string."));

      const int default_length = NumInputBox().control<dremal::NumInputBox>().MaxLength();
      auto& quantity = ui.txtQuantity->control<dremal::NumInputBox>();
      QCOMPARE(quantity.Mode(), 3);
      QCOMPARE(int{quantity.MaxLength()}, default_length);
      auto& price = ui.txtPrice->control<dremal::NumInputBox>();
      QCOMPARE(int{price.MaxLength()}, default_length);
      QVERIFY(price.LimitCheck());
      QCOMPARE(price.UpperLimit(), 500.0);
      QCOMPARE(ui.lstPayment->control<dremal::DropDownList>().ListIndex(), int16_t{1});
      QCOMPARE(ui.lstCodes->control<dremal::DropDownList>().ListCount(), int16_t{2});
      // Only the numbers were left out: the items and the default selection are as designed.
      auto& few = ui.lstFew->control<dremal::DropDownList>();
      QCOMPARE(few.ListCount(), int16_t{3});
      QCOMPARE(few.ListIndex(), int16_t{1});
      QCOMPARE(few.ItemDataNums(), std::u16string());
      QCOMPARE(few.ItemData(0), 0);
      // The widget shows what the control has.
      QCOMPARE(ui.txtQuantity->property("MaxLength"), QVariant(default_length));
      // A property that code sets once the form runs (a style sheet's selector) is the
      // application's own: nothing is reported.
      ui.txtQuantity->setProperty("highlighted", true);
      if (receiver != Receiver::kWarning) QCOMPARE(reported, expected);
    }
  }

  // Renamed after it was loaded (Designer's object name), the control is the same control under
  // the new name: loaded again from what it saves, alone on its form; under a numbered name when
  // the object name is none a form file can hold.
  void renameKeepsTheControlsProperties() {
    QWidget form;
    NumInputBox box(&form);
    box.setObjectName(QStringLiteral("n1"));
    box.setProperty("Mode", 3);
    form.show();
    QCOMPARE(qt::ToQString(box.site().name()), QStringLiteral("n1"));
    box.setObjectName(QStringLiteral("txtQuantity"));
    QCOMPARE(qt::ToQString(box.site().name()), QStringLiteral("txtQuantity"));
    QCOMPARE(box.control<dremal::NumInputBox>().Mode(), 3);
    QCOMPARE(box.site().form().Controls().size(), size_t{1});
    QVERIFY(box.findChild<QLineEdit*>() != nullptr && box.findChild<QLineEdit*>()->isVisible());
    // An object name that a form file cannot hold gives way to a numbered one.
    box.setObjectName(QStringLiteral("qty box"));
    QCOMPARE(qt::ToQString(box.site().name()), QStringLiteral("NumInputBox1"));
    QCOMPARE(box.control<dremal::NumInputBox>().Mode(), 3);
  }

  // A control with property pages has the task-menu entry, which opens them; one without has
  // no task menu of ours.
  void taskMenuOpensThePropertyPages() {
    QExtensionManager manager;
    manager.registerExtensions(new PropertyPagesTaskMenuFactory(LibraryPropertyPages(), &manager),
                               Q_TYPEID(QDesignerTaskMenuExtension));
    QWidget form;
    FileDialogBox dialog_box(&form);
    dialog_box.SetDesignScope(&form);
    NumInputBox number(&form);
    number.SetDesignScope(&form);
    form.show();
    QVERIFY(qt_extension<QDesignerTaskMenuExtension*>(&manager, &number) == nullptr);
    auto* menu = qt_extension<QDesignerTaskMenuExtension*>(&manager, &dialog_box);
    QVERIFY(menu != nullptr);
    QCOMPARE(menu->taskActions().size(), 1);
    QCOMPARE(menu->taskActions()[0]->text(), QStringLiteral("Edit Dremal properties..."));
    int pages = 0;
    QTimer::singleShot(0, [&] {
      if (auto* d = dynamic_cast<qt::QtPropertyDialog*>(QApplication::activeModalWidget())) {
        pages = d->pageCount();
        d->reject();
      }
    });
    menu->taskActions()[0]->trigger();
    QCOMPARE(pages, 4);
  }

  // At design time an invisible control shows as its picture; in run mode it is hidden.
  void invisibleControlShowsAtDesignTimeOnly() {
    QWidget editor_form, window;
    SettingHandle design(&editor_form);
    design.SetDesignScope(&editor_form);
    SettingHandle running(&window);
    editor_form.show();
    window.show();
    QVERIFY(design.isVisible());
    const auto* icon = design.findChild<QLabel*>();
    QVERIFY(icon != nullptr && icon->isVisible());
    QCOMPARE(icon->pixmap().size(), QSize(kToolboxPictureWidth, kToolboxPictureHeight));
    QCOMPARE(design.size(), QSize(design.sizeHint()));
    QVERIFY(!running.isVisible());
    QVERIFY(running.loaded());
  }

 public slots:
  // An error a widget of the plugin reported.
  void Record(int number, const QString& description) {
    errors_.push_back(QString::number(number) + u' ' + description);
  }

 private:
  QStringList errors_;
  QTemporaryDir config_;
  QPluginLoader loader_;
  QDesignerCustomWidgetCollectionInterface* collection_ = nullptr;
  // The form editor that the plugin's NumInputBox is initialised with, as long as it lives.
  BareFormEditor core_;
};

}  // namespace dremal::designer

QTEST_MAIN(dremal::designer::DesignerPluginTest)
#include "designer_plugin_test.moc"
