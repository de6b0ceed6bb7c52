// The Qt host's property dialog: a control's design-time property pages as the tabs of one
// modal dialog (a QTabWidget in a QDialog) with OK, Cancel and Apply. Apply is enabled while a
// page is changed and applies every changed page, in tab order; OK applies the same and closes
// unless a page refused what it holds (it has shown why); Cancel closes and applies nothing.
// OK is the default button: Enter in any box of a page presses it, after the box's own key
// events (a box whose KeyPress filter drops Enter still presses it), and Escape presses Cancel.
// A multi-line box of a page starts a line on Ctrl+Enter only (FormBase::SetDialogKeys).
// Each page is the shared page (dremal/framework/property_page.h) on a site of its own, its
// widgets the host's ordinary views, so a page needs no view code of its own.
//
//   // from a designer's "Properties..." on a control:
//   ShowPropertyPages(host, site, &designer_window);   // QDialog::Accepted or Rejected
//
//   QtPropertyDialog dialog(host, site, parent);        // open without running it (tests)
//   dialog.page(1) ... dialog.applyButton().click();
#pragma once

#include <QDialog>
#include <memory>
#include <vector>

#include "dremal/framework/property_page.h"
#include "dremal/host/property_pages.h"
#include "dremal/host/qt/qt_host.h"

class QPushButton;
class QTabWidget;

namespace dremal::qt {

class QtPropertyDialog final : public QDialog {
 public:
  // The pages of the control at `site` (its class's page list), loaded from it. Error 5 when
  // the control has no pages.
  QtPropertyDialog(QtHost& host, SiteBase& site, QWidget* parent = nullptr);
  ~QtPropertyDialog() override;

  int pageCount() const { return static_cast<int>(pages_.size()); }
  PropertyPage& page(int index) const { return pages_.at(static_cast<size_t>(index))->page(); }
  QTabWidget& tabs() const { return *tabs_; }
  QPushButton& okButton() const { return *ok_; }
  QPushButton& cancelButton() const { return *cancel_; }
  QPushButton& applyButton() const { return *apply_; }

  // Applies every changed page; false when one is still changed afterwards (it refused).
  bool ApplyChanged();

 private:
  void UpdateApply();

  QtHost& host_;
  std::vector<std::unique_ptr<OpenPage>> pages_;
  QTabWidget* tabs_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* apply_ = nullptr;
};

// Whether the control at `site` has property pages.
bool HasPropertyPages(const SiteBase& site);

// Opens the control's pages in a property dialog on `parent` and waits until the developer
// closes it; QDialog::Accepted after OK, Rejected after Cancel. An error of the pages is
// reported by the host (QtHost::ReportError) and gives Rejected.
int ShowPropertyPages(QtHost& host, SiteBase& site, QWidget* parent);

}  // namespace dremal::qt
