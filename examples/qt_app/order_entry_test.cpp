// The order-entry sample on the Qt host (offscreen, or the platform QT_QPA_PLATFORM names):
// closing the window runs the check of OK, so nothing invalid is saved; Enter presses OK; the
// total comes only from entries that pass their checks, with shipping and gift wrapping, shown
// as money; the choices are kept with the entries.
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "tests/support/qt_test_support.h"

#define DREMAL_ORDER_ENTRY_NO_MAIN
#include "examples/qt_app/order_entry.cpp"

namespace {

using dremal::qt::QtHost;

QLocale UsEnglish() { return QLocale(QLocale::English, QLocale::UnitedStates); }

// The sample's form on the test host (run mode, a configuration folder of its own, message
// boxes answered with their default button and kept).
struct Sample : dremal::qt::testing::QtFixture {
  explicit Sample(QLocale money = UsEnglish(), int32_t locale_id = QtHost::kDefaultLocale)
      : money(std::move(money)) {
    host->SetLocaleID(locale_id);
    order = std::make_unique<OrderForm>(*host, this->money);
  }
  // The program ends and starts again: its window goes, a new one reads the saved entries.
  void Restart() {
    host->DiscardForm(order->form());
    order = std::make_unique<OrderForm>(*host, money);
  }
  NumInputBox& Box(std::u16string_view name) {
    return static_cast<NumInputBox&>(order->form().Find(name)->control());
  }
  QLineEdit* Edit(std::u16string_view name) {
    return dynamic_cast<QLineEdit*>(Box(name).FirstWidget());
  }
  // A CommandButton's push button.
  QPushButton* Button(std::u16string_view name) {
    return dynamic_cast<QPushButton*>(order->form().Find(name)->control().FirstWidget());
  }
  template <class C>
  C& Get(std::u16string_view name) {
    return static_cast<C&>(order->form().Find(name)->control());
  }
  QString Total() { return QString::fromStdU16String(Box(u"txtTotal").Text()); }
  QString Ini() {
    QFile f(config.filePath(QStringLiteral("qt_app.ini")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  bool Show() {
    order->form().Show();
    return QTest::qWaitForWindowActive(&order->form().window());
  }

  QLocale money;
  std::unique_ptr<OrderForm> order;
};

}  // namespace

class OrderEntryTest : public QObject {
  Q_OBJECT

 private slots:
  void closingChecksLikeOk_data() {
    QTest::addColumn<int>("locale");
    QTest::addColumn<QString>("title");
    QTest::newRow("English") << 1033 << QStringLiteral("Warning!!");
    QTest::newRow("Japanese") << 1041 << QStringLiteral("警告!!");
  }
  // Discount 150 (limits 0-100) typed, then the window closed as the title bar closes it: the
  // error box, the window stays open with the focus in Discount, and nothing is saved. Once
  // corrected, closing saves.
  void closingChecksLikeOk() {
    QFETCH(int, locale);
    QFETCH(QString, title);
    Sample s(UsEnglish(), locale);
    QVERIFY(s.Show());
    QLineEdit* quantity = s.Edit(u"txtQuantity");
    QLineEdit* discount = s.Edit(u"txtDiscount");
    quantity->setFocus();
    QTest::keyClicks(quantity, QStringLiteral("4"));
    s.Box(u"txtDiscount").SetValue(u"150");

    QVERIFY(!s.order->form().window().close());
    QVERIFY(s.order->form().window().isVisible());
    QCOMPARE(s.boxes.size(), size_t{1});
    QCOMPARE(QString::fromStdU16String(s.boxes[0].title), title);
    QCOMPARE(QApplication::focusWidget(), discount);
    QCOMPARE(discount->text(), QStringLiteral("150"));
    QCOMPARE(s.Ini(), QString());

    // OK runs the same check (clicked without taking the focus, as Enter on a default button
    // clicks it).
    s.Button(u"cmdOK")->click();
    QVERIFY(s.order->form().window().isVisible());
    QCOMPARE(s.boxes.size(), size_t{2});
    QCOMPARE(QApplication::focusWidget(), discount);
    QCOMPARE(s.Ini(), QString());

    discount->selectAll();
    QTest::keyClicks(discount, QStringLiteral("10"));
    s.boxes.clear();
    QVERIFY(s.order->form().window().close());
    QVERIFY(s.boxes.empty());
    QVERIFY2(s.Ini().contains(QStringLiteral("Discount=10")), qPrintable(s.Ini()));
    QVERIFY2(s.Ini().contains(QStringLiteral("Quantity=4")), qPrintable(s.Ini()));
  }

  // A value saved out of range comes back at the next start; closing refuses it too, and the
  // focus goes to it from the field that had it.
  void aSavedInvalidValueIsNotSavedAgain() {
    Sample s;
    s.Box(u"txtDiscount").SetValue(u"150");
    s.order->Save();
    QVERIFY2(s.Ini().contains(QStringLiteral("Discount=150")), qPrintable(s.Ini()));

    s.Restart();
    QCOMPARE(s.Box(u"txtDiscount").Text(), std::u16string(u"150"));
    QVERIFY(s.Show());
    QCOMPARE(s.Total(), QString());
    s.Edit(u"txtQuantity")->setFocus();
    QVERIFY(!s.order->form().window().close());
    QCOMPARE(s.boxes.size(), size_t{1});
    QCOMPARE(QApplication::focusWidget(), s.Edit(u"txtDiscount"));
  }

  void saveOrderConfirmation_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Yes saves") << dremal::kAnswerYes << true << true;
    QTest::newRow("No closes without saving") << dremal::kAnswerNo << true << false;
    QTest::newRow("Cancel keeps the window") << dremal::kAnswerCancel << false << false;
  }
  // OK asks the MessageBox's Yes/No/Cancel question with its icon, once the entries pass.
  void saveOrderConfirmation() {
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    Sample s;
    s.host->SetMsgBoxHandler([&](const dremal::qt::MsgBoxRequest& r) {
      s.boxes.push_back(r);
      return static_cast<int32_t>(answer);
    });
    QVERIFY(s.Show());
    s.Box(u"txtQuantity").SetValue(u"7");
    s.Button(u"cmdOK")->click();
    QCOMPARE(s.order->form().window().isVisible(), !closed);
    QCOMPARE(s.boxes.size(), size_t{1});
    QCOMPARE(s.boxes[0].style, dremal::kMsgBoxYesNoCancel + dremal::kMsgBoxQuestion);
    QCOMPARE(QString::fromStdU16String(s.boxes[0].title), QStringLiteral("Order entry"));
    QCOMPARE(s.Ini().contains(QStringLiteral("Quantity=7")), saved);
  }

  // "Attach..." opens the FileDialogBox over the window; the chosen file shows in Windows form.
  void attachShowsTheChosenFile() {
    Sample s;
    QVERIFY(s.Show());
    QFile file(s.config.filePath(QStringLiteral("invoice.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const std::u16string windows_name =
        s.host->paths().ToWindowsName(file.fileName().toStdString());
    bool seen = false;
    dremal::qt::testing::WhenDialogOpens([&](QFileDialog& d) {
      seen = true;
      QCOMPARE(d.parentWidget(), &s.order->form().window());
      QCOMPARE(d.windowTitle(), QStringLiteral("Attach a file"));
      d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(file.fileName());
      dremal::qt::testing::Press(d, QDialogButtonBox::Open);
    });
    s.Button(u"cmdAttach")->click();
    QVERIFY(seen);
    auto& attached =
        static_cast<dremal::FileNameBox&>(s.order->form().Find(u"txtAttachment")->control());
    QCOMPARE(QString::fromStdU16String(attached.Text()), QString::fromStdU16String(windows_name));
    // A cancelled dialog leaves the name as it was.
    dremal::qt::testing::WhenDialogOpens(
        [](QFileDialog& d) { dremal::qt::testing::Press(d, QDialogButtonBox::Cancel); });
    s.Button(u"cmdAttach")->click();
    QCOMPARE(QString::fromStdU16String(attached.Text()), QString::fromStdU16String(windows_name));
  }

  void total_data() {
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("total");
    const QLocale us = UsEnglish();
    const QLocale de(QLocale::German, QLocale::Germany);
    QTest::newRow("cents") << "3"
                           << "19.99"
                           << "10" << us << "53.97";
    QTest::newRow("grouping") << "1200"
                              << "1500"
                              << "" << us << "1,800,000.00";
    QTest::newRow("German grouping") << "1200"
                                     << "1500"
                                     << "" << de << "1.800.000,00";
    QTest::newRow("largest, no exponent") << "99999"
                                          << "100000"
                                          << "0" << us << "9,999,900,000.00";
    QTest::newRow("full discount") << "5"
                                   << "2.5"
                                   << "100" << us << "0.00";
    QTest::newRow("empty entries count as 0") << ""
                                              << ""
                                              << "" << us << "0.00";
    QTest::newRow("discount over its limit") << "3"
                                             << "19.99"
                                             << "150" << us << "";
    QTest::newRow("price over its limit") << "3"
                                          << "100001"
                                          << "" << us << "";
    QTest::newRow("quantity past MaxLength") << "123456"
                                             << "1"
                                             << "" << us << "";
    QTest::newRow("not a number") << "3"
                                  << "1e"
                                  << "" << us << "";
    QTest::newRow("exponent within limits") << "2"
                                            << "1e3"
                                            << "" << us << "2,000.00";
  }
  void extrasAddToTheTotal_data() {
    QTest::addColumn<int>("shipping");
    QTest::addColumn<bool>("gift_wrap");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("total");
    QTest::newRow("Standard ships free") << 0 << false << "10"
                                         << "53.97";
    QTest::newRow("Express") << 1 << false << "10"
                             << "68.97";
    QTest::newRow("Overnight and gift wrap") << 2 << true << "10"
                                             << "86.97";
    QTest::newRow("Pickup and gift wrap") << 3 << true << "10"
                                          << "56.97";
    QTest::newRow("no total while an entry fails") << 1 << true << "150"
                                                   << "";
  }
  // 3 x 19.99 less the discount, with the shipping method's cost (its item number, in cents) and
  // gift wrapping; picking or ticking updates the total at once.
  void extrasAddToTheTotal() {
    QFETCH(int, shipping);
    QFETCH(bool, gift_wrap);
    QFETCH(QString, discount);
    QFETCH(QString, total);
    Sample s;
    s.Box(u"txtQuantity").SetValue(u"3");
    s.Box(u"txtUnitPrice").SetValue(u"19.99");
    s.Box(u"txtDiscount").SetValue(discount.toStdU16String());
    s.Get<DropDownList>(u"cmbShipping").SetValue(static_cast<int16_t>(shipping));
    s.Get<BooleanBox>(u"chkGiftWrap").SetValue(gift_wrap ? dremal::kTrue16 : dremal::kFalse16);
    QCOMPARE(s.Total(), total);
  }

  // OK is the default button: Enter in a field presses it once the field has had the key. With
  // a valid order it asks to save; with an invalid discount its check shows the error box and
  // puts the focus in Discount, and the window stays open.
  void enterPressesOk() {
    Sample s;
    s.host->SetMsgBoxHandler([&](const dremal::qt::MsgBoxRequest& r) {
      s.boxes.push_back(r);
      return static_cast<int32_t>(dremal::kAnswerCancel);
    });
    QVERIFY(s.Show());
    QLineEdit* quantity = s.Edit(u"txtQuantity");
    quantity->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), quantity);
    QTest::keyClicks(quantity, QStringLiteral("4"));
    QTest::keyClick(quantity, Qt::Key_Return);
    QCOMPARE(s.boxes.size(), size_t{1});
    QCOMPARE(s.boxes[0].style, dremal::kMsgBoxYesNoCancel + dremal::kMsgBoxQuestion);
    QVERIFY(s.order->form().window().isVisible());
    QCOMPARE(QApplication::focusWidget(), quantity);

    s.boxes.clear();
    s.Box(u"txtDiscount").SetValue(u"150");
    QTest::keyClick(quantity, Qt::Key_Return);
    QCOMPARE(s.boxes.size(), size_t{1});
    QCOMPARE(QString::fromStdU16String(s.boxes[0].title), QStringLiteral("Warning!!"));
    QTRY_COMPARE(QApplication::focusWidget(), s.Edit(u"txtDiscount"));
    QVERIFY(s.order->form().window().isVisible());
    QCOMPARE(s.Ini(), QString());
  }

  // The total is a read-only field, not a disabled one: its text in the ordinary text colour on
  // the face colour; typing in it changes nothing.
  void totalReadsAsReadOnly() {
    Sample s;
    QVERIFY(s.Show());
    QLineEdit* total = s.Edit(u"txtTotal");
    QVERIFY(total->isEnabled());
    QVERIFY(total->isReadOnly());
    const QPalette& p = total->palette();
    QCOMPARE(p.color(QPalette::Base), QGuiApplication::palette().color(QPalette::Button));
    QCOMPARE(p.color(QPalette::Text),
             QGuiApplication::palette().color(QPalette::Active, QPalette::Text));
    const QString before = s.Total();
    total->setFocus();
    QTest::keyClicks(total, QStringLiteral("99"));
    QCOMPARE(s.Total(), before);
  }

  // The report columns window belongs to the order window: it is shown above it, Escape is its
  // Cancel (nothing taken), Enter its OK (the right list taken), and closing the order window
  // closes it.
  void columnsWindowBelongsToTheOrderWindow() {
    Sample s;
    QVERIFY(s.Show());
    ReportColumns& columns = s.order->columns();
    QWidget& window = columns.form().window();
    const std::vector<std::u16string> before = columns.Chosen();
    columns.Show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(window.windowHandle()->transientParent(), s.order->form().window().windowHandle());
    auto* ok = dynamic_cast<QPushButton*>(columns.form().Find(u"cmdOK")->control().FirstWidget());
    QVERIFY(ok != nullptr && ok->isDefault());
    // Escape in the right list: Cancel, the columns as they were.
    columns.list().RRemoveItem(0);
    auto* right = dynamic_cast<QWidget*>(columns.list().FindWidget(u"lstRight", std::nullopt));
    QVERIFY(right != nullptr);
    right->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), right);
    QTest::keyClick(right, Qt::Key_Escape);
    QTRY_VERIFY(!window.isVisible());
    QVERIFY(columns.Chosen() == before);
    // Enter: OK takes the right list.
    columns.Show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    columns.list().RRemoveItem(0);
    right->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), right);
    QTest::keyClick(right, Qt::Key_Return);
    QTRY_VERIFY(!window.isVisible());
    QCOMPARE(columns.Chosen().size(), before.size() - 1);
    QVERIFY(columns.Chosen().front() == before[1]);
    // Shown again, then the order window closes: both go.
    columns.Show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    s.order->form().window().close();
    QTRY_VERIFY(!s.order->form().window().isVisible());
    QVERIFY(!window.isVisible());
  }

  // The shipping method, gift wrapping, payment method and delivery slot are saved with the
  // entries and come back at the next start; a first start has Standard, no wrapping, Cash and
  // any time.
  void choicesAreKept() {
    Sample s;
    auto& shipping = s.Get<DropDownList>(u"cmbShipping");
    auto& gift_wrap = s.Get<BooleanBox>(u"chkGiftWrap");
    auto& payment = s.Get<MultiOption>(u"optPayment");
    auto& slot = s.Get<ListBoxEx>(u"lstDeliverySlot");
    QCOMPARE(shipping.Value(), int16_t{0});
    QCOMPARE(gift_wrap.Value(), dremal::kFalse16);
    QCOMPARE(payment.Value(), int16_t{0});
    QCOMPARE(slot.Value(), int16_t{0});
    shipping.SetValue(2);
    gift_wrap.SetValue(dremal::kTrue16);
    payment.SetValue(7);
    slot.SetValue(3);
    QVERIFY(s.Show());
    QVERIFY(s.order->form().window().close());
    for (const char* line : {"Shipping=2", "GiftWrap=True", "Payment=7", "DeliverySlot=3"})
      QVERIFY2(s.Ini().contains(QLatin1String(line)), qPrintable(s.Ini()));

    s.Restart();
    QCOMPARE(s.Get<DropDownList>(u"cmbShipping").Text(), std::u16string(u"Overnight +30"));
    QCOMPARE(s.Get<BooleanBox>(u"chkGiftWrap").Value(), dremal::kTrue16);
    QCOMPARE(s.Get<MultiOption>(u"optPayment").Value(), int16_t{7});
    QCOMPARE(s.Get<ListBoxEx>(u"lstDeliverySlot").Value(), int16_t{3});
  }

  // Set as the box is set by code, which raises Change as typing does.
  void total() {
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, discount);
    QFETCH(QLocale, locale);
    QFETCH(QString, total);
    Sample s(locale);
    s.Box(u"txtQuantity").SetValue(quantity.toStdU16String());
    s.Box(u"txtUnitPrice").SetValue(price.toStdU16String());
    s.Box(u"txtDiscount").SetValue(discount.toStdU16String());
    QCOMPARE(s.Total(), total);
    QVERIFY(s.boxes.empty());
  }
};

int main(int argc, char** argv) {
  dremal::qt::testing::DefaultToOffscreen();
  QApplication app(argc, argv);
  OrderEntryTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "order_entry_test.moc"
