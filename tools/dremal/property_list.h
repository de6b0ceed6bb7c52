// PropertyList: the designer's list of the selected control's properties (with several selected,
// the first one's, as the property pages take it): one row per property that the control saves
// (the keys of its WriteProperties that are properties of its member table), in the order it
// saves them, with the value as text (a colour by its system colour's name, "ButtonFace", or as
// "&H000000FF&", with a swatch; it is edited in either form or as a number). Editing a value sets
// the property by name, so the control's own checks run: a value it refuses shows the control's
// error (the host reports it) and the row springs back to the value the control kept. Each accepted
// edit is one designer step (undone with Ctrl+Z). A font is shown, not edited here (the pages edit
// it).
//
//   PropertyList list(designer);
//   list.Show(site);                       // the rows of that control
//   list.Edit(u"MaxLength", "7");          // true when the control took it
#pragma once

#include <QTableWidget>
#include <string>
#include <vector>

#include "dremal/host/qt/qt_form.h"

namespace dremal::cli {

class Designer;

class PropertyList : public QTableWidget {
 public:
  explicit PropertyList(Designer& designer, QWidget* parent = nullptr);

  // The rows of the control at `site`; none for nullptr.
  void Show(qt::QtSite* site);
  // The control shown; empty for none.
  const std::u16string& control() const { return control_; }
  // The properties shown, in their order.
  std::vector<std::u16string> Names() const;
  // The value a row shows; empty when there is no such row.
  QString ValueOf(std::u16string_view property) const;
  // Sets the property from `text` as one designer step; false when the control refused it (its
  // error reported, the row showing the value it kept).
  bool Edit(std::u16string_view property, const QString& text);

 private:
  void Fill();
  void Edited(QTableWidgetItem* item);
  int RowOf(std::u16string_view property) const;
  bool IsColorRow(std::u16string_view property) const;

  Designer& designer_;
  std::u16string control_;
  bool filling_ = false;
  // The colour properties among the rows.
  std::vector<std::u16string> colors_;
};

}  // namespace dremal::cli
