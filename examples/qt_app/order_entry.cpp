// Order entry: a small application on the Qt host, written with the controls' typed C++ API.
// Quantity takes whole numbers, unit price and discount positive decimals within limits; a
// drop-down list picks the shipping method (its cost in cents is the item number) and a check
// box adds gift wrapping; the total, right-aligned, is computed as they change from the entries
// that pass their checks and shown as money in the user's locale. Twelve option buttons in three
// rows pick the payment method and a list box the delivery slot. A SettingHandle keeps the
// entries and choices in qt_app.ini in the per-user configuration folder: loaded on start, saved
// when the window closes. OK (the default button: Enter in a field presses it) and closing the
// window check every entry first: an invalid one shows its error box, gets the focus back and
// keeps the window open, and nothing is saved. After the check, OK asks "Save order?" in a
// MessageBox (Yes saves and closes, No closes without saving, Cancel keeps the window open).
// The attachment must name an existing file (typed, dropped from a file manager, or chosen with
// "Attach...", which opens a FileDialogBox). Below an etched line, a notes memo of several lines
// is kept with the entries. "Columns..." opens the report columns window (report_columns.h), a
// MoveList. DREMAL_LOCALE=1041 gives Japanese messages.
//
//   qt_app                        the window; close it (or press OK) to save
//   qt_app --screenshot FILE.png  shows the window, saves it as a picture, saves the entries
//                                 when they pass their checks, and exits
//   qt_app --columns-screenshot FILE.png   the same with the report columns window
#include <QApplication>
#include <QLocale>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>

#include <dremal/qt.h>

#include "examples/qt_app/report_columns.h"

namespace {

using dremal::BooleanBox;
using dremal::DropDownList;
using dremal::FileNameBox;
using dremal::IntrinsicCommandButton;
using dremal::IntrinsicLabel;
using dremal::ListBoxEx;
using dremal::MultiOption;
using dremal::NumInputBox;
using dremal::NumInputBoxR;
using dremal::Variant;
using dremal::qt::Rect;

// The left column: a label and its field per row.
constexpr float kLabelLeft = 240, kBoxLeft = 2160, kRowHeight = 600, kFirstRow = 240;
constexpr float kBoxWidth = 2400, kBoxHeight = 390;
enum Row {
  kQuantityRow,
  kPriceRow,
  kDiscountRow,
  kShippingRow,
  kGiftWrapRow,
  kTotalRow,
  kAttachmentRow,
  kPaymentRow
};
// The right column: the delivery slot at the top, the report columns button below it.
constexpr float kRightLeft = 6480, kRightWidth = 3360;
constexpr float kFormWidth = 10080, kFormHeight = 7920;

float RowTop(int row) { return kFirstRow + static_cast<float>(row) * kRowHeight; }
Rect LabelRow(int row) { return {kLabelLeft, RowTop(row) + 60, 1800, 300}; }
Rect BoxRow(int row) { return {kBoxLeft, RowTop(row), kBoxWidth, kBoxHeight}; }
// The attachment's name is longer than a number: its field reaches the buttons' right edge.
Rect AttachmentRow() { return {kBoxLeft, RowTop(kAttachmentRow), 3975, kBoxHeight}; }
// The buttons right of the fields, and the icons of the controls invisible at run time below.
Rect ButtonRow(int row) { return {4920, RowTop(row), 1215, 495}; }
Rect IconRow(int row) { return {4920, 1440 + static_cast<float>(row) * 300, 240, 225}; }
// Twelve payment methods, four to a row: the frame holds three rows of option buttons.
constexpr int16_t kPaymentMethods = 12, kPaymentsPerRow = 4;
constexpr int32_t kPaymentWidth = 1440, kPaymentTop = 360;
Rect PaymentFrame() { return {kLabelLeft, RowTop(kPaymentRow), 6000, 1740}; }
Rect SlotLabel() { return {kRightLeft, RowTop(0) + 60, kRightWidth, 300}; }
Rect SlotList() { return {kRightLeft, RowTop(0) + 360, kRightWidth, 1200}; }
Rect ColumnsButton() { return {kRightLeft, RowTop(0) + 1800, 1215, 495}; }
constexpr float kLineTop = 6300, kNotesTop = 6480;

// What gift wrapping adds to the total, in cents.
constexpr double kGiftWrapCents = 300;

// The number of an entry when it passes the check that the box runs when the user leaves it
// (the text converts; within the limits when the box checks them; the canonical text within
// MaxLength), found without showing a box; nullopt otherwise. An empty entry counts as 0, as
// in the box's own check.
std::optional<double> CheckedValue(NumInputBox& box) {
  double d = 0;
  try {
    d = box.ValDbl();
  } catch (const dremal::Error&) {
    return std::nullopt;
  }
  if (box.LimitCheck()) {
    const double lower = box.LowerLimit(), upper = box.UpperLimit();
    if (lower > upper || (lower != upper && (d < lower || d > upper))) return std::nullopt;
  }
  const int32_t max_length = box.MaxLength();
  if (max_length > 0 && static_cast<int32_t>(dremal::NumberToText(d).size()) > max_length)
    return std::nullopt;
  return d;
}

// An amount as money: two decimals and the locale's digit grouping, never in exponent form.
QString MoneyText(double amount, const QLocale& locale) { return locale.toString(amount, 'f', 2); }

// The order: its entry fields and choices, the computed total and the settings that outlive a
// run. The controls are placed in Tab order, each set up as it is placed.
class OrderForm {
 public:
  // `money` formats the total (the user's locale by default).
  explicit OrderForm(dremal::qt::QtHost& host, QLocale money = QLocale())
      : money_(std::move(money)),
        form_(host.NewForm(u"frmOrder", 1200, 900, kFormWidth, kFormHeight)),
        quantity_(Entry(kQuantityRow, u"Quantity", u"txtQuantity")),
        price_(Entry(kPriceRow, u"Unit price", u"txtUnitPrice")),
        discount_(Entry(kDiscountRow, u"Discount %", u"txtDiscount")),
        shipping_(Shipping()),
        gift_wrap_(GiftWrap()),
        total_(form_.Place<NumInputBoxR>(u"txtTotal", BoxRow(kTotalRow))),
        attachment_(form_.Place<FileNameBox>(u"txtAttachment", AttachmentRow())),
        payment_(Payment()),
        slot_(DeliverySlot()),
        notes_(form_.Place<dremal::MemoBox>(
            u"txtNotes", Rect{kBoxLeft, kNotesTop, kFormWidth - 240 - kBoxLeft, 1200})),
        settings_(form_.Place<dremal::SettingHandle>(u"shOrder", IconRow(0))),
        attach_dialog_(form_.Place<dremal::FileDialogBox>(u"dlgAttach", IconRow(1))),
        confirm_(form_.Place<dremal::MessageBox>(u"msgSave", IconRow(2))),
        columns_(host, form_) {
    form_.SetCaption(u"Order entry");
    quantity_.SetMode(dremal::kModePlusInteger);
    quantity_.SetMaxLength(5);
    quantity_.SetKeyName(u"Quantity");
    price_.SetMode(dremal::kModePlusDecimal);
    price_.SetLimitCheck(true);
    price_.SetUpperLimit(100000);
    price_.SetKeyName(u"UnitPrice");
    discount_.SetMode(dremal::kModePlusDecimal);
    discount_.SetLimitCheck(true);
    discount_.SetUpperLimit(100);
    discount_.SetKeyName(u"Discount");
    for (NumInputBox* box : Entries()) {
      box->SetSectionName(u"Order");
      box->Change.Connect([this] { UpdateTotal(); });
    }
    shipping_.Click.Connect([this] { UpdateTotal(); });
    gift_wrap_.Click.Connect([this] { UpdateTotal(); });
    form_.Place<IntrinsicLabel>(u"lblTotal", LabelRow(kTotalRow)).widget().SetCaption(u"Total");
    form_.Place<IntrinsicLabel>(u"lblAttachment", LabelRow(kAttachmentRow))
        .widget()
        .SetCaption(u"Attachment");
    attachment_.SetMode(dremal::kCheckExistsFileOnly);
    attachment_.SetSectionName(u"Order");
    attachment_.SetKeyName(u"Attachment");
    total_.SetMode(dremal::kModeFree);
    // Read-only, not disabled: its text reads as any field's (and can be copied), on the
    // dialog's face colour, as read-only fields are shown.
    auto& total_box = dynamic_cast<dremal::TextBox&>(*total_.FindWidget(u"txtInput", std::nullopt));
    total_box.SetLocked(true);
    total_box.SetBackColor(dremal::kColorButtonFace);
    auto& ok = form_.Place<IntrinsicCommandButton>(u"cmdOK", ButtonRow(0));
    ok.widget().SetCaption(u"OK");
    // Enter in a field presses OK; OK checks every entry, asks whether to save, then closes the
    // window.
    ok.SetDefault(true);
    ok.Click.Connect([this] { Ok(); });
    SetUpAttachment();
    SetUpConfirmation();
    auto& columns = form_.Place<IntrinsicCommandButton>(u"cmdColumns", ColumnsButton());
    columns.widget().SetCaption(u"Columns...");
    columns.Click.Connect([this] { columns_.Show(); });

    form_.Place<dremal::ShadowedLine>(u"linNotes",
                                      Rect{kLabelLeft, kLineTop, kFormWidth - 480, 25});
    form_.Place<IntrinsicLabel>(u"lblNotes", Rect{kLabelLeft, kNotesTop + 60, 1800, 300})
        .widget()
        .SetCaption(u"Notes");
    notes_.SetScrollBars(dremal::kScrollVertical);
    notes_.SetSectionName(u"Order");
    notes_.SetKeyName(u"Notes");

    settings_.SetIniFileName(u"qt_app.ini");
    settings_.GetControlsFromIni();
    UpdateTotal();
    form_.on_query_close = [this] { return confirmed_ || CheckEntries(); };
    form_.on_close = [this] {
      if (!confirmed_ || save_on_close_) Save();
      // The columns window belongs to this one: it goes with it.
      columns_.Close();
    };
  }

  dremal::qt::QtForm& form() { return form_; }
  ReportColumns& columns() { return columns_; }
  void Save() { settings_.SaveControlsToIni(); }

  // The check of OK and of closing the window: each entry, in Tab order, runs its own check;
  // the first that fails has shown its message, gets the focus back, and the result is false.
  bool CheckEntries() {
    for (dremal::TextValueControl* box : CheckedBoxes()) {
      if (!box->ValidateValue()) {
        box->FirstWidget()->SetFocus();
        return false;
      }
    }
    return true;
  }
  // OK: the check of closing, then "Save order?": Yes saves and closes, No closes without
  // saving, Cancel keeps the window open.
  void Ok() {
    if (!CheckEntries()) return;
    const int32_t answer = confirm_.ShowBox();
    if (answer == dremal::kAnswerCancel) return;
    save_on_close_ = answer == dremal::kAnswerYes;
    confirmed_ = true;
    form_.window().close();
  }
  // "Attach...": the open dialog over this window; the chosen file becomes the attachment.
  void Attach() {
    const std::u16string name = attach_dialog_.FileOpen();
    if (!name.empty()) attachment_.SetValue(name);
  }
  // Whether every entry passes its check, without showing anything.
  bool EntriesPass() {
    for (NumInputBox* box : Entries()) {
      if (!CheckedValue(*box)) return false;
    }
    return dremal::CheckFileName(attachment_.Text(), attachment_.Mode(),
                                 attachment_.site().services().paths(), nullptr);
  }

 private:
  NumInputBox& Entry(int row, std::u16string caption, std::u16string name) {
    form_.Place<IntrinsicLabel>(u"lbl" + name.substr(3), LabelRow(row))
        .widget()
        .SetCaption(std::move(caption));
    return form_.Place<NumInputBox>(std::move(name), BoxRow(row));
  }

  // Shipping: the method's cost in cents is its item number; Standard unless a saved order
  // says otherwise. The list gets its design-time values as it is placed, as a form file would
  // give them: DefaultValue cannot be set at run time.
  DropDownList& Shipping() {
    form_.Place<IntrinsicLabel>(u"lblShipping", LabelRow(kShippingRow))
        .widget()
        .SetCaption(u"Shipping");
    return form_.Place<DropDownList>(
        u"cmbShipping", BoxRow(kShippingRow),
        {{u"ListTexts", Variant::Text(u"Standard|Express +15|Overnight +30|Pickup")},
         {u"ItemDataNums", Variant::Text(u"0|1500|3000|0")},
         {u"DefaultValue", Variant::Int32(0)},
         {u"SectionName", Variant::Text(u"Order")},
         {u"KeyName", Variant::Text(u"Shipping")}});
  }

  BooleanBox& GiftWrap() {
    form_.Place<IntrinsicLabel>(u"lblGiftWrap", LabelRow(kGiftWrapRow))
        .widget()
        .SetCaption(u"Gift wrap");
    auto& box = form_.Place<BooleanBox>(u"chkGiftWrap", BoxRow(kGiftWrapRow));
    box.SetCaption(u"Wrap as a gift +3");
    box.SetSectionName(u"Order");
    box.SetKeyName(u"GiftWrap");
    return box;
  }

  // The payment method: twelve option buttons in three rows of four, the first selected.
  MultiOption& Payment() {
    auto& options = form_.Place<MultiOption>(u"optPayment", PaymentFrame());
    options.SetCaption(u"Payment");
    options.SetOptionCaptions(
        u"Cash|Check|Invoice|Visa|Mastercard|Amex|JCB|Diners|Transfer|Debit|PayPal|Gift card");
    options.SetOptionWidth(kPaymentWidth);
    options.SetOptionTop(kPaymentTop);
    options.SetOptionNumPerLine(kPaymentsPerRow);
    options.SetOptionNum(kPaymentMethods);
    options.SetSectionName(u"Order");
    options.SetKeyName(u"Payment");
    return options;
  }

  // The delivery slot, any time unless a saved order says otherwise.
  ListBoxEx& DeliverySlot() {
    form_.Place<IntrinsicLabel>(u"lblDeliverySlot", SlotLabel())
        .widget()
        .SetCaption(u"Delivery slot");
    return form_.Place<ListBoxEx>(
        u"lstDeliverySlot", SlotList(),
        {{u"ListTexts", Variant::Text(u"Any time|Morning 8-12|Afternoon 12-17|Evening 17-21")},
         {u"DefaultValue", Variant::Int32(0)},
         {u"SectionName", Variant::Text(u"Order")},
         {u"KeyName", Variant::Text(u"DeliverySlot")}});
  }

  std::array<NumInputBox*, 3> Entries() { return {&quantity_, &price_, &discount_}; }
  std::array<dremal::TextValueControl*, 4> CheckedBoxes() {
    return {&quantity_, &price_, &discount_, &attachment_};
  }

  void SetUpAttachment() {
    auto& attach = form_.Place<IntrinsicCommandButton>(u"cmdAttach", ButtonRow(1));
    attach.widget().SetCaption(u"Attach...");
    attach.Click.Connect([this] { Attach(); });
    attach_dialog_.Sethwnd(form_.hWnd());
    attach_dialog_.SetDialogTitle(u"Attach a file");
    attach_dialog_.SetFilter(u"All files (*.*)|*.*|Text (*.txt)|*.txt");
    attach_dialog_.SetFileMustExist(dremal::kTrue16);
  }

  void SetUpConfirmation() {
    confirm_.SetButtonType(dremal::kMsgBoxYesNoCancel);
    confirm_.SetIconType(dremal::kMsgBoxQuestion);
    confirm_.SetTitle(u"Order entry");
    confirm_.SetPrompt(u"Save order?");
  }

  // Quantity x unit price less the discount, plus shipping and gift wrapping, in cents; empty
  // while an entry fails its check.
  void UpdateTotal() {
    const auto quantity = CheckedValue(quantity_), price = CheckedValue(price_),
               discount = CheckedValue(discount_);
    if (!quantity || !price || !discount) {
      total_.SetValue(u"");
      return;
    }
    double cents = std::round(*quantity * *price * (100 - *discount));
    if (const int16_t method = shipping_.ListIndex(); method >= 0)
      cents += shipping_.ItemData(method);
    if (gift_wrap_.Value()) cents += kGiftWrapCents;
    total_.SetValue(MoneyText(cents / 100, money_).toStdU16String());
  }

  QLocale money_;
  dremal::qt::QtForm& form_;
  NumInputBox& quantity_;
  NumInputBox& price_;
  NumInputBox& discount_;
  DropDownList& shipping_;
  BooleanBox& gift_wrap_;
  NumInputBoxR& total_;
  FileNameBox& attachment_;
  MultiOption& payment_;
  ListBoxEx& slot_;
  dremal::MemoBox& notes_;
  dremal::SettingHandle& settings_;
  dremal::FileDialogBox& attach_dialog_;
  dremal::MessageBox& confirm_;
  ReportColumns columns_;
  bool confirmed_ = false;  // OK asked and was answered Yes or No
  bool save_on_close_ = false;
};

}  // namespace

#ifndef DREMAL_ORDER_ENTRY_NO_MAIN
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Order entry"));
  std::string screenshot;
  bool of_columns = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--screenshot" || a == "--columns-screenshot") && i + 1 < argc) {
      of_columns = a == "--columns-screenshot";
      screenshot = argv[++i];
    } else {
      std::cerr << "usage: qt_app [--screenshot | --columns-screenshot FILE.png]\n";
      return 2;
    }
  }
  try {
    dremal::qt::QtHost host;  // in run mode
    host.SetLocaleID(dremal::qt::LocaleFromEnvironment());
    OrderForm order(host);
    order.form().Show();
    if (screenshot.empty()) return app.exec();
    if (of_columns) {
      order.columns().Show();
      order.columns().list().SetRListIndex(1);  // a chosen column selected: it can be moved
    }
    QApplication::processEvents();
    QWidget& shown = of_columns ? order.columns().form().window() : order.form().window();
    if (!shown.grab().save(QString::fromStdString(screenshot), "PNG")) {
      std::cerr << "qt_app: " << screenshot << ": cannot be written\n";
      return 2;
    }
    if (order.EntriesPass()) order.Save();
    return 0;
  } catch (const dremal::Error& e) {
    std::cerr << "qt_app: " << e.what() << "\n";
    return 1;
  }
}
#endif
