// Designer: the behaviour of `dremal design`'s window over a form of the Qt host at design time.
//
// A DesignSurface over the form takes the mouse and the keys: the controls are selected, moved,
// resized and removed there, in the form's twips and snapped to the grid (kDefaultGrid unless
// set otherwise); each change goes through the site's MoveTo and SetSize, so the control's own
// Resize and notifications run as in any host. Every change is a step of a QUndoStack (Ctrl+Z,
// Ctrl+Y) that restores the whole saved state of the controls it touched (design_steps.h).
//
// The form's title carries Qt's modified mark (`setWindowModified`, "[*]" in the title) while
// the form differs from its file (the undo stack is not at its clean state); closing a changed
// form (its close button, Alt+F4) asks whether to save it ("Save", "Discard", "Cancel"), and
// Ctrl+S saves. A save that fails says why in a box and the window stays open with its changes.
// Beside the form, a tool window holds the Toolbox (toolbox.h) and the PropertyList of the first
// selected control (property_list.h); it closes with the form. A right click opens a control's
// menu ("Properties..." for a control with pages, "About..." for
// one with an About entry, "Save").
//
//   Designer designer(host, form, "order.form.json", session.text());
//   designer.Select({u"txtQty"});
//   designer.MoveSelection(120, 0);   // one step: Ctrl+Z puts it back
//   designer.Save();                  // false after a failed save (its box shown)
#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QUndoStack>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dremal/host/form_file.h"
#include "dremal/host/qt/qt_form.h"
#include "dremal/host/qt/qt_host.h"

namespace dremal::cli {

class DesignSurface;
class PropertyList;
class Toolbox;

// The grid of a form unless set otherwise: 120 twips.
inline constexpr float kDefaultGrid = 120;

class Designer : public QObject {
 public:
  // Designs `form`, just opened from `file` whose text was `text`, until its window closes. A
  // save keeps what the file says where the form is unchanged (SerializeFormFile with a
  // FormSource).
  Designer(qt::QtHost& host, qt::QtForm& form, std::string file, std::string text);
  ~Designer() override;
  Designer(const Designer&) = delete;
  Designer& operator=(const Designer&) = delete;

  qt::QtHost& host() const { return host_; }
  qt::QtForm& form() const { return form_; }
  DesignSurface& surface() const { return *surface_; }
  // The tool window beside the form, its toolbox and its property list.
  QWidget& tools() const { return *tools_; }
  Toolbox& toolbox() const { return *toolbox_; }
  PropertyList& property_list() const { return *properties_; }
  QUndoStack& undo_stack() { return undo_; }
  const std::string& file() const { return file_; }

  // --- saving and closing
  // Writes the form file; false (after a box that says why) when it could not be written.
  bool Save();
  // Whether the form was changed since it was opened or last saved.
  bool modified() const { return !undo_.isClean(); }
  // Whether the window may close: true for an unchanged form; else the answer to the question
  // to save it, "Save" (true only when the save succeeds), "Discard" (true) or "Cancel" (false).
  bool MayClose();

  // --- the grid and the selection
  float grid() const { return grid_; }
  void SetGrid(float twips);
  // The nearest grid line to `twips`.
  float Snap(float twips) const;
  QPointF ToTwips(QPoint pixels) const;
  // The topmost control whose rectangle holds the point (twips); nullptr for none.
  qt::QtSite* SiteAt(QPointF twips) const;
  // The selected controls, the first one first (the one the property list shows).
  std::vector<qt::QtSite*> SelectedSites() const;
  bool IsSelected(const qt::QtSite& site) const;
  void Select(std::vector<std::u16string> names);
  void ToggleSelected(const qt::QtSite& site);
  // Makes a selected control the first of the selection.
  void MakeFirst(const qt::QtSite& site);
  // Selects the controls that a rectangle (twips) touches; `add` keeps the selection there was.
  void SelectTouching(QRectF twips, bool add);
  // Selects the control after the first selected one in the form's control order (the first
  // control after the last), or before it.
  void SelectNext(bool back);
  // Runs whenever the selection or a selected control changed.
  std::function<void()> on_selection_changed;

  // --- changes, each one step of the undo stack
  // Moves the selection by dx, dy twips, each control's new position snapped to the grid.
  void MoveSelection(float dx, float dy);
  // Moves the edges that handle `handle` (DesignSurface) moves by dx, dy twips, snapped to the
  // grid, for each selected control; a size never gets smaller than one grid step.
  void ResizeSelection(int handle, float dx, float dy);
  void DeleteSelection();
  // Places a control of `cls` with its InitProperties defaults and a fresh name (its class's
  // name and the first number not in use) at `at` (twips, snapped), else one grid step in from
  // the top left; selects it. nullptr when the control refuses to be placed (reported).
  qt::QtSite* Add(const ControlClass& cls, std::optional<QPointF> at = std::nullopt);
  // Runs `change` on the controls of these names as one step named `text` (nothing when it
  // changed nothing); an error it raises is reported by the host and leaves what it did undone.
  void Change(const QString& text, const std::vector<std::u16string>& names,
              const std::function<void()>& change);

  // The control's property pages; a page applied is a step.
  void OpenPages(qt::QtSite& site);
  // The control's About entry; the form it shows closes on Escape.
  void RunAbout(qt::QtSite& site);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Menu(qt::QtSite* site, const QPoint& at);
  void UpdateTitle();
  void Changed();  // after a step, an undo or a redo: the window and the selection follow
  void MakeTools();
  bool InWindow(QObject* watched) const;

  qt::QtHost& host_;
  qt::QtForm& form_;
  std::string file_;
  FormSource source_;  // the file as last read or written
  QUndoStack undo_;
  float grid_ = kDefaultGrid;
  std::vector<std::u16string> selection_;
  DesignSurface* surface_ = nullptr;  // owned by the form window
  std::unique_ptr<QWidget> tools_;
  Toolbox* toolbox_ = nullptr;          // owned by tools_
  PropertyList* properties_ = nullptr;  // owned by tools_
};

// The member of a control that is its About entry; nullptr for none.
const MemberInfo* AboutEntry(Control& control);

}  // namespace dremal::cli
