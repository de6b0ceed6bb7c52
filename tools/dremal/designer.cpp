/*
 * Runs the design session: it holds the selection, turns edits into undo steps, saves the form and
 * routes window events to the surface. Edits pass through Change, which captures the named
 * controls before and after and pushes a step only when they differ. Changed then brings the
 * title, surface and property list up to date, and each step calls it again after an undo or redo.
 * The selection is a list of names, looked up when needed, so it survives controls being unloaded
 * and loaded again. The undo stack's clean state decides whether the form counts as modified.
 */
#include "tools/dremal/designer.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <iostream>

#include "dremal/framework/error.h"
#include "dremal/framework/text.h"
#include "dremal/host/qt/qt_convert.h"
#include "dremal/host/qt/qt_property_dialog.h"
#include "tools/dremal/design_steps.h"
#include "tools/dremal/design_surface.h"
#include "tools/dremal/property_list.h"
#include "tools/dremal/toolbox.h"

namespace dremal::cli {

namespace {

// Copies the names, which stay valid after the sites themselves are unloaded.
std::vector<std::u16string> NamesOf(const std::vector<qt::QtSite*>& sites) {
  std::vector<std::u16string> names;
  for (const qt::QtSite* s : sites) names.push_back(s->name());
  return names;
}

QRectF RectOf(const qt::QtSite& s) { return QRectF(s.Left(), s.Top(), s.Width(), s.Height()); }

}  // namespace

// Finds the entry by its dispatch id, so the control may give the member any name. The pointer
// leads into the control's own member table.
const MemberInfo* AboutEntry(Control& control) {
  for (const MemberInfo& m : control.Members().members()) {
    if (m.dispid == kDispidAboutBox) return &m;
  }
  return nullptr;
}

// The file's text and both records are taken before any edit, so a later save can tell what has
// changed since the file was read.
Designer::Designer(qt::QtHost& host, qt::QtForm& form, std::string file, std::string text)
    : host_(host),
      form_(form),
      file_(std::move(file)),
      source_{std::move(text), form.Record(), form.RecordEveryKey()} {
  QWidget& window = form.window();
  surface_ = new DesignSurface(*this, window);
  surface_->show();
  surface_->setFocus();
  // The window owns the shortcuts, while the designer is the context of the connections, so they
  // are cut when the designer goes away first.
  const auto shortcut = [&](const QKeySequence& keys, auto action) {
    connect(new QShortcut(keys, &window), &QShortcut::activated, this, action);
  };
  shortcut(QKeySequence::Save, [this] { Save(); });
  shortcut(QKeySequence::Undo, [this] { undo_.undo(); });
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { undo_.redo(); });
  connect(&undo_, &QUndoStack::cleanChanged, this, [this] { UpdateTitle(); });
  form_.on_query_close = [this] { return MayClose(); };
  form_.on_close = [this] { tools_->close(); };
  MakeTools();
  UpdateTitle();
  // The filter sits on the application because events for the controls' widgets go to those
  // widgets, not to the form window. It uses surface_, so it is installed only once that exists.
  qApp->installEventFilter(this);
}

void Designer::MakeTools() {
  constexpr int kGap = 8;            // pixels between the form and the tool window
  constexpr int kToolsHeight = 560;  // pixels
  tools_ = std::make_unique<QWidget>();
  tools_->setAttribute(Qt::WA_QuitOnClose, false);     // the form's window ends the program
  tools_->setAttribute(Qt::WA_ShowWithoutActivating);  // the form stays the active window
  tools_->setWindowTitle(QStringLiteral("Toolbox and properties"));
  auto* layout = new QVBoxLayout(tools_.get());
  toolbox_ = new Toolbox(*this, tools_.get());
  properties_ = new PropertyList(*this, tools_.get());
  layout->addWidget(toolbox_);
  layout->addWidget(new QLabel(QStringLiteral("Properties"), tools_.get()));
  layout->addWidget(properties_, 1);
  const QWidget& window = form_.window();
  tools_->resize(tools_->sizeHint().width(), kToolsHeight);
  tools_->move(window.frameGeometry().right() + kGap, window.frameGeometry().top());
  if (window.isVisible()) {
    tools_->show();
    // Showing a second window can still take the activation, so the form is made active again to
    // keep the keys.
    form_.window().activateWindow();
  }
}

// The form can outlive the designer, so the callbacks that capture this are removed. Clearing a
// changed stack emits cleanChanged, which runs UpdateTitle; doing it here means that still finds a
// whole Designer.
Designer::~Designer() {
  qApp->removeEventFilter(this);
  form_.on_query_close = nullptr;
  form_.on_close = nullptr;
  undo_.clear();
}

// --- saving and closing

bool Designer::Save() {
  try {
    FormRecord saved = form_.Record();
    FormRecord every_key = form_.RecordEveryKey();
    source_.text = WriteFormFile(file_, saved, every_key, source_);
    // The records are replaced only after the write succeeded. When it throws, source_ still
    // describes the file as last read or written, and the next save compares against that.
    source_.saved = std::move(saved);
    source_.every_key = std::move(every_key);
  } catch (const Error& e) {
    QMessageBox::warning(&form_.window(), QApplication::applicationDisplayName(),
                         QStringLiteral("%1 was not saved: %2")
                             .arg(QString::fromStdString(file_), qt::ToQString(e.description())));
    return false;
  }
  std::cout << "saved " << file_ << std::endl;
  // Reaching the clean state emits cleanChanged, which takes the modified mark off the title.
  undo_.setClean();
  return true;
}

void Designer::UpdateTitle() {
  QWidget& window = form_.window();
  // The caption as the form has it, with the place of Qt's modified mark.
  window.setWindowTitle(qt::ToQString(form_.Caption()) + QStringLiteral("[*]"));
  window.setWindowModified(modified());
}

bool Designer::MayClose() {
  if (!modified()) return true;
  QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(),
                  QStringLiteral("Save the changes to %1?").arg(QString::fromStdString(file_)),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, &form_.window());
  box.setDefaultButton(QMessageBox::Save);
  switch (box.exec()) {
    case QMessageBox::Save:
      // A failed save returns false, so the window stays open with its changes.
      return Save();
    case QMessageBox::Discard:
      return true;
    // Escape or closing the box counts as Cancel.
    default:
      return false;
  }
}

// --- the grid and the selection

void Designer::SetGrid(float twips) {
  // Zero and negative steps are ignored, since Snap divides by the grid.
  if (twips > 0) grid_ = twips;
  surface_->update();
}

// Halves round away from zero. On a grid of 120, 170 becomes 120, 180 becomes 240 and -60 becomes
// -120.
float Designer::Snap(float twips) const { return std::round(twips / grid_) * grid_; }

QPointF Designer::ToTwips(QPoint pixels) const {
  return QPointF(qt::ToTwipsX(host_, pixels.x()), qt::ToTwipsY(host_, pixels.y()));
}

// Searches from the end of the control order, so where controls overlap the later one is hit.
qt::QtSite* Designer::SiteAt(QPointF twips) const {
  const auto& sites = form_.sites();
  for (auto it = sites.rbegin(); it != sites.rend(); ++it) {
    if (RectOf(**it).contains(twips)) return it->get();
  }
  return nullptr;
}

std::vector<qt::QtSite*> Designer::SelectedSites() const {
  std::vector<qt::QtSite*> sites;
  for (const std::u16string& name : selection_) {
    // A name without a control is skipped, not removed: after undoing an Add its name can stay
    // selected, and a redo makes it count again.
    if (qt::QtSite* s = form_.Find(name)) sites.push_back(s);
  }
  return sites;
}

bool Designer::IsSelected(const qt::QtSite& site) const {
  return std::any_of(selection_.begin(), selection_.end(),
                     [&](const std::u16string& n) { return EqualsIgnoreCase(n, site.name()); });
}

void Designer::Select(std::vector<std::u16string> names) {
  selection_ = std::move(names);
  Changed();
}

void Designer::ToggleSelected(const qt::QtSite& site) {
  if (IsSelected(site)) {
    std::erase_if(selection_,
                  [&](const std::u16string& n) { return EqualsIgnoreCase(n, site.name()); });
  } else {
    selection_.push_back(site.name());
  }
  Changed();
}

void Designer::MakeFirst(const qt::QtSite& site) {
  if (!IsSelected(site)) return;
  std::erase_if(selection_,
                [&](const std::u16string& n) { return EqualsIgnoreCase(n, site.name()); });
  selection_.insert(selection_.begin(), site.name());
  Changed();
}

// Controls are added in the form's order, so without add the earliest one touched becomes the
// first of the selection. Those already selected are passed over, which keeps the names unique.
void Designer::SelectTouching(QRectF twips, bool add) {
  if (!add) selection_.clear();
  for (const auto& s : form_.sites()) {
    if (RectOf(*s).intersects(twips) && !IsSelected(*s)) selection_.push_back(s->name());
  }
  Changed();
}

void Designer::SelectNext(bool back) {
  const auto& sites = form_.sites();
  if (sites.empty()) return;
  const std::vector<qt::QtSite*> selected = SelectedSites();
  const auto n = static_cast<std::ptrdiff_t>(sites.size());
  // These starting values make the first step land on control 0 going forward and on the last one
  // going back when nothing is selected.
  std::ptrdiff_t at = back ? 0 : -1;
  if (!selected.empty()) {
    const auto it = std::find_if(sites.begin(), sites.end(),
                                 [&](const auto& s) { return s.get() == selected.front(); });
    at = it - sites.begin();
  }
  // The remainder of a negative number is negative in C++, so n is added before the second one.
  // With three controls, going back from 0 gives -1 and then 2; going forward from 2 gives 3 and
  // then 0.
  const std::ptrdiff_t next = ((at + (back ? -1 : 1)) % n + n) % n;
  Select({sites[static_cast<size_t>(next)]->name()});
}

void Designer::Changed() {
  UpdateTitle();
  // A control that was just loaded may have its widget above the surface, where it would take the
  // mouse; raising puts the surface back on top.
  surface_->raise();
  surface_->update();
  const std::vector<qt::QtSite*> selected = SelectedSites();
  properties_->Show(selected.empty() ? nullptr : selected.front());
  if (on_selection_changed) on_selection_changed();
}

// --- changes

void Designer::Change(const QString& text, const std::vector<std::u16string>& names,
                      const std::function<void()>& change) {
  // The before states must be taken first: they are both the step's undo side and the way back if
  // change fails halfway.
  ControlStates before = CaptureStates(form_, names);
  bool failed = false;
  try {
    change();
  } catch (const Error& e) {
    failed = true;
    host_.ReportError(e);
  }
  if (failed) {
    // Putting the states back can raise an error of its own, so it runs under Guard.
    host_.Guard([&] { RestoreStates(form_, before); });
  } else if (ControlStates after = CaptureStates(form_, names); !SameStates(before, after)) {
    // push calls the step's redo at once, which does nothing because the change is already in
    // place. It also drops any steps that had been undone.
    undo_.push(
        new DesignStep(text, form_, std::move(before), std::move(after), [this] { Changed(); }));
  }
  // Runs after a failure too, since the restore may have loaded controls again and the property
  // list needs the current site.
  Changed();
}

void Designer::MoveSelection(float dx, float dy) {
  const std::vector<qt::QtSite*> sites = SelectedSites();
  if (sites.empty()) return;
  Change(QStringLiteral("Move"), NamesOf(sites), [&] {
    // Both coordinates are snapped, even along an axis that does not move. On a grid of 120, a
    // control at 1000,250 moved by 120,0 lands at 1080,240, so the first move of an off-grid
    // control may be shorter than asked.
    for (qt::QtSite* s : sites) s->MoveTo(Snap(s->Left() + dx), Snap(s->Top() + dy));
  });
}

void Designer::ResizeSelection(int handle, float dx, float dy) {
  const std::vector<qt::QtSite*> sites = SelectedSites();
  if (sites.empty()) return;
  const std::array<bool, 4> edges = HandleEdges(handle);
  Change(QStringLiteral("Resize"), NamesOf(sites), [&] {
    for (qt::QtSite* s : sites) {
      float left = s->Left(), top = s->Top();
      float right = left + s->Width(), bottom = top + s->Height();
      // Only the dragged edges are snapped, and each stops one grid step short of the opposite
      // edge. With left 120, right 600 and a grid of 120, dragging the right edge by -700 snaps to
      // -120, but the limit of 240 wins and the width is 120.
      if (edges[0]) left = std::min(Snap(left + dx), right - grid_);
      if (edges[1]) top = std::min(Snap(top + dy), bottom - grid_);
      if (edges[2]) right = std::max(Snap(right + dx), left + grid_);
      if (edges[3]) bottom = std::max(Snap(bottom + dy), top + grid_);
      s->MoveTo(left, top);
      s->SetSize(right - left, bottom - top);
    }
  });
}

void Designer::DeleteSelection() {
  const std::vector<qt::QtSite*> sites = SelectedSites();
  if (sites.empty()) return;
  const std::vector<std::u16string> names = NamesOf(sites);
  // Emptied before the change, so the removed names do not linger and an undo brings the controls
  // back unselected.
  selection_.clear();
  Change(QStringLiteral("Delete"), names, [&] {
    for (const std::u16string& name : names) form_.Unload(*form_.Find(name));
  });
}

qt::QtSite* Designer::Add(const ControlClass& cls, std::optional<QPointF> at) {
  std::u16string name;
  // The empty name forces a first pass, then the number grows until the name is free: with Box1
  // and Box2 on the form, a class named Box gets Box3.
  for (int n = 1; name.empty() || form_.Find(name) != nullptr; ++n)
    name = cls.name + FromUtf8(std::to_string(n));
  const QPointF place = at.value_or(QPointF(grid_, grid_));
  // No control has this name yet, so the before state records an absent one, and undoing the step
  // unloads the new control.
  Change(QStringLiteral("Add"), {name}, [&] {
    const Rect rect{Snap(static_cast<float>(place.x())), Snap(static_cast<float>(place.y())),
                    cls.design_width, cls.design_height};
    form_.Place(cls, name, rect);
  });
  qt::QtSite* site = form_.Find(name);
  // After a refused placement Find gives nullptr; the selection then stays as it was.
  if (site != nullptr) Select({name});
  return site;
}

// The captures are taken around the whole call, so pages closed without changing anything leave no
// step.
void Designer::OpenPages(qt::QtSite& site) {
  const std::u16string name = site.name();
  // The pages apply themselves; the step keeps what they changed.
  Change(QStringLiteral("Properties"), {name},
         [&] { qt::ShowPropertyPages(host_, site, &form_.window()); });
}

void Designer::RunAbout(qt::QtSite& site) {
  const MemberInfo* about = AboutEntry(site.control());
  if (about == nullptr) return;
  // An About entry need not open a form. Comparing the count before and after tells whether one
  // was added, and only then is the last form taken as the notes.
  const size_t forms = host_.forms().size();
  host_.Guard([&] { CallMember(site.control(), about->name); });
  if (host_.forms().size() <= forms) return;
  // The notes form is a dialog for the person reading it: Escape closes it.
  QWidget& notes = static_cast<qt::QtForm&>(*host_.forms().back()).window();
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &notes);
  connect(escape, &QShortcut::activated, &notes, &QWidget::close);
}

// --- events

bool Designer::InWindow(QObject* watched) const {
  // The application's filter also sees objects that are not widgets, for which the cast gives
  // nullptr. isAncestorOf stops at window borders, so dialogs and the tool window keep their own
  // events even when the form is their parent.
  auto* widget = qobject_cast<QWidget*>(watched);
  QWidget& window = form_.window();
  return widget != nullptr && (widget == &window || window.isAncestorOf(widget));
}

bool Designer::eventFilter(QObject* watched, QEvent* e) {
  if (watched == &form_.window() && e->type() == QEvent::Resize) {
    surface_->setGeometry(form_.window().rect());
    // Returning false lets the window handle its resize as well.
    return false;
  }
  if (!InWindow(watched)) return false;
  switch (e->type()) {
    case QEvent::ContextMenu: {
      const QPoint global = static_cast<QContextMenuEvent*>(e)->globalPos();
      Menu(SiteAt(ToTwips(surface_->mapFromGlobal(global))), global);
      return true;
    }
    case QEvent::FocusIn:
      // The controls' widgets never keep the focus at design time: the keys are the designer's.
      if (watched != surface_ && watched != &form_.window()) surface_->setFocus();
      return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      if (watched == surface_ || watched == &form_.window()) return false;
      // Sending the event passes through this filter again, now with the surface as its target,
      // and the check above lets it through, so it does not loop. Returning true then keeps the
      // key from the control.
      QApplication::sendEvent(surface_, e);
      return true;
    default:
      return false;
  }
}

// exec blocks until the menu closes and the chosen action runs before it returns, so the captured
// site is used only during this call. With site null, a click beside the controls, only Save is
// offered.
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
