/*
 * Turns the property pages of one control into the tabs of a modal dialog and writes changed pages
 * back to the control. The constructor opens a page per page class, lends its form's window to a
 * tab and hooks the page's change callback to UpdateApply; Apply and OK both go through
 * ApplyChanged. The pages own the windows that the tab widget shows, so the destructor takes the
 * tabs apart first. ShowPropertyPages builds and runs the dialog inside the host's Guard.
 */
#include "dremal/host/qt/qt_property_dialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dremal/framework/error.h"
#include "dremal/host/qt/qt_convert.h"
#include "dremal/host/qt/qt_form.h"

namespace dremal::qt {

QtPropertyDialog::QtPropertyDialog(QtHost& host, SiteBase& site, QWidget* parent)
    : QDialog(parent), host_(host) {
  const auto classes = PageClassesOf(site.control_class());
  if (classes.empty()) {
    throw Error(kErrInvalidCall, u"", u"The control " + site.name() + u" has no property pages");
  }
  setWindowTitle(ToQString(site.name()) + QStringLiteral(" - ") +
                 ToQString(site.control_class().name));
  tabs_ = new QTabWidget(this);
  // Every tab shows whole: the tab bar sets the dialog's least width.
  tabs_->setUsesScrollButtons(false);
  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(QDialogButtonBox::Ok);
  ok_->setDefault(true);
  cancel_ = buttons->addButton(QDialogButtonBox::Cancel);
  apply_ = buttons->addButton(QDialogButtonBox::Apply);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons);

  for (const ControlClass* cls : classes) {
    pages_.push_back(std::make_unique<OpenPage>(host, *cls, std::vector<Object*>{&site}));
    OpenPage& open = *pages_.back();
    QWidget& window = static_cast<QtForm&>(open.form()).window();
    window.setMinimumSize(ToPixelsX(host, cls->design_width), ToPixelsY(host, cls->design_height));
    tabs_->addTab(&window, ToQString(open.page().Caption()));
    open.page().on_changed = [this] { UpdateApply(); };
    // Enter and Escape in a page press OK and Cancel; the prompt box starts lines on Ctrl+Enter.
    open.form().SetDialogKeys([this](FormBase::ButtonRole role) {
      (role == FormBase::ButtonRole::kDefault ? ok_ : cancel_)->click();
    });
  }
  // A page's on_changed is hooked only after the page has loaded, so a change made by loading
  // calls nobody; this call picks it up.
  UpdateApply();

  connect(apply_, &QPushButton::clicked, this, [this] { ApplyChanged(); });
  connect(ok_, &QPushButton::clicked, this, [this] {
    if (ApplyChanged()) accept();
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// The pages' windows sit in the tabs: they go with their pages, before the dialog's children.
QtPropertyDialog::~QtPropertyDialog() {
  while (tabs_->count() > 0) tabs_->removeTab(0);
  pages_.clear();
}

bool QtPropertyDialog::ApplyChanged() {
  bool all = true;
  for (const auto& open : pages_) {
    PropertyPage& p = open->page();
    if (!p.Changed()) continue;
    host_.Guard([&] { p.ApplyChanges(); });
    // The page's own state decides, after Guard has ended any error it raised, so one refusing
    // page doesn't keep the later ones from being applied.
    all = all && !p.Changed();
  }
  UpdateApply();
  return all;
}

void QtPropertyDialog::UpdateApply() {
  bool changed = false;
  for (const auto& open : pages_) changed = changed || open->page().Changed();
  apply_->setEnabled(changed);
}

bool HasPropertyPages(const SiteBase& site) { return !site.control_class().property_pages.empty(); }

int ShowPropertyPages(QtHost& host, SiteBase& site, QWidget* parent) {
  // Stays Rejected when an error ends the guarded block before exec() returns, for example when
  // the constructor finds no pages.
  int result = QDialog::Rejected;
  host.Guard([&] {
    QtPropertyDialog dialog(host, site, parent);
    result = dialog.exec();
  });
  return result;
}

}  // namespace dremal::qt
