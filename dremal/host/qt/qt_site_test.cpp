// A control's site in the Qt host: the lifecycle runs create, InitProperties, one Resize, Show
// at any size, and the user's mouse on the control's own surface, beside its child widget,
// reaches the control's surface handlers with the position in twips; a control without one has
// its widgets on the window. The host starts in run mode, and its error handler learns where an
// error was raised.
#include <QLineEdit>
#include <QTemporaryDir>

#include "dremal/controls/lists/drop_down_combo.h"
#include "dremal/controls/numeric/num_input_box.h"
#include "dremal/framework/member_table.h"
#include "dremal/host/form_file.h"
#include "dremal/host/intrinsic_controls.h"

#include "tests/support/probe_control.h"
#include "tests/support/qt_test_support.h"
#include "dremal/utilities/setting_handle.h"

namespace dremal::qt::testing {

class SiteTest : public QObject {
  Q_OBJECT

 private slots:
  void placedAtAnotherSizeResizesOnce() {
    QtFixture f;
    auto& probe = f.Place<dremal::testing::ProbeControl>(u"s1", {120, 120, 3000, 390});
    QCOMPARE(probe.log.size(), size_t{3});
    QCOMPARE(QString::fromStdString(probe.log[0]), QStringLiteral("InitProperties 3000x390"));
    QCOMPARE(QString::fromStdString(probe.log[1]), QStringLiteral("Resize 3000x390"));
    QCOMPARE(QString::fromStdString(probe.log[2]), QStringLiteral("Show 3000x390"));
  }

  // The Qt host's forms and controls take their names as a QString too (UTF-16, so beyond
  // ASCII as well), besides UTF-8 and UTF-16; a string literal stays UTF-8.
  void namesAsQString() {
    QtFixture f;
    auto& form = f.host->NewForm(QStringLiteral("frmGr\u00f6\u00dfe"), 0, 0, 4800, 3600);
    QCOMPARE(form.name(), std::u16string(u"frmGr\u00f6\u00dfe"));
    QCOMPARE(f.host->FindForm(u"frmGr\u00f6\u00dfe"), &form);
    auto& qty = form.Place<NumInputBox>(QStringLiteral("txtQty"), {120, 240, 2400, 390});
    auto* site = form.Find("txtQty");
    QVERIFY(site != nullptr);
    QCOMPARE(&site->control(), static_cast<Control*>(&qty));
    QCOMPARE(site->Top(), 240.0f);
    auto& other = form.Place<NumInputBox>("txtOther");
    QCOMPARE(&form.Find(u"txtOther")->control(), static_cast<Control*>(&other));
  }

  void mouseOnTheSurfaceReachesTheControl() {
    QtFixture f;
    auto& probe = f.Place<dremal::testing::ProbeControl>(u"s1", {120, 120, 2400, 390});
    QVERIFY(f.Show());
    // The probe hears the mouse on its own area: it has a surface, under its text box.
    QVERIFY(f.form->Find(u"s1")->surface() != nullptr);
    QWidget& surface = *f.form->Find(u"s1")->surface();
    const QPoint bare(surface.width() * 3 / 4, 5);
    const auto twips = [&](int px, float per) { return FormatShortest(px * per); };
    const std::string x = twips(bare.x(), f.host->TwipsPerPixelX());
    const std::string y = twips(bare.y(), f.host->TwipsPerPixelY());
    f.trace.clear();
    QTest::mousePress(&surface, Qt::LeftButton, Qt::ShiftModifier, bare);
    QTest::mouseRelease(&surface, Qt::LeftButton, Qt::NoModifier, bare);
    DREMAL_COMPARE_LINES(f.trace,
                         (std::vector<std::string>{
                             "event s1.MouseDown(Button=1, Shift=1, X=" + x + ", Y=" + y + ")",
                             "event s1.MouseUp(Button=1, Shift=0, X=" + x + ", Y=" + y + ")",
                         }));
    // The text box takes its own mouse: nothing reaches the surface from there.
    f.trace.clear();
    QTest::mousePress(f.EditOf(probe), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(f.EditOf(probe), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    for (const auto& line : f.trace) QVERIFY2(!line.starts_with("event "), line.c_str());
  }

  // A control that takes no mouse on its own area has no surface: its widgets sit on the
  // window at the control's place, show and hide with it within their own Visible, and stack in
  // the form's control order, also a widget made again later; a drop-down (mouse events from
  // its surface) has its surface in its place of that order, its combo box on it.
  void widgetsWithoutASurfaceTakeOverTheirControl() {
    QtFixture f;
    f.host->SetUserMode(false);
    QtSite& a = f.form->Place(IntrinsicComboBox::Class(), u"a", Rect{120, 120, 2400, 390});
    auto& list = f.Place<DropDownList>(u"ddl", {240, 240, 2400, 390});
    auto& b = f.Place<NumInputBox>(u"b", {360, 360, 2400, 390});
    f.host->SetUserMode(true);
    QVERIFY(f.Show());
    QWidget& window = f.form->window();
    QtSite& ddl = *f.form->Find(u"ddl");
    QVERIFY(a.surface() == nullptr);
    QVERIFY(f.form->Find(u"b")->surface() == nullptr);
    QVERIFY(ddl.surface() != nullptr);
    auto* combo = dynamic_cast<QWidget*>(list.FirstWidget());
    QCOMPARE(combo->parentWidget(), ddl.surface());
    QLineEdit* box_b = f.EditOf(b);
    QCOMPARE(box_b->parentWidget(), &window);
    QCOMPARE(QtFixture::OnWindow(*box_b), f.form->Find(u"b")->Area());
    const auto box_a = [&] { return dynamic_cast<QWidget*>(a.control().FirstWidget()); };
    const auto stacked = [&] {
      std::vector<QObject*> order;
      for (QObject* o : window.children()) {
        if (o == box_a() || o == ddl.surface() || o == box_b) order.push_back(o);
      }
      return order;
    };
    QCOMPARE(stacked(), (std::vector<QObject*>{box_a(), ddl.surface(), box_b}));
    // Where the boxes overlap, the later control's is on top.
    const QPoint overlap = QtFixture::OnWindow(*box_b).topLeft() + QPoint(2, 2);
    QCOMPARE(window.childAt(overlap), box_b);

    // The widget follows its control's moves and visibility.
    a.MoveTo(1440, 1440);
    QCOMPARE(QtFixture::OnWindow(*box_a()).topLeft(), a.Area().topLeft());
    Widget& widget_a = *a.control().FirstWidget();
    a.SetVisible(false);
    QVERIFY(!box_a()->isVisible());
    widget_a.SetVisible(false);
    widget_a.SetVisible(true);
    QVERIFY(!box_a()->isVisible());  // its control is still hidden
    widget_a.SetVisible(false);
    a.SetVisible(true);
    QVERIFY(!box_a()->isVisible());  // hidden by its own Visible
    widget_a.SetVisible(true);
    QVERIFY(box_a()->isVisible());

    // A widget beyond its control's area shows only inside it, as on a surface.
    Widget& widget_b = *b.FirstWidget();
    const QRect area_b = f.form->Find(u"b")->Area();
    widget_b.Move(0, 0, 4800, 300);
    QCOMPARE(box_b->mask().boundingRect(), QRect(0, 0, area_b.width(), box_b->height()));
    widget_b.Move(0, 0, 1200, 300);
    QVERIFY(box_b->mask().isEmpty());

    // Made again at design time: the new box keeps the control's place under the later ones.
    f.host->SetUserMode(false);
    QWidget* const made_first = box_a();
    static_cast<IntrinsicComboBox&>(a.control()).SetStyle(kComboDropDownList);
    QVERIFY(box_a() != made_first);
    f.host->SetUserMode(true);
    QCOMPARE(box_a()->parentWidget(), &window);
    QVERIFY(box_a()->isVisible());
    QCOMPARE(stacked(), (std::vector<QObject*>{box_a(), ddl.surface(), box_b}));
  }

  // A host starts in run mode: a control invisible at run time stays hidden on a form shown
  // without a word about the mode, and design-time values come with the placement, as saved
  // properties, where setting DefaultValue at run time raises 382.
  void hostStartsInRunMode() {
    QTemporaryDir config;
    platform::PathMapping paths;
    paths.SetConfigFolder(config.path().toStdString());
    QtHost host(paths);
    QVERIFY(host.UserMode());
    QtForm& form = host.NewForm(u"Form1", 0, 0, 7200, 4500);
    form.Place<SettingHandle>(u"shOrder", Rect{4800, 120, 240, 225});
    auto& list = form.Place<DropDownList>(
        u"cmbShipping", Rect{120, 120, 2400, 390},
        {{u"ListTexts", Variant::Text(u"Standard|Express")}, {u"DefaultValue", Variant::Int32(1)}});
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.window()));
    QVERIFY(!QtFixture::Shows(*form.Find(u"shOrder")));
    QCOMPARE(list.ListIndex(), int16_t{1});
    QVERIFY_THROWS_EXCEPTION(Error, list.SetDefaultValue(0));
  }

  // The host's error handler learns where an error of a by-name access was raised; the trace
  // line keeps the number and description alone.
  void errorHandlerLearnsWhere() {
    QtFixture f;
    f.Place<NumInputBox>(u"n1");
    std::vector<Error> reported;
    f.host->SetErrorHandler([&](const Error& e, const ErrorOrigin&) { reported.push_back(e); });
    f.host->Guard(
        [&] { LetMember(*f.form->Find(u"n1"), u"MaxLength", {}, Variant::Text(u"many")); });
    QCOMPARE(reported.size(), size_t{1});
    QCOMPARE(reported[0].number(), kErrTypeMismatch);
    QCOMPARE(QString::fromStdU16String(reported[0].where()), QStringLiteral("n1.MaxLength"));
    QCOMPARE(QString::fromUtf8(reported[0].what()),
             QStringLiteral("n1.MaxLength: Type mismatch (13)"));
    DREMAL_COMPARE_LINES(f.trace, (std::vector<std::string>{"error 13 \"Type mismatch\""}));
  }

  // A form file's control that cannot apply its design reaches the error handler naming the
  // key at fault: the list's ItemDataNums for too few numbers, its DefaultValue beyond the
  // list, whichever key it read last; the trace line and the form's load go on as before.
  void loadErrorNamesTheKeyAtFault() {
    QtFixture f;
    const FormRecord record = ParseFormFile(
        R"({"name": "frmLists", "controls": [
          {"class": "DropDownList", "name": "few", "properties":
            {"ListTexts": "a|b|c", "ItemDataNums": "4|5", "DefaultValue": 1}},
          {"class": "DropDownList", "name": "beyond", "properties":
            {"ListTexts": "a|b", "DefaultValue": 3, "SectionName": "Order"}}]})",
        "lists.json", &FindQtClass);
    QStringList reported;
    f.host->SetErrorHandler([&](const Error& e, const ErrorOrigin& origin) {
      reported.push_back(QString::fromStdString(origin.form_file) + u' ' +
                         QString::fromStdU16String(origin.control) + u' ' +
                         QString::fromUtf8(e.what()));
    });
    f.trace.clear();
    QtForm& form = f.host->OpenForm(record);
    QCOMPARE(reported, (QStringList{
                           QStringLiteral("lists.json few few.ItemDataNums: Subscript out of "
                                          "range (9)"),
                           QStringLiteral("lists.json beyond beyond.DefaultValue: Invalid "
                                          "property value (380)"),
                       }));
    DREMAL_COMPARE_LINES(f.trace, (std::vector<std::string>{
                                      "error 9 \"Subscript out of range\" loading few",
                                      "error 380 \"Invalid property value\" loading beyond",
                                  }));
    QCOMPARE(form.Controls().size(), size_t{2});
  }
};

std::unique_ptr<QObject> NewSiteTest() { return std::make_unique<SiteTest>(); }

}  // namespace dremal::qt::testing

#include "qt_site_test.moc"
