// The property dialog of the Qt host: a FileDialogBox's four pages as tabs, a box ticked with
// the mouse, Apply enabled while a page is changed, Apply and OK writing the control, Cancel
// leaving it; the notes form of the About entry in a window of its own.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "dremal/dialogs/file_dialog_box.h"
#include "dremal/dialogs/flag_notes_form.h"
#include "dremal/dialogs/message_box.h"
#include "dremal/framework/member_table.h"
#include "dremal/host/qt/qt_property_dialog.h"
#include "tests/support/qt_test_support.h"

namespace dremal::qt::testing {

namespace {

// The trace's notifications (the focus lines of the dialog's buttons left out).
QString Notified(const std::vector<std::string>& trace) {
  std::vector<std::string> out;
  for (const auto& l : trace) {
    if (l.starts_with("notify ")) out.push_back(l);
  }
  return Joined(out);
}

QCheckBox* BoxOf(PropertyPage& page, const char16_t* name) {
  return dynamic_cast<QCheckBox*>(page.FindWidget(name, std::nullopt));
}

QWidget* WidgetOf(PropertyPage& page, const char16_t* name) {
  return QtWidgetOf(page.FindWidget(name, std::nullopt));
}

// A property dialog of the control at `site`, shown on its `tab`.
struct ShownDialog {
  ShownDialog(QtFixture& f, SiteBase& site, int tab) : dialog(*f.host, site, &f.form->window()) {
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.tabs().setCurrentIndex(tab);
  }
  QtPropertyDialog dialog;
};

}  // namespace

class PropertyDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void tabsApplyAndCancel() {
    QtFixture f;
    f.host->SetUserMode(false);
    auto& dialog_box = f.Place<FileDialogBox>(u"dlg", {120, 120, 240, 225});
    SiteBase& site = *f.form->Find(u"dlg");
    QVERIFY(HasPropertyPages(site));
    {
      QtPropertyDialog dialog(*f.host, site, &f.form->window());
      QCOMPARE(dialog.tabs().count(), 4);
      QCOMPARE(dialog.tabs().tabText(0), QStringLiteral("ファイルとフォルダの指定"));
      QCOMPARE(dialog.tabs().tabText(3), QStringLiteral("その他のオプション"));
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      dialog.tabs().setCurrentIndex(3);
      PropertyPage& page4 = dialog.page(3);
      QCheckBox* share = BoxOf(page4, u"chkShareAware");
      QVERIFY(share != nullptr);
      QVERIFY(share->isVisible());
      // Loading the first page filled its texts, which marks it changed: Apply is offered, and
      // applying the untouched pages writes nothing.
      QVERIFY(dialog.page(0).Changed());
      QVERIFY(dialog.applyButton().isEnabled());
      f.trace.clear();
      QTest::mouseClick(&dialog.applyButton(), Qt::LeftButton);
      QVERIFY(!dialog.applyButton().isEnabled());
      QCOMPARE(Notified(f.trace), QString());
      QTest::mouseClick(share, Qt::LeftButton, {}, QPoint(8, share->height() / 2));
      QVERIFY(share->isChecked());
      QVERIFY(page4.Changed());
      QVERIFY(dialog.applyButton().isEnabled());
      QCOMPARE(dialog_box.ShareAware(), kFalse16);
      QTest::mouseClick(&dialog.applyButton(), Qt::LeftButton);
      QCOMPARE(dialog_box.ShareAware(), kTrue16);
      QCOMPARE(Notified(f.trace), QStringLiteral("notify dlg ShareAware\n"));
      QVERIFY(!dialog.applyButton().isEnabled());
      QVERIFY(dialog.isVisible());
    }
    {
      // Cancel leaves the control as it was.
      QtPropertyDialog dialog(*f.host, site, &f.form->window());
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      dialog.tabs().setCurrentIndex(3);
      QCheckBox* links = BoxOf(dialog.page(3), u"chkNoDereferenceLinks");
      QTest::mouseClick(links, Qt::LeftButton, {}, QPoint(8, links->height() / 2));
      QVERIFY(links->isChecked());
      QTest::mouseClick(&dialog.cancelButton(), Qt::LeftButton);
      QCOMPARE(dialog.result(), int(QDialog::Rejected));
      QCOMPARE(dialog_box.NoDereferenceLinks(), kFalse16);
    }
    {
      // OK applies, then closes.
      QtPropertyDialog dialog(*f.host, site, &f.form->window());
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      dialog.tabs().setCurrentIndex(1);
      QCheckBox* multi = BoxOf(dialog.page(1), u"chkAllowMultiselect");
      QCheckBox* explorer = BoxOf(dialog.page(1), u"chkExplorer");
      QVERIFY(!explorer->isEnabled());
      QTest::mouseClick(multi, Qt::LeftButton, {}, QPoint(8, multi->height() / 2));
      QVERIFY(explorer->isEnabled());
      QTest::mouseClick(&dialog.okButton(), Qt::LeftButton);
      QCOMPARE(dialog.result(), int(QDialog::Accepted));
      QCOMPARE(dialog_box.AllowMultiselect(), kTrue16);
    }
    // The pages' forms went with their dialogs.
    QCOMPARE(f.host->forms().size(), size_t{1});
  }

  // Enter in any box of a page presses OK, the default button: the pages are applied and the
  // dialog closes. The digit filters of page 1 still keep Enter out of their boxes' text.
  void enterInABoxPressesOk_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addRow("file name") << 0 << "txtFileName"
                               << "a.txt";
    QTest::addRow("filter index (digits only)") << 0 << "txtFilterIndex"
                                                << "2";
    QTest::addRow("max file size (digits only)") << 0 << "txtMaxFileSize"
                                                 << "300";
    QTest::addRow("dialog title") << 2 << "txtDialogTitle"
                                  << "Pick";
  }
  void enterInABoxPressesOk() {
    QFETCH(int, tab);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QtFixture f;
    f.host->SetUserMode(false);
    auto& dialog_box = f.Place<FileDialogBox>(u"dlg", {120, 120, 240, 225});
    ShownDialog shown(f, *f.form->Find(u"dlg"), tab);
    QtPropertyDialog& dialog = shown.dialog;
    QVERIFY(dialog.okButton().isDefault());
    const std::u16string name = FromQString(box);
    auto* field = dynamic_cast<QLineEdit*>(WidgetOf(dialog.page(tab), name.c_str()));
    QVERIFY(field != nullptr);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), typed);
    f.trace.clear();
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    // What was typed was applied; the key's events came first.
    const Variant applied = GetMember(dialog_box, box == "txtFileName"      ? u"FileName"
                                                  : box == "txtFilterIndex" ? u"FilterIndex"
                                                  : box == "txtMaxFileSize" ? u"MaxFileSize"
                                                                            : u"DialogTitle");
    QCOMPARE(ToQString(applied.ToText()), typed);
    QVERIFY(!f.trace.empty());
  }

  // In the MessageBox page's prompt box Ctrl+Return makes a line break, as its label says, and
  // Return presses OK; Escape presses Cancel.
  void promptBoxTakesCtrlReturnOnly() {
    QtFixture f;
    f.host->SetUserMode(false);
    auto& msg = f.Place<MessageBox>(u"msg", {120, 120, 240, 225});
    SiteBase& site = *f.form->Find(u"msg");
    {
      ShownDialog shown(f, site, 0);
      QtPropertyDialog& dialog = shown.dialog;
      auto* prompt = dynamic_cast<QPlainTextEdit*>(WidgetOf(dialog.page(0), u"txtPrompt"));
      QVERIFY(prompt != nullptr);
      prompt->setFocus();
      QTest::keyClicks(prompt, "ab");
      QTest::keyClick(prompt, Qt::Key_Return, Qt::ControlModifier);
      QTest::keyClicks(prompt, "c");
      QCOMPARE(prompt->toPlainText(), QString("ab\nc"));
      QVERIFY(dialog.isVisible());
      QTest::keyClick(prompt, Qt::Key_Return);
      QCOMPARE(dialog.result(), int(QDialog::Accepted));
      QCOMPARE(ToQString(msg.Prompt()), QString("ab\r\nc"));
    }
    {
      ShownDialog shown(f, site, 0);
      QtPropertyDialog& dialog = shown.dialog;
      auto* prompt = dynamic_cast<QPlainTextEdit*>(WidgetOf(dialog.page(0), u"txtPrompt"));
      prompt->setFocus();
      QTest::keyClicks(prompt, "x");
      QTest::keyClick(prompt, Qt::Key_Escape);
      QCOMPARE(dialog.result(), int(QDialog::Rejected));
      QVERIFY(!dialog.isVisible());
      QCOMPARE(ToQString(msg.Prompt()), QString("ab\r\nc"));
    }
  }

  // At design time an invisible control shows its toolbox picture (16 by 15 pixels).
  void iconShowsTheToolboxPicture() {
    QtFixture f;
    f.host->SetUserMode(false);
    auto& dialog_box = f.Place<FileDialogBox>(u"dlg", {120, 120, 240, 225});
    auto* icon = dynamic_cast<QLabel*>(dialog_box.FindWidget(u"imgIcon", std::nullopt));
    QVERIFY(icon != nullptr);
    QCOMPARE(icon->pixmap().size(), QSize(16, 15));
    QVERIFY(f.form->Find(u"dlg")->Visible());
  }

  void notesFormIsAWindowReleasedOnClose() {
    QtFixture f;
    f.host->SetUserMode(false);
    auto& dialog_box = f.Place<FileDialogBox>(u"dlg", {120, 120, 240, 225});
    dialog_box.ShowAbout();
    FormBase* notes = f.host->FindFormBase(u"frmFILEDLG");
    QVERIFY(notes != nullptr);
    QWidget& window = static_cast<QtForm*>(notes)->window();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), ToQString(frmFILEDLG::kCaption));
    auto* text = window.findChild<QPlainTextEdit*>();
    QVERIFY(text != nullptr);
    QVERIFY(text->toPlainText().startsWith(QStringLiteral("●")));
    // The text box follows the window's size.
    window.resize(800, 500);
    QTRY_COMPARE(text->width(), 768);
    window.close();
    QTRY_VERIFY(f.host->FindFormBase(u"frmFILEDLG") == nullptr);
    QCOMPARE(f.host->current_form_base(), static_cast<FormBase*>(f.form));
    dialog_box.ShowAbout();
    QVERIFY(f.host->FindFormBase(u"frmFILEDLG") != nullptr);
  }
};

std::unique_ptr<QObject> NewPropertyDialogTest() { return std::make_unique<PropertyDialogTest>(); }

}  // namespace dremal::qt::testing

#include "qt_property_dialog_test.moc"
