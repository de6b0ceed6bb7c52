// Designer: the behaviour of `dremal design`'s window over a form of the Qt host at design time.
//
// The form's title carries Qt's modified mark (`setWindowModified`, "[*]" in the title) from
// the first change until the form is saved; closing a changed form (its close button, Alt+F4)
// asks whether to save it ("Save", "Discard", "Cancel"), and Ctrl+S saves. A save that fails
// says why in a box and the window stays open with its changes. Each control has a context menu
// ("Properties..." for a control with pages, "About..." for one with an About entry, "Save").
//
//   Designer designer(host, form, "order.form.json", session.text());
//   designer.Save();        // false after a failed save (its box shown)
#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "dremal/host/form_file.h"
#include "dremal/host/qt/qt_form.h"
#include "dremal/host/qt/qt_host.h"

class QMessageBox;

namespace dremal::cli {

class Designer : public QObject {
 public:
  // Designs `form`, just opened from `file` whose text was `text`, until its window closes. A
  // save keeps what the file says where the form is unchanged (SerializeFormFile with a
  // FormSource).
  Designer(qt::QtHost& host, qt::QtForm& form, std::string file, std::string text);
  ~Designer() override;
  Designer(const Designer&) = delete;
  Designer& operator=(const Designer&) = delete;

  // Writes the form file; false (after a box that says why) when it could not be written.
  bool Save();
  // Whether the form was changed since it was opened or last saved.
  bool modified() const;
  // Marks the form changed or saved; the window's title follows.
  void SetModified(bool modified);
  // Whether the window may close: true for an unchanged form; else the answer to the question
  // to save it, "Save" (true only when the save succeeds), "Discard" (true) or "Cancel" (false).
  bool MayClose();

  // The control's property pages; a page applied marks the form changed.
  void OpenPages(qt::QtSite& site);
  // The control's About entry; the form it shows closes on Escape.
  void RunAbout(qt::QtSite& site);

  const std::string& file() const { return file_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  qt::QtSite* SiteOf(QWidget* widget) const;
  void Menu(qt::QtSite* site, const QPoint& at);
  void UpdateTitle();

  qt::QtHost& host_;
  qt::QtForm& form_;
  std::string file_;
  FormSource source_;  // the file as last read or written
  bool modified_ = false;
};

// The member of a control that is its About entry; nullptr for none.
const MemberInfo* AboutEntry(Control& control);

}  // namespace dremal::cli
