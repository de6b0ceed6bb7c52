// Report columns: the sample's second window, where the user chooses which columns the order
// report shows, and in what order, with a MoveList. The columns not chosen are on the left,
// sorted; the chosen ones on the right, in report order. OK (the default button: Enter) takes
// the right list as the report's columns and closes the window; Cancel (Escape) or closing it
// otherwise keeps the columns as they were. The window belongs to its owner's window: it stays
// above it, and the owner closes it when its own window closes (Close).
//
//   ReportColumns columns(host, order_form);
//   columns.Show();                    // the user moves and orders the columns, then OK
//   for (const auto& c : columns.Chosen()) ...
#pragma once

#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <string>
#include <vector>

#include <dremal/qt.h>

class ReportColumns {
 public:
  ReportColumns(dremal::qt::QtHost& host, dremal::qt::QtForm& owner)
      : owner_(owner),
        form_(host.NewForm(u"frmColumns", 1500, 1200, 6300, 3300)),
        columns_(form_.Place<dremal::MoveList>(u"mvColumns", dremal::Rect{240, 540, 5055, 1860})) {
    using dremal::IntrinsicLabel;
    form_.SetCaption(u"Report columns");
    form_.Place<IntrinsicLabel>(u"lblAvailable", dremal::Rect{240, 240, 1800, 300})
        .widget()
        .SetCaption(u"Available");
    form_.Place<IntrinsicLabel>(u"lblChosen", dremal::Rect{2580, 240, 1800, 300})
        .widget()
        .SetCaption(u"In the report");
    auto& ok =
        form_.Place<dremal::IntrinsicCommandButton>(u"cmdOK", dremal::Rect{2760, 2640, 1215, 420});
    ok.widget().SetCaption(u"OK");
    ok.SetDefault(true);
    ok.Click.Connect([this] {
      chosen_.clear();
      for (int16_t i = 0; i < columns_.RListCount(); ++i) chosen_.push_back(columns_.RList(i));
      Close();
    });
    auto& cancel = form_.Place<dremal::IntrinsicCommandButton>(u"cmdCancel",
                                                               dremal::Rect{4080, 2640, 1215, 420});
    cancel.widget().SetCaption(u"Cancel");
    cancel.SetCancel(true);
    cancel.Click.Connect([this] { Close(); });
    columns_.SetLSorted(dremal::kTrue16);
    Fill();
  }

  dremal::qt::QtForm& form() { return form_; }
  // Shows the window with the columns as they were last taken, above its owner's window.
  void Show() {
    Fill();
    // The window system keeps a window with a transient parent above that parent.
    form_.window().winId();
    owner_.window().winId();
    form_.window().windowHandle()->setTransientParent(owner_.window().windowHandle());
    form_.Show();
  }
  // Closes the window, taking nothing (a shown window only).
  void Close() {
    if (form_.window().isVisible()) form_.window().close();
  }
  // The report's columns, in order.
  const std::vector<std::u16string>& Chosen() const { return chosen_; }
  dremal::MoveList& list() { return columns_; }

 private:
  void Fill() {
    columns_.Clear();
    for (const char16_t* c : {u"Quantity", u"Unit price", u"Discount %", u"Total", u"Attachment",
                              u"Notes", u"Order date", u"Customer"}) {
      const bool chosen = std::find(chosen_.begin(), chosen_.end(), c) != chosen_.end();
      if (!chosen) columns_.LAddItem(c);
    }
    for (const auto& c : chosen_) columns_.RAddItem(c);
  }

  dremal::qt::QtForm& owner_;
  dremal::qt::QtForm& form_;
  dremal::MoveList& columns_;
  std::vector<std::u16string> chosen_ = {u"Customer", u"Quantity", u"Total"};
};
