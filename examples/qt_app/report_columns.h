// Report columns: the sample's second window, where the user chooses which columns the order
// report shows, and in what order, with a MoveList. The columns not chosen are on the left,
// sorted; the chosen ones on the right, in report order. OK takes the right list as the
// report's columns and closes the window; closing it otherwise keeps the columns as they were.
//
//   ReportColumns columns(host);
//   columns.Show();                    // the user moves and orders the columns, then OK
//   for (const auto& c : columns.Chosen()) ...
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <dremal/qt.h>

class ReportColumns {
 public:
  explicit ReportColumns(dremal::qt::QtHost& host)
      : form_(host.NewForm(u"frmColumns", 1500, 1200, 6300, 3300)),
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
        form_.Place<dremal::IntrinsicCommandButton>(u"cmdOK", dremal::Rect{4080, 2640, 1215, 420});
    ok.widget().SetCaption(u"OK");
    ok.Click.Connect([this] {
      chosen_.clear();
      for (int16_t i = 0; i < columns_.RListCount(); ++i) chosen_.push_back(columns_.RList(i));
      form_.window().close();
    });
    columns_.SetLSorted(dremal::kTrue16);
    Fill();
  }

  dremal::qt::QtForm& form() { return form_; }
  // Shows the window with the columns as they were last taken.
  void Show() {
    Fill();
    form_.Show();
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

  dremal::qt::QtForm& form_;
  dremal::MoveList& columns_;
  std::vector<std::u16string> chosen_ = {u"Customer", u"Quantity", u"Total"};
};
