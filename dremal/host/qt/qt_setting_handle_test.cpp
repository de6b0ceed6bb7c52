// SettingHandle in the Qt host: the values of a form's NumInputBoxes saved to an INI file and
// loaded back through the form's controls.
#include <QFile>

#include "dremal/controls/numeric/num_input_box.h"
#include "dremal/utilities/setting_handle.h"
#include "tests/support/qt_test_support.h"

namespace dremal::qt::testing {

class SettingHandleTest : public QObject {
  Q_OBJECT

 private slots:
  // Saves three boxes, changes two of them, loads the file back and checks the boxes, the Change
  // count and the Qt line edit.
  void iniRoundTrip() {
    QtFixture f;
    NumInputBox& qty = f.Place<NumInputBox>(u"txtQuantity");
    NumInputBox& price = f.Place<NumInputBox>(u"txtPrice", {120, 720, 2400, 390});
    NumInputBox& note = f.Place<NumInputBox>(u"txtNote", {120, 1320, 2400, 390});
    SettingHandle& sh = f.Place<SettingHandle>(u"shOrder", {3000, 120, 0, 0});
    qty.SetSectionName(u"Order");
    qty.SetKeyName(u"Quantity");
    price.SetSectionName(u"Order");
    price.SetKeyName(u"UnitPrice");
    // No KeyName: not saved, and emptied on loading.
    note.SetSectionName(u"Order");
    QCOMPARE(QtFixture::Shows(*f.form->Find(u"shOrder")), false);

    qty.SetValue(u"12");
    price.SetValue(u"12.5");
    note.SetValue(u"7");
    sh.SaveControlsToIni(Variant::Text(u"qt_test.ini"));
    // The name passed to the handle has no folder; the file is expected in the fixture's
    // configuration folder.
    QFile ini(f.config.filePath(QStringLiteral("qt_test.ini")));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QString saved = QString::fromUtf8(ini.readAll());
    QVERIFY2(saved.contains(QStringLiteral("[Order]")), qPrintable(saved));
    QVERIFY2(saved.contains(QStringLiteral("Quantity=12")), qPrintable(saved));
    QVERIFY2(saved.contains(QStringLiteral("UnitPrice=12.5")), qPrintable(saved));

    // Both saved boxes are moved off their saved values, 99 for 12 and empty for 12.5, so only a
    // real load can bring them back. The note keeps its 7, so that its emptying shows.
    qty.SetValue(u"99");
    price.Cls();
    int changes = 0;
    // Connected after the 99 was set, so it counts the load alone: going from 99 to 12 must be one
    // Change, not an emptying and then a filling.
    qty.Change.Connect([&] { ++changes; });
    sh.GetControlsFromIni(Variant::Text(u"qt_test.ini"));
    QCOMPARE(ToQString(qty.Text()), QStringLiteral("12"));
    QCOMPARE(ToQString(price.Text()), QStringLiteral("12.5"));
    QCOMPARE(ToQString(note.Text()), QString());
    QCOMPARE(changes, 1);
    QCOMPARE(f.EditOf(qty)->text(), QStringLiteral("12"));
  }
};

std::unique_ptr<QObject> NewSettingHandleTest() { return std::make_unique<SettingHandleTest>(); }

}  // namespace dremal::qt::testing

#include "qt_setting_handle_test.moc"
