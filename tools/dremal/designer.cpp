#include "tools/dremal/designer.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>
#include <iostream>

#include "dremal/framework/error.h"
#include "dremal/framework/text.h"
#include "dremal/host/qt/qt_convert.h"
#include "dremal/host/qt/qt_property_dialog.h"

namespace dremal::cli {

namespace {

// The form as its file would hold it, to tell whether an action changed it.
std::string Snapshot(qt::QtForm& form) { return SerializeFormFile(form.Record()); }

}  // namespace

const MemberInfo* AboutEntry(Control& control) {
  for (const MemberInfo& m : control.Members().members()) {
    if (m.dispid == kDispidAboutBox) return &m;
  }
  return nullptr;
}

Designer::Designer(qt::QtHost& host, qt::QtForm& form, std::string file, std::string text)
    : host_(host),
      form_(form),
      file_(std::move(file)),
      source_{std::move(text), form.Record(), form.RecordEveryKey()} {
  auto* save = new QShortcut(QKeySequence::Save, &form.window());
  connect(save, &QShortcut::activated, this, [this] { Save(); });
  form_.on_query_close = [this] { return MayClose(); };
  UpdateTitle();
  qApp->installEventFilter(this);
}

Designer::~Designer() {
  qApp->removeEventFilter(this);
  form_.on_query_close = nullptr;
}

bool Designer::Save() {
  try {
    FormRecord saved = form_.Record();
    FormRecord every_key = form_.RecordEveryKey();
    source_.text = WriteFormFile(file_, saved, every_key, source_);
    source_.saved = std::move(saved);
    source_.every_key = std::move(every_key);
  } catch (const Error& e) {
    QMessageBox::warning(&form_.window(), QApplication::applicationDisplayName(),
                         QStringLiteral("%1 was not saved: %2")
                             .arg(QString::fromStdString(file_), qt::ToQString(e.description())));
    return false;
  }
  std::cout << "saved " << file_ << std::endl;
  SetModified(false);
  return true;
}

bool Designer::modified() const { return modified_; }

void Designer::SetModified(bool modified) {
  modified_ = modified;
  UpdateTitle();
}

void Designer::UpdateTitle() {
  QWidget& window = form_.window();
  // The caption as the form has it, with the place of Qt's modified mark.
  window.setWindowTitle(qt::ToQString(form_.Caption()) + QStringLiteral("[*]"));
  window.setWindowModified(modified_);
}

bool Designer::MayClose() {
  if (!modified_) return true;
  QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(),
                  QStringLiteral("Save the changes to %1?").arg(QString::fromStdString(file_)),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, &form_.window());
  box.setDefaultButton(QMessageBox::Save);
  switch (box.exec()) {
    case QMessageBox::Save:
      return Save();
    case QMessageBox::Discard:
      return true;
    default:
      return false;
  }
}

void Designer::OpenPages(qt::QtSite& site) {
  const std::string before = Snapshot(form_);
  qt::ShowPropertyPages(host_, site, &form_.window());
  if (Snapshot(form_) != before) SetModified(true);
}

void Designer::RunAbout(qt::QtSite& site) {
  const MemberInfo* about = AboutEntry(site.control());
  if (about == nullptr) return;
  const size_t forms = host_.forms().size();
  host_.Guard([&] { CallMember(site.control(), about->name); });
  if (host_.forms().size() <= forms) return;
  // The notes form is a dialog for the person reading it: Escape closes it.
  QWidget& notes = static_cast<qt::QtForm&>(*host_.forms().back()).window();
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &notes);
  connect(escape, &QShortcut::activated, &notes, &QWidget::close);
}

bool Designer::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::ContextMenu) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  QWidget& window = form_.window();
  if (widget == nullptr || (widget != &window && !window.isAncestorOf(widget))) return false;
  Menu(SiteOf(widget), static_cast<QContextMenuEvent*>(e)->globalPos());
  return true;
}

qt::QtSite* Designer::SiteOf(QWidget* widget) const {
  for (const auto& s : form_.sites()) {
    if (&s->surface() == widget || s->surface().isAncestorOf(widget)) return s.get();
  }
  return nullptr;
}

void Designer::Menu(qt::QtSite* site, const QPoint& at) {
  QMenu menu;
  if (site != nullptr) {
    QAction* pages = menu.addAction(QStringLiteral("Properties..."));
    pages->setEnabled(qt::HasPropertyPages(*site));
    connect(pages, &QAction::triggered, this, [this, site] { OpenPages(*site); });
    if (AboutEntry(site->control()) != nullptr) {
      connect(menu.addAction(QStringLiteral("About...")), &QAction::triggered, this,
              [this, site] { RunAbout(*site); });
    }
    menu.addSeparator();
  }
  connect(menu.addAction(QStringLiteral("Save")), &QAction::triggered, this, [this] { Save(); });
  menu.exec(at);
}

}  // namespace dremal::cli
